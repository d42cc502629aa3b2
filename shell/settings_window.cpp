// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/settings_window.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/number_format.h"
#include "shell/app_state.h"
#include "shell/dialogs.h"
#include "shell/host.h"
#include "shell/paths.h"
#include "shell/save_failure.h"
#include "shell/settings_io.h"
#include "shell/text_entry.h"
#include "shell/twips.h"

namespace kestrova {

namespace {

// Lets the user edit the currency symbol, name and printer font, and saves them on exit. The
// constructor builds the controls from this table and then looks them up by name, so the names in
// both places must agree. A font choice goes into the shared application state at once and the
// name when its box loses the focus, while the symbol gets there only on exit. The exit button
// writes that state to the settings file; if this fails, the values captured at opening are put
// back. An event filter gives the two entry boxes their special handling of keys, clicks and
// focus.
const ControlDef SettingsTable[] = {
    {"Frame1", ControlKind::Frame, "Change Printer Font", 225, 135, 3165, 1230, nullptr, Shade::Grey},
    {"Option1", ControlKind::Option, "Standard Printer Font", 180, 315, 2760, 240, "Frame1"},
    {"Option2", ControlKind::Option, "Courier New 11 Point Font", 180, 765, 2805, 285, "Frame1"},
    {"Label3", ControlKind::Label, " Change Currency Symbol", 225, 1485, 2850, 285, nullptr, Shade::Cyan},
    {"InCurrency", ControlKind::Entry, "", 3060, 1485, 315, 285, nullptr, Shade::Yellow},
    {"Label2", ControlKind::Label, " Type in your name", 225, 1890, 3165, 630, nullptr, Shade::Cyan},
    {"InMyName", ControlKind::Entry, "", 315, 2160, 2985, 285, nullptr, Shade::Yellow},
    {"ExitFonts", ControlKind::Button, "E&xit to Menu", 945, 3465, 1635, 375},
};

// Serves both as the typing limit and as the width the symbol is justified to.
constexpr int CurrencyLength = 2;
constexpr int NameLength = 97;

// Trimmed first, so that blanks from an earlier justification do not count towards the width.
QString Justified(const QString& text)
{
    return QString::fromStdString(RightJustify(Trim(text.toStdString()), CurrencyLength));
}

} // namespace

SettingsWindow::SettingsWindow(Host& host, const QString& settingsPath)
    : QDialog(host.frame()), host_(host),
      settingsPath_(settingsPath.isEmpty() ? SettingsFilePath() : settingsPath)
{
    setObjectName("ChangeFnt");
    setWindowTitle("Personalize");
    SetTwipsFixedSize(this, 3675, 3870);
    SetShade(this, Shade::Grey);
    controls_.build(this, SettingsTable);

    AppState& state = host_.state();
    // Taken before any control can write to the state. The order is that of Opened, with the name
    // before the font, unlike the order StateSettings() uses.
    opened_ = {state.CurrencySymbol, state.PersonalName, state.PrintingFont, state.SettingsFurtherField};
    auto* standard = controls_.get<QRadioButton>("Option1");
    auto* courier = controls_.get<QRadioButton>("Option2");
    (state.PrintingFont == PrinterFont::Courier ? courier : standard)->setChecked(true);
    // Connected after the initial button is checked, so opening the window writes nothing. A
    // change of choice toggles both buttons, and only the one switched on stores its font.
    connect(standard, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            host_.state().PrintingFont = PrinterFont::Standard;
    });
    connect(courier, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            host_.state().PrintingFont = PrinterFont::Courier;
    });

    auto* exit = controls_.get<QPushButton>("ExitFonts");
    currency_ = controls_.get<QLineEdit>("InCurrency");
    currency_->setMaxLength(CurrencyLength);
    currency_->setText(Justified(QString::fromStdString(state.CurrencySymbol)));
    RefuseQuotes(currency_);
    currency_->installEventFilter(this);
    // textEdited fires for the user's edits and not for setText(), so filling the box above does
    // not count as an edit.
    connect(currency_, &QLineEdit::textEdited, this, [this] { currencyEdited_ = true; });

    name_ = controls_.get<QLineEdit>("InMyName");
    name_->setMaxLength(NameLength);
    name_->setText(QString::fromStdString(state.PersonalName));
    RefuseQuotes(name_);
    EnterMovesFocus(name_, exit);
    name_->installEventFilter(this);

    connect(exit, &QPushButton::clicked, this, &SettingsWindow::exitToMenu);
    currency_->setFocus();
}

void SettingsWindow::showEvent(QShowEvent* event)
{
    PlaceDialog(this, host_.frame(), host_.state().LayoutHeight, {4000, 2850}, {3060, 1850});
    QDialog::showEvent(event);
}

// Returning true swallows the event; whatever falls through still reaches the box as usual.
bool SettingsWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == currency_) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            // Enter moves on to the name and is swallowed, so it cannot press a button of the
            // dialog.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                name_->setFocus(Qt::TabFocusReason);
                return true;
            }
            // Refused before the test below, so a quote neither selects the old text nor uses up
            // emptyOnNextKey_.
            if (key->text() == QLatin1String("\""))
                return true;
            // Arrow keys and Tab carry no printable text, so moving about does not trigger the
            // replacement.
            const bool typing = key->key() == Qt::Key_Backspace ||
                                (!key->text().isEmpty() && key->text().at(0).isPrint());
            // The first key after entering the box replaces its text, and later keys add to it:
            // over " $", typing E and then U gives "EU". Without this, a box already holding its 2
            // characters would take no more.
            if (typing && emptyOnNextKey_) {
                emptyOnNextKey_ = false;
                // The key replaces the whole text, so that one undo brings it back.
                currency_->selectAll();
                currencyEdited_ = true;
            }
            break;
        }
        // A click empties the box at once. clear() does not emit textEdited, so the edit is
        // recorded by hand.
        case QEvent::MouseButtonPress:
            currency_->clear();
            currencyEdited_ = true;
            emptyOnNextKey_ = false;
            break;
        case QEvent::FocusOut:
            leaveCurrency();
            break;
        default:
            break;
        }
    } else if (watched == name_ && event->type() == QEvent::FocusOut && !closing_) {
        host_.state().PersonalName = name_->text().toStdString();
    }
    return QDialog::eventFilter(watched, event);
}

// Arms the replacement for the next visit, then justifies the text only if it was edited.
// setText() clears the undo history, so an untouched box is left alone.
void SettingsWindow::leaveCurrency()
{
    emptyOnNextKey_ = true;
    if (!currencyEdited_)
        return;
    currencyEdited_ = false;
    currency_->setText(Justified(currency_->text()));
}

void SettingsWindow::exitToMenu()
{
    // Set before anything can take the focus: after a failed save the message window does, and the
    // name box would then write the edited name over the restored one.
    closing_ = true;
    AppState& state = host_.state();
    // Trimming removes the padding added for display, so the file gets the bare symbol. Both boxes
    // are read here because the symbol has not reached the state before, and the name box may
    // still have the focus.
    state.CurrencySymbol = Trim(currency_->text().toStdString());
    state.PersonalName = name_->text().toStdString();
    if (const QString reason = WritePersonalSettings(state, settingsPath_); !reason.isEmpty()) {
        // The old file stays, so the program goes on with the settings it holds.
        state.CurrencySymbol = opened_.CurrencySymbol;
        state.PersonalName = opened_.PersonalName;
        state.PrintingFont = opened_.PrintingFont;
        state.SettingsFurtherField = opened_.SettingsFurtherField;
        ShowSaveFailure(host_, settingsPath_.isEmpty() ? QStringLiteral("Personal.ksp") : settingsPath_,
                        reason);
        // The window closes after a failed save as well; only the dialog's result tells the caller
        // the two outcomes apart.
        reject();
        return;
    }
    // The file keeps an empty field, but money shown from now on still carries a symbol.
    if (state.CurrencySymbol.empty())
        state.CurrencySymbol = "$";
    accept();
}

} // namespace kestrova
