// SPDX-License-Identifier: GPL-3.0-or-later
#include "trend/extract_window.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include <algorithm>

#include "core/key_filter.h"
#include "core/number_format.h"
#include "core/trend_editing.h"
#include "shell/app_state.h"
#include "shell/host.h"
#include "shell/hourglass.h"
#include "shell/message_window.h"
#include "shell/twips.h"
#include "trend/typed_key.h"

namespace kestrova {

namespace {

// Lets the user give a low and a high record number and hands that range to ExtractRecords, which
// works on the database in memory. Leaving an entry raises a FocusOut in eventFilter, which runs
// lowLeft or highLeft; these correct the text and copy its number into ExtractLow or ExtractHigh.
// The extraction uses those two integers, not the texts, so an entry that still has the focus must
// be read first. RangeEditing is shared by both entries and says that the current text comes from
// the user and still has to be put into the standard form.
const ControlDef ExtractTable[] = {
    {"Frame1", ControlKind::Frame, "Extract records from between two dates.", 1845, 30, 3735, 1575},
    {"Label1", ControlKind::Label, " Starting record number (Low)", 210, 510, 2700, 285, "Frame1"},
    {"LowRecNo", ControlKind::Entry, "", 2910, 510, 555, 285, "Frame1", Shade::Yellow},
    {"Label2", ControlKind::Label, " Ending record number (High)", 210, 930, 2700, 285, "Frame1"},
    {"HighRecNo", ControlKind::Entry, "", 2910, 930, 555, 285, "Frame1", Shade::Yellow},
    {"HelpBoxE", ControlKind::TextArea, "", 720, 1620, 5955, 1875},
    {"Label3", ControlKind::Panel, "", 765, 3570, 5955, 435, nullptr, Shade::Grey},
    {"ExtractOK", ControlKind::Button, "Extract Records", 900, 3600, 1800, 375},
    {"HelpBut1", ControlKind::Button, "Quick &Help", 3330, 3600, 1500, 375},
    {"ExitExtract", ControlKind::Button, "&Cancel", 5265, 3600, 1200, 375},
};

// The figure is right-justified in four places and can therefore begin with blanks. The validator
// of the entries admits spaces beside digits, so this text stays valid.
QString RecordNumberText(double number)
{
    return QString::fromStdString(RightJustifyFigure(FormatNumber(number, "####"), 4));
}

// The number is limited before it becomes an int. The validator lets six digits through, so 999999
// arrives here and yields 32767; the callers then compare the result with the record count.
int BoxNumber(const QLineEdit* box)
{
    return static_cast<int>(std::clamp(TextToNumber(box->text().toStdString()), -1.0, 32767.0));
}

const char* const HelpParagraphs[] = {
    "To view a group of records between any two dates, a new database is created with records from the "
    "existing database.",
    "Using the record numbers from beside the dates you want to include. Type these record numbers in the "
    "yellow input boxes.",
    "Click 'Extract Records' and the new file will be created and shown.",
    "The original database in memory is deleted.",
};

} // namespace

ExtractWindow::ExtractWindow(Host& host) : QDialog(host.frame()), host_(host)
{
    setObjectName(QStringLiteral("Extract"));
    setWindowTitle(QStringLiteral("Extract"));
    SetTwipsFixedSize(this, 7470, 4020);
    controls_ = Controls(this, ExtractTable);
    // The help panel starts hidden because helpClicked takes its visibility as the open or closed
    // state.
    controls_.widget("HelpBoxE")->hide();
    auto* help = controls_.get<QPlainTextEdit>("HelpBoxE");
    help->setReadOnly(true);
    help->installEventFilter(this);

    const int n = host_.state().Trend.RecordCount;
    for (const char* name : {"LowRecNo", "HighRecNo"}) {
        QLineEdit* edit = box(name);
        edit->setAlignment(Qt::AlignRight);
        // A line edit does not take ownership of its validator, so the entry is passed as its
        // parent and deletes it.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9 ]{0,6}"), edit));
        edit->installEventFilter(this);
    }
    box("LowRecNo")->setText(RecordNumberText(1));
    // Setting the text from code raises no FocusOut, so the matching integer is set by hand here
    // and for the high entry. Pressing the extract button at once then means records 1 to n.
    ExtractLow = 1;
    box("HighRecNo")->setText(RecordNumberText(n));
    ExtractHigh = n;
    RangeEditing = false;

    auto* ok = controls_.get<QPushButton>("ExtractOK");
    connect(ok, &QPushButton::clicked, this, &ExtractWindow::extractClicked);
    connect(controls_.get<QPushButton>("HelpBut1"), &QPushButton::clicked, this, &ExtractWindow::helpClicked);
    connect(controls_.get<QPushButton>("ExitExtract"), &QPushButton::clicked, this, &ExtractWindow::reject);
    box("LowRecNo")->setFocus();
}

QLineEdit* ExtractWindow::box(const char* name) const
{
    return controls_.get<QLineEdit>(QString::fromLatin1(name));
}

// The limits travel to the message through the shared application state. They are cleared once
// ShowMessage returns, so that a later message does not find them there.
void ExtractWindow::showRangeMessage(int low, int high)
{
    AppState& s = host_.state();
    s.Message.lowLimit = NumberToText(low);
    s.Message.detail = NumberToText(high);
    ShowMessage(host_, Message::MustBeBetween);
    s.Message.lowLimit.clear();
    s.Message.detail.clear();
}

void ExtractWindow::lowLeft()
{
    QLineEdit* low = box("LowRecNo");
    const int n = host_.state().Trend.RecordCount;
    if (low->text().trimmed().isEmpty())
        low->setText(QStringLiteral("1"));
    // With 250 records, a typed 300 is out of range: the message names 1 and 250, the entry goes
    // back to 1 and ExtractLow becomes 1.
    const int number = BoxNumber(low);
    if (number < 1 || number > n) {
        showRangeMessage(1, n);
        low->setText(RecordNumberText(1));
        RangeEditing = false;
    }
    // Only text the user typed is rewritten in the justified form. After a rejected number the
    // flag is already down, since the replacement has that form.
    if (RangeEditing) {
        low->setText(RecordNumberText(BoxNumber(low)));
        RangeEditing = false;
    }
    // The entry is read again instead of using the number from above, because the range check may
    // have replaced the text.
    ExtractLow = BoxNumber(low);
}

void ExtractWindow::highLeft()
{
    QLineEdit* high = box("HighRecNo");
    QLineEdit* low = box("LowRecNo");
    const int n = host_.state().Trend.RecordCount;
    // A high entry that reads as 0 stands for the last record, and a low entry that reads as 0 is
    // filled with 1 at the same time.
    if (BoxNumber(high) == 0) {
        high->setText(RecordNumberText(n));
        if (BoxNumber(low) == 0)
            low->setText(QStringLiteral("1"));
    }
    const int number = BoxNumber(high);
    if (number < 1 || number > n) {
        // The message names the low number as it stands, while the test is against 1.
        showRangeMessage(ExtractLow, n);
        high->setText(RecordNumberText(n));
        RangeEditing = false;
    }
    if (RangeEditing) {
        high->setText(RecordNumberText(BoxNumber(high)));
        RangeEditing = false;
    }
    // A high number below the low one is accepted here; the two are compared only in
    // extractClicked, so either entry can be changed first.
    ExtractHigh = BoxNumber(high);
}

void ExtractWindow::extractClicked()
{
    // A box still being typed in is read first, as leaving it would.
    if (box("LowRecNo")->hasFocus())
        lowLeft();
    else if (box("HighRecNo")->hasFocus())
        highLeft();
    // Equal numbers pass. Otherwise the window stays open after the message, with both entries as
    // they are.
    if (ExtractLow > ExtractHigh) {
        ShowMessage(host_, Message::LowAboveHigh);
        return;
    }
    {
        // The inner block ends the hourglass before the dialog closes.
        Hourglass wait;
        ExtractRecords(host_.state().Trend, ExtractLow, ExtractHigh);
    }
    extracted_ = true;
    accept();
}

void ExtractWindow::helpClicked()
{
    auto* button = controls_.get<QPushButton>("HelpBut1");
    auto* help = controls_.get<QPlainTextEdit>("HelpBoxE");
    // The panel's own visibility says whether it is open; the caption only follows it.
    if (help->isHidden()) {
        button->setText(QStringLiteral("Close &Help"));
        QStringList paragraphs;
        for (const char* p : HelpParagraphs)
            paragraphs << QString::fromLatin1(p);
        help->setPlainText(paragraphs.join("\n\n"));
        help->show();
        help->setFocus();
    } else {
        button->setText(QStringLiteral("Quick &Help"));
        // The panel's focus goes back to its button, not on to "&Cancel".
        if (help->hasFocus())
            button->setFocus(Qt::OtherFocusReason);
        help->hide();
    }
}

void ExtractWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    PlaceDialog(this, host_.frame(), host_.state().LayoutHeight, {2050, 2100}, {1050, 1100});
}

bool ExtractWindow::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    // For any watched object that is not a line edit this is false, and it is used only after the
    // null check on the entry below.
    const bool isLow = edit == box("LowRecNo");
    if (watched == controls_.widget("HelpBoxE")) {
        // The help text is read, not typed into.
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Printable characters are swallowed, while keys without text, such as the arrows,
            // still reach the panel and scroll it.
            return !key->text().isEmpty() && key->text().at(0).isPrint();
        }
        return false;
    }
    if (!edit)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // A click empties the entry and counts as typing. If nothing follows, lowLeft puts 1 there
        // and highLeft the last record when the focus leaves.
        RangeEditing = true;
        edit->clear();
        return false;
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Switching windows or opening a context menu does not count as leaving the entry. The
        // flag stops a second pass when the range message, shown from inside this handler, moves
        // the focus itself.
        if (leaving_ || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        leaving_ = true;
        if (isLow)
            lowLeft();
        else
            highLeft();
        leaving_ = false;
        return false;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter walks from the low entry to the high one and on to the extract button. Moving the
        // focus raises the FocusOut that reads the entry, and returning true keeps the key from
        // also pressing the dialog's default button.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            (isLow ? static_cast<QWidget*>(box("HighRecNo")) : controls_.widget("ExtractOK"))->setFocus();
            return true;
        }
        const int code = TypedCode(*key);
        if (code == 0)
            return false;
        // A result of 0 from the filter refuses the key, which is then swallowed before the entry
        // sees it.
        if (DigitKeyFilter(code) == 0)
            return true;
        // The key replaces the whole text, so that one undo brings it back.
        if (!RangeEditing) {
            edit->selectAll();
            RangeEditing = true;
        }
        return false;
    }
    default:
        return false;
    }
}

} // namespace kestrova
