// SPDX-License-Identifier: GPL-3.0-or-later
// Every screen and window reached as a user reaches it: no two of its controls share an access
// key, and every label shows its whole text, in its room and clear of the controls above it, at
// 100 %, at 200 % and between the steps.

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

#include <functional>
#include <memory>

#include "screen_support.h"
#include "shell/app_state.h"
#include "shell/help_sections.h"
#include "shell/main_window.h"
#include "shell/paths.h"
#include "shell/twips.h"
#include "trend_fixture.h"

using namespace kestrova;
using kestrova::testing::ScriptedDialogs;
using kestrova::testing::Settle;

namespace {

// Every access key of the window's visible controls, with the names of the controls that carry it.
QMap<QString, QStringList> AccessKeys(QWidget* window)
{
    // Each key, written as Qt writes it ("Alt+S"), maps to one entry for each control that carries
    // it, so a list longer than one is a clash. noTwoControlsShareAnAccessKey looks for just that.
    QMap<QString, QStringList> keys;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // isVisibleTo asks whether the control would show once the window does, so a control with
        // a hidden parent is left out, even if it is not hidden itself.
        if (!w->isVisibleTo(window))
            continue;
        QString text;
        // Other kinds of widget leave the text empty and so add no key. A label counts only with a
        // buddy: without one Qt draws the ampersand as it stands and the key leads nowhere.
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            text = button->text();
        else if (auto* label = qobject_cast<QLabel*>(w); label && label->buddy())
            text = label->text();
        else if (auto* group = qobject_cast<QGroupBox*>(w))
            text = group->title();
        // Text without a marked letter gives an empty sequence, and a doubled ampersand marks
        // none: "Close &Help" gives Alt+H, "Save && Exit" gives nothing.
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (!key.isEmpty())
            keys[key.toString()] << (w->objectName().isEmpty() ? text : w->objectName());
    }
    return keys;
}

// The labels of the window whose text is not all in sight: lines wider than the label, more
// lines than its height holds, or text running on behind a control that lies over the label.
QStringList CutLabels(QWidget* window)
{
    QStringList cut;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        // Labels set to Qt::RichText are left out because the font metrics below would measure
        // their tags as text.
        if (!label->isVisibleTo(window) || label->text().trimmed().isEmpty() || label->textFormat() == Qt::RichText)
            continue;
        QString text = label->text();
        // With a buddy, the ampersand before the access letter is drawn as an underline and takes
        // no width. The pattern drops an ampersand that no other follows, so "A && B" keeps one of
        // its two, as the label shows it.
        if (label->buddy())
            text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
        // The text has the contents rectangle less the label's own margin on each side, which can
        // be smaller than the widget.
        const QRect room = label->contentsRect().marginsRemoved(QMargins(label->margin(), label->margin(), label->margin(),
                                                                           label->margin()));
        const QFontMetrics metrics(label->font());
        // Word wrap is a property of the label and no part of its alignment; without the extra
        // flag a wrapped text would be measured as one long line and reported as too narrow.
        const int flags = static_cast<int>(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        // Where the text is drawn, however far it reaches.
        const QRect drawn = metrics.boundingRect(QRect(room.topLeft(), QSize(room.width(), 100000)), flags, text);
        // One pixel over is let pass, here and for the height: a room 120 pixels wide takes a line
        // of 121 and reports one of 122.
        if (drawn.width() > room.width() + 1)
            cut << label->objectName() + " is too narrow for \"" + text + "\"";
        if (drawn.height() > room.height() + 1)
            cut << QStringLiteral("%1 holds %2 of the %3 pixels of \"%4\"")
                       .arg(label->objectName()).arg(room.height()).arg(drawn.height()).arg(text);
        // The text must stay clear of the controls that lie over the label.
        const QRect shown(label->mapTo(window, drawn.topLeft()), drawn.size());
        const QObjectList& siblings = label->parentWidget()->children();
        // Qt keeps child widgets in stacking order, the later ones drawn over the earlier, so only
        // the siblings after the label can cover it.
        for (qsizetype i = siblings.indexOf(label) + 1; i < siblings.size(); ++i) {
            auto* above = qobject_cast<QWidget*>(siblings[i]);
            // Children that are no widgets draw nothing, and a child that is a window of its own
            // has its own place on the screen, so neither counts as lying over the label.
            if (!above || !above->isVisibleTo(window) || above->isWindow())
                continue;
            if (QRect(above->mapTo(window, QPoint(0, 0)), above->size()).intersects(shown))
                cut << label->objectName() + " runs on behind " + above->objectName();
        }
    }
    return cut;
}

// What a check finds wrong in one window, one line a fault.
using WindowCheck = std::function<QStringList(QWidget* window)>;

// An accessible item need not have a QObject behind it, nor the object a name, so the fault falls
// back to the class name and then to "?".
QString Describe(QAccessibleInterface* item)
{
    QObject* object = item->object();
    const QString name = object && !object->objectName().isEmpty() ? object->objectName()
                                                                    : QString::fromLatin1(object ? object->metaObject()->className() : "?");
    return QStringLiteral("%1 (role %2)").arg(name).arg(int(item->role()));
}

// The headings a grid gives a screen reader, against those it shows.
QStringList GridHeadingFaults(QAccessibleInterface* grid)
{
    QStringList faults;
    QAccessibleTableInterface* table = grid->tableInterface();
    auto* view = qobject_cast<QTableView*>(grid->object());
    // The table interface gives what a reader is told, the view and its model what is on the
    // screen. Without both there is nothing to compare, so this fault is returned alone.
    if (!table || !view || !view->model())
        return {Describe(grid) + " is no table to a screen reader"};
    // A wrong count does not end the check: the loop goes on over the columns the reader is told
    // of, and their headings are compared as well.
    if (table->columnCount() != view->model()->columnCount())
        faults << Describe(grid) + " tells of another number of columns";
    for (int c = 0; c < table->columnCount(); ++c) {
        // simplified folds line breaks and runs of spaces into one space, so a heading shown on
        // two lines as "Annual" and "Earnings" equals one told as "Annual Earnings".
        const QString shown = view->model()->headerData(c, Qt::Horizontal).toString().simplified();
        QString told;
        // Once the grid has rows, a heading is reached through the header cells of a data cell,
        // and row 0 stands for the whole column. An empty grid has no such cell, so the column's
        // description is asked instead.
        if (table->rowCount() > 0) {
            QAccessibleInterface* cell = table->cellAt(0, c);
            const QList<QAccessibleInterface*> headers =
                cell && cell->tableCellInterface() ? cell->tableCellInterface()->columnHeaderCells() : QList<QAccessibleInterface*>();
            told = headers.isEmpty() ? QString() : headers.front()->text(QAccessible::Name);
            // Qt 6.4 hands out header cells it does not keep; registered, the cache deletes them.
            for (QAccessibleInterface* header : headers)
                QAccessible::uniqueId(header);
        } else {
            told = table->columnDescription(c);
        }
        // An empty heading is a fault even where the grid shows an empty one too: both sides
        // agree, but the column still has no name to be told.
        if (told.simplified().isEmpty() || told.simplified() != shown)
            faults << QStringLiteral("%1 column %2 is told as \"%3\", shown as \"%4\"").arg(Describe(grid)).arg(c).arg(told, shown);
    }
    return faults;
}

// The controls a keyboard reaches that a screen reader could not name, walked as it walks them,
// and the grids whose headings it would not hear.
QStringList UnnamedControls(QWidget* window)
{
    QStringList faults;
    // The lambda calls itself through walk, which it captures by reference together with faults.
    // That holds because the walk is over before this function returns.
    std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* item) {
        for (int k = 0; k < item->childCount(); ++k) {
            QAccessibleInterface* child = item->child(k);
            // An item marked invisible is skipped with everything below it.
            if (!child || child->state().invisible)
                continue;
            const QAccessible::State state = child->state();
            // Only an enabled control that can take the focus needs a name, and a name of blanks
            // counts as none. Panels and plain texts pass without one but are still walked into.
            if (state.focusable && !state.disabled && child->text(QAccessible::Name).trimmed().isEmpty())
                faults << Describe(child) + " has no name";
            // The grid's own name has been checked above; from here its headings are judged and
            // its cells are not walked. The items of a list or tree are left out in the same way
            // below.
            if (child->role() == QAccessible::Table) {
                faults << GridHeadingFaults(child);
                continue;
            }
            if (child->role() == QAccessible::List || child->role() == QAccessible::Tree)
                continue;
            walk(child);
        }
    };
    // The walk begins with the window's children, so the window's own name is not asked for. A
    // window without an interface is a fault in itself, as an empty list would tell the caller
    // that all is well.
    if (QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window))
        walk(root);
    else
        faults << "no accessible window";
    return faults;
}

// The entry boxes whose own undo and redo do not take back and redo a typed key.
QStringList BoxesWithoutUndo(QWidget* window)
{
    QStringList faults;
    // hasFocus is true only in the active window, so the wait below would run out in an inactive
    // one. window->window() is the top-level widget around the screen.
    testing::MakeActive(*window->window());
    // A window may make and drop boxes of its own as keys reach it (a list's search line).
    QList<QPointer<QLineEdit>> edits;
    // A QPointer turns null when its box is deleted, which a plain pointer would not tell. Boxes
    // made after this point are not visited.
    for (QLineEdit* edit : window->findChildren<QLineEdit*>())
        edits << edit;
    for (const QPointer<QLineEdit>& edit : edits) {
        // Tested at each box's turn and not when the list is made, since keys typed into an
        // earlier box may have hidden, disabled or deleted this one.
        if (!edit || !edit->isVisibleTo(window) || !edit->isEnabled() || edit->isReadOnly())
            continue;
        // The line edit of an editable combo box hands its focus on to the combo box, so focus,
        // keys and the name in a fault go by the combo box, while the text is still read from the
        // edit.
        QWidget* box = qobject_cast<QComboBox*>(edit->parentWidget()) ? edit->parentWidget() : edit;
        const QString name = box->objectName();
        // On focus by Tab a plain QLineEdit selects its text, so the key typed next replaces it:
        // "250" becomes "1", and Ctrl+Z has to bring "250" back.
        box->setFocus(Qt::TabFocusReason);
        // A box deleted as the focus reaches it also ends the wait. edit is tested first because
        // box is a plain pointer and may be gone with it; such a box is then passed over without a
        // fault.
        if (!QTest::qWaitFor([box, edit] { return !edit || box->hasFocus() || edit->hasFocus(); }, 1000)) {
            faults << name + " takes no focus";
            continue;
        }
        if (!edit)
            continue;
        const QString before = edit->text();
        QTest::keyClick(box, Qt::Key_1);
        const QString typed = edit->text();
        // With the text unchanged, undo and redo would compare equal without having done anything,
        // so the box is reported here and left.
        if (typed == before) {
            faults << name + " took no key";
            continue;
        }
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        if (edit->text() != before)
            faults << QStringLiteral("%1: Ctrl+Z gave \"%2\", not \"%3\"").arg(name, edit->text(), before);
        // Redo is tried even after a failed undo, so one box can give two faults.
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        if (edit->text() != typed)
            faults << QStringLiteral("%1: Ctrl+Shift+Z gave \"%2\", not \"%3\"").arg(name, edit->text(), typed);
        // Takes the typed key back once more, so that the next box is tried in a window with its
        // former entries.
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    }
    return faults;
}

// A program as a user starts it; the keys and labels of every dialog are taken while it is shown,
// and what a check finds in it.
struct World {
    // Members are built in the order they stand and destroyed in reverse: the dialogs must exist
    // before the window that is built with them, and they go after it.
    ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> window = std::make_unique<MainWindow>(dialogs);
    // By the dialog's object name, then by access key. A dialog shown twice leaves the keys and
    // labels of its last showing.
    QMap<QString, QMap<QString, QStringList>> dialogKeys;
    QMap<QString, QStringList> dialogLabels;
    // Stays empty in the tests that want only keys and labels. CheckReached sets it after the
    // program has started and before the steps run.
    WindowCheck check;
    QMap<QString, QStringList> dialogFindings;

    World()
    {
        testing::StartWithTools(*window);
        // The hook keeps a pointer to this World, so the World must stay where it was built for as
        // long as dialogs can show. It takes its notes here because a reach may have closed the
        // dialog by the time its steps end.
        dialogs.onShow = [this](QDialog& dialog) {
            // Only the first showing under a name is checked. A check may act on the dialog, as
            // BoxesWithoutUndo does by typing into it.
            if (check && !dialogFindings.contains(dialog.objectName()))
                dialogFindings[dialog.objectName()] = check(&dialog);
            dialogKeys[dialog.objectName()] = AccessKeys(&dialog);
            QStringList cut = CutLabels(&dialog);
            // The title in a bold face, with the window manager's icon and buttons beside it.
            QFont bold = dialog.font();
            bold.setBold(true);
            // 90 pixels are kept for the icon and buttons: a title 200 pixels wide needs a dialog
            // of at least 290.
            if (QFontMetrics(bold).horizontalAdvance(dialog.windowTitle()) + 90 > dialog.width())
                cut << "the title \"" + dialog.windowTitle() + "\" is cut";
            dialogLabels[dialog.objectName()] = cut;
        };
    }
    QWidget* find(const QString& name) { return window->findChild<QWidget*>(name); }
    // A failed QVERIFY2 returns from click alone, and the steps that called it run on. Whoever
    // runs the steps must therefore ask QTest::currentTestFailed() afterwards.
    void click(const QString& windowName, const QString& button)
    {
        QWidget* screen = find(windowName);
        QVERIFY2(screen, qPrintable(windowName));
        auto* b = screen->findChild<QAbstractButton*>(button);
        QVERIFY2(b && b->isVisible() && b->isEnabled(), qPrintable(button));
        // Pressed near the left edge, at half height: a radio button answers only on its mark and
        // text, which need not reach the middle of a wide widget.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
        Settle();
    }
    QWidget* open(const char* tool, const char* windowName) { return testing::OpenTool(*window, tool, windowName); }
    // Records are numbered from 1 and run back in time by a week each: record 1 is 27 December
    // 2024 with the value 101, record 2 is 20 December with 102. RecordCount and EarningsCount
    // must match the slots filled.
    void fillTrend(int records)
    {
        TrendDatabase& d = window->state().Trend;
        ResetTrendDatabase(d, TrendCapacityOnOpen);
        d.DatabaseTitle = "Fund";
        CalendarDate date{2024, 12, 27};
        for (int i = 1; i <= records; ++i) {
            d.TrendRecords[static_cast<std::size_t>(i)] = TrendRecord{i, date, 100.0 + i};
            date = date.addDays(-7);
        }
        d.RecordCount = records;
        d.AnnualEarnings[1] = {2024, 5};
        d.EarningsCount = 1;
        d.EarningsFactor = 12;
    }
};

// How a user reaches the window, and its name (a tool window's or a dialog's).
struct Reach {
    const char* window;
    std::function<void(World&)> steps;
};

// A window may stand here more than once, reached by another button or in another state. The tests
// take a reach by its index, so a new entry moves the numbers of the rows after it.
const Reach Reaches[] = {
    {"MenuMain", [](World&) {}},
    {"AboutWindow", [](World& w) { w.click("MenuMain", "About"); }},
    {"ChangeFnt", [](World& w) { w.click("MenuMain", "PtrFnt"); }},
    {"SavingsCalc", [](World& w) { w.open("Savings", "SavingsCalc"); }},
    {"SavingsCalc", [](World& w) { w.open("SavComp", "SavingsCalc"); }},
    {"SavingsCalc",
     [](World& w) {
         w.open("Savings", "SavingsCalc");
         w.click("SavingsCalc", "SHelp");
     }},
    {"YearSaveCalc",
     [](World& w) {
         w.open("Savings", "SavingsCalc");
         w.click("SavingsCalc", "YearSavings");
     }},
    {"Amsgbox",
     [](World& w) {
         w.open("Savings", "SavingsCalc");
         // Pressed before SCalc, this button has to end on Amsgbox; the GraphsAll reach below
         // presses SCalc first and ends on the graphs.
         w.click("SavingsCalc", "SGraphs");
     }},
    {"PlanOdds",
     [](World& w) {
         w.open("Savings", "SavingsCalc");
         w.click("SavingsCalc", "GrowthOdds");
     }},
    {"PlanOdds",
     [](World& w) {
         w.open("Retirement", "RetireCalc");
         w.click("RetireCalc", "Option2");
         w.click("RetireCalc", "RetireOdds");
     }},
    {"PrinterHeaderInput",
     [](World& w) {
         w.open("Savings", "SavingsCalc");
         w.click("SavingsCalc", "SCalc");
         // The answer must be in the queue before the click that brings up the dialog it is meant
         // for.
         w.dialogs.queue.push_back(testing::Press("NAcept"));
         w.click("SavingsCalc", "SPrinter");
     }},
    {"GraphsAll",
     [](World& w) {
         w.open("Savings", "SavingsCalc");
         w.click("SavingsCalc", "SCalc");
         w.click("SavingsCalc", "SGraphs");
     }},
    {"CapitalReqdCalc", [](World& w) { w.open("CapReq", "CapitalReqdCalc"); }},
    {"RetireCalc", [](World& w) { w.open("Retirement", "RetireCalc"); }},
    {"RetireCalc",
     [](World& w) {
         w.open("Retirement", "RetireCalc");
         w.click("RetireCalc", "Option2");
     }},
    {"FindCompoundCalc", [](World& w) { w.open("CompCompare", "FindCompoundCalc"); }},
    {"Plan401KCalc", [](World& w) { w.open("Plan401", "Plan401KCalc"); }},
    {"MortgageCalc", [](World& w) { w.open("Canadian", "MortgageCalc"); }},
    {"MortgageCalc", [](World& w) { w.open("LoanPmt", "MortgageCalc"); }},
    {"MortDateInput",
     [](World& w) {
         w.open("Canadian", "MortgageCalc");
         w.click("MortgageCalc", "MDateNumber");
     }},
    {"MortPrePay",
     [](World& w) {
         w.open("Canadian", "MortgageCalc");
         w.click("MortgageCalc", "MAddPrePay");
     }},
    {"MortRateChange",
     [](World& w) {
         w.open("Canadian", "MortgageCalc");
         w.click("MortgageCalc", "MRateChange");
     }},
    {"MortIrfTable",
     [](World& w) {
         w.open("Canadian", "MortgageCalc");
         w.click("MortgageCalc", "MShowIRF");
     }},
    {"FileDir",
     [](World& w) {
         w.open("Canadian", "MortgageCalc");
         w.dialogs.queue.push_back(testing::Press("DlgButton1"));
         w.click("MortgageCalc", "MLoadFile");
     }},
    {"LenderFigures",
     [](World& w) {
         w.open("Canadian", "MortgageCalc");
         w.dialogs.queue.push_back([](QDialog& d) {
             d.reject();
             return int(QDialog::Rejected);
         });
         // MatchLender is a QAction and no button, so click cannot find it and it is triggered
         // directly.
         w.find("MortgageCalc")->findChild<QAction*>("MatchLender")->trigger();
     }},
    {"Trendmenu", [](World& w) { w.open("Ratios", "Trendmenu"); }},
    {"DatabaseEditor",
     [](World& w) {
         w.open("Ratios", "Trendmenu");
         w.click("Trendmenu", "OpenDbase");
     }},
    {"DateOrder",
     [](World& w) {
         // Static, so the folder is made once and outlives the steps; later rows write the same
         // file into it again.
         static QTemporaryDir folder;
         // No day or month here is above 12, so both orders fit: 1 and 8 May, or 5 January and 5
         // August. The file alone cannot settle it, which is what brings up DateOrder.
         testing::WriteAll(folder.filePath("Dates.csv"), "Date,Close\n1/5/2024,2\n8/5/2024,2.5\n");
         w.open("Ratios", "Trendmenu");
         w.window->state().ChooserDirectory = (folder.path() + "/").toStdString();
         w.dialogs.queue.push_back(testing::Choose("Dates.csv"));
         // The queue is used in order: the choice of the file answers the first dialog, this
         // handler the one that follows.
         w.dialogs.queue.push_back([](QDialog& d) {
             d.reject();
             return int(QDialog::Rejected);
         });
         w.click("Trendmenu", "LoadaFile");
     }},
    {"RecordPrompt",
     [](World& w) {
         w.open("Ratios", "Trendmenu");
         // The records go in once the tool is open and before its editor is, so that the editor
         // opens on ten records.
         w.fillTrend(10);
         w.click("Trendmenu", "OpenDbase");
         w.dialogs.queue.push_back(testing::Press("NoAccept"));
         w.click("DatabaseEditor", "CorrRecord");
     }},
    {"AllYesNo",
     [](World& w) {
         w.open("Ratios", "Trendmenu");
         w.fillTrend(10);
         w.click("Trendmenu", "OpenDbase");
         w.dialogs.queue.push_back(testing::Press("AllYes"));
         w.click("DatabaseEditor", "NewFile");
     }},
    {"Averatios",
     [](World& w) {
         w.open("Ratios", "Trendmenu");
         w.fillTrend(10);
         w.click("Trendmenu", "ShowRatios");
     }},
    {"TrendGraph",
     [](World& w) {
         w.open("Ratios", "Trendmenu");
         w.fillTrend(30);
         w.click("Trendmenu", "ShowTGraph");
     }},
    {"Extract",
     [](World& w) {
         w.open("Ratios", "Trendmenu");
         w.fillTrend(10);
         w.dialogs.queue.push_back(testing::Press("ExitExtract"));
         w.click("Trendmenu", "SelectRec");
     }},
};

// What a check finds in the window a reach ends on.
QStringList CheckReached(const Reach& reach, const WindowCheck& check)
{
    // A new program for each call, so nothing done in one row reaches the next. The check has to
    // be set before the steps, because dialogs are checked while they show.
    World world;
    world.check = check;
    reach.steps(world);
    // The line returned keeps the caller's list of faults from being empty for a window that was
    // not reached.
    if (QTest::currentTestFailed())
        return {"could not be reached"};
    // A dialog is answered from the notes of its showing, as it may be closed by now; only a
    // window found still open is checked here.
    if (world.dialogFindings.contains(reach.window))
        return world.dialogFindings.value(reach.window);
    QWidget* window = world.find(reach.window);
    if (!window || !window->isVisible())
        return {"is not shown"};
    return check(window);
}

// The sections the help viewer can scroll to in a document: the anchors its text keeps as Qt
// reads the HTML.
QStringList ViewerSections(const QString& path)
{
    QFile file(path);
    // A file that cannot be read gives no sections, so ids found only there would count as lost.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QTextDocument document;
    document.setHtml(QString::fromUtf8(file.readAll()));
    QStringList names;
    // Qt keeps anchor names in the formats of text fragments. An anchor that ends up on no
    // fragment does not come up here, though its id stands in the HTML.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            names << it.fragment().charFormat().anchorNames();
    return names;
}

// Windows of every tool that say one thing each (a message, a question, the about notice): F1
// there opens the section of the screen under them.
const QStringList WindowsWithoutSections = {"Amsgbox", "AllYesNo", "AboutWindow"};

} // namespace

class EveryWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Runs after each row, a failed one too, so a zoom set by everyLabelIsWhole does not carry
    // over into the next test.
    void cleanup() { SetZoom(1.0); }

    void noTwoControlsShareAnAccessKey_data()
    {
        QTest::addColumn<int>("row");
        // The index keeps the row names apart: SavingsCalc stands in Reaches three times and gives
        // "SavingsCalc 3", "SavingsCalc 4" and "SavingsCalc 5".
        for (int i = 0; i < static_cast<int>(std::size(Reaches)); ++i)
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(Reaches[i].window).arg(i))) << i;
    }

    void noTwoControlsShareAnAccessKey()
    {
        QFETCH(int, row);
        const Reach& reach = Reaches[row];
        World world;
        reach.steps(world);
        if (QTest::currentTestFailed())
            return;
        QMap<QString, QStringList> keys;
        if (world.dialogKeys.contains(reach.window)) {
            keys = world.dialogKeys.value(reach.window);
        } else {
            QWidget* window = world.find(reach.window);
            QVERIFY2(window && window->isVisible(), reach.window);
            keys = AccessKeys(window);
        }
        // A window without any access key fails as well; an empty map would pass the search for
        // clashes with nothing compared.
        QVERIFY2(!keys.isEmpty(), reach.window);
        QStringList shared;
        for (auto it = keys.cbegin(); it != keys.cend(); ++it)
            if (it.value().size() > 1)
                shared << it.key() + ": " + it.value().join(", ");
        QVERIFY2(shared.isEmpty(), qPrintable(shared.join("; ")));
    }

    // QtTest does not run a slot whose name ends in _data as a test of its own, so this one serves
    // only the two data functions that call it.
    void everyReachedRow_data()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < static_cast<int>(std::size(Reaches)); ++i)
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(Reaches[i].window).arg(i))) << i;
    }

    void everyFocusableControlHasAName_data() { everyReachedRow_data(); }
    void everyFocusableControlHasAName()
    {
        QFETCH(int, row);
        const QStringList faults = CheckReached(Reaches[row], UnnamedControls);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
    }

    void everyEntryBoxUndoesAndRedoes_data() { everyReachedRow_data(); }
    void everyEntryBoxUndoesAndRedoes()
    {
        QFETCH(int, row);
        const QStringList faults = CheckReached(Reaches[row], BoxesWithoutUndo);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
    }

    // The installed help has a section for every screen, its id the screen's window name, where
    // F1 looks for it and where the viewer can scroll to it.
    void everyScreenHasItsHelpSection()
    {
        QStringList ids, shown;
        // A section may stand in either document, so the ids of both are put together before any
        // window is looked up.
        for (const QString& document : {DataFile("help-use.html"), DataFile("help-rich.html")}) {
            ids << HelpSectionIdsOfFile(document);
            shown << ViewerSections(document);
        }
        // Without this, help files that gave no ids would be reported as a missing section for
        // each window.
        QVERIFY2(!ids.isEmpty(), qPrintable(DataFile("help-use.html")));
        QStringList missing, lost;
        for (const Reach& reach : Reaches) {
            // Windows reached in several ways are reported once.
            if (WindowsWithoutSections.contains(reach.window) || missing.contains(reach.window) ||
                lost.contains(reach.window))
                continue;
            // Missing means the id stands in neither file; lost means it stands in one, but Qt's
            // reading of the HTML did not keep it.
            if (!ids.contains(reach.window))
                missing << reach.window;
            else if (!shown.contains(reach.window))
                lost << reach.window;
        }
        QVERIFY2(missing.isEmpty(), qPrintable("no help section for " + missing.join(", ")));
        QVERIFY2(lost.isEmpty(), qPrintable("ids the help viewer drops (an empty anchor between blocks): " +
                                            lost.join(", ")));
    }

    void everyLabelIsWhole_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<double>("zoom");
        // 163 %: a zoom between the steps, as the fit to the window gives.
        for (double zoom : {1.0, 1.63, 2.0})
            for (int i = 0; i < static_cast<int>(std::size(Reaches)); ++i)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2 at %3 %").arg(Reaches[i].window).arg(i).arg(zoom * 100)))
                    << i << zoom;
    }

    void everyLabelIsWhole()
    {
        QFETCH(int, row);
        QFETCH(double, zoom);
        const Reach& reach = Reaches[row];
        World world;
        // The main window already stands when the zoom changes, while the screens and dialogs of
        // the steps open at the new zoom, so both ways of coming to a size are covered.
        SetFittedZoom(zoom);
        Settle();
        reach.steps(world);
        if (QTest::currentTestFailed())
            return;
        QStringList cut;
        if (world.dialogLabels.contains(reach.window)) {
            cut = world.dialogLabels.value(reach.window);
        } else {
            QWidget* window = world.find(reach.window);
            QVERIFY2(window && window->isVisible(), reach.window);
            cut = CutLabels(window);
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join("; ")));
    }
};

KESTROVA_SCREEN_TEST_MAIN(EveryWindowTest)

#include "every_window_test.moc"
