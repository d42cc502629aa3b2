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
#include "trend/trend_graphs.h"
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

// Positions and sizes on this screen are in twips, 1440 to the inch.
constexpr int RowHeight = 285;
constexpr int LeftCaption = 225, LeftFigure = 2115, LeftWidth = 1900;
// The right column of figures ends at 7740 + 1590 = 9330. The "Ratios" heading (7965 + 1365) and
// the help label (7875 + 1455) end there too, so a change of these widths needs those entries
// changed as well.
constexpr int RightCaption = 4995, RightCaptionWidth = 2760, RightFigure = 7740, RightFigureWidth = 1590;
// The printed area: the window above its check box and buttons.
constexpr int PrintedWidth = 9530, PrintedHeight = 5985;

// Expands to two table entries, a caption and its white figure label, which share one top so that
// they stay level. The comma after the last entry comes from the place of use.
#define LEFT_ROW(caption, captionText, figure, top)                                                   \
    {caption, ControlKind::Label, captionText, LeftCaption, top, LeftWidth, RowHeight},             \
    {figure, ControlKind::Label, "", LeftFigure, top, LeftWidth, RowHeight, nullptr, Shade::White}
#define RIGHT_ROW(caption, captionText, figure, top)                                                  \
    {caption, ControlKind::Label, captionText, RightCaption, top, RightCaptionWidth, RowHeight},    \
    {figure, ControlKind::Label, "", RightFigure, top, RightFigureWidth, RowHeight, nullptr, Shade::White}

// Captions that are known when the table is built. A row with "" instead gets its caption later,
// from one of the label lists below.
constexpr const AverageFixedCaptions& Fixed = FixedAverageCaptions;
// The risk's figure, red when the risk is below 0.
constexpr const char* RiskLabel = "Label17";

// The names are the keys by which the label lists and the handlers find their controls, so a
// renamed entry must be renamed there too. They are not in screen order: the eighth average, for
// instance, is Label53 beside the caption Label52.
const ControlDef ScreenTable[] = {
    {"Label2", ControlKind::Label, "", 2160, 90, 4965, 225, nullptr, Shade::Cyan, 8},
    {"Label1", ControlKind::Label, " Averages", LeftCaption, 315, LeftWidth, RowHeight, nullptr, Shade::Cyan},
    {"Label30", ControlKind::Label, "Ratios  ", 7965, 315, 1365, RowHeight, nullptr, Shade::Cyan},
    LEFT_ROW("Label4", "", "Label11", 855),
    LEFT_ROW("Label5", "", "Label12", 1440),
    LEFT_ROW("Label6", "", "Label13", 2025),
    LEFT_ROW("Label7", "", "Label14", 2610),
    LEFT_ROW("Label8", "", "Label15", 3195),
    LEFT_ROW("Label34", "", "Label35", 3780),
    LEFT_ROW("Label28", "", "Label29", 4365),
    LEFT_ROW("Label52", "", "Label53", 4950),
    LEFT_ROW("Label9", Fixed.direction, "Label16", 5535),
    RIGHT_ROW("Label40", Fixed.lastValue, "Label41", 855),
    {"Label48", ControlKind::Label, " Difference between:", RightCaption, 1215, RightCaptionWidth, RowHeight},
    RIGHT_ROW("Label36", Fixed.lastOverHigh, "Label37", 1530),
    RIGHT_ROW("Label45", Fixed.lastOverLow, "Label38", 1845),
    RIGHT_ROW("Label18", Fixed.highValue, "Label19", 2205),
    RIGHT_ROW("Label3", Fixed.lowValue, "Label20", 2520),
    RIGHT_ROW("Label26", Fixed.highOverLow, "Label27", 2835),
    RIGHT_ROW("Label42", Fixed.latestEarnings, "Label43", 3195),
    RIGHT_ROW("Label23", "", "Label24", 3510),
    RIGHT_ROW("Label44", "", "Label31", 3825),
    RIGHT_ROW("Label46", "", "Label32", 4140),
    RIGHT_ROW("Label47", "", "Label33", 4455),
    RIGHT_ROW("Label21", Fixed.priceEarningsRatio, "Label22", 4815),
    RIGHT_ROW("Label10", "", RiskLabel, 5175),
    RIGHT_ROW("Label49", "", "Label50", 5490),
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

// The one table of which label shows which text of core/trend_averages.h. A figure label shows
// a wide figure in a smaller font rather than cut it.
struct ShownText {
    const char* label;
    // A reference, not a copy: the texts must outlive the list. A list built from a temporary is
    // good only within the same full expression, as in ClearAverages. The source must also be a
    // std::string itself, since a converted value would be a temporary that dies before the list
    // is used.
    const std::string& text;
    // True lets Show shrink the font for a wide figure; captions pass false and keep theirs.
    bool figure = true;
};

// Serves computed and cleared figures alike, so clearing reaches the same labels that a
// computation fills. The indexes run down the screen, from the average at top 855 to the one at
// 4950. Two entries are captions that depend on the figures: Label52 and Label49.
std::vector<ShownText> FigureLabels(const AverageFigureTexts& figures)
{
    const auto& averages = figures.movingAverages;
    const auto& changes = figures.earningsChanges;
    return {
        {"Label11", averages[0]},
        {"Label12", averages[1]},
        {"Label13", averages[2]},
        {"Label14", averages[3]},
        {"Label15", averages[4]},
        {"Label35", averages[5]},
        {"Label29", averages[6]},
        {"Label53", averages[7]},
        {"Label52", figures.allValuesCaption, false},
        {"Label16", figures.direction},
        {"Label41", figures.lastValue},
        {"Label19", figures.highValue},
        {"Label20", figures.lowValue},
        {"Label27", figures.highOverLow},
        {"Label37", figures.lastOverHigh},
        {"Label38", figures.lastOverLow},
        {"Label43", figures.latestEarnings},
        {"Label24", changes[0]},
        {"Label31", changes[1]},
        {"Label32", changes[2]},
        {"Label33", changes[3]},
        {"Label22", figures.priceEarningsRatio},
        {RiskLabel, figures.risk},
        {"Label49", figures.riseOrDrop, false},
        {"Label50", figures.target},
    };
}

// Captions that come with a computed result. Until the first one, the earnings change and risk
// captions are blank, while Label42 shows the fixed caption from the table.
std::vector<ShownText> CaptionLabels(const AverageTexts& texts)
{
    const AverageYearCaptions& captions = texts.captions;
    return {
        {"Label2", texts.title, false},
        {"Label42", captions.latestEarnings, false},
        {"Label23", captions.earningsChanges[0], false},
        {"Label44", captions.earningsChanges[1], false},
        {"Label46", captions.earningsChanges[2], false},
        {"Label47", captions.earningsChanges[3], false},
        {"Label10", captions.riskFactor, false},
    };
}

// The seven windows stand beside the first seven averages of FigureLabels, and allValues beside
// the eighth. Label52 is set by both lists, so whichever is shown last decides its text.
std::vector<ShownText> WindowCaptionLabels(const AverageWindowCaptions& captions)
{
    const auto& windows = captions.windows;
    return {
        {"Label4", windows[0], false},
        {"Label5", windows[1], false},
        {"Label6", windows[2], false},
        {"Label7", windows[3], false},
        {"Label8", windows[4], false},
        {"Label34", windows[5], false},
        {"Label28", windows[6], false},
        {"Label52", captions.allValues, false},
    };
}

void Show(const Controls& controls, const std::vector<ShownText>& texts)
{
    for (const ShownText& shown : texts) {
        auto* label = controls.get<QLabel>(QString::fromLatin1(shown.label));
        const QString text = QString::fromStdString(shown.text);
        if (shown.figure)
            SetFigureText(label, text);
        else
            label->setText(text);
    }
}

} // namespace

// Builds the controls from the table, then shows cleared figures and the current captions. Later,
// computeAndShow fills the labels from the host's trend data, the check box changes captions
// alone, and the buttons lead to the menu, the editor, the graph or the printer.
AveragesScreen::AveragesScreen(Host& host, TrendPaths& paths, QWidget* parent)
    : QWidget(parent), host_(host), paths_(paths)
{
    setObjectName(QStringLiteral("Averatios"));
    setWindowTitle(QStringLiteral("Averages and Ratios"));
    SetTwipsFixedSize(this, 9510, 6825);
    SetShade(this, Shade::Grey);
    controls_ = Controls(this, ScreenTable);
    // The names include buttons and the check box, for which the lookup as a label gives null;
    // they are passed over.
    for (const QString& name : controls_.names())
        if (auto* label = controls_.get<QLabel>(name)) {
            label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            label->setWordWrap(false);
        }
    // Must follow the loop, which has just aligned this title to the left like the other labels.
    controls_.get<QLabel>("Label2")->setAlignment(Qt::AlignCenter);

    auto* check = controls_.get<QCheckBox>("WeekPoints");
    // Set before the signal is connected, so this first state does not run the handler.
    check->setChecked(false);
    connect(check, &QCheckBox::toggled, this, [this](bool on) {
        ShowAsValues = on;
        SetAverageCaptions();
    });
    connect(controls_.get<QPushButton>("ExitBut"), &QPushButton::clicked, this, &AveragesScreen::exitClicked);
    connect(controls_.get<QPushButton>("ShowSheet"), &QPushButton::clicked, this, &AveragesScreen::databaseClicked);
    connect(controls_.get<QPushButton>("Graphshow"), &QPushButton::clicked, this, &AveragesScreen::graphClicked);
    connect(controls_.get<QPushButton>("Print1"), &QPushButton::clicked, this, &AveragesScreen::printClicked);
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [this] { host_.startHelp(QStringLiteral("use")); });

    // The cleared figures also write Label52, so the captions are set after them to have the last
    // word.
    ClearAverages();
    SetAverageCaptions();
    controls_.widget("ExitBut")->setFocus();
}

// Looks for a label first and a check box second. A button's name matches neither and gives an
// empty string.
QString AveragesScreen::labelText(const QString& name) const
{
    if (auto* label = controls_.get<QLabel>(name))
        return label->text();
    if (auto* check = controls_.get<QCheckBox>(name))
        return check->text();
    return {};
}

// Computes from the host's current data and shows the outcome. Without a computed result just the
// title changes, and the figures stay as they were.
void AveragesScreen::computeAndShow()
{
    AppState& state = host_.state();
    const AveragesResult result = ComputeAverages(state.Trend, state.CurrencySymbol);
    // Kept in a local variable because the lists below hold references into it.
    const AverageTexts texts = result.texts();
    if (result.computed) {
        Show(controls_, CaptionLabels(texts));
        Show(controls_, FigureLabels(texts.figures));
    } else {
        controls_.get<QLabel>("Label2")->setText(QString::fromStdString(texts.title));
    }
    // With no record or a single one, the agreement text and the risk's colour stay as they were.
    if (state.Trend.RecordCount > 1) {
        SetFigureText(controls_.get<QLabel>("DirectionAgreement"),
                      QString::fromStdString(AgreeingAverages(result, state.Trend.RecordCount).text));
        QWidget* risk = controls_.widget(RiskLabel);
        QPalette palette = risk->palette();
        // The other branch takes the screen's own text colour, so a risk that was red before turns
        // back when the new one is not.
        palette.setColor(QPalette::WindowText, result.riskInRed ? QColor(255, 0, 0) : this->palette().color(QPalette::WindowText));
        risk->setPalette(palette);
    }
    if (result.message != Message::None) {
        // The detail is in the shared state just while the message is shown; left there, it could
        // turn up in a later message.
        state.Message.detail = result.messageDetail;
        ShowMessage(host_, result.message);
        state.Message.detail.clear();
    }
    // FigureLabels has written Label52, and the record count may differ from the last time, so the
    // captions are set again for the current choice of the check box.
    SetAverageCaptions();
}

// Depends on the check box and the record count alone. It computes no averages, so switching the
// check box renames the rows and leaves the figures untouched.
void AveragesScreen::SetAverageCaptions()
{
    const AverageWindowCaptions captions = AverageCaptions(ShowAsValues, host_.state().Trend.RecordCount);
    controls_.get<QCheckBox>("WeekPoints")->setText(QString::fromStdString(captions.toggle));
    Show(controls_, WindowCaptionLabels(captions));
}

void AveragesScreen::ClearAverages()
{
    const AppState& state = host_.state();
    // The cleared texts are a temporary that lives until Show returns, which is long enough for
    // the references in the list.
    Show(controls_, FigureLabels(ClearedAverages(state.Trend.RecordCount, state.CurrencySymbol)));
    controls_.get<QLabel>("DirectionAgreement")->clear();
}

void AveragesScreen::exitClicked()
{
    // The menu is asked for first and the frame closed last; nothing of the screen is used after
    // the close.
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
    // Just an empty database is refused here; a single record goes on to the graph. Unlike the
    // menu and editor buttons, this one leaves the screen open.
    if (host_.state().Trend.RecordCount == 0) {
        ShowMessage(host_, Message::NoDatabase);
        return;
    }
    paths_.openGraph(GraphCaller::Averages);
}

// Called in pairs by paintPage, with true before drawing and false after it. The cyan help label
// is not in the list because its top, 5985, is where the printed area ends.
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
    // The smaller ratio makes both sides fit. With an area of 600 by 400 and a page of 1500 by 800
    // the ratios are 2.5 and 2, so the scale is 2 and the drawing measures 1200 by 800.
    const double scale = std::min(page.width() / area.width(), page.height() / area.height());
    painter.save();
    // Centred across the page and set against its top; in that example the left margin is (1500 -
    // 1200) / 2 = 150. The shift comes before the scaling, so it is measured in page units.
    painter.translate(page.left() + (page.width() - area.width() * scale) / 2, page.top());
    painter.scale(scale, scale);
    // The region leaves out what lies below the printed area, so the check box, the agreement text
    // and the buttons do not reach the paper.
    render(&painter, QPoint(), QRegion(QRect(QPoint(0, 0), area.toSize())),
           QWidget::DrawWindowBackground | QWidget::DrawChildren);
    painter.restore();
    // The widgets on the screen are the ones that were recoloured, so without this the window
    // would stay white after printing.
    setPrintColours(false);
}

// Stops without printing when there are no records, when the question is not answered with yes, or
// when no header comes back.
void AveragesScreen::printClicked()
{
    if (host_.state().Trend.RecordCount == 0) {
        ShowMessage(host_, Message::NoDataToPrint);
        return;
    }
    if (AskYesNo(host_, YesNoQuestion::ContinuePrintout) != YesNoAnswer::Yes)
        return;
    const std::optional<QString> header = AskPrintHeader(host_);
    // Tests whether there is a header at all, not whether it is empty: an empty text still prints.
    if (!header)
        return;
    const AppState& s = host_.state();
    const Report top = PrintedChartTop(header->toStdString(),
                                       PrintedLines([&s](Report& report) { PrintTrendTitle(report, s.Trend); }),
                                       s.PrintingFont);
    // The callback draws the screen's live widgets, so the page shows the figures, captions and
    // font sizes as they stand at that moment.
    PrintChartPage(host_, top, [this](QPainter& painter, const QRectF& page) {
        Hourglass wait;
        paintPage(painter, page);
    });
    // Puts the window back in its place once printing is done, with the same call as showEvent.
    PlaceToolWindow(this, host_.state().LayoutHeight);
}

void AveragesScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    PlaceToolWindow(this, host_.state().LayoutHeight);
}

} // namespace kestrova
