// The 50-year growth table: "&Calculate" up to the painted grid, and its printout to PDF, each
// against a bare Qt limit measured in the same run. Target: at most 1.5 times each limit.

#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include <memory>

#include "bench/bench_support.h"
#include "core/growth.h"
#include "core/number_format.h"
#include "planners/growth_calculator.h"
#include "shell/main_window.h"
#include "shell/app_state.h"
#include "shell/printing.h"

using namespace kestrova;

namespace {

GrowthInputs FiftyYears()
{
    GrowthInputs in;
    in.LumpSum = Currency::fromDouble(10000);
    in.Years = Currency::fromDouble(50);
    in.Increase = Currency::fromDouble(3);
    return in;
}

// The limit: the same cell texts in a plain model under a plain view.
class PlainModel : public QAbstractTableModel {
public:
    std::vector<QStringList> rows;
    void set(std::vector<QStringList> r)
    {
        beginResetModel();
        rows = std::move(r);
        endResetModel();
    }
    int rowCount(const QModelIndex& = {}) const override { return int(rows.size()); }
    int columnCount(const QModelIndex& = {}) const override { return 4; }
    QVariant data(const QModelIndex& i, int role) const override
    {
        if (role == Qt::DisplayRole)
            return rows[i.row()][i.column()];
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignVCenter | (i.column() == 0 ? Qt::AlignHCenter : Qt::AlignRight));
        return {};
    }
};

std::vector<QStringList> GridTexts(const GrowthResult& r)
{
    std::vector<QStringList> rows(53, QStringList(4, QString()));
    for (const GrowthRow& row : r.rows)
        rows[row.year - 1] = {QString::fromStdString(NumberToText(row.year)),
                              QString::fromStdString(FormatNumber(row.invested, "####,,###.00")),
                              QString::fromStdString(FormatNumber(row.growth, "####,,###.00")),
                              QString::fromStdString(FormatNumber(row.value, "####,,###.00"))};
    rows[51] = {"Total:", "$" + QString::fromStdString(FormatNumber(r.totals.invested, "####,,##0.00")),
                "$" + QString::fromStdString(FormatNumber(r.totals.growth, "####,,##0.00")),
                "$" + QString::fromStdString(FormatNumber(r.totals.value, "####,,##0.00"))};
    return rows;
}

struct Screen {
    DialogRunner dialogs;
    std::unique_ptr<MainWindow> window;
    GrowthCalculator* screen = nullptr;
    Screen()
    {
        window = std::make_unique<MainWindow>(dialogs);
        window->state().GrowthMode = 1;
        screen = new GrowthCalculator(*window);
        screen->show();
        AppState& s = window->state();
        const GrowthInputs in = FiftyYears();
        s.PlanInputs[1] = in.LumpSum;
        s.PlanInputs[4] = in.Years;
        s.PlanInputs[6] = in.Increase;
    }
    ~Screen() { delete screen; }
};

void BM_CalculateToGrid(benchmark::State& state)
{
    Screen s;
    auto* calc = s.screen->findChild<QPushButton*>("SCalc");
    auto* grid = s.screen->findChild<QTableView*>("SGrid");
    for (auto _ : state) {
        calc->click();
        grid->viewport()->repaint();
    }
}
BENCHMARK(BM_CalculateToGrid)->Unit(benchmark::kMicrosecond);

void BM_BareGrid(benchmark::State& state)
{
    PlainModel model;
    QTableView view;
    view.setModel(&model);
    view.verticalHeader()->hide();
    view.resize(478, 424);
    view.show();
    for (auto _ : state) {
        const GrowthResult r = CalculateGrowth(FiftyYears());
        model.set(GridTexts(r));
        view.viewport()->repaint();
    }
}
BENCHMARK(BM_BareGrid)->Unit(benchmark::kMicrosecond);

QString PdfPath()
{
    static QTemporaryDir dir;
    return dir.filePath("growth.pdf");
}

void BM_PrintoutToPdf(benchmark::State& state)
{
    const GrowthInputs in = FiftyYears();
    const GrowthResult r = CalculateGrowth(in);
    for (auto _ : state) {
        const Report report = PrintGrowthTable("Header", in, r, "$", 1);
        WriteReportPdf(report, PdfPath());
    }
}
BENCHMARK(BM_PrintoutToPdf)->Unit(benchmark::kMillisecond);

void BM_BarePrinter(benchmark::State& state)
{
    const GrowthInputs in = FiftyYears();
    const Report report = PrintGrowthTable("Header", in, CalculateGrowth(in), "$", 1);
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(PdfPath());
        QPainter painter(&printer);
        painter.setFont(QFont("Courier New", 11));
        const QFontMetricsF metrics(painter.font(), &printer);
        bool first = true;
        for (const auto& page : report.pages()) {
            if (!first)
                printer.newPage();
            first = false;
            double y = metrics.ascent();
            for (const std::string& line : page) {
                painter.drawText(QPointF(0, y), QString::fromStdString(line));
                y += metrics.lineSpacing();
            }
        }
        painter.end();
    }
}
BENCHMARK(BM_BarePrinter)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    bench::OffscreenWithoutDisplay();
    QApplication app(argc, argv);
    const bench::Times times = bench::RunBenchmarks(argc, argv);
    bench::PrintRatios(times,
                       {{"BM_CalculateToGrid", "BM_BareGrid", 1.5}, {"BM_PrintoutToPdf", "BM_BarePrinter", 1.5}},
                       bench::Wording::AtMost);
    return 0;
}
