// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The odds window of a planner: how the yearly returns are drawn, the paths and seed, the target
// or the years the money must last; the run off the window's thread with its progress and Cancel;
// the percentiles in a grid, the headline figures, their printout and the bands on the graph.

#include <QDialog>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/money.h"
#include "core/odds_outputs.h"
#include "shell/controls.h"

class QLabel;
class QProgressBar;
class QTableView;
class QTimer;

namespace kestrova {

class CalculatorScreen;
class EntryEditing;
class Host;
class ResultsModel;

class OddsWindow : public QDialog {
    Q_OBJECT
public:
    // `plan` holds the planner's inputs; its target (growth, 401(k)) and its years ("Fixed Amount")
    // are the boxes' first values.
    OddsWindow(Host& host, CalculatorScreen& planner, const OddsRequest& plan, QWidget* parent = nullptr);
    ~OddsWindow() override;

    bool running() const { return worker_.joinable(); }
    // The last finished run, none before one or after an input changes.
    const std::optional<OddsOutcome>& outcome() const { return outcome_; }
    const OddsRequest& request() const { return request_; }
    // "Show Graph" was pressed: the planner opens its graph with the bands once the window closes.
    bool graphWanted() const { return graphWanted_; }

    void runClicked();
    void cancelClicked();
    void historyClicked();
    void printClicked();
    void graphClicked();

    void done(int code) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void stopRun();
    void poll();
    void finish();
    void clearResults();
    void setRunning(bool running);
    void useHistory(bool history);
    bool fixedAmount() const;

    Host& host_;
    CalculatorScreen& planner_;
    OddsRequest request_;
    Controls controls_;
    std::vector<Currency> values_ = std::vector<Currency>(5);
    EntryEditing* entries_ = nullptr;
    std::optional<std::vector<double>> history_;
    QString historyName_;
    // The yearly returns come from the history (once chosen), not from the log-normal model.
    bool fromHistory_ = false;
    ResultsModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* figures_ = nullptr;
    QTimer* timer_ = nullptr;
    std::optional<OddsOutcome> outcome_;
    bool graphWanted_ = false;

    // What the run's thread shares with the window.
    std::thread worker_;
    std::atomic<bool> cancel_{false};
    std::atomic<int> yearsDone_{0};
    std::atomic<int> yearsAll_{0};
    std::atomic<bool> finished_{false};
    std::mutex lock_;
    std::optional<OddsOutcome> ran_; // under lock_
    Message calcError_ = Message::None; // under lock_
    std::string oddsError_;          // under lock_
};

// The planner's "&Odds...": its inputs read back and calculated (a bad input shows its message
// and opens nothing), then the odds window; once it closes, the bands of its last run go onto
// the planner's graph.
void OpenOddsWindow(Host& host, CalculatorScreen& planner, OddsRequest plan);

} // namespace kestrova
