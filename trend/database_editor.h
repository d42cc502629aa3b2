// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The database editor: the weekly records, the annual earnings and the earnings factor of the
// shared trend database, edited in place; correct, insert, delete, delete all, print, ratios.

#include <QAbstractTableModel>
#include <QLocale>
#include <QPointer>
#include <QWidget>

#include <vector>

#include "core/calendar.h"
#include "core/money.h"
#include "shell/controls.h"
#include "shell/entry_editing.h"
#include "trend/record_prompt.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace kestrova {

class Host;
class TrendPaths;
struct TrendDatabase;

// The editor's grid: a view of the shared database's records, formatted when painted, with 23
// empty rows below the last record.
class TrendRecordsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TrendRecordsModel(const TrendDatabase& db, QObject* parent = nullptr);

    // The records changed: the view repaints from the database.
    void refresh();
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const TrendDatabase& db_;
    // The short date form, looked up once per refresh rather than once per painted cell.
    QLocale locale_;
    QString datePattern_;
};

class DatabaseEditor : public QWidget {
    Q_OBJECT
public:
    DatabaseEditor(Host& host, TrendPaths& paths, QWidget* parent = nullptr);

    RecordTask task;
    CalendarDate ProposedDate;

    QTableView* grid() const { return grid_; }
    TrendRecordsModel& records() const { return *model_; }

    // Shows the database: title, factor, earnings and the grid (with the entry row).
    void showAll();
    // Fills the grid and the entry row with the next proposed date.
    void fillGrid();

public slots:
    void addRecord();
    void correctRecord();
    void deleteAll();
    void toRatios();
    void printClicked();
    void exitClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* box(const char* name) const;
    QPushButton* button(const char* name) const;
    // The date box read as a date; WrongDateEntry (focus back to the box) when it is not one.
    bool readDate(CalendarDate& date, bool refocus);
    void dateLeft();
    void readFactor();
    // Takes what the boxes hold (earnings, factor, title) before a button acts on the database.
    void takeBoxes();
    void setTaskButtonsVisible(bool visible);
    void endTask(Message result);
    void showTableFull();

    Host& host_;
    TrendPaths& paths_;
    Controls controls_;
    TrendRecordsModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
    std::vector<Currency> earningsBoxes_ = std::vector<Currency>(10);
    EntryEditing earnings_;
    bool checkingDate_ = false;
};

} // namespace kestrova
