// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The extraction window: replaces the database in memory by a range of its records.

#include <QDialog>

#include "shell/controls.h"

class QLineEdit;

namespace kestrova {

class Host;

class ExtractWindow : public QDialog {
    Q_OBJECT
public:
    explicit ExtractWindow(Host& host);

    int ExtractLow = 0;
    int ExtractHigh = 0;
    bool RangeEditing = false;
    // True once the records were extracted.
    bool extracted() const { return extracted_; }

public slots:
    void extractClicked();
    void helpClicked();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* box(const char* name) const;
    void lowLeft();
    void highLeft();
    void showRangeMessage(int low, int high);

    Host& host_;
    Controls controls_;
    bool extracted_ = false;
    bool leaving_ = false;
};

} // namespace kestrova
