#include "planners/planner_graph_window.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QStackedLayout>
#include <QValueAxis>

#include <cmath>

#include "core/year_series.h"
#include "planners/bars3d/bars3d_api.h"
#include "shell/main_window.h"
#include "shell/yes_no_prompt.h"
#include "shell/app_state.h"
#include "shell/dialogs.h"
#include "shell/host.h"
#include "shell/hourglass.h"
#include "shell/printing.h"
#include "shell/twips.h"

namespace kestrova {

namespace {

const ControlDef Table[] = {
    {"ExitBut", ControlKind::Button, "E&xit to Menu", 135, 6390, 1455, 375},
    {"Ptr", ControlKind::Button, "&To Printer", 1800, 6390, 1230, 375},
    {"Sav2D", ControlKind::Button, "Show Graph in &2D", 4905, 6390, 2220, 375},
    {"ThreeDee", ControlKind::Button, "Show Graph in &3D", 7245, 6390, 2130, 375},
};

QString YearLabel(double year)
{
    return QString::number(static_cast<long long>(std::llround(year)));
}

CreateBars3DFunction LoadBars3D(QString* why)
{
    static CreateBars3DFunction create = nullptr;
    static QString failure;
    static bool tried = false;
    if (!tried) {
        tried = true;
        const QString dir = QCoreApplication::applicationDirPath();
        const QStringList folders = {dir, dir + "/../bin", dir + "/../lib/kestrova"};
        for (const QString& folder : folders) {
            QLibrary library(QDir(folder).filePath(QString::fromLatin1(Bars3DLibraryName)));
            if (!library.load()) {
                failure = library.errorString();
                continue;
            }
            create = reinterpret_cast<CreateBars3DFunction>(library.resolve(CreateBars3DSymbol));
            if (create)
                break;
            failure = library.errorString();
        }
        if (!create)
            failure = QStringLiteral("The three-dimensional chart module could not be loaded (%1).").arg(failure);
    }
    if (!create && why)
        *why = failure;
    return create;
}

} // namespace

PlannerGraphWindow::PlannerGraphWindow(Host& host, QWidget* planner, QWidget* parent)
    : QWidget(parent), host_(host), planner_(planner)
{
    setObjectName(QStringLiteral("GraphsAll"));
    setWindowTitle(QStringLiteral("Graphs"));
    setAttribute(Qt::WA_DeleteOnClose);
    setProperty(OwnerProperty, QVariant::fromValue<QObject*>(planner));
    resize(TwipsSize(9510, 6825));

    graph_ = new QWidget(this);
    graph_->setObjectName(QStringLiteral("Graph1"));
    graph_->setGeometry(TwipsRect(0, 0, 9510, 6360));
    stack_ = new QStackedLayout(graph_);
    stack_->setContentsMargins(0, 0, 0, 0);
    flat_ = new QChartView(graph_);
    flat_->setObjectName(QStringLiteral("FlatChart"));
    flat_->setRenderHint(QPainter::Antialiasing);
    stack_->addWidget(flat_);

    controls_ = Controls(this, Table);
    connect(controls_.get<QPushButton>("ExitBut"), &QPushButton::clicked, this, &PlannerGraphWindow::exitClicked);
    connect(controls_.get<QPushButton>("Ptr"), &QPushButton::clicked, this, &PlannerGraphWindow::printClicked);
    connect(controls_.get<QPushButton>("Sav2D"), &QPushButton::clicked, this, &PlannerGraphWindow::show2D);
    connect(controls_.get<QPushButton>("ThreeDee"), &QPushButton::clicked, this, &PlannerGraphWindow::show3D);
    for (const QString& name : controls_.names())
        controls_.get<QPushButton>(name)->setAutoDefault(true);

    load();
    drawFlat();
}

PlannerGraphWindow::~PlannerGraphWindow() = default;

QChart* PlannerGraphWindow::chart() const
{
    return flat_->chart();
}

void PlannerGraphWindow::load()
{
    AppState& s = host_.state();
    const int source = s.GraphSource;
    const int points = s.GraphPoints;
    title_ = QString::fromStdString(s.GraphTitle);
    comparison_ = (source == 1 && s.GrowthMode != 1) || source == 6;

    auto& table = s.PlanTable;
    const auto tableRows = static_cast<int>(table.size());
    bool fromCompare = false;
    if (source == 4) {
        const Currency start = s.PlanInputs.size() > 1 ? s.PlanInputs[1] : s.Loan.Principal;
        const YearSeries series = BuildYearSeries(s.Amort.balances(), s.Amort.YearsToFinal, s.Amort.PaymentView,
                                                  s.Amort.PaymentsPerYear, start);
        if (s.CompareValues.size() < series.points.size())
            s.CompareValues.resize(series.points.size());
        for (size_t i = 1; i < series.points.size(); ++i) {
            s.CompareValues[i][1] = series.points[i].x;
            s.CompareValues[i][5] = series.points[i].y;
        }
        s.GraphPoints = series.graphPoints;
        fromCompare = true;
    } else if (source == 3) {
        for (int i = 1; i <= points && i + 1 < tableRows; ++i)
            table[i + 1][5] = table[i][4];
        if (tableRows > 1)
            table[1][5] = s.PlanInputs.size() > 1 ? s.PlanInputs[1].toDouble() : 0.0;
    } else if (!comparison_) {
        for (int i = 1; i <= points && i < tableRows; ++i)
            table[i][5] = table[i][4];
    }

    // One result is drawn as two points, the second from the next row of the tables.
    const int n = s.GraphPoints == 1 ? 2 : s.GraphPoints;
    labels_.clear();
    values_.clear();
    for (int i = 1; i <= n; ++i) {
        if (comparison_) {
            const bool present = i < static_cast<int>(s.CompareLabels.size());
            labels_ << (present ? QString::fromStdString(s.CompareLabels[i][0]) : QString());
            values_ << (i < static_cast<int>(s.CompareValues.size()) ? s.CompareValues[i][5].toDouble() : 0.0);
        } else if (fromCompare) {
            const bool present = i < static_cast<int>(s.CompareValues.size());
            labels_ << (present ? YearLabel(s.CompareValues[i][1].toDouble()) : QString());
            values_ << (present ? s.CompareValues[i][5].toDouble() : 0.0);
        } else {
            const bool present = i < tableRows;
            labels_ << (present ? YearLabel(table[i][1]) : QString());
            values_ << (present ? table[i][5] : 0.0);
        }
    }
    if (comparison_)
        axisTitle_ = s.GrowthMode == 2 ? QStringLiteral("Value ") + QString::fromStdString(s.CurrencySymbol)
                                       : QStringLiteral("Gain %");
    else
        axisTitle_.clear();
    flatKind_ = comparison_ ? Kind::FlatComparison : Kind::FlatYears;
}

void PlannerGraphWindow::drawFlat()
{
    auto* threeD = controls_.get<QPushButton>("ThreeDee");
    auto* twoD = controls_.get<QPushButton>("Sav2D");
    const bool wasDisabled = !threeD->isEnabled();
    threeD->setEnabled(true);
    if (wasDisabled)
        threeD->setFocus();
    twoD->show();
    twoD->setEnabled(false);

    auto* chart = new QChart;
    chart->setTheme(QChart::ChartThemeLight);
    chart->setBackgroundBrush(Qt::white);
    chart->setTitle(title_);
    QFont titleFont = chart->titleFont();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    chart->setTitleFont(titleFont);
    chart->setAnimationOptions(QChart::NoAnimation);

    auto* categories = new QBarCategoryAxis;
    auto* valueAxis = new QValueAxis;
    valueAxis->setLabelFormat(QStringLiteral("%.0f"));
    if (!axisTitle_.isEmpty())
        valueAxis->setTitleText(axisTitle_);
    QStringList axisLabels;
    if (comparison_) {
        // One data set; each point carries its own legend text, so each gets its own entry.
        auto* series = new QStackedBarSeries;
        for (int i = 0; i < values_.size(); ++i) {
            auto* set = new QBarSet(labels_[i]);
            for (int j = 0; j < values_.size(); ++j)
                *set << (i == j ? values_[i] : 0.0);
            series->append(set);
            axisLabels << QString::number(i + 1);
        }
        series->setBarWidth(0.7);
        chart->addSeries(series);
        chart->legend()->setVisible(true);
        chart->legend()->setAlignment(Qt::AlignRight);
    } else {
        auto* series = new QBarSeries;
        auto* set = new QBarSet(title_);
        for (int i = 0; i < values_.size(); ++i) {
            *set << values_[i];
            // The category axis drops repeated texts; an invisible mark keeps each point.
            QString label = labels_[i];
            while (axisLabels.contains(label))
                label += QChar(0x200B);
            axisLabels << label;
        }
        series->append(set);
        series->setBarWidth(0.8);
        chart->addSeries(series);
        chart->legend()->setVisible(false);
    }
    categories->append(axisLabels);
    // Year numbers are short; the axis would otherwise cut them to "..." on a 50-year chart.
    categories->setTruncateLabels(false);
    QFont labelFont = categories->labelsFont();
    labelFont.setPointSizeF(values_.size() > 25 ? 6.5 : 8);
    categories->setLabelsFont(labelFont);
    chart->addAxis(categories, Qt::AlignBottom);
    chart->addAxis(valueAxis, Qt::AlignLeft);
    for (QAbstractSeries* series : chart->series()) {
        series->attachAxis(categories);
        series->attachAxis(valueAxis);
    }
    double top = 0;
    double bottom = 0;
    for (double v : values_) {
        top = std::max(top, v);
        bottom = std::min(bottom, v);
    }
    valueAxis->setRange(bottom, top > bottom ? top * 1.05 : 1.0);
    valueAxis->applyNiceNumbers();

    QChart* old = flat_->chart();
    flat_->setChart(chart);
    delete old;
    kind_ = flatKind_;
    applyColour();
    stack_->setCurrentWidget(flat_);
}

void PlannerGraphWindow::applyColour()
{
    if (kind_ == Kind::Bars3D) {
        if (bars3d_)
            bars3d_->setColour(colour_);
        return;
    }
    QChart* chart = flat_->chart();
    if (!chart)
        return;
    static const QColor palette[] = {QColor(31, 119, 180), QColor(255, 127, 14), QColor(44, 160, 44),
                                     QColor(214, 39, 40), QColor(148, 103, 189), QColor(140, 86, 75),
                                     QColor(227, 119, 194), QColor(127, 127, 127), QColor(188, 189, 34),
                                     QColor(23, 190, 207)};
    static const Qt::BrushStyle patterns[] = {Qt::SolidPattern, Qt::Dense3Pattern, Qt::Dense5Pattern,
                                              Qt::BDiagPattern, Qt::CrossPattern, Qt::FDiagPattern,
                                              Qt::Dense2Pattern, Qt::DiagCrossPattern, Qt::HorPattern,
                                              Qt::VerPattern};
    int index = 0;
    for (QAbstractSeries* series : chart->series()) {
        auto* bars = qobject_cast<QAbstractBarSeries*>(series);
        if (!bars)
            continue;
        for (QBarSet* set : bars->barSets()) {
            if (colour_) {
                set->setBrush(palette[index % 10]);
                set->setPen(QPen(palette[index % 10].darker(130)));
            } else {
                // Monochrome: grey tones and hatching tell the comparison bars apart.
                const QColor grey = comparison_ ? QColor(60, 60, 60) : QColor(110, 110, 110);
                set->setBrush(QBrush(grey, comparison_ ? patterns[index % 10] : Qt::SolidPattern));
                set->setPen(QPen(Qt::black));
            }
            ++index;
        }
    }
}

bool PlannerGraphWindow::create3D()
{
    if (bars3d_)
        return true;
    problem_.clear();
    CreateBars3DFunction create = LoadBars3D(&problem_);
    if (!create)
        return false;
    Bars3DData data;
    data.title = title_;
    data.valueAxisTitle = axisTitle_;
    data.labels = labels_;
    data.values = values_;
    data.colour = colour_;
    bars3d_.reset(create(data, graph_, &problem_));
    if (!bars3d_)
        return false;
    stack_->addWidget(bars3d_->widget());
    return true;
}

void PlannerGraphWindow::show2D()
{
    drawFlat();
}

void PlannerGraphWindow::show3D()
{
    if (!create3D()) {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Graphs"),
                        QStringLiteral("The chart is shown flat: %1").arg(problem_), QMessageBox::Ok, this);
        box.setObjectName(QStringLiteral("Bars3DUnavailable"));
        host_.dialogs().run(box);
        drawFlat();
        return;
    }
    auto* threeD = controls_.get<QPushButton>("ThreeDee");
    auto* twoD = controls_.get<QPushButton>("Sav2D");
    twoD->show();
    twoD->setEnabled(true);
    twoD->setFocus();
    threeD->setEnabled(false);
    kind_ = Kind::Bars3D;
    applyColour();
    stack_->setCurrentWidget(bars3d_->widget());
}

QImage PlannerGraphWindow::chartImage()
{
    if (kind_ == Kind::Bars3D && bars3d_)
        return bars3d_->render(graph_->size());
    return graph_->grab().toImage();
}

void PlannerGraphWindow::printClicked()
{
    if (AskYesNo(host_, 1) != 6)
        return;
    colour_ = AskYesNo(host_, 2) == 6;
    if (kind_ == Kind::Bars3D)
        applyColour();
    else
        drawFlat();
    QImage image;
    {
        Hourglass wait;
        resizeWindow(9530, 6360);
        image = chartImage();
    }
    PrintImage(host_, image);
    PlaceToolWindow(this, host_.state().LayoutHeight);
    resizeWindow(9530, 6850);
}

void PlannerGraphWindow::resizeWindow(int widthTwips, int heightTwips)
{
    const QSize size = TwipsSize(widthTwips, heightTwips);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->resize(sub->size() - this->size() + size);
    resize(size);
}

void PlannerGraphWindow::exitClicked()
{
    QWidget* planner = planner_;
    host_.state().GraphSource = 0;
    ToolFrame(this)->close();
    if (planner) {
        BringToFront(planner);
        planner->setFocus();
    }
}

void PlannerGraphWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    PlaceToolWindow(this, host_.state().LayoutHeight);
}

void PlannerGraphWindow::closeEvent(QCloseEvent* event)
{
    host_.state().GraphSource = 0;
    QWidget::closeEvent(event);
}

} // namespace kestrova
