// SPDX-License-Identifier: GPL-3.0-or-later
#include "loans/day_count_window.h"

#include <QButtonGroup>
#include <QPushButton>
#include <QRadioButton>

#include "shell/app_state.h"
#include "shell/controls.h"
#include "shell/host.h"
#include "shell/twips.h"

namespace kestrova {

namespace {
// Offers four day counts as radio buttons and writes the chosen one to the loan as soon as it is
// picked. The constructor builds the controls, marks the loan's current choice and then connects
// the group, so the state changes only through later toggles. Exit merely closes the window, as
// there is nothing left to store.
const ControlDef DayCountControls[] = {
    {"Frame1", ControlKind::Frame, " Change interest rate factor - days ", 240, 90, 3015, 2310, nullptr, Shade::Grey},
    {"IRFactor0", ControlKind::Option, "365.25", 840, 360, 1050, 330, "Frame1"},
    {"IRFactor1", ControlKind::Option, "365", 840, 860, 1050, 330, "Frame1"},
    {"IRFactor2", ControlKind::Option, "364", 840, 1360, 1050, 330, "Frame1"},
    {"IRFactor3", ControlKind::Option, "363", 840, 1860, 1050, 330, "Frame1"},
    {"Label1", ControlKind::Label, "Most Financial Institutions use 365", 240, 2460, 3015, 270, nullptr, Shade::Cyan},
    {"ExitMort", ControlKind::Button, "E&xit", 1200, 2820, 1095, 375},
};
}

DayCountWindow::DayCountWindow(Host& host) : QDialog(host.frame()), host_(host)
{
    setObjectName("MortIrfTable");
    setWindowTitle("Accelerated payments");
    SetTwipsFixedSize(this, 3495, 3270);
    SetShade(this, Shade::Grey);
    Controls controls(this, DayCountControls);
    auto* group = new QButtonGroup(this);
    for (const DayCountEntry& entry : DayCountTable) {
        // One number serves as control name suffix, array slot and button id, so the enum values
        // must stay within 0 to 3.
        const int index = static_cast<int>(entry.value);
        options_[index] = controls.get<QRadioButton>(QStringLiteral("IRFactor%1").arg(index));
        group->addButton(options_[index], index);
    }
    const int current = static_cast<int>(host_.state().Loan.DayCount);
    options_[current]->setChecked(true);
    // A change toggles two buttons: going from id 1 to id 2 reports 1 unchecked and 2 checked, and
    // only the checked one is stored. The id also indexes DayCountTable, so the table's order must
    // match the enum values.
    connect(group, &QButtonGroup::idToggled, this, [this](int index, bool checked) {
        if (checked)
            host_.state().Loan.DayCount = DayCountTable[static_cast<std::size_t>(index)].value;
    });
    auto* exit = controls.get<QPushButton>("ExitMort");
    exit->setAutoDefault(true);
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
    options_[current]->setFocus();
}

void DayCountWindow::showEvent(QShowEvent* event)
{
    PlaceDialog(this, host_.frame(), host_.state().LayoutHeight, {4300, 2700}, {3200, 1700});
    QDialog::showEvent(event);
}

} // namespace kestrova
