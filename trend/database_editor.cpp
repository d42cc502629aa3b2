// SPDX-License-Identifier: GPL-3.0-or-later
#include "trend/database_editor.h"

#include <QDate>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>

#include <cmath>

#include "core/key_filter.h"
#include "core/number_format.h"
#include "core/trend_database.h"
#include "core/trend_records_table.h"
#include "core/trend_editing.h"
#include "shell/app_state.h"
#include "shell/dates.h"
#include "shell/dialogs.h"
#include "shell/figure_fit.h"
#include "shell/grid_exports.h"
#include "shell/host.h"
#include "shell/hourglass.h"
#include "shell/message_window.h"
#include "shell/twips.h"
#include "shell/yes_no_prompt.h"
#include "trend/database_printout.h"
#include "trend/trend_paths.h"
#include "trend/typed_key.h"

namespace kestrova {

namespace {

// Builds and runs the entry form over the trend database held in the host's state; the form keeps
// no second copy of the records. showAll and fillGrid carry the database to the boxes and the
// grid, and takeBoxes carries typed text back, so each button handler calls it before anything
// else. Correct and Insert take two steps: correctRecord sets up `task` and the entry row, then
// addRecord applies it and endTask clears it. Records count from 1, with the newest first, so grid
// row r shows record r + 1.
const ControlDef EditorTable[] = {
    {"DBName", ControlKind::Entry, "", 2430, 45, 4740, 360, nullptr, Shade::Yellow},
    {"InNew", ControlKind::Label, "   New", 2745, 585, 870, 330},
    {"InDate", ControlKind::Entry, "", 3600, 585, 1500, 330, nullptr, Shade::Yellow},
    {"InValue", ControlKind::Entry, "", 5085, 585, 1455, 330, nullptr, Shade::Yellow},
    {"Label2", ControlKind::Label, " Latest Annual Earnings", 135, 585, 2535, 285},
    {"InDatext0", ControlKind::Entry, "", 135, 855, 1275, 330, nullptr, Shade::Yellow},
    {"InEarnTxt0", ControlKind::Entry, "", 1395, 855, 1275, 330, nullptr, Shade::Yellow},
    {"InDatext1", ControlKind::Entry, "", 135, 1170, 1275, 330, nullptr, Shade::Yellow},
    {"InEarnTxt1", ControlKind::Entry, "", 1395, 1170, 1275, 330, nullptr, Shade::Yellow},
    {"InDatext2", ControlKind::Entry, "", 135, 1485, 1275, 330, nullptr, Shade::Yellow},
    {"InEarnTxt2", ControlKind::Entry, "", 1395, 1485, 1275, 330, nullptr, Shade::Yellow},
    {"InDatext3", ControlKind::Entry, "", 135, 1800, 1275, 330, nullptr, Shade::Yellow},
    {"InEarnTxt3", ControlKind::Entry, "", 1395, 1800, 1275, 330, nullptr, Shade::Yellow},
    {"InDatext4", ControlKind::Entry, "", 135, 2115, 1275, 330, nullptr, Shade::Yellow},
    {"InEarnTxt4", ControlKind::Entry, "", 1395, 2115, 1275, 330, nullptr, Shade::Yellow},
    {"Label6", ControlKind::Label, " Times Earnings Factor", 90, 5550, 2535, 285},
    {"TEFName", ControlKind::Entry, "", 600, 5820, 1230, 330, nullptr, Shade::Yellow},
    {"HelpText", ControlKind::TextArea, "", 6930, 585, 2490, 5640},
    {"Exitbut", ControlKind::Button, "E&xit to Menu", 135, 6390, 1590, 375},
    {"Printit", ControlKind::Button, "To &Printer", 1845, 6390, 1230, 375},
    {"ToRatios", ControlKind::Button, "&Ratios", 3195, 6390, 1230, 375},
    {"NewFile", ControlKind::Button, "&Delete All", 4545, 6390, 1230, 375},
    {"CorrRecord", ControlKind::Button, "&Correct Record", 5895, 6390, 1770, 375},
    {"AddRecord", ControlKind::Button, "&Add Record", 7830, 6390, 1455, 375},
};

// In twips, like the table above. The left edge lines up with InNew, and the bottom, 900 + 5325 =
// 6225, lines up with that of HelpText (585 + 5640).
constexpr int GridLeft = 2745, GridTop = 900, GridWidth = 4065, GridHeight = 5325;
constexpr int DefaultColumnTwips = 540;
// Added to DefaultColumnTwips, column by column: 540 + 280 = 820, 540 + 910 = 1450 and 540 + 880 =
// 1420 twips.
const int ColumnChanges[] = {280, 910, 880};
// Hidden while a Correct or Insert waits for its entry, so that none of these four is clicked
// halfway through; endTask brings them back.
const char* const TaskButtons[] = {"ToRatios", "NewFile", "Printit", "Exitbut"};

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Puts today's date into the text as the sample of the date format. The constructor calls it once,
// so the sample stays that of the day the form was built.
QString HelpText()
{
    const QStringList paragraphs = {
        "  To Create a new file.",
        "All entries are made in the yellow input boxes.",
        "Click box at top, type your File Name.",
        "Entries in the Database take place in top row beside New..",
        "Click on today's date, change to starting date of data. Must be in the format " + TodayShort() +
            " <Enter> will set focus on Data Value box, type in data.",
        "Click 'Add Record' will move the data to spreadsheet, top row will now show date 7 days after previous "
        "one with focus set on blank Data Value box.",
        "To continue adding data just type data in blank Data Value box and press <Enter> twice.",
        "Latest Annual Earnings.\nClick first box and type latest year date.",
        "Click on Earnings box and type earnings per share for that year.",
        "Move down one row and repeat for previous year's earnings.",
        "To change Earnings Ratio click box and type new ratio.",
        "Click 'Correct Record' to Insert, first click on record number to Correct or Delete, record will be "
        "shown in 'New' row, change, click Add Record'. Commands not used disappear until task completed.",
        "Click 'Delete All' to delete all data in the file.",
        "To enter data other than weekly. Type the new date over the existing one and <Enter>.",
        "Open the Sample.Ksv file with 'Open a File from Disk' and try out all the features.",
        "            End",
    };
    return paragraphs.join("\n\n");
}

// A number as a box shows it without a pattern: no sign blank ("1234.5").
QString PlainNumber(double value) { return Q(Trim(NumberToText(value))); }

// The factor holds single precision: its seven digits, not the binary tail.
QString FactorText(float factor)
{
    // Widening a float shows digits that nobody typed: 0.1 held in single precision becomes
    // 0.10000000149 as a double.
    return PlainNumber(SevenDigits(static_cast<double>(factor)));
}

// These two go into the entry rules of the earnings boxes. showAll writes the same patterns out
// itself, so a changed pattern has to be changed in both places.
QString YearText(Currency year) { return Q(FormatNumber(year.toDouble(), "####")); }
QString EarningsText(Currency earnings) { return Q(FormatNumber(earnings.toDouble(), "###,,###.00")); }

} // namespace

// Keeps a reference to the database and no copy, so the database must outlive the model, and
// refresh must follow each change to the records.
TrendRecordsModel::TrendRecordsModel(const TrendDatabase& db, QObject* parent)
    : QAbstractTableModel(parent), db_(db), locale_(QLocale::system()), datePattern_(ShortDatePattern()) {}

// A full reset, because the number of rows may have changed along with their contents. The locale
// and pattern are read again between begin and end, so that the repaint uses the current ones.
void TrendRecordsModel::refresh()
{
    beginResetModel();
    locale_ = QLocale::system();
    datePattern_ = ShortDatePattern();
    endResetModel();
}

int TrendRecordsModel::rowCount(const QModelIndex& parent) const
{
    // A table has no rows below a cell, hence 0 for a valid parent. Otherwise 5 records give 28
    // rows, and a negative count is taken as 0.
    return parent.isValid() ? 0 : std::max(db_.RecordCount, 0) + 23;
}

int TrendRecordsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant TrendRecordsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter | (index.column() == 1 ? Qt::AlignHCenter : Qt::AlignRight));
    if (role != Qt::DisplayRole)
        return {};
    // Element 0 of TrendRecords is no record: row 0 shows element 1.
    const int i = index.row() + 1;
    // Gives the spare rows their empty text. The second test keeps the index inside the vector
    // even if RecordCount should be larger than what it holds.
    if (i > db_.RecordCount || i >= static_cast<int>(db_.TrendRecords.size()))
        return QString();
    const TrendRecord& r = db_.TrendRecords[static_cast<std::size_t>(i)];
    switch (index.column()) {
    case 0:
        return Q(RightJustifyFigure(FormatNumber(i, "####"), 6));
    case 1:
        // A record without a valid date shows a blank cell.
        return r.date.isValid() ? locale_.toString(QDate(r.date.year, r.date.month, r.date.day), datePattern_) : QString();
    default:
        return Q(RightJustifyFigure(FormatNumber(r.value, "####,,###.00"), 13));
    }
}

QVariant TrendRecordsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section > 2)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole) {
        // The leading blanks push the captions towards the figures below them, since the
        // constructor aligns the header to the left.
        static const char* const headings[] = {" Record", "        Date", "   Data Value"};
        return QString::fromLatin1(headings[section]);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

// earnings_ is constructed with earningsBoxes_, so the class must go on declaring the vector
// before it. The filters and connections are all in place before showAll fills the boxes at the
// end.
DatabaseEditor::DatabaseEditor(Host& host, TrendPaths& paths, QWidget* parent)
    : QWidget(parent), host_(host), paths_(paths), earnings_(host, earningsBoxes_, this)
{
    setObjectName(QStringLiteral("DatabaseEditor"));
    setWindowTitle(QStringLiteral("Entry form for Database"));
    SetTwipsFixedSize(this, 9510, 6825);
    SetShade(this, Shade::Grey);
    // Creates the controls of the table. The calls to box, button and controls_.get further down
    // find them by name, so they must come after this.
    controls_ = Controls(this, EditorTable);

    TrendDatabase& db = host_.state().Trend;
    model_ = new TrendRecordsModel(db, this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("Grid8"));
    SetTwipsGeometry(grid_, GridLeft, GridTop, GridWidth, GridHeight);
    grid_->setModel(model_);
    grid_->setItemDelegate(new FigureDelegate(grid_));
    // The function builds its table anew at each call, so an export gets the records as they are
    // then, not as they were when the form was built.
    AttachGridExports(grid_, host_, [this] {
        return std::make_shared<const ResultTable>(TrendRecordsTable(host_.state().Trend));
    });
    // Cells are not edited in place: a record changes through the entry row and addRecord, or
    // through the Delete task.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab and Shift+Tab leave the grid for the next control instead of walking its cells.
    grid_->setTabKeyNavigation(false);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Kept as a function because it runs twice over: once now, and again through FollowZoom, as
    // the pixel sizes from Px have to be worked out afresh.
    const auto sizeGrid = [this] {
        grid_->verticalHeader()->setDefaultSectionSize(Px(255));
        grid_->horizontalHeader()->setFixedHeight(Px(270) + 2);
        for (int c = 0; c < 3; ++c)
            grid_->setColumnWidth(c, Px(DefaultColumnTwips + ColumnChanges[c]));
    };
    sizeGrid();
    FollowZoom(this, sizeGrid);
    grid_->horizontalHeader()->setHighlightSections(false);
    grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The three widths add up to 820 + 1450 + 1420 = 3690 twips in a grid of 4065; the value
    // column takes up the rest.
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setWordWrap(false);
    // Lets eventFilter drop typed characters, which the view would otherwise use to search for a
    // matching cell.
    grid_->installEventFilter(this);
    connect(grid_, &QTableView::clicked, this, [this](const QModelIndex& index) {
        // Row r holds record r + 1; the rows below the records hold none.
        task.SelectedRecord = index.row() < host_.state().Trend.RecordCount ? index.row() + 1 : 0;
    });

    // Names for screen readers where the form has no caption beside the box.
    box("DBName")->setAccessibleName(QStringLiteral("Database title"));
    box("InDate")->setAccessibleName(QStringLiteral("New record's date"));
    box("InValue")->setAccessibleName(QStringLiteral("New record's data value"));
    for (int row = 0; row < 5; ++row) {
        controls_.get<QLineEdit>(QStringLiteral("InDatext%1").arg(row))->setAccessibleName(QStringLiteral("Year of annual earnings %1").arg(row + 1));
        controls_.get<QLineEdit>(QStringLiteral("InEarnTxt%1").arg(row))->setAccessibleName(QStringLiteral("Annual earnings %1").arg(row + 1));
    }
    grid_->setAccessibleName(QStringLiteral("Records"));

    auto* help = controls_.get<QPlainTextEdit>("HelpText");
    help->setAccessibleName(QStringLiteral("Help"));
    help->setReadOnly(true);
    help->setPlainText(HelpText());
    help->installEventFilter(this);
    // Tab passes over the help text, while a click still allows scrolling and copying from the
    // keyboard.
    help->setFocusPolicy(Qt::ClickFocus);

    auto* title = box("DBName");
    title->setMaxLength(200);
    // eventFilter already stops a typed quote; this catches one that arrives by pasting. setText
    // fires the signal a second time, but the text then has no quote and the handler ends there.
    connect(title, &QLineEdit::textChanged, this, [title](const QString& text) {
        // A title goes into the file between double quotes: the quote itself is refused.
        if (text.contains(QLatin1Char('"'))) {
            // Read before setText, which moves the caret to the end. The clamp matters when the
            // text shrinks: pasting A"B" into an empty box leaves the caret at 4, and the cleaned
            // AB allows 2 at most.
            const int caret = title->cursorPosition();
            QString clean = text;
            clean.remove(QLatin1Char('"'));
            title->setText(clean);
            title->setCursorPosition(std::min(caret, static_cast<int>(clean.size())));
        }
    });
    // Fires when the user leaves the box, not on setText, so showAll does not write the title back
    // to the database.
    connect(title, &QLineEdit::editingFinished, this, [this, title] {
        host_.state().Trend.DatabaseTitle = title->text().toStdString();
    });
    // Limits the characters only: an empty box or 99/99 passes here, and readDate decides whether
    // the text is a date.
    box("InDate")->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9./-]*"), this));
    box("InValue")->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9.]*"), this));
    box("InValue")->setAlignment(Qt::AlignRight);
    box("TEFName")->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,9}"), this));
    box("TEFName")->setAlignment(Qt::AlignRight);
    // Just these four boxes go through this class's eventFilter; the ten earnings boxes are handed
    // to earnings_ below.
    for (const char* name : {"DBName", "InDate", "InValue", "TEFName"})
        box(name)->installEventFilter(this);
    KeepFigureInSight(box("InValue"));

    // The earnings boxes: the first key empties a box, years take digits, earnings two decimals.
    for (int i = 0; i < 5; ++i) {
        // The temporary byte array lives until the end of the statement, which is long enough
        // because box turns the name into a QString at once.
        QLineEdit* year = box(QStringLiteral("InDatext%1").arg(i).toLatin1().constData());
        QLineEdit* earnings = box(QStringLiteral("InEarnTxt%1").arg(i).toLatin1().constData());
        year->setAlignment(Qt::AlignRight);
        earnings->setAlignment(Qt::AlignRight);
        // Each row owns two neighbouring slots of earningsBoxes_, the year at 2i and the earnings
        // at 2i + 1: row 3 uses slots 6 and 7. showAll and afterReadBack rely on the same layout.
        earnings_.add(year, EntryRule::make(2 * i, EntryFilter::Digits, YearText));
        earnings_.add(earnings, EntryRule::make(2 * i + 1, EntryFilter::Decimal, EarningsText));
    }
    earnings_.setAfterLast(box("InValue"));
    // Copies one slot into the database. The row comes from the last character of the control's
    // name, so the names must end in a single digit: InDatext3 reads slot 6 and writes the year of
    // AnnualEarnings[4], as that array counts from 1 here.
    earnings_.afterReadBack = [this](QWidget* control) {
        TrendDatabase& d = host_.state().Trend;
        const QString name = control->objectName();
        const int i = name.right(1).toInt();
        if (name.startsWith(QLatin1String("InDatext")))
            d.AnnualEarnings[static_cast<std::size_t>(i + 1)].year = earningsBoxes_[2 * i].toDouble();
        else
            d.AnnualEarnings[static_cast<std::size_t>(i + 1)].earnings = earningsBoxes_[2 * i + 1].toDouble();
    };

    connect(button("AddRecord"), &QPushButton::clicked, this, &DatabaseEditor::addRecord);
    connect(button("CorrRecord"), &QPushButton::clicked, this, &DatabaseEditor::correctRecord);
    connect(button("NewFile"), &QPushButton::clicked, this, &DatabaseEditor::deleteAll);
    connect(button("ToRatios"), &QPushButton::clicked, this, &DatabaseEditor::toRatios);
    connect(button("Printit"), &QPushButton::clicked, this, &DatabaseEditor::printClicked);
    connect(button("Exitbut"), &QPushButton::clicked, this, &DatabaseEditor::exitClicked);

    task.SelectedRecord = 0;
    showAll();
    box("InValue")->setFocus();
}

QLineEdit* DatabaseEditor::box(const char* name) const
{
    return controls_.get<QLineEdit>(QString::fromLatin1(name));
}

QPushButton* DatabaseEditor::button(const char* name) const
{
    return controls_.get<QPushButton>(QString::fromLatin1(name));
}

// Overwrites the boxes from the database, so text not yet taken over is lost; the handlers that
// call this have run takeBoxes first.
void DatabaseEditor::showAll()
{
    const TrendDatabase& db = host_.state().Trend;
    box("DBName")->setText(Q(db.DatabaseTitle));
    box("TEFName")->setText(FactorText(db.EarningsFactor));
    for (int i = 0; i < 5; ++i) {
        const EarningsRow& row = db.AnnualEarnings[static_cast<std::size_t>(i + 1)];
        earningsBoxes_[2 * i] = Currency::fromDouble(row.year);
        earningsBoxes_[2 * i + 1] = Currency::fromDouble(row.earnings);
        // Blank only when both figures are zero. A year entered without earnings stays visible,
        // with its zero earnings beside it.
        const bool empty = row.year == 0 && row.earnings == 0;
        box(QStringLiteral("InDatext%1").arg(i).toLatin1().constData())
            ->setText(empty ? QString() : Q(FormatNumber(row.year, "####")));
        box(QStringLiteral("InEarnTxt%1").arg(i).toLatin1().constData())
            ->setText(empty ? QString() : Q(FormatNumber(row.earnings, "###,,###.00")));
    }
    // The boxes and slots now agree with the database, so no edit is outstanding.
    earnings_.edited = false;
    fillGrid();
}

// Also puts the entry row back to adding: label, next date and empty value. Whatever stood in that
// row is dropped, which is how endTask leaves a Correct or Insert.
void DatabaseEditor::fillGrid()
{
    const TrendDatabase& db = host_.state().Trend;
    ProposedDate = NextProposedDate(db, CalendarDate::today());
    box("InValue")->clear();
    model_->refresh();
    controls_.get<QLabel>("InNew")->setText(QStringLiteral("   New"));
    box("InDate")->setText(FormatShortDate(ProposedDate));
}

// Writes `date` only on success. Callers pass refocus as false when the entry row is about to be
// refilled anyway.
bool DatabaseEditor::readDate(CalendarDate& date, bool refocus)
{
    const auto parsed = ParseDate(box("InDate")->text().toStdString(), ShortDatePattern().toStdString());
    if (parsed) {
        date = *parsed;
        return true;
    }
    // The message window can take the focus from the date box, which would run dateLeft and report
    // the same wrong date again. The flag makes dateLeft return at once.
    checkingDate_ = true;
    ShowMessage(host_, Message::WrongDateEntry);
    checkingDate_ = false;
    if (refocus)
        box("InDate")->setFocus();
    return false;
}

// Rewrites a valid date in the standard short form, so the user sees how the typing was
// understood. A wrong one is reported and the focus goes back to the box.
void DatabaseEditor::dateLeft()
{
    if (checkingDate_)
        return;
    CalendarDate date;
    if (readDate(date, true))
        box("InDate")->setText(FormatShortDate(date));
}

// Makes a handler independent of whether the box being typed in has lost the focus and stored its
// text yet.
void DatabaseEditor::takeBoxes()
{
    earnings_.commit();
    readFactor();
    host_.state().Trend.DatabaseTitle = box("DBName")->text().toStdString();
}

// Runs when the factor box is left and from takeBoxes. The database holds the factor as a float,
// hence the narrowing.
void DatabaseEditor::readFactor()
{
    const double factor = TextToNumber(box("TEFName")->text().toStdString());
    host_.state().Trend.EarningsFactor = static_cast<float>(factor);
}

void DatabaseEditor::setTaskButtonsVisible(bool visible)
{
    for (const char* name : TaskButtons)
        button(name)->setVisible(visible);
}

// Clears the task before the redisplay and any message, so nothing that follows finds it pending.
// Only two results are reported here; addRecord has already shown DateAfterLastRecord, which needs
// its detail text.
void DatabaseEditor::endTask(Message result)
{
    task.EditMode = RecordEdit::None;
    task.EditRecord = 0;
    setTaskButtonsVisible(true);
    fillGrid();
    if (result == Message::CannotSortFile || result == Message::TableFull) {
        if (result == Message::CannotSortFile)
            ShowMessage(host_, Message::CannotSortFile);
        else
            showTableFull();
    }
}

// Uses a message box of its own because the text includes the record count. The local `box` hides
// the member function of that name within this function.
void DatabaseEditor::showTableFull()
{
    const TrendDatabase& db = host_.state().Trend;
    QMessageBox box(QMessageBox::Information, QStringLiteral("Help"),
                    QStringLiteral("The database is full: it holds %1 records, as many as it can. "
                                   "Extract a part of it, or delete records, to add more.")
                        .arg(db.RecordCount),
                    QMessageBox::Ok, host_.frame());
    box.setObjectName(QStringLiteral("DatabaseFull"));
    host_.dialogs().run(box);
}

// Serves both a plain add and the second step of Correct or Insert; task.EditMode decides which.
void DatabaseEditor::addRecord()
{
    takeBoxes();
    AppState& s = host_.state();
    TrendDatabase& db = s.Trend;
    QLineEdit* valueBox = box("InValue");
    const std::string valueText = valueBox->text().toStdString();
    // Zero counts as no value, so a record of 0 cannot be entered. The return leaves a pending
    // Correct or Insert as it is, and the user can complete the value and click again.
    if (TextToNumber(valueText) == 0) {
        ShowMessage(host_, Message::NoCompleteRecord);
        valueBox->setFocus();
        return;
    }
    const double value = CutToTwoDecimals(valueText);
    CalendarDate date;
    if (task.EditMode == RecordEdit::Correct || task.EditMode == RecordEdit::Insert) {
        Message result = Message::None;
        // In a task, a wrong date gives up the whole task: endTask refills the entry row and the
        // database is not touched.
        if (!readDate(date, false)) {
            endTask(Message::None);
            return;
        }
        {
            // The inner braces end the wait before any message window opens.
            Hourglass wait;
            result = task.EditMode == RecordEdit::Correct ? CorrectRecord(db, task.EditRecord, date, true, value)
                                        : InsertRecord(db, date, true, value);
        }
        // A corrected or inserted record is unsaved work, as an added one is.
        if (result != Message::DateAfterLastRecord && result != Message::TableFull)
            db.DatabaseChanged = true;
        if (result == Message::DateAfterLastRecord) {
            // Record 1 is the newest, and its date goes into the message. The detail is shared
            // state, so it is cleared afterwards lest a later message pick it up.
            s.Message.detail = FormatShortDate(db.TrendRecords[1].date).toStdString();
            ShowMessage(host_, Message::DateAfterLastRecord);
            s.Message.detail.clear();
        }
        endTask(result);
        valueBox->setFocus();
        return;
    }
    // In a plain add, a wrong date keeps the typed value and returns the focus to the date box, so
    // only the date needs retyping.
    if (!readDate(date, true))
        return;
    const Message result = AddNewestRecord(db, date, value);
    // Returns without a redisplay, so the entry stays in the boxes to be corrected; the message
    // gets the newest record's value for comparison.
    if (result == Message::WrongValueEntry) {
        s.Message.detail = NumberToText(db.TrendRecords[1].value);
        ShowMessage(host_, Message::WrongValueEntry);
        s.Message.detail.clear();
        return;
    }
    if (result == Message::TableFull) {
        showTableFull();
        return;
    }
    // Empties the value box and proposes the next date, so a run of records needs only their
    // values typed.
    showAll();
    valueBox->setFocus();
    // The new newest record is row 1, at the top.
    grid_->scrollToTop();
}

// First step of a task. The prompt is given `task`, and its EditMode and EditRecord are read once
// it closes; Correct and Insert then wait for addRecord, while Delete is carried out here.
void DatabaseEditor::correctRecord()
{
    takeBoxes();
    TrendDatabase& db = host_.state().Trend;
    if (db.RecordCount == 0) {
        ShowMessage(host_, Message::NoRecordsToCorrect);
        return;
    }
    {
        RecordPrompt prompt(host_, task);
        if (host_.dialogs().run(prompt) != QDialog::Accepted) {
            task.EditMode = RecordEdit::None;
            task.EditRecord = 0;
        }
    }
    // Reached both after a cancelled prompt and after one accepted without a record number.
    if (task.EditRecord == 0) {
        task.EditMode = RecordEdit::None;
        return;
    }
    // Must come before the table is indexed below: with 12 records, 13 is turned away here.
    if (task.EditRecord > db.RecordCount) {
        // No task is left pending for a record that does not exist.
        task.EditMode = RecordEdit::None;
        task.EditRecord = 0;
        ShowMessage(host_, Message::NoSuchRecord);
        return;
    }
    // A reference into the table, read only by the Correct case. DeleteRecord alters the table, so
    // do not use it after that call.
    const TrendRecord& record = db.TrendRecords[static_cast<std::size_t>(task.EditRecord)];
    switch (task.EditMode) {
    case RecordEdit::Correct:
        setTaskButtonsVisible(false);
        controls_.get<QLabel>("InNew")->setText(Q(RightJustifyFigure(FormatNumber(task.EditRecord, "####"), 4)));
        box("InDate")->setText(FormatShortDate(record.date));
        // Without a pattern, because the grid's form has grouping commas, and this box accepts
        // only digits and the point.
        box("InValue")->setText(PlainNumber(record.value));
        box("InValue")->setFocus();
        break;
    case RecordEdit::Insert:
        setTaskButtonsVisible(false);
        // InsertRecord is not given the record number, only the date and the value, so the date
        // has to be typed and the focus starts there.
        controls_.get<QLabel>("InNew")->setText(QStringLiteral("Insert"));
        box("InDate")->clear();
        box("InValue")->clear();
        box("InDate")->setFocus();
        break;
    case RecordEdit::Delete: {
        Message result = Message::None;
        {
            Hourglass wait;
            result = DeleteRecord(db, task.EditRecord);
        }
        // Cleared at once, since Delete needs no Add Record; the next click on that button is then
        // a plain add.
        task.EditMode = RecordEdit::None;
        task.EditRecord = 0;
        if (result == Message::None)
            db.DatabaseChanged = true;
        fillGrid();
        if (result != Message::None)
            ShowMessage(host_, Message::UnknownError);
        break;
    }
    default:
        break;
    }
}

void DatabaseEditor::deleteAll()
{
    takeBoxes();
    TrendDatabase& db = host_.state().Trend;
    // Only a plain No erases the records; Yes, Escape or closing the question keeps them.
    if (AskYesNo(host_, YesNoQuestion::SaveDatabase, Q(db.DatabaseTitle)) != YesNoAnswer::No)
        return;
    // The reset covers the whole database, factor included, so the user's factor is saved here and
    // put back before showAll displays it.
    const float factor = db.EarningsFactor;
    ResetTrendDatabase(db, TrendCapacityOnOpen);
    db.EarningsFactor = factor;
    for (int i = 0; i < 5; ++i) {
        box(QStringLiteral("InDatext%1").arg(i).toLatin1().constData())->clear();
        box(QStringLiteral("InEarnTxt%1").arg(i).toLatin1().constData())->clear();
    }
    showAll();
    // The averages on display came from the records just erased.
    paths_.clearAverages();
    // This callback may be unset, hence the test before the call.
    if (paths_.showFileInMemory)
        paths_.showFileInMemory();
}

void DatabaseEditor::toRatios()
{
    takeBoxes();
    TrendDatabase& db = host_.state().Trend;
    // With 0 or 1 records the editor stays open and the averages are not shown.
    if (db.RecordCount < 2) {
        ShowMessage(host_, Message::TwoWeeksRequired);
        grid_->setFocus();
        return;
    }
    readFactor();
    // Runs after the boxes are taken and before the averages open, so that screen finds the
    // earnings rows already compacted.
    CompactEarnings(db);
    paths_.openAverages();
    ToolFrame(this)->close();
}

// The boxes are taken first so that the printout includes an entry just typed.
void DatabaseEditor::printClicked()
{
    takeBoxes();
    PrintDatabase(host_);
}

void DatabaseEditor::exitClicked()
{
    takeBoxes();
    // Leaving drops an unfinished Correct or Insert, so it does not linger in the task.
    task.EditMode = RecordEdit::None;
    readFactor();
    CompactEarnings(host_.state().Trend);
    paths_.showMenu();
    ToolFrame(this)->close();
}

// True swallows the event and false lets the control have it. Focus changes are handled first,
// then keys: those of the grid and help text, then those of the four entry boxes.
bool DatabaseEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == box("TEFName") && event->type() == QEvent::FocusOut) {
        // Read when left, as every box is, so that a redisplay shows the factor typed.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            readFactor();
        // The box must still see its own focus-out, or it would not finish its editing properly.
        return false;
    }
    if (watched == box("InDate") && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // A message window or a menu taking the focus is not the box being left.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            dateLeft();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Arrows carry no text and Ctrl+C has a modifier, so both pass; a plain letter is swallowed.
    if (watched == grid_ || watched == controls_.widget("HelpText")) {
        // Moving through the grid and the help text is allowed; typing does nothing.
        return !key->text().isEmpty() && !enter && key->text().at(0).isPrint() &&
               !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    }
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit)
        return QWidget::eventFilter(watched, event);
    // Enter leads from the title or date to the value, and from there to Add Record. Leaving the
    // date this way also runs dateLeft, which may bring the focus back. In the factor box Enter
    // does nothing.
    if (enter) {
        if (edit == box("DBName") || edit == box("InDate"))
            box("InValue")->setFocus();
        else if (edit == box("InValue"))
            button("AddRecord")->setFocus();
        return true;
    }
    // Either key empties the whole factor box rather than removing one digit.
    if (edit == box("TEFName") && (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete)) {
        edit->clear();
        return true;
    }
    const int code = TypedCode(*key);
    // Keys without a character code go on to the box.
    if (code == 0)
        return false;
    if (edit == box("DBName"))
        return code == '"';
    // 8 and 127 are the backspace and delete codes; without them the date could not be corrected
    // by key.
    if (edit == box("InDate"))
        return !(code == 8 || code == 127 || code == '.' || code == '-' || code == '/' || (code >= '0' && code <= '9'));
    if (edit == box("InValue")) {
        // The key replaces the selection (a value selected to be typed over), at the caret.
        const QString text = edit->text();
        // Splits the text around what the key will replace. With 50 selected in 12.50, start is 3
        // and end is 5, so the filter judges the key between "12." and nothing.
        const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
        const int end = edit->hasSelectedText() ? edit->selectionEnd() : start;
        int extra = 0;
        // 0 refuses the key, the same code lets the box enter it, and a different code is entered
        // here in its place.
        const int typed = DecimalKeyFilter(code, text.left(start).toStdString(), extra, LocaleDecimalPoint(),
                                           text.mid(end).toStdString());
        if (typed != 0 && typed != code) {
            // The locale's decimal separator enters as the point.
            edit->insert(QString(QChar(typed)));
            // Swallows the original key, or the separator would be entered as well as the point.
            return true;
        }
        return typed == 0;
    }
    // Backspace and Delete never get this far, as they were dealt with above.
    if (edit == box("TEFName"))
        return !(code >= '0' && code <= '9');
    return false;
}

// Placed at each showing, as the layout height may differ from the last time.
void DatabaseEditor::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    PlaceToolWindow(this, host_.state().LayoutHeight);
}

} // namespace kestrova
