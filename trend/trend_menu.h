// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The trend tool's home screen: opens and saves database files, sorts the database, leads to the
// editor, averages, graph and extraction, and guards the way out while added records are unsaved.

#include <QWidget>

#include <functional>
#include <optional>

#include "shell/controls.h"
#include "shell/file_chooser.h"
#include "shell/host.h"

class QLabel;

namespace kestrova {

class TrendMenu;

// The screens the menu leads to; a button stays disabled until its screen is given.
struct TrendScreens {
    using Opener = std::function<void(Host& host, TrendMenu& menu)>;
    Opener editor;     // "&Add and Edit Database", and after every open
    Opener averages;   // "&View Averages and Ratios"
    Opener graph;      // "Show Trend &Graph"
    Opener extraction; // "&Extract between two Dates", waited for; the editor follows
};

class TrendMenu : public QWidget, public CloseGuard {
    Q_OBJECT
public:
    explicit TrendMenu(Host& host, TrendScreens screens = {});

    // The file label: " File in Memory = " and the title, hidden when there is no title.
    void ShowFileInMemory();

    // The buttons' work.
    void openFile();
    // The open's work for a file given, not chosen (a file named on the command line).
    void openFile(const std::optional<ChosenFile>& given);
    void saveFile();
    void sortDatabase();
    void exitToMainMenu();
    // A CSV price history at `path` (shown as `fileName`) made the database in memory, asking which
    // reading is meant where its dates read two ways; a file that cannot be used says why and
    // changes nothing.
    void openPriceHistory(const QString& path, const QString& fileName);

    // Closing the main window: asks as the exit does; false keeps the program open.
    bool mayCloseProgram() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // True when leaving, or replacing the database, may go on: no records added or changed since
    // the last save, or the user answered No to going back to save them.
    bool mayLeave();
    void openScreen(const TrendScreens::Opener& opener);
    // One message naming how many of each data-quality finding the file just read has; none when clean.
    void reportFindings(const QString& fileName);
    // How many weeks of a price history were kept and how many older ones did not fit.
    void reportWeeksLeftOut(const QString& fileName, int weeksLeftOut);

    Host& host_;
    TrendScreens screens_;
    Controls controls_;
    QLabel* fileInMemory_ = nullptr;
    bool leaving_ = false;
};

} // namespace kestrova
