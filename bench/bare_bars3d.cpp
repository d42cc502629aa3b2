// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of the first 3D chart: a module holding nothing but a Q3DBars of the given
// values and bar labels in a window container, loaded as the program loads its 3D chart module.

#include <Q3DBars>
#include <QBar3DSeries>
#include <QBarDataProxy>
#include <QWidget>

extern "C" Q_DECL_EXPORT QWidget* kestrova_bare_bars3d(QWidget* parent, const QList<double>& values,
                                                      const QStringList& labels)
{
    auto* bars = new Q3DBars;
    // Without shadows, as the program draws its bars: the least drawing of the same chart.
    bars->setShadowQuality(QAbstract3DGraph::ShadowQualityNone);
    auto* row = new QBarDataRow;
    for (double value : values)
        row->append(QBarDataItem(static_cast<float>(value)));
    auto* proxy = new QBarDataProxy;
    proxy->resetArray(new QBarDataArray{row}, QStringList{QString()}, labels);
    bars->addSeries(new QBar3DSeries(proxy));
    return QWidget::createWindowContainer(bars, parent);
}
