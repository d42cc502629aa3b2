// SPDX-License-Identifier: GPL-3.0-or-later
#include "planners/odds_window.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>

#include <cmath>

#include "core/messages.h"
#include "core/number_format.h"
#include "core/report.h"
#include "shell/app_state.h"
#include "shell/calculator_screen.h"
#include "shell/dates.h"
#include "shell/dialogs.h"
#include "shell/entry_editing.h"
#include "shell/figure_fit.h"
#include "shell/file_chooser.h"
#include "shell/file_names.h"
#include "shell/grid_exports.h"
#include "shell/host.h"
#include "shell/message_window.h"
#include "shell/print_header_dialog.h"
#include "shell/printing.h"
#include "shell/results_model.h"
#include "shell/trend_files.h"
#include "shell/twips.h"

namespace kestrova {

namespace {

// Shows a dialog that runs a plan over many drawn paths and reports percentiles by year. Edits in
// the boxes land in values_; runClicked() copies them into a request for a worker thread, which
// answers through atomics and a few fields under lock_. A timer on the window's thread calls
// poll(), which moves the progress bar and calls finish() once the worker is through; finish()
// joins it and fills the grid, the headlines and outcome_. A changed input empties outcome_ again.
// OpenOddsWindow() runs the dialog and, once it closes, passes the outcome to the planner's graph.
constexpr int WidthTwips = 9510;
constexpr int HeightTwips = 6900;
// The controls on the left end at 90 + 3060 = 3150 twips, so the grid starts 90 twips to their
// right.
constexpr int GridLeft = 3240;
// The grid's columns: the year, then the five percentiles.
constexpr int YearTwips = 480;
// One year column and five of these take 480 + 5 * 1080 = 5880 twips of the grid's 9510 - 3240 -
// 90 = 6180, which leaves 300 for the frame and a scroll bar.
constexpr int FigureTwips = 1080;

// Elements of the window's boxes.
enum Element { VolatilityBox, PathsBox, SeedBox, TargetBox, YearsBox };

// The constructor, setRunning() and the click handlers look controls up by these names as strings,
// so a renamed row must be changed there too; the compiler will not notice a mismatch.
const ControlDef Table[] = {
    {"Label1", ControlKind::Label, " Yearly returns drawn from:", 90, 90, 3060, 285, nullptr, Shade::Cyan},
    {"Option1", ControlKind::Option, "&Log-normal model", 150, 420, 3000, 300, nullptr, Shade::Grey},
    {"Label2", ControlKind::Label, " Standard deviation (%)", 90, 780, 1800, 315, nullptr, Shade::Cyan},
    {"InVolatility", ControlKind::Entry, "", 1950, 780, 1200, 315},
    {"Option2", ControlKind::Option, "His&tory from a trend database", 150, 1200, 3000, 300, nullptr, Shade::Grey},
    {"HistoryName", ControlKind::Label, "", 150, 1560, 1740, 375, nullptr, Shade::White},
    {"HistoryPick", ControlKind::Button, "Pic&k...", 1950, 1560, 1200, 375},
    {"Label3", ControlKind::Label, " Paths", 90, 2100, 1800, 315, nullptr, Shade::Cyan},
    {"InPaths", ControlKind::Entry, "", 1950, 2100, 1200, 315},
    {"Label4", ControlKind::Label, " Seed", 90, 2520, 1800, 315, nullptr, Shade::Cyan},
    {"InSeed", ControlKind::Entry, "", 1950, 2520, 1200, 315},
    {"Label5", ControlKind::Label, " Target value", 90, 2940, 1800, 315, nullptr, Shade::Cyan},
    {"InTarget", ControlKind::Entry, "", 1950, 2940, 1200, 315},
    {"Label6", ControlKind::Label, " Years it must last", 90, 3360, 1800, 315, nullptr, Shade::Cyan},
    {"InYears", ControlKind::Entry, "", 1950, 3360, 1200, 315},
    {"OddsFigures", ControlKind::Label, "", 90, 4260, 3060, 1980, nullptr, Shade::White},
    {"OddsExit", ControlKind::Button, "E&xit", 90, 6390, 1000, 375},
    {"OddsPrinter", ControlKind::Button, "To &Printer", 1170, 6390, 1200, 375},
    {"OddsGraph", ControlKind::Button, "Show &Graph", 2450, 6390, 1300, 375},
    {"OddsCancel", ControlKind::Button, "Ca&ncel", 6780, 6390, 1200, 375},
    {"OddsRun", ControlKind::Button, "&Run", 8100, 6390, 1200, 375},
};

// Display form for the paths and seed boxes, which accept digits without a decimal point.
QString Whole(Currency value)
{
    return QString::fromStdString(FormatFigure(value.toDouble(), "###,,##0", 14));
}

} // namespace

// The host and the planner are kept by reference and must outlive the window. Controls must be
// built before any lookup by name, and the model needs its shape before the grid's columns can be
// sized.
OddsWindow::OddsWindow(Host& host, CalculatorScreen& planner, const OddsRequest& plan, QWidget* parent)
    : QDialog(parent ? parent : host.frame()), host_(host), planner_(planner), request_(plan)
{
    setObjectName(QStringLiteral("PlanOdds"));
    setWindowTitle(QStringLiteral("Odds of the Plan: ") + QString::fromStdString(OddsPlanName(plan.plan)));
    SetTwipsFixedSize(this, WidthTwips, HeightTwips);
    SetShade(this, Shade::Grey);
    controls_ = Controls(this, Table);

    const std::string currency = host_.state().CurrencySymbol;
    // values_ is indexed by Element and has five slots, so a new box needs both an enum entry and
    // a larger vector in the header.
    values_[VolatilityBox] = plan.settings.Volatility;
    values_[PathsBox] = Currency::fromWhole(plan.settings.Paths);
    values_[SeedBox] = Currency::fromWhole(static_cast<std::int64_t>(plan.settings.Seed));
    values_[TargetBox] = plan.target;
    values_[YearsBox] = plan.retirement.Years;

    entries_ = new EntryEditing(host_, values_, this);
    // The currency symbol is read at each call, so a redisplayed box follows the current setting.
    const auto money = [this](Currency value) { return MoneyText(host_.state().CurrencySymbol, value, "####,,###.00", 14); };
    const auto rate = [](Currency value) { return RateText(value, "###.00", 14); };
    EntryRule paths = EntryRule::make(PathsBox, EntryFilter::Digits, Whole);
    EntryRule seed = EntryRule::make(SeedBox, EntryFilter::Digits, Whole);
    EntryRule years = EntryRule::make(YearsBox, EntryFilter::Digits, [](Currency value) { return YearsText(value, 14); });
    years.limit = 50;
    years.limitMessage = Message::FiftyYearsLimit;
    years.limitText = QStringLiteral("50");
    const struct {
        const char* name;
        EntryRule rule;
    } boxes[] = {
        {"InVolatility", EntryRule::make(VolatilityBox, EntryFilter::Decimal, rate)},
        {"InPaths", paths},
        {"InSeed", seed},
        {"InTarget", EntryRule::make(TargetBox, EntryFilter::Decimal, money)},
        {"InYears", years},
    };
    // A target applies to every plan but retirement, and the years box to retirement with a fixed
    // amount. A retirement plan with another withdrawal choice therefore shows neither box.
    const bool target = plan.plan != OddsPlan::Retirement;
    for (const auto& box : boxes) {
        auto* edit = controls_.get<QLineEdit>(box.name);
        const bool used = (box.rule.element != TargetBox || target) && (box.rule.element != YearsBox || fixedAmount());
        // An unused box never joins entries_, so it also stays out of the tab order built from
        // entries_->controls() below.
        if (!used)
            continue;
        SetShade(edit, Shade::Yellow);
        edit->setText(box.rule.display(values_[static_cast<std::size_t>(box.rule.element)]));
        entries_->add(edit, box.rule);
    }
    for (const char* name : {"Label5", "InTarget"})
        controls_.widget(name)->setVisible(target);
    for (const char* name : {"Label6", "InYears"})
        controls_.widget(name)->setVisible(fixedAmount());
    entries_->setAfterLast(controls_.widget("OddsRun"));
    // Ties the results to the inputs: an edit drops the last outcome, so figures for old inputs
    // cannot be printed or graphed.
    entries_->clearResults = [this] { clearResults(); };

    auto* historyName = controls_.get<QLabel>("HistoryName");
    historyName->setFrameShape(QFrame::Panel);
    historyName->setFrameShadow(QFrame::Sunken);
    historyName->setText(QStringLiteral(" none chosen"));

    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("OddsProgress"));
    progress_->setAccessibleName(QStringLiteral("Progress"));
    SetTwipsGeometry(progress_, 90, 3840, 3060, 300);
    // A range of 0 to 1 at value 0 draws an empty bar. Qt treats a range of 0 to 0 as a busy
    // indicator, which would look like a run in progress.
    progress_->setRange(0, 1);
    progress_->setValue(0);

    figures_ = controls_.get<QLabel>("OddsFigures");
    figures_->setWordWrap(true);
    figures_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    figures_->setFrameShape(QFrame::Panel);
    figures_->setFrameShadow(QFrame::Sunken);
    figures_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    model_ = new ResultsModel(this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("OddsGrid"));
    grid_->setAccessibleName(windowTitle());
    SetTwipsGeometry(grid_, GridLeft, 90, WidthTwips - GridLeft - 90, 6210);
    grid_->setHorizontalHeader(new WrappingHeader(grid_));
    grid_->setModel(model_);
    grid_->setItemDelegate(new FigureDelegate(grid_));
    AttachGridExports(grid_, host_, [this] { return model_->exportTable(); });
    grid_->verticalHeader()->hide();
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab moves on to the next control instead of walking through the cells.
    grid_->setTabKeyNavigation(false);
    grid_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid_->setWordWrap(false);
    // An empty table still supplies the columns, which sizeGrid needs because it loops over
    // model_->columns().
    model_->setShape(OddsYearsTable({}));
    model_->setGridRows(26);
    const auto sizeGrid = [this] {
        grid_->horizontalHeader()->setFixedHeight(Px(560));
        // The rows keep at least the font's height plus 3 pixels, so text is not cut off when the
        // scaled 255 twips come out smaller. The hidden vertical header still governs row height.
        grid_->verticalHeader()->setDefaultSectionSize(std::max(Px(255), grid_->fontMetrics().height() + 3));
        grid_->setColumnWidth(0, Px(YearTwips));
        for (int column = 1; column < model_->columns(); ++column)
            grid_->setColumnWidth(column, Px(FigureTwips));
    };
    sizeGrid();
    FollowZoom(this, sizeGrid);

    auto* model = controls_.get<QRadioButton>("Option1");
    auto* history = controls_.get<QRadioButton>("Option2");
    model->setChecked(true);
    // clicked fires for the user but not for setChecked(), so useHistory() and historyClicked()
    // can set the buttons without calling themselves again.
    connect(model, &QRadioButton::clicked, this, [this] { useHistory(false); });
    connect(history, &QRadioButton::clicked, this, [this] { useHistory(true); });
    connect(controls_.get<QPushButton>("HistoryPick"), &QPushButton::clicked, this, &OddsWindow::historyClicked);
    connect(controls_.get<QPushButton>("OddsRun"), &QPushButton::clicked, this, &OddsWindow::runClicked);
    connect(controls_.get<QPushButton>("OddsCancel"), &QPushButton::clicked, this, &OddsWindow::cancelClicked);
    connect(controls_.get<QPushButton>("OddsPrinter"), &QPushButton::clicked, this, &OddsWindow::printClicked);
    connect(controls_.get<QPushButton>("OddsGraph"), &QPushButton::clicked, this, &OddsWindow::graphClicked);
    connect(controls_.get<QPushButton>("OddsExit"), &QPushButton::clicked, this, [this] {
        entries_->commit();
        accept();
    });

    timer_ = new QTimer(this);
    // 40 ms gives about 25 progress updates a second.
    timer_->setInterval(40);
    connect(timer_, &QTimer::timeout, this, &OddsWindow::poll);

    // entries_ starts with volatility, paths, seed. Inserting at 0, 2 and 3 gives model,
    // volatility, history, Pick, paths, seed, so each option is followed by its own input. The
    // indexes depend on volatility being the first box added.
    QList<QWidget*> order = entries_->controls();
    order.insert(0, model);
    order.insert(2, history);
    order.insert(3, controls_.widget("HistoryPick"));
    order << grid_;
    for (const char* name : {"OddsExit", "OddsPrinter", "OddsGraph", "OddsCancel", "OddsRun"})
        order << controls_.widget(name);
    for (qsizetype index = 0; index + 1 < order.size(); ++index)
        QWidget::setTabOrder(order[index], order[index + 1]);
    setRunning(false);
    clearResults();
    controls_.widget("InVolatility")->setFocus();
}

// Destroying a joinable std::thread terminates the program, and the worker uses this object's
// members, so it must be joined before they go.
OddsWindow::~OddsWindow()
{
    stopRun();
}

// A run changes the settings, target, history name and years in request_ but neither the plan nor
// the choice, so the answer stays the same for the window's lifetime.
bool OddsWindow::fixedAmount() const
{
    return request_.plan == OddsPlan::Retirement && request_.retirement.Choice == Withdrawal::FixedAmount;
}

// If the user backs out of the file chooser, the history option stays selected with no history
// behind it; runClicked() then asks again.
void OddsWindow::useHistory(bool history)
{
    entries_->commit();
    fromHistory_ = history;
    controls_.get<QRadioButton>(history ? "Option2" : "Option1")->setChecked(true);
    clearResults();
    // Without a history chosen, choosing one is the next step.
    if (history && !history_)
        historyClicked();
}

void OddsWindow::historyClicked()
{
    entries_->commit();
    const std::optional<ChosenFile> file = ChooseFile(host_, ChooserFileType::Trend, QString(), false);
    // Backing out here, or a file refused below, leaves the earlier history and its name in place.
    if (!file)
        return;
    TrendDatabase database;
    if (OpenTrendFile(file->path(), database) != Message::None) {
        ShowMessage(host_, Message::FileNotFoundOrWrongFormat);
        return;
    }
    // The new history is tried in local settings first, so history_ is replaced only once the file
    // has opened and its returns were accepted.
    OddsSettings settings;
    settings.History = WeeklyHistory(database);
    try {
        // Refused here already, as a run would refuse it.
        const YearlyReturns check(0, settings);
    } catch (const OddsError& error) {
        MessageWindow box(host_, QString::fromStdString(error.what()));
        host_.dialogs().run(box);
        return;
    }
    history_ = std::move(settings.History);
    historyName_ = file->name;
    SetFigureText(controls_.get<QLabel>("HistoryName"), QLatin1Char(' ') + historyName_);
    controls_.get<QLabel>("HistoryName")->setToolTip(file->path());
    // Picking a file also switches to the history, even if the log-normal model was selected
    // before.
    fromHistory_ = true;
    controls_.get<QRadioButton>("Option2")->setChecked(true);
    clearResults();
}

// Without outcome_ there is nothing to print, graph or hand to the planner, so both buttons go off
// with it. The progress bar is left alone; runClicked() resets it.
void OddsWindow::clearResults()
{
    outcome_.reset();
    model_->clearData();
    figures_->clear();
    controls_.widget("OddsPrinter")->setEnabled(false);
    controls_.widget("OddsGraph")->setEnabled(false);
}

// Inputs are locked during a run so that the boxes still match the outcome when it arrives. Print
// and Graph are not handled here: clearResults() turns them off before a run and finish() turns
// them on after a good one.
void OddsWindow::setRunning(bool running)
{
    controls_.widget("OddsCancel")->setEnabled(running);
    for (const char* name : {"OddsRun", "HistoryPick", "Option1", "Option2", "InVolatility", "InPaths", "InSeed",
                             "InTarget", "InYears"})
        controls_.widget(name)->setEnabled(!running);
    if (running)
        controls_.widget("OddsCancel")->setFocus();
}

void OddsWindow::runClicked()
{
    entries_->commit();
    // running() means the worker has not been joined yet, so it stays true after the calculation
    // ends until finish() or stopRun() has joined it.
    if (running())
        return;
    clearResults();
    // Works on a copy, so giving up at the file chooser leaves request_ as it was.
    OddsRequest request = request_;
    const bool history = fromHistory_;
    if (history && !history_) {
        historyClicked();
        if (!history_)
            return;
    }
    request.settings.History = history ? history_ : std::nullopt;
    request.historyName = history ? historyName_.toStdString() : std::string();
    request.settings.Volatility = values_[VolatilityBox];
    // The clamp below is done in double because converting a double outside the range of int is
    // undefined. Zero paths pass through unchanged.
    const double paths = std::nearbyint(values_[PathsBox].toDouble());
    // Far past the limit is refused as just past it; the run gives the rule.
    request.settings.Paths = static_cast<int>(std::clamp(paths, 0.0, double(MaxOddsPaths) + 1));
    request.settings.Seed = static_cast<std::uint64_t>(std::max(0.0, std::nearbyint(values_[SeedBox].toDouble())));
    request.target = values_[TargetBox];
    if (fixedAmount())
        request.retirement.Years = values_[YearsBox];

    // The shared fields must be reset before the thread starts. With finished_ still true from the
    // last run, the first poll() would call finish() and block the window in join().
    progress_->setRange(0, 1);
    progress_->setValue(0);
    cancel_ = false;
    finished_ = false;
    yearsDone_ = 0;
    yearsAll_ = 0;
    {
        std::lock_guard<std::mutex> hold(lock_);
        ran_.reset();
        calcError_ = Message::None;
        oddsError_.clear();
    }
    // request_ now describes this run, which the headlines and the printout rely on.
    request_.settings = request.settings;
    request_.historyName = request.historyName;
    request_.target = request.target;
    request_.retirement.Years = request.retirement.Years;
    setRunning(true);
    // The request is captured by value, so the worker never reads request_ or values_. It reaches
    // the window through the atomics and the fields under lock_, and touches no widget, since Qt
    // allows those on the GUI thread only.
    worker_ = std::thread([this, request] {
        OddsRun run;
        run.cancel = &cancel_;
        // Called on the worker's thread, so it just stores numbers for poll() to read. The total
        // goes in before the count.
        run.progress = [this](int done, int years) {
            yearsAll_ = years;
            yearsDone_ = done;
        };
        std::optional<OddsOutcome> outcome;
        Message calcError = Message::None;
        std::string oddsError;
        // An exception leaving a thread function ends the program, so standard ones are turned
        // into a message for finish() to show. The specific types must come before std::exception.
        try {
            outcome = RunOdds(request, run);
        } catch (const CalcError& error) {
            calcError = error.message;
        } catch (const OddsError& error) {
            oddsError = error.what();
        } catch (const std::exception&) {
            calcError = Message::WrongOrMissingEntry;
        }
        {
            std::lock_guard<std::mutex> hold(lock_);
            ran_ = std::move(outcome);
            calcError_ = calcError;
            oddsError_ = oddsError;
        }
        // Set last, after the lock is released: once poll() sees it, the result is already stored
        // and join() has next to nothing to wait for.
        finished_ = true;
    });
    timer_->start();
}

void OddsWindow::poll()
{
    // The total is 0 until the first progress call, and setting that as the range would switch the
    // bar to its busy look.
    if (yearsAll_ > 0) {
        progress_->setRange(0, yearsAll_);
        progress_->setValue(yearsDone_);
    }
    if (finished_)
        finish();
}

void OddsWindow::finish()
{
    // Stopped first because the message windows below may process events; another tick would find
    // finished_ still true and enter finish() again.
    timer_->stop();
    if (worker_.joinable())
        worker_.join();
    std::optional<OddsOutcome> outcome;
    Message calcError = Message::None;
    std::string oddsError;
    {
        std::lock_guard<std::mutex> hold(lock_);
        outcome = std::move(ran_);
        calcError = calcError_;
        oddsError = oddsError_;
    }
    // The controls come back before any message is shown, and Run must be enabled before it can
    // take the focus.
    setRunning(false);
    controls_.widget("OddsRun")->setFocus();
    if (calcError != Message::None) {
        progress_->setValue(0);
        ShowMessage(host_, calcError);
        return;
    }
    if (!oddsError.empty()) {
        progress_->setValue(0);
        MessageWindow box(host_, QString::fromStdString(oddsError));
        host_.dialogs().run(box);
        return;
    }
    // A cancelled run may carry a partial table; it is dropped, and outcome_ stays empty.
    if (!outcome || outcome->table.cancelled) {
        progress_->setValue(0);
        figures_->setText(QStringLiteral("Cancelled: nothing calculated."));
        return;
    }
    outcome_ = std::move(outcome);
    const std::string currency = host_.state().CurrencySymbol;
    // Four spare rows with a minimum of 26: 20 result rows give 26, 30 give 34.
    model_->setGridRows(std::max(26, static_cast<int>(outcome_->table.rows.size()) + 4));
    model_->show(std::make_shared<const ResultTable>(OddsYearsTable(outcome_->table)),
                 {currency, ShortDatePattern().toStdString()});
    QStringList lines;
    for (const std::string& line : OddsHeadlines(request_, *outcome_, currency))
        lines << QString::fromStdString(line);
    figures_->setText(lines.join(QStringLiteral("\n\n")));
    controls_.widget("OddsPrinter")->setEnabled(true);
    controls_.widget("OddsGraph")->setEnabled(true);
}

void OddsWindow::cancelClicked()
{
    if (!running())
        return;
    // This is just a request. The window stays in its running state until the worker notices and
    // poll() reaches finish().
    cancel_ = true;
}

// Blocks until the worker has noticed the flag and returned. Its result is not collected, so
// outcome_ stays empty as runClicked() left it. A second call, such as the destructor's after
// done(), returns at once.
void OddsWindow::stopRun()
{
    if (!worker_.joinable())
        return;
    cancel_ = true;
    worker_.join();
    timer_->stop();
}

void OddsWindow::printClicked()
{
    // Committed before the check, since a pending edit can clear the outcome.
    entries_->commit();
    if (!outcome_) {
        ShowMessage(host_, Message::NoDataToPrintCalculate);
        return;
    }
    const std::optional<QString> header = AskPrintHeader(host_);
    if (!header)
        return;
    const AppState& s = host_.state();
    PrintReport(host_, PrintOdds(header->toStdString(), request_, *outcome_, s.CurrencySymbol, s.PrintingFont));
}

void OddsWindow::graphClicked()
{
    entries_->commit();
    if (!outcome_) {
        ShowMessage(host_, Message::NoDataToGraphCalculate);
        return;
    }
    // The graph belongs to the planner, so this records the wish and closes; OpenOddsWindow()
    // opens the graph afterwards.
    graphWanted_ = true;
    accept();
}

// accept() and reject() both end here, so Exit, Show Graph and Escape share this path.
void OddsWindow::done(int code)
{
    // However the window closes, a run still going is stopped and waited for.
    stopRun();
    QDialog::done(code);
}

void OddsWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    PlaceDialog(this, host_.frame(), host_.state().LayoutHeight, QPoint(300, 300), QPoint(0, 0));
}

void OpenOddsWindow(Host& host, CalculatorScreen& planner, OddsRequest plan)
{
    if (!planner.hasResults())
        return;
    OddsWindow window(host, planner, plan);
    host.dialogs().run(window);
    if (window.outcome()) {
        // The bands go to the planner however the window was closed, provided an outcome is left.
        // They must be set before graphClicked(), so that the graph opens with them.
        planner.showOddsBands(OddsYearsTable(window.outcome()->table));
        if (window.graphWanted())
            planner.graphClicked();
    }
}

} // namespace kestrova
