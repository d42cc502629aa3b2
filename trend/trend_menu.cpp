// SPDX-License-Identifier: GPL-3.0-or-later
#include "trend/trend_menu.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include "core/number_format.h"
#include "core/trend_check.h"
#include "core/trend_database.h"
#include "shell/app_state.h"
#include "shell/dialogs.h"
#include "shell/file_chooser.h"
#include "shell/hourglass.h"
#include "shell/message_window.h"
#include "shell/trend_files.h"
#include "shell/twips.h"
#include "shell/yes_no_prompt.h"
#include "trend/date_order_question.h"

namespace kestrova {

namespace {

constexpr int ButtonWidth = 3100;
constexpr int ButtonHeight = 450;
constexpr double ButtonPoints = 9.75;
constexpr int InfoLeft = 4815;
constexpr int InfoTop = 6210;

const ControlDef MenuTable[] = {
    {"LoadaFile", ControlKind::Button, "&Open a File from Disk", 1035, 810, ButtonWidth, ButtonHeight, nullptr, Shade::Default, ButtonPoints},
    {"Saveafile", ControlKind::Button, "&Save a File to Disk", 5355, 810, ButtonWidth, ButtonHeight, nullptr, Shade::Default, ButtonPoints},
    {"OpenDbase", ControlKind::Button, "&Add and Edit Database", 1035, 1800, ButtonWidth, ButtonHeight, nullptr, Shade::Default, ButtonPoints},
    {"SortDBase", ControlKind::Button, "Sort &Database", 5355, 1800, ButtonWidth, ButtonHeight, nullptr, Shade::Default, ButtonPoints},
    {"ShowRatios", ControlKind::Button, "&View Averages and Ratios", 1035, 2800, ButtonWidth, ButtonHeight, nullptr, Shade::Default, ButtonPoints},
    {"ShowTGraph", ControlKind::Button, "Show Trend &Graph", 5355, 2800, ButtonWidth, ButtonHeight, nullptr, Shade::Default, ButtonPoints},
    {"SelectRec", ControlKind::Button, "&Extract between two Dates", 1035, 3800, ButtonWidth, ButtonHeight, nullptr, Shade::Default, ButtonPoints},
    {"ExitMenu", ControlKind::Button, "E&xit to Main Menu", 5355, 3800, ButtonWidth, ButtonHeight, nullptr, Shade::Default, ButtonPoints},
    {"InfoLabel", ControlKind::Label, "", InfoLeft, InfoTop, 0, 255, nullptr, Shade::Cyan},
};

} // namespace

TrendMenu::TrendMenu(Host& host, TrendScreens screens) : host_(host), screens_(std::move(screens))
{
    setObjectName("Trendmenu");
    setWindowTitle("Kestrova Menu");
    SetTwipsFixedSize(this, 9510, 6825);
    controls_.build(this, MenuTable);
    fileInMemory_ = controls_.get<QLabel>("InfoLabel");
    fileInMemory_->setWordWrap(false);

    auto button = [this](const char* name) { return controls_.get<QPushButton>(name); };
    for (const QString& name : controls_.names())
        if (auto* b = controls_.get<QPushButton>(name))
            b->setAutoDefault(false);
    connect(button("LoadaFile"), &QPushButton::clicked, this, qOverload<>(&TrendMenu::openFile));
    connect(button("Saveafile"), &QPushButton::clicked, this, &TrendMenu::saveFile);
    connect(button("SortDBase"), &QPushButton::clicked, this, &TrendMenu::sortDatabase);
    connect(button("ExitMenu"), &QPushButton::clicked, this, &TrendMenu::exitToMainMenu);
    connect(button("OpenDbase"), &QPushButton::clicked, this, [this] { openScreen(screens_.editor); });
    connect(button("ShowRatios"), &QPushButton::clicked, this, [this] { openScreen(screens_.averages); });
    connect(button("ShowTGraph"), &QPushButton::clicked, this, [this] {
        if (host_.state().Trend.RecordCount == 0)
            ShowMessage(host_, Message::NoDatabase);
        else
            openScreen(screens_.graph);
    });
    connect(button("SelectRec"), &QPushButton::clicked, this, [this] {
        if (host_.state().Trend.RecordCount == 0) {
            ShowMessage(host_, Message::NoDatabase);
            return;
        }
        // The extraction replaces the records in memory.
        if (!mayLeave())
            return;
        openScreen(screens_.extraction);
        // An extraction is a database of its own, not yet saved under its name.
        ShowFileInMemory();
        openScreen(screens_.editor);
    });
    button("OpenDbase")->setEnabled(bool(screens_.editor));
    button("ShowRatios")->setEnabled(bool(screens_.averages));
    button("ShowTGraph")->setEnabled(bool(screens_.graph));
    button("SelectRec")->setEnabled(bool(screens_.extraction));

    // Opening the menu: an empty database.
    TrendDatabase& db = host_.state().Trend;
    ResetTrendDatabase(db, TrendCapacityOnStart);
    ShowFileInMemory();
    db.DatabaseChanged = false;
    button("LoadaFile")->setFocus();
    FollowZoom(this, [this] { ShowFileInMemory(); });
}

void TrendMenu::ShowFileInMemory()
{
    host_.showOpenFile(QString::fromStdString(host_.state().Trend.DatabaseFile));
    const QString title = QString::fromStdString(host_.state().Trend.DatabaseTitle);
    if (title.isEmpty()) {
        fileInMemory_->clear();
        fileInMemory_->hide();
        return;
    }
    // Sized to its text; a title too long for the window moves the label left, then is shortened.
    const QString caption = QStringLiteral(" File in Memory = ") + title + QStringLiteral(" ");
    const QFontMetrics metrics(fileInMemory_->font());
    const int room = width() - 2 * Px(60);
    const QString shown = metrics.horizontalAdvance(caption) + 6 <= room
                              ? caption
                              : metrics.elidedText(caption, Qt::ElideRight, room - 6);
    fileInMemory_->setText(shown);
    fileInMemory_->setToolTip(caption.trimmed());
    const int labelWidth = metrics.horizontalAdvance(shown) + 6;
    const int left = std::max(Px(60), std::min(Px(InfoLeft), width() - Px(60) - labelWidth));
    fileInMemory_->setGeometry(left, Px(InfoTop), labelWidth, fileInMemory_->sizeHint().height());
    fileInMemory_->show();
}

void TrendMenu::openScreen(const TrendScreens::Opener& opener)
{
    if (opener)
        opener(host_, *this);
}

void TrendMenu::openFile()
{
    openFile(std::nullopt);
}

void TrendMenu::openFile(const std::optional<ChosenFile>& given)
{
    AppState& state = host_.state();
    TrendDatabase& db = state.Trend;
    // Another database would replace records added or changed since the last save: asked first.
    if (!mayLeave())
        return;
    const auto chosen = given ? given : ChooseFile(host_, ChooserFileType::Trend, QString::fromStdString(db.DatabaseFile), false);
    if (chosen && IsPriceFileName(chosen->name)) {
        openPriceHistory(chosen->path(), chosen->name);
    } else if (chosen) {
        // Read aside: a file that cannot be read leaves the database in memory as it was.
        TrendDatabase read;
        Message result = Message::None;
        {
            Hourglass wait;
            result = OpenTrendFile(chosen->path(), read);
        }
        if (result != Message::None) {
            ShowMessage(host_, Message::FileNotFoundOrWrongFormat);
        } else {
            db = std::move(read);
            db.DatabaseFile = chosen->name.toStdString();
            // The database is its file now: nothing in it is unsaved.
            db.DatabaseChanged = false;
            host_.rememberFile(ChooserFileType::Trend, chosen->path());
            ShowFileInMemory();
            reportFindings(chosen->name);
        }
    }
    // Read, failed or cancelled: the editor follows.
    openScreen(screens_.editor);
}

void TrendMenu::openPriceHistory(const QString& path, const QString& fileName)
{
    // A price history replaces the database only when it reads as one.
    PriceImportOptions options;
    std::variant<TrendDatabase, PriceImportError> imported;
    int weeksLeftOut = 0;
    for (;;) {
        {
            Hourglass wait;
            imported = ImportPriceFile(path, options, &weeksLeftOut);
        }
        const auto* error = std::get_if<PriceImportError>(&imported);
        if (!error || error->readings.empty() || options.dateOrder)
            break;
        // Dates that read two ways are asked about, then read as the user says.
        options.dateOrder = AskDateOrder(host_, fileName, *error);
        if (!options.dateOrder)
            return;
    }
    TrendDatabase& db = host_.state().Trend;
    if (auto* read = std::get_if<TrendDatabase>(&imported)) {
        db = std::move(*read);
        host_.rememberFile(ChooserFileType::Trend, path);
        ShowFileInMemory();
        if (weeksLeftOut > 0)
            reportWeeksLeftOut(fileName, weeksLeftOut);
        reportFindings(fileName);
    } else {
        MessageWindow box(host_, QStringLiteral("Cannot import %1: %2")
                                     .arg(fileName, QString::fromStdString(std::get<PriceImportError>(imported).message())));
        host_.dialogs().run(box);
    }
}

void TrendMenu::reportFindings(const QString& fileName)
{
    // Only findings that change a figure the screens show; a gap of a holiday week changes none.
    const std::string summary = SummariseFigureFindings(CheckTrendSeries(host_.state().Trend));
    if (summary.empty())
        return;
    MessageWindow box(host_, QStringLiteral("%1 was read, but its records hold %2, which the averages and "
                                            "graphs take as they stand. Check them in the editor.")
                                 .arg(fileName, QString::fromStdString(summary)));
    box.setObjectName(QStringLiteral("DataCheck"));
    host_.dialogs().run(box);
}

void TrendMenu::reportWeeksLeftOut(const QString& fileName, int weeksLeftOut)
{
    const TrendDatabase& db = host_.state().Trend;
    const auto count = [](long n) { return QString::fromStdString(FormatNumber(static_cast<double>(n), "#,,##0")); };
    MessageWindow box(host_, QStringLiteral("%1 holds %2 weeks; the newest %3 were kept and %4 older %5 left out.")
                                 .arg(fileName, count(db.RecordCount + weeksLeftOut), count(db.RecordCount),
                                      count(weeksLeftOut), weeksLeftOut == 1 ? QStringLiteral("week was")
                                                                             : QStringLiteral("weeks were")));
    box.setObjectName(QStringLiteral("ImportLeftOut"));
    host_.dialogs().run(box);
}

void TrendMenu::saveFile()
{
    AppState& state = host_.state();
    TrendDatabase& db = state.Trend;
    if (db.RecordCount == 0) {
        ShowMessage(host_, Message::NoRecords);
        return;
    }
    const auto chosen = ChooseFile(host_, ChooserFileType::Trend, QString::fromStdString(db.DatabaseFile), true);
    if (!chosen || chosen->name.isEmpty())
        return;
    QString reason;
    {
        Hourglass wait;
        reason = SaveTrendFile(chosen->path(), db);
    }
    if (!reason.isEmpty()) {
        // The message names the file; the system's reason goes with the name.
        state.Message.fileName = (chosen->name + " (" + reason + ")").toStdString();
        ShowMessage(host_, Message::BadTrendFileName);
        state.Message.fileName.clear();
        return;
    }
    db.DatabaseFile = chosen->name.toStdString();
    db.DatabaseChanged = false;
    host_.rememberFile(ChooserFileType::Trend, chosen->path());
    ShowFileInMemory();
}

void TrendMenu::sortDatabase()
{
    TrendDatabase& db = host_.state().Trend;
    if (db.RecordCount == 0) {
        ShowMessage(host_, Message::NoDatabase);
        return;
    }
    Message result = Message::None;
    {
        Hourglass wait;
        result = SortRecordsByDate(db);
    }
    if (result != Message::None)
        ShowMessage(host_, result);
}

bool TrendMenu::mayLeave()
{
    const TrendDatabase& db = host_.state().Trend;
    // Only a plain No lets the records go; Yes, Escape or closing the question goes back to them.
    if (db.DatabaseChanged && db.RecordCount != 0)
        return AskYesNo(host_, YesNoQuestion::SaveDatabase, QString::fromStdString(db.DatabaseTitle)) == YesNoAnswer::No;
    return true;
}

void TrendMenu::exitToMainMenu()
{
    if (leaving_ || !mayLeave())
        return;
    leaving_ = true;
    TrendDatabase& db = host_.state().Trend;
    ResetTrendDatabase(db, TrendCapacityOnStart);
    db.DatabaseChanged = false;
    // The screens opened from here close with the menu.
    host_.returnToMenu(this);
}

bool TrendMenu::mayCloseProgram()
{
    return leaving_ || mayLeave();
}

void TrendMenu::closeEvent(QCloseEvent* event)
{
    // Closed other than by its exit button (the window's own close keys): the exit's rules apply.
    event->ignore();
    if (!leaving_)
        exitToMainMenu();
}

} // namespace kestrova
