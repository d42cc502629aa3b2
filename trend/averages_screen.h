// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The averages and ratios screen: moving averages, market direction, high, low and last values,
// earnings changes, the price/earnings ratio and the value at the user's earnings factor.

#include <QWidget>

#include "shell/controls.h"

class QCheckBox;
class QPainter;
class QRectF;

namespace kestrova {

class Host;
class TrendPaths;

class AveragesScreen : public QWidget {
    Q_OBJECT
public:
    AveragesScreen(Host& host, TrendPaths& paths, QWidget* parent = nullptr);

    bool ShowAsValues = false;

    // ComputeAverages into the labels (CheckDataValues when it stops), then the captions.
    void computeAndShow();
    void SetAverageCaptions();
    void ClearAverages();

    // The label's text as the screen shows it.
    QString labelText(const QString& name) const;
    // Draws the printed area (title, averages and ratios, not the buttons) into `page`.
    void paintPage(QPainter& painter, const QRectF& page);

public slots:
    void exitClicked();
    void databaseClicked();
    void graphClicked();
    void printClicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setPrintColours(bool printing);

    Host& host_;
    TrendPaths& paths_;
    Controls controls_;
};

} // namespace kestrova
