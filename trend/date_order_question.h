// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The question a price history asks when its date column reads in more than one order ("1/5/2024"
// and no day above 12): one button per reading, the day it gives spelled out.

#include <QDialog>

#include <optional>

#include "core/price_import.h"

namespace kestrova {

class Host;

// Window name "DateOrder": the question in "DateOrderText", the readings' buttons "MonthFirst",
// "DayFirst" and "YearFirst" (those the file allows), and "DateOrderCancel". The button of
// `preferred` (the short date format's order) has the focus when it is one of them.
class DateOrderQuestion : public QDialog {
    Q_OBJECT
public:
    DateOrderQuestion(Host& host, const QString& fileName, const PriceImportError& error,
                      std::optional<DateOrder> preferred);

    // The reading chosen, once the window was accepted.
    std::optional<DateOrder> chosen() const { return chosen_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    Host& host_;
    std::optional<DateOrder> chosen_;
};

// Asks which reading of `error`'s dates is meant; nothing after Cancel, Escape or a close.
std::optional<DateOrder> AskDateOrder(Host& host, const QString& fileName, const PriceImportError& error);

} // namespace kestrova
