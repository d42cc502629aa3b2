// SPDX-License-Identifier: GPL-3.0-or-later
#include "trend/record_prompt.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTimer>

#include <algorithm>

#include "core/key_filter.h"
#include "core/number_format.h"
#include "shell/app_state.h"
#include "shell/calculator_screen.h"
#include "shell/host.h"
#include "shell/twips.h"

namespace kestrova {

namespace {

// Asks which record to correct, insert or delete and leaves the answer in the caller's RecordTask,
// which is held by reference and must outlive the dialog. Choosing an option writes EditMode at
// once through selectOption and refills the number; accept then adds EditRecord. A number below 1
// and every cancel end with mode None and record 0, so the caller has to look at the task and not
// only at the dialog's result. Both ways out reset SelectedRecord, so a clicked row pre-fills one
// prompt only.
const ControlDef PromptTable[] = {
    {"Frame1", ControlKind::Frame, " Select Option ", 120, 60, 2190, 1170},
    {"CorInsDel0", ControlKind::Option, " Correct", 240, 300, 1800, 270, "Frame1"},
    {"CorInsDel1", ControlKind::Option, " Insert", 240, 570, 1800, 270, "Frame1"},
    {"CorInsDel2", ControlKind::Option, " Delete", 240, 840, 1800, 270, "Frame1"},
    {"Label1", ControlKind::Label, "", 120, 1290, 2190, 540},
    {"CurVal", ControlKind::Entry, "", 720, 1890, 990, 330, nullptr, Shade::Yellow},
    {"Accept", ControlKind::Button, "&OK", 120, 2400, 1020, 375},
    {"NoAccept", ControlKind::Button, "&Cancel", 1290, 2400, 1020, 375},
};

// Indexed by option number, so the order must match CorInsDel0 to CorInsDel2.
const char* const Instructions[] = {
    " Type in the record          number to correct.",
    " Type in 1. Automatic       insertion by date.",
    " Type in the record          number to delete.",
};

} // namespace

RecordPrompt::RecordPrompt(Host& host, RecordTask& task) : QDialog(host.frame()), host_(host), task_(task)
{
    setObjectName(QStringLiteral("RecordPrompt"));
    setWindowTitle(QStringLiteral("Input "));
    SetTwipsFixedSize(this, 2430, 2880);
    controls_ = Controls(this, PromptTable);
    instruction_ = controls_.get<QLabel>("Label1");
    instruction_->setWordWrap(true);
    recordNumber_ = controls_.get<QLineEdit>("CurVal");
    recordNumber_->setAlignment(Qt::AlignRight);
    // A pasted text obeys the key filter too.
    recordNumber_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), recordNumber_));
    for (int i = 0; i < 3; ++i) {
        options_[i] = controls_.get<QRadioButton>(QStringLiteral("CorInsDel%1").arg(i));
        options_[i]->installEventFilter(this);
        // The signal comes from the button switched off as well as from the one switched on; only
        // the latter may set the task.
        connect(options_[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                selectOption(i);
        });
    }
    recordNumber_->installEventFilter(this);
    auto* ok = controls_.get<QPushButton>("Accept");
    auto* cancel = controls_.get<QPushButton>("NoAccept");
    ok->setAutoDefault(true);
    cancel->setAutoDefault(true);
    connect(ok, &QPushButton::clicked, this, &RecordPrompt::accept);
    connect(cancel, &QPushButton::clicked, this, &RecordPrompt::reject);

    options_[0]->setChecked(true);
    // The toggled signal comes only when the state changes, so this direct call makes sure that
    // the mode, instruction and number are set at the start.
    selectOption(0);
    recordNumber_->setFocus();
}

void RecordPrompt::selectOption(int option)
{
    task_.EditMode = option == 0 ? RecordEdit::Correct : option == 1 ? RecordEdit::Insert : RecordEdit::Delete;
    instruction_->setText(TwoLineLabel(QString::fromLatin1(Instructions[option])));
    // Insertion needs no real record number, but accept treats anything below 1 as no task, so 1
    // is filled in. For the other options an unselected row leaves the entry empty instead of
    // showing 0.
    if (option == 1)
        recordNumber_->setText(QStringLiteral("1"));
    else
        recordNumber_->setText(task_.SelectedRecord == 0 ? QString() : QString::number(task_.SelectedRecord));
}

void RecordPrompt::accept()
{
    // The validator sets no limit on length, so the value stays a double until it has been capped:
    // 40000 becomes 32767. The number is not compared with the record count here.
    const double number = TextToNumber(recordNumber_->text().toStdString());
    if (number < 1) {
        task_.EditRecord = 0;
        task_.EditMode = RecordEdit::None;
    } else {
        // Insertion finds its place by date; the number only has to be given.
        task_.EditRecord = task_.EditMode == RecordEdit::Insert ? 1 : static_cast<int>(std::min(number, 32767.0));
    }
    task_.SelectedRecord = 0;
    QDialog::accept();
}

void RecordPrompt::reject()
{
    // The constructor has already set the mode to Correct, so leaving without an answer must take
    // it back. Escape and closing the window come through here too.
    task_.EditMode = RecordEdit::None;
    task_.EditRecord = 0;
    task_.SelectedRecord = 0;
    QDialog::reject();
}

void RecordPrompt::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    PlaceDialog(this, host_.frame(), host_.state().LayoutHeight, {4500, 3400}, {3440, 2400});
}

bool RecordPrompt::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && watched == recordNumber_) {
        // The selection waits until the current event is done, so that the entry's own handling of
        // the focus or the mouse click does not undo it.
        QTimer::singleShot(0, recordNumber_, [this] { recordNumber_->selectAll(); });
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == recordNumber_) {
        if (enter) {
            controls_.widget("Accept")->setFocus();
            return true;
        }
        const QString text = key->text();
        // Ctrl and Alt combinations pass unfiltered, which keeps paste and the button mnemonics
        // working; pasted text is held to digits by the validator.
        if (text.isEmpty() || key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        const int code = text.at(0).unicode();
        // Control characters go straight to the entry, except backspace, code 8, which is put to
        // the digit filter like a typed character.
        if (code < 32 && code != 8)
            return false;
        return DigitKeyFilter(code) == 0;
    }
    // From here on the key belongs to an option button. Enter leads to the number, and from there
    // to OK, instead of pressing the default button.
    if (enter) {
        recordNumber_->setFocus();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kestrova
