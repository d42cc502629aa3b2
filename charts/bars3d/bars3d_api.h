// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The interface of the three-dimensional bar chart plugin, loaded only when a 3D chart is shown
// so the program itself does not link the 3D libraries.

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>

class QPainter;
class QWidget;

namespace kestrova {

struct Bars3DData {
    QString title;
    QString valueAxisTitle;
    QStringList labels;     // one per bar, shown when a bar is selected
    QStringList axisLabels; // written under the bars; empty texts leave a bar unlabelled
    QStringList keyTexts;   // a key beside the bars: bar number and text; none when empty
    QList<double> values;
    double valueLow = 0;
    double valueHigh = 1;
    int valueSteps = 5;
    std::function<QString(double)> valueText; // the value axis labels
    bool colour = false;
    double zoom = 1; // the program's zoom: the title's and the key's text grow with it
};

class Bars3DView {
public:
    virtual ~Bars3DView() = default;
    // The chart as a widget; owned by the parent given at creation.
    virtual QWidget* widget() = 0;
    // The same chart with the bars, labels, scale and key of `data`, as a page turn does.
    virtual void setData(const Bars3DData& data) = 0;
    virtual void setColour(bool colour) = 0;
    // Draws the chart as shown (title and bars) into `target` of any painter, a printer's
    // included: the title as text, the bars rendered off-screen as finely as the target needs.
    virtual void paint(QPainter& painter, const QRectF& target) = 0;
};

// Returns nullptr and sets `why` when 3D rendering cannot run on this machine.
using CreateBars3DFunction = Bars3DView* (*)(const Bars3DData& data, QWidget* parent, QString* why);
inline constexpr const char* CreateBars3DSymbol = "kestrova_create_bars3d";
inline constexpr const char* Bars3DLibraryName = "kbars3d";

} // namespace kestrova
