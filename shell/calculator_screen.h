// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The behaviour every calculator screen shares: entry boxes edited, read back and redisplayed,
// the results grid and the help panel in its place, the print and graph buttons, placement.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/chart_description.h"
#include "core/money.h"
#include "core/result_table.h"
#include "core/report.h"
#include "shell/controls.h"
#include "shell/entry_editing.h"

class QAction;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace kestrova {

class Host;
struct AppState;
class ResultsModel;

// Entry box forms: right-justified in `width`; a wider figure drops the padding, never a digit.
// Money form: symbol and pattern right-justified in `width`.
QString MoneyText(const std::string& currency, Currency value, const char* pattern, int width);
// Rate form: pattern right-justified in `width`, then "%".
QString RateText(Currency value, const char* pattern = "###.00", int width = 14);
// A label text of two lines, broken at its longest run of blanks (the run is where it wraps).
QString TwoLineLabel(const QString& text);
// Years form: "###" right-justified in `width`.
QString YearsText(Currency value, int width = 17, const char* pattern = "###");

// The screen's own names and places (twips) of the grid, help panel and buttons.
struct CalculatorLayout {
    const char* windowName;
    const char* caption;
    const char* gridName;
    int gridLeft, gridTop, gridWidth, gridHeight;
    const char* textBoxName;
    int textLeft, textTop, textWidth, textHeight;
    // Exit, printer, graph, help and calculate buttons, in that order.
    ControlDef buttons[5];
};

class CalculatorScreen : public QWidget {
    Q_OBJECT
public:
    // The grid default width to which each screen adds its column width changes.
    static constexpr int DefaultColumnTwips = 540;
    static constexpr int WindowWidthTwips = 9510;
    static constexpr int WindowHeightTwips = 6825;

    using GraphFactory = std::function<QWidget*(Host& host, QWidget* planner, const ChartDescription& chart)>;

    CalculatorScreen(Host& host, const CalculatorLayout& layout, QWidget* parent = nullptr);
    ~CalculatorScreen() override;

    // The help panel stands in the grid's place: edits leave it there, a calculation or "Close
    // &Help" closes it and clears the results.
    bool helpShown() const { return helpPanel_ == HelpPanel::Shown; }

    Host& host() const { return host_; }
    AppState& state() const;
    ResultsModel& results() const { return *model_; }
    QTableView* grid() const { return grid_; }
    QPlainTextEdit* helpPanel() const { return textBox_; }
    EntryEditing& entries() { return entries_; }
    QWidget* graphWindow() const { return graphWindow_; }

    // Opens graph windows from "&Show Graph".
    void setGraphFactory(GraphFactory factory) { graphFactory_ = std::move(factory); }

    // Something calculated is shown: the printout and the graph are there to be had.
    bool hasResults() const { return !chart_.empty(); }
    // The chart of the results shown; empty when nothing is calculated.
    const ChartDescription& chart() const { return chart_; }
    // The results grid's table, or nullptr when the grid is empty.
    std::shared_ptr<const ResultTable> shownTable() const;

    // The value each entry box holds, by its element number (with every digit, which the box
    // may show rounded).
    Currency entryValue(int element) const;
    void setEntryValue(int element, Currency value);
    const std::vector<Currency>& entryValues() const { return entryValues_; }

    // The odds of the plan as bands over the year chart of its results; a graph window open
    // closes, so that the next "&Show Graph" draws them. Nothing without a year chart.
    void showOddsBands(const ResultTable& odds);

public slots:
    void calculateClicked();
    void helpClicked();
    void printClicked();
    void graphClicked();
    void exitClicked();

protected:
    // The screen's own computation; results into the grid and the shared tables. Throws CalcError.
    virtual void calculate() = 0;
    virtual QString helpText() const = 0;
    // The printout after the header dialog.
    virtual Report printout(const std::string& header) = 0;
    // Erases the screen's tables and modes when it closes.
    virtual void eraseTables() {}
    // After the printout was printed or saved (not when its preview was only closed).
    virtual void printed() {}
    // False where the grid keeps its rows when inputs change (comparison tables with rows).
    virtual bool editsClearGrid() const { return true; }

    // The shared ClearResults.
    virtual void clearResults();

    // An entry of the results grid's context menu, after its exports; the box being edited is
    // read back before `chosen` runs.
    QAction* addMenuEntry(const QString& name, const QString& text, std::function<void()> chosen);

    // Sets up the grid: the headings of a table of this shape, rows (with the heading row), width
    // changes in twips.
    void setupGrid(const ResultTable& shape, int rows, const std::vector<int>& widthChanges);
    // The results of a calculation into the grid, and the chart "&Show Graph" draws of them.
    void showResults(std::shared_ptr<const ResultTable> table, ChartDescription chart);
    // The chart alone (the compound growth finder keeps its entries' chart through edits).
    void setChart(ChartDescription chart) { chart_ = std::move(chart); }
    // The chart, leaving none.
    ChartDescription takeChart() { return std::exchange(chart_, {}); }
    // The shown form of the grid's cells: the currency symbol and the short date format.
    ShownForm shownForm() const;
    // The grid's heading row height in twips (560 unless a screen sets another).
    void setHeadingHeight(int twips);
    // Column widths of the zoom: the setupGrid widths by default; screens that fit their
    // columns to their figures do that instead.
    virtual void fitGridColumns();

    // Stores a default as the value of the box's element and shows it in its box.
    void showDefault(QWidget* control, int element, Currency value, const QString& text);
    // An entry box of the screen's input order.
    void addEntry(QWidget* control, const EntryRule& rule, const QStringList& list = {});

    // The layout's buttons, by their place in CalculatorLayout::buttons.
    enum Button { ExitButton, PrinterButton, GraphButton, HelpButton, CalculateButton };
    QPushButton* button(int index) const { return buttons_[index]; }

    void showEvent(QShowEvent* event) override;

private:
    Host& host_;
    std::vector<Currency> entryValues_;
    EntryEditing entries_;
    ResultsModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
    QPlainTextEdit* textBox_ = nullptr;
    QPushButton* buttons_[5] = {};
    GraphFactory graphFactory_;
    QPointer<QWidget> graphWindow_;
    ChartDescription chart_;
    // Closing: the panel is still up while clearResults takes it down.
    enum class HelpPanel { Hidden, Shown, Closing };
    HelpPanel helpPanel_ = HelpPanel::Hidden;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void arrangeTabOrder();
    // The focus once the help panel closes.
    void focusAfterHelp();
    QPointer<QWidget> focusBeforeHelp_;
    // Heading row and row heights from the zoom and the grid's font.
    void sizeGrid();

    std::vector<int> columnChanges_;
    int headingTwips_ = 560;

    bool opened_ = false;
};

} // namespace kestrova
