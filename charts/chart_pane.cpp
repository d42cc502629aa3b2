// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/chart_pane.h"

#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QStackedLayout>

#include "shell/dialogs.h"
#include "shell/host.h"
#include "shell/program_modules.h"
#include "shell/twips.h"

namespace kestrova {

// Keeps a flat chart and a 3D chart in one stacked layout and decides which of the two is in
// front. The constructor loads the flat module and stacks its view, or a note with the reason; the
// 3D view joins the stack only once build3D has succeeded. showFlat, updateFlat and build3D take
// chart data and also raise their chart. Colour and printing go to whichever chart is in front, so
// they depend on the call that raised it.
ChartPane::ChartPane(QWidget* window) : QWidget(window)
{
    setObjectName(QStringLiteral("Graph1"));
    setGeometry(TwipsRect(0, 0, 9510, 6360));
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    QString why;
    if (auto entry = reinterpret_cast<FlatChartModuleFunction>(LoadProgramModule(FlatChartLibraryName, FlatChartModuleSymbol, &why)))
        flatModule_ = entry();
    if (flatModule_) {
        flat_.reset(flatModule_->create(this));
        flatWidget_ = flat_->widget();
    } else {
        // An installation without its chart module still opens the window, and says what is missing.
        auto* note = new QLabel(QStringLiteral("The chart module could not be loaded (%1).").arg(why), this);
        note->setObjectName(QStringLiteral("ChartUnavailable"));
        note->setAlignment(Qt::AlignCenter);
        note->setWordWrap(true);
        flatWidget_ = note;
    }
    stack_->addWidget(flatWidget_);
}

ChartPane::~ChartPane() = default;

QChart* ChartPane::chart() const
{
    return flat_ ? flat_->chart() : nullptr;
}

bool ChartPane::showing3D() const
{
    return bars3d_ && stack_->currentWidget() == bars3d_->widget();
}

void ChartPane::showFlat(const FlatChartData& data)
{
    if (flat_)
        flat_->draw(data);
    stack_->setCurrentWidget(flatWidget_);
}

void ChartPane::updateFlat(const FlatChartData& data)
{
    if (flat_)
        flat_->update(data);
    stack_->setCurrentWidget(flatWidget_);
}

NiceScale ChartPane::niceScale(double high) const
{
    // Without the module the scale ends at `high` itself, unrounded: 37 gives 0 to 37 in 5 steps,
    // and zero or less gives 0 to 1.
    return flatModule_ ? flatModule_->niceScale(high) : NiceScale{0, high > 0 ? high : 1, 5};
}

bool ChartPane::build3D(const Bars3DData& data, QString* why)
{
    Bars3DData zoomed = data;
    zoomed.zoom = Zoom();
    if (bars3d_) {
        bars3d_->setData(zoomed);
        show3D();
        return true;
    }
    QString failure;
    auto create = reinterpret_cast<CreateBars3DFunction>(LoadProgramModule(Bars3DLibraryName, CreateBars3DSymbol, &failure));
    if (!create) {
        if (why)
            *why = QStringLiteral("The three-dimensional chart module could not be loaded (%1).").arg(failure);
        return false;
    }
    bars3d_.reset(create(zoomed, this, why));
    // With no view made, bars3d_ stays empty, so showing3D() stays false and the next call tries
    // to create one again.
    if (!bars3d_)
        return false;
    stack_->addWidget(bars3d_->widget());
    show3D();
    return true;
}

void ChartPane::show3D()
{
    if (bars3d_)
        stack_->setCurrentWidget(bars3d_->widget());
}

void ChartPane::setColour(bool colour)
{
    if (showing3D())
        bars3d_->setColour(colour);
    else if (flat_)
        flat_->setColour(colour);
}

void ChartPane::paintPage(QPainter& painter, const QRectF& page)
{
    // The pane's shape is fitted into the page: a pane of 400 x 200 on a page of 1000 x 300
    // becomes 600 x 300, set 200 in from the left.
    QSizeF size = this->size();
    size.scale(page.size(), Qt::KeepAspectRatio);
    const QRectF target(page.left() + (page.width() - size.width()) / 2, page.top(), size.width(), size.height());
    if (showing3D())
        bars3d_->paint(painter, target);
    else if (flat_)
        flat_->paint(painter, target);
}

void ExplainFlatChart(Host& host, QWidget* window, const QString& why)
{
    QMessageBox box(QMessageBox::Information, window->windowTitle(),
                    QStringLiteral("The chart is shown flat: %1").arg(why), QMessageBox::Ok, window);
    box.setObjectName(QStringLiteral("Bars3DUnavailable"));
    host.dialogs().run(box);
}

} // namespace kestrova
