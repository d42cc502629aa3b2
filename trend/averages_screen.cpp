// SPDX-License-Identifier: GPL-3.0-or-later
#include "trend/averages_screen.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>

#include "core/direction_agreement.h"
#include "core/report.h"
#include "core/trend_printout.h"
#include "core/trend_averages.h"
#include "shell/app_state.h"
#include "shell/figure_fit.h"
#include "shell/host.h"
#include "shell/hourglass.h"
#include "shell/message_window.h"
#include "shell/print_header_dialog.h"
#include "shell/printing.h"
#include "shell/twips.h"
#include "shell/yes_no_prompt.h"
#include "trend/trend_paths.h"

namespace kestrova {

namespace {

constexpr int RowHeight = 285;
constexpr int LeftCaption = 225, LeftFigure = 2115, LeftWidth = 1900;
constexpr int RightCaption = 4995, RightCaptionWidth = 2760, RightFigure = 7740, RightFigureWidth = 1590;
// The printed area: the window above its check box and buttons.
constexpr int PrintedWidth = 9530, PrintedHeight = 5985;

#define LEFT_ROW(caption, figure, top)                                                                \
    {caption, ControlKind::Label, "", LeftCaption, top, LeftWidth, RowHeight},                      \
    {figure, ControlKind::Label, "", LeftFigure, top, LeftWidth, RowHeight, nullptr, Shade::White}
#define RIGHT_ROW(caption, figure, top)                                                               \
    {caption, ControlKind::Label, "", RightCaption, top, RightCaptionWidth, RowHeight},             \
    {figure, ControlKind::Label, "", RightFigure, top, RightFigureWidth, RowHeight, nullptr, Shade::White}

const ControlDef ScreenTable[] = {
    {"Label2", ControlKind::Label, "", 2160, 90, 4965, 225, nullptr, Shade::Cyan, 8},
    {"Label1", ControlKind::Label, " Averages", LeftCaption, 315, LeftWidth, RowHeight, nullptr, Shade::Cyan},
    {"Label30", ControlKind::Label, "Ratios  ", 7965, 315, 1365, RowHeight, nullptr, Shade::Cyan},
    LEFT_ROW("Label4", "Label11", 855),
    LEFT_ROW("Label5", "Label12", 1440),
    LEFT_ROW("Label6", "Label13", 2025),
    LEFT_ROW("Label7", "Label14", 2610),
    LEFT_ROW("Label8", "Label15", 3195),
    LEFT_ROW("Label34", "Label35", 3780),
    LEFT_ROW("Label28", "Label29", 4365),
    LEFT_ROW("Label52", "Label53", 4950),
    LEFT_ROW("Label9", "Label16", 5535),
    RIGHT_ROW("Label40", "Label41", 855),
    {"Label48", ControlKind::Label, " Difference between:", RightCaption, 1215, RightCaptionWidth, RowHeight},
    RIGHT_ROW("Label36", "Label37", 1530),
    RIGHT_ROW("Label45", "Label38", 1845),
    RIGHT_ROW("Label18", "Label19", 2205),
    RIGHT_ROW("Label3", "Label20", 2520),
    RIGHT_ROW("Label26", "Label27", 2835),
    RIGHT_ROW("Label42", "Label43", 3195),
    RIGHT_ROW("Label23", "Label24", 3510),
    RIGHT_ROW("Label44", "Label31", 3825),
    RIGHT_ROW("Label46", "Label32", 4140),
    RIGHT_ROW("Label47", "Label33", 4455),
    RIGHT_ROW("Label21", "Label22", 4815),
    RIGHT_ROW("Label10", "Label17", 5175),
    RIGHT_ROW("Label49", "Label50", 5490),
    {"Label39", ControlKind::Label, " F1 key for Help", 7875, 5985, 1455, RowHeight, nullptr, Shade::Cyan},
    {"WeekPoints", ControlKind::Check, "Change to Data Values", 225, 6030, 3000, RowHeight},
    // Beside the check box, below the direction: which longer averages agree with it.
    {"DirectionAgreement", ControlKind::Label, "", 3300, 6030, 4500, RowHeight},
    {"ExitBut", ControlKind::Button, "E&xit to Menu", 360, 6390, 1590, 375},
    {"Print1", ControlKind::Button, "To &Printer", 2835, 6390, 1590, 375},
    {"ShowSheet", ControlKind::Button, "&Database", 5265, 6390, 1590, 375},
    {"Graphshow", ControlKind::Button, "&Show Graph", 7650, 6390, 1590, 375},
};

#undef LEFT_ROW
#undef RIGHT_ROW

bool IsFigure(const QString& name)
{
    for (const AverageRow& row : AverageRows)
        if (name == QLatin1String(row.figure))
            return true;
    return false;
}

} // namespace

AveragesScreen::AveragesScreen(Host& host, TrendPaths& paths, QWidget* parent)
    : QWidget(parent), host_(host), paths_(paths)
{
    setObjectName(QStringLiteral("Averatios"));
    setWindowTitle(QStringLiteral("Averages and Ratios"));
    SetTwipsFixedSize(this, 9510, 6825);
    SetShade(this, Shade::Grey);
    controls_ = Controls(this, ScreenTable);
    for (const QString& name : controls_.names())
        if (auto* label = controls_.get<QLabel>(name)) {
            label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            label->setWordWrap(false);
        }
    controls_.get<QLabel>("Label2")->setAlignment(Qt::AlignCenter);
    for (const AverageRow& row : AverageRows)
        if (row.fixedCaption)
            controls_.get<QLabel>(QString::fromLatin1(row.caption))->setText(QString::fromLatin1(row.fixedCaption));

    auto* check = controls_.get<QCheckBox>("WeekPoints");
    check->setChecked(false);
    connect(check, &QCheckBox::toggled, this, [this](bool on) {
        ShowAsValues = on ? 1 : 0;
        SetAverageCaptions();
    });
    connect(controls_.get<QPushButton>("ExitBut"), &QPushButton::clicked, this, &AveragesScreen::exitClicked);
    connect(controls_.get<QPushButton>("ShowSheet"), &QPushButton::clicked, this, &AveragesScreen::databaseClicked);
    connect(controls_.get<QPushButton>("Graphshow"), &QPushButton::clicked, this, &AveragesScreen::graphClicked);
    connect(controls_.get<QPushButton>("Print1"), &QPushButton::clicked, this, &AveragesScreen::printClicked);
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [this] { host_.startHelp(QStringLiteral("use")); });

    ClearAverages();
    SetAverageCaptions();
    controls_.widget("ExitBut")->setFocus();
}

void AveragesScreen::setLabel(const QString& name, const QString& text)
{
    auto* label = controls_.get<QLabel>(name);
    if (!label)
        return;
    if (IsFigure(name))
        SetFigureText(label, text);
    else
        label->setText(text);
}

QString AveragesScreen::labelText(const QString& name) const
{
    if (auto* label = controls_.get<QLabel>(name))
        return label->text();
    if (auto* check = controls_.get<QCheckBox>(name))
        return check->text();
    return {};
}

void AveragesScreen::computeAndShow()
{
    AppState& s = host_.state();
    const AveragesResult result = ComputeAverages(s.Trend, s.CurrencySymbol);
    for (const LabelText& label : result.labels())
        setLabel(QString::fromStdString(label.name), QString::fromStdString(label.text));
    if (s.Trend.RecordCount > 1) {
        SetFigureText(controls_.get<QLabel>("DirectionAgreement"),
                      QString::fromStdString(AgreeingAverages(result, s.Trend.RecordCount).text));
        QPalette palette = controls_.widget("Label17")->palette();
        palette.setColor(QPalette::WindowText, result.riskInRed ? QColor(255, 0, 0) : this->palette().color(QPalette::WindowText));
        controls_.widget("Label17")->setPalette(palette);
    }
    if (result.message != Message::None) {
        s.Message.detail = result.messageDetail;
        ShowMessage(host_, result.message);
        s.Message.detail.clear();
    }
    SetAverageCaptions();
}

void AveragesScreen::SetAverageCaptions()
{
    for (const LabelText& label : AverageCaptions(ShowAsValues == 1, host_.state().Trend.RecordCount)) {
        const QString name = QString::fromStdString(label.name);
        if (auto* check = controls_.get<QCheckBox>(name))
            check->setText(QString::fromStdString(label.text));
        else
            setLabel(name, QString::fromStdString(label.text));
    }
}

void AveragesScreen::ClearAverages()
{
    const AppState& s = host_.state();
    for (const LabelText& label : ClearedAverages(s.Trend.RecordCount, s.CurrencySymbol))
        setLabel(QString::fromStdString(label.name), QString::fromStdString(label.text));
    controls_.get<QLabel>("DirectionAgreement")->clear();
}

void AveragesScreen::exitClicked()
{
    paths_.showMenu();
    ToolFrame(this)->close();
}

void AveragesScreen::databaseClicked()
{
    paths_.openEditor();
    ToolFrame(this)->close();
}

void AveragesScreen::graphClicked()
{
    if (host_.state().Trend.RecordCount == 0) {
        ShowMessage(host_, Message::NoDatabase);
        return;
    }
    paths_.openGraph(1);
}

void AveragesScreen::setPrintColours(bool printing)
{
    SetShade(this, printing ? Shade::White : Shade::Grey);
    for (const char* name : {"Label2", "Label1", "Label30"})
        SetShade(controls_.widget(QString::fromLatin1(name)), printing ? Shade::White : Shade::Cyan);
}

void AveragesScreen::paintPage(QPainter& painter, const QRectF& page)
{
    // The screen's area above the buttons, as large as the page allows, drawn by the widgets
    // themselves into the printer's painter so that every text stays sharp.
    setPrintColours(true);
    const QSizeF area = TwipsSize(PrintedWidth, PrintedHeight);
    const double scale = std::min(page.width() / area.width(), page.height() / area.height());
    painter.save();
    painter.translate(page.left() + (page.width() - area.width() * scale) / 2, page.top());
    painter.scale(scale, scale);
    render(&painter, QPoint(), QRegion(QRect(QPoint(0, 0), area.toSize())),
           QWidget::DrawWindowBackground | QWidget::DrawChildren);
    painter.restore();
    setPrintColours(false);
}

void AveragesScreen::printClicked()
{
    if (host_.state().Trend.RecordCount == 0) {
        ShowMessage(host_, Message::NoDataToPrint);
        return;
    }
    if (AskYesNo(host_, YesNoQuestion::ContinuePrintout) != YesNoAnswer::Yes)
        return;
    const std::optional<QString> header = AskPrintHeader(host_);
    if (!header)
        return;
    const AppState& s = host_.state();
    const Report top = PrintedChartTop(header->toStdString(),
                                       PrintedLines([&s](Report& report) { PrintTrendTitle(report, s.Trend); }),
                                       s.PrinterFontChoice);
    PrintChartPage(host_, top, [this](QPainter& painter, const QRectF& page) {
        Hourglass wait;
        paintPage(painter, page);
    });
    PlaceToolWindow(this, host_.state().LayoutHeight);
}

void AveragesScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    PlaceToolWindow(this, host_.state().LayoutHeight);
}

} // namespace kestrova
