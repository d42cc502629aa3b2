// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The record-number prompt of the editor's "&Correct Record": correct, insert or delete.

#include <QDialog>

#include "shell/controls.h"

class QLineEdit;
class QLabel;
class QRadioButton;

namespace kestrova {

class Host;

// What the record prompt asked the editor to do.
enum class RecordEdit { None, Correct, Insert, Delete };

// The editor's pending record task, shared with its prompt.
struct RecordTask {
    RecordEdit EditMode = RecordEdit::None;
    int EditRecord = 0;     // the record number chosen; 0 when none
    int SelectedRecord = 0; // the grid row last clicked; pre-fills the prompt
};

class RecordPrompt : public QDialog {
    Q_OBJECT
public:
    RecordPrompt(Host& host, RecordTask& task);

    // Option i (0 correct, 1 insert, 2 delete) chosen: its task, instruction and number.
    void selectOption(int option);
    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Host& host_;
    RecordTask& task_;
    Controls controls_;
    QRadioButton* options_[3] = {};
    QLabel* instruction_ = nullptr;
    QLineEdit* recordNumber_ = nullptr;
};

} // namespace kestrova
