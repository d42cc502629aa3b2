// SPDX-License-Identifier: GPL-3.0-or-later
#include "trend/date_order_question.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/app_state.h"
#include "shell/controls.h"
#include "shell/dialogs.h"
#include "shell/host.h"
#include "shell/trend_files.h"
#include "shell/twips.h"

namespace kestrova {

namespace {

// The day spelled out, so that no reading of it is open: "January 5, 2024" or "1 May 2024".
QString SpelledDate(const CalendarDate& date, DateOrder order)
{
    // The array is indexed by month minus one, so the month must lie in 1 to 12; nothing here
    // checks it. Month 5 picks entry 4, "May".
    static const char* const Months[] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
    const QString month = QString::fromLatin1(Months[date.month - 1]);
    // Only the month-first order puts the month in front; day-first and year-first share the form
    // below. "1/5/2024" thus becomes "January 5, 2024" under one reading and "1 May 2024" under
    // the other.
    if (order == DateOrder::MonthDayYear)
        return QStringLiteral("%1 %2, %3").arg(month).arg(date.day).arg(date.year);
    return QStringLiteral("%1 %2 %3").arg(date.day).arg(month).arg(date.year);
}

struct OrderButton {
    DateOrder order;
    const char* name;
    const char* caption;
};

const OrderButton OrderButtons[] = {
    {DateOrder::MonthDayYear, "MonthFirst", "&Month first: %1"},
    {DateOrder::DayMonthYear, "DayFirst", "&Day first: %1"},
    {DateOrder::YearMonthDay, "YearFirst", "&Year first: %1"},
};

} // namespace

DateOrderQuestion::DateOrderQuestion(Host& host, const QString& fileName, const PriceImportError& error,
                                     std::optional<DateOrder> preferred)
    : QDialog(host.frame()), host_(host)
{
    setObjectName(QStringLiteral("DateOrder"));
    setWindowTitle(QStringLiteral("Dates of %1").arg(fileName));
    SetShade(this, Shade::Grey);
    const QString ways = error.readings.size() == 2 ? QStringLiteral("two") : QStringLiteral("three");
    // The three texts go in through a single arg call, so a "%2" inside a file name stays as it is
    // instead of being replaced by the next argument.
    auto* text = new QLabel(QStringLiteral("The dates in %1 can be read in %2 ways, and none of them settles "
                                           "which. Which day is %3?")
                                .arg(fileName, ways, QString::fromStdString(error.sampleDate)),
                            this);
    text->setObjectName(QStringLiteral("DateOrderText"));
    text->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    QPushButton* focused = nullptr;
    // The buttons stand in the order of the readings, not of the table. A reading whose order has
    // no row in the table gets no button.
    for (const DateReading& reading : error.readings)
        for (const OrderButton& row : OrderButtons) {
            if (row.order != reading.order)
                continue;
            auto* button = new QPushButton(QString::fromLatin1(row.caption).arg(SpelledDate(reading.date, row.order)), this);
            button->setObjectName(QString::fromLatin1(row.name));
            button->setAutoDefault(true);
            layout->addWidget(button);
            // The order is copied into the handler and stored before accept(), so that chosen()
            // already holds a value when the dialog's run ends as accepted.
            connect(button, &QPushButton::clicked, this, [this, order = row.order] {
                chosen_ = order;
                accept();
            });
            // The first button is taken provisionally and gives way to the preferred one. With
            // month and day readings and a day-first preference, the focus ends on the second
            // button; an empty preference equals no order and leaves the first.
            if (!focused || preferred == row.order)
                focused = button;
        }
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("DateOrderCancel"));
    cancel->setAutoDefault(true);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    setMinimumWidth(Px(5400));
    if (focused) {
        focused->setDefault(true);
        focused->setFocus();
    }
}

void DateOrderQuestion::showEvent(QShowEvent* event)
{
    PlaceDialog(this, host_.frame(), host_.state().LayoutHeight, {2400, 1500}, {1200, 800});
    QDialog::showEvent(event);
}

// The answer is read only after an accepted run, which the reading buttons bring about.
std::optional<DateOrder> AskDateOrder(Host& host, const QString& fileName, const PriceImportError& error)
{
    DateOrderQuestion ask(host, fileName, error, ShortDateOrder());
    if (host.dialogs().run(ask) != QDialog::Accepted)
        return std::nullopt;
    return ask.chosen();
}

} // namespace kestrova
