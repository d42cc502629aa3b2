// SPDX-License-Identifier: GPL-3.0-or-later
#include "trend/database_printout.h"

#include "core/trend_printout.h"
#include "shell/app_state.h"
#include "shell/dates.h"
#include "shell/host.h"
#include "shell/hourglass.h"
#include "shell/message_window.h"
#include "shell/print_header_dialog.h"
#include "shell/printing.h"

namespace kestrova {

// Prints the trend database in three steps: ask for a header, build the report, hand it to
// PrintReport. An empty database or a cancelled header ends it early, and the inner braces end the
// wait before PrintReport takes over.
void PrintDatabase(Host& host)
{
    AppState& state = host.state();
    if (state.Trend.RecordCount == 0) {
        ShowMessage(host, Message::NoDataToPrint);
        return;
    }
    const std::optional<QString> header = AskPrintHeader(host);
    if (!header)
        return;
    Report report;
    {
        Hourglass wait;
        const TrendPrintOptions options{header->toStdString(), ShortDatePattern().toStdString(), state.PrintingFont};
        PrintTrendDatabase(report, state.Trend, options);
    }
    PrintReport(host, report);
}

} // namespace kestrova
