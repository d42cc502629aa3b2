// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/twips.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace kestrova {

namespace {

double zoom_ = 1.0;

// What SetTwipsGeometry, SetTwipsFixedSize and SetFontPoints recorded on a widget.
constexpr const char* TwipsGeometryProperty = "kestrovaTwipsGeometry";
constexpr const char* TwipsFixedSizeProperty = "kestrovaTwipsFixedSize";
constexpr const char* FontPointsProperty = "kestrovaFontPoints";

struct ZoomFollower {
    QPointer<QObject> context;
    std::function<void()> relayout;
};

std::vector<ZoomFollower>& Followers()
{
    static std::vector<ZoomFollower> followers;
    return followers;
}

void DropGoneFollowers()
{
    auto& followers = Followers();
    followers.erase(std::remove_if(followers.begin(), followers.end(),
                                   [](const ZoomFollower& f) { return f.context.isNull(); }),
                    followers.end());
}

void ApplyRecorded(QWidget* widget)
{
    if (const QVariant rect = widget->property(TwipsGeometryProperty); rect.isValid()) {
        const QRect twips = rect.toRect();
        widget->setGeometry(TwipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    }
    if (const QVariant size = widget->property(TwipsFixedSizeProperty); size.isValid())
        widget->setFixedSize(TwipsSize(size.toSize().width(), size.toSize().height()));
    if (const QVariant points = widget->property(FontPointsProperty); points.isValid()) {
        QFont font = widget->font();
        font.setPointSizeF(ZoomedPoints(points.toDouble()));
        widget->setFont(font);
    }
}

} // namespace

double Zoom()
{
    return zoom_;
}

double ValidZoom(double zoom)
{
    if (!std::isfinite(zoom))
        return MinimumZoom;
    const double step = std::round(std::clamp(zoom, MinimumZoom, MaximumZoom) / ZoomStep) * ZoomStep;
    return std::clamp(step, MinimumZoom, MaximumZoom);
}

int Px(int twips)
{
    // Truncated, as at 100 %: whole twips of 15 make a pixel.
    return static_cast<int>(twips * zoom_ / TwipsPerPixel);
}

int PxToTwips(int pixels)
{
    return static_cast<int>(std::lround(pixels * TwipsPerPixel / zoom_));
}

double ZoomedPoints(double points)
{
    return points * zoom_;
}

void SetTwipsGeometry(QWidget* widget, int left, int top, int width, int height)
{
    widget->setProperty(TwipsGeometryProperty, QRect(left, top, width, height));
    widget->setGeometry(TwipsRect(left, top, width, height));
}

void SetTwipsFixedSize(QWidget* widget, int width, int height)
{
    widget->setProperty(TwipsFixedSizeProperty, QSize(width, height));
    widget->setFixedSize(TwipsSize(width, height));
}

void SetFontPoints(QWidget* widget, double points)
{
    widget->setProperty(FontPointsProperty, points);
    QFont font = widget->font();
    font.setPointSizeF(ZoomedPoints(points));
    widget->setFont(font);
}

void FollowZoom(QObject* context, std::function<void()> relayout)
{
    if (!context || !relayout)
        return;
    auto& followers = Followers();
    // Windows come and go between zoom changes: the gone ones are dropped now and then.
    if (followers.size() >= 256 && followers.size() % 256 == 0)
        DropGoneFollowers();
    followers.push_back({context, std::move(relayout)});
}

namespace {

bool ApplyZoom(double zoom)
{
    if (zoom == zoom_)
        return false;
    const double old = zoom_;
    zoom_ = zoom;
    if (qApp) {
        QFont font = QApplication::font();
        if (font.pointSizeF() > 0) {
            // From the size at 100 %, so that a zoom that follows the window's size never drifts.
            static double basePoints = 0;
            if (basePoints <= 0)
                basePoints = font.pointSizeF() / old;
            font.setPointSizeF(basePoints * zoom);
            QApplication::setFont(font);
        }
        const QWidgetList widgets = QApplication::allWidgets();
        for (QWidget* widget : widgets)
            ApplyRecorded(widget);
    }
    DropGoneFollowers();
    // A step may open nothing, but copying keeps the loop safe if one registers another.
    const std::vector<ZoomFollower> followers = Followers();
    for (const ZoomFollower& follower : followers) {
        if (follower.context)
            follower.relayout();
    }
    return true;
}

} // namespace

bool SetZoom(double zoom)
{
    return ApplyZoom(ValidZoom(zoom));
}

bool SetFittedZoom(double zoom)
{
    if (!std::isfinite(zoom))
        return false;
    return ApplyZoom(std::clamp(zoom, MinimumZoom, MaximumFittedZoom));
}

QRect InsideScreen(const QRect& frame)
{
    QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return frame;
    const QRect room = screen->availableGeometry();
    QRect placed(frame.topLeft(), frame.size().boundedTo(room.size()));
    placed.moveLeft(std::clamp(placed.left(), room.left(), room.right() + 1 - placed.width()));
    placed.moveTop(std::clamp(placed.top(), room.top(), room.bottom() + 1 - placed.height()));
    return placed;
}

QRect WindowFrame(const QWidget* window)
{
    QRect frame = window->frameGeometry();
    // Before a window manager has framed the window its frame is not known, yet it will put the
    // title bar at the place given and the window below it: room is kept for one.
    if (frame == window->geometry())
        frame.setHeight(frame.height() + window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window));
    return frame;
}

void KeepOnScreen(QWidget* window)
{
    if (!window || !window->isWindow())
        return;
    const QRect frame = WindowFrame(window);
    const QRect placed = InsideScreen(frame);
    if (placed.size() != frame.size())
        window->resize(window->size() - (frame.size() - placed.size()));
    // move() places the frame's top left corner, the title bar's.
    if (placed.topLeft() != frame.topLeft())
        window->move(placed.topLeft());
}

QPoint PointOnDesktop(qint64 left, qint64 top)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect desktop = screen ? screen->availableVirtualGeometry() : QRect(0, 0, 1, 1);
    // In 64 bits: a remembered place may be any number the file holds.
    const qint64 x = std::clamp<qint64>(left, desktop.left(), desktop.right());
    const qint64 y = std::clamp<qint64>(top, desktop.top(), desktop.bottom());
    return QPoint(static_cast<int>(x), static_cast<int>(y));
}

QPoint ToolWindowPosition(int layoutHeight)
{
    return layoutHeight > 8500 ? QPoint(Px(1000), Px(1000)) : QPoint(Px(-15), Px(-15));
}

QWidget* ToolFrame(QWidget* window)
{
    if (!window)
        return nullptr;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        return sub;
    return window;
}

void BringToFront(QWidget* window)
{
    QWidget* frame = ToolFrame(window);
    if (!frame)
        return;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame); sub && sub->mdiArea())
        sub->mdiArea()->setActiveSubWindow(sub);
    frame->show();
    frame->raise();
    window->activateWindow();
}

void PlaceToolWindow(QWidget* window, int layoutHeight)
{
    // A maximised window fills the main window's area and stays there.
    if (QWidget* frame = ToolFrame(window); frame && !frame->isMaximized())
        frame->move(ToolWindowPosition(layoutHeight));
}

void FitWidthToTitle(QWidget* dialog)
{
    if (!dialog || !dialog->isWindow() || dialog->windowTitle().isEmpty())
        return;
    // The title bar's font is the window manager's, often wider than the program's: a bold one of
    // ten points is the measure; its buttons and icon take about this much beside the title.
    constexpr int TitleBarChrome = 110;
    QFont bold = QApplication::font();
    bold.setBold(true);
    bold.setPointSizeF(std::max(bold.pointSizeF(), 10.0));
    // A fifth more for the wider faces window managers use.
    const int needed = QFontMetrics(bold).horizontalAdvance(dialog->windowTitle()) * 6 / 5 + TitleBarChrome;
    if (dialog->layout()) {
        dialog->setMinimumWidth(std::max(dialog->minimumWidth(), needed));
        return;
    }
    const QVariant size = dialog->property(TwipsFixedSizeProperty);
    if (!size.isValid())
        return;
    const int width = Px(size.toSize().width());
    const int extra = std::max(0, needed - width);
    dialog->setFixedWidth(width + extra);
    // The controls keep their places, centred in the wider window.
    for (QWidget* child : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QVariant rect = child->property(TwipsGeometryProperty);
        if (rect.isValid() && !child->isWindow())
            child->move(Px(rect.toRect().x()) + extra / 2, child->y());
    }
    if (extra > 0 && !dialog->property("kestrovaTitleFitted").toBool()) {
        dialog->setProperty("kestrovaTitleFitted", true);
        // The zoom lays the window out anew from its twips: the title is fitted again after it.
        FollowZoom(dialog, [dialog] { FitWidthToTitle(dialog); });
    }
}

void PlaceDialog(QWidget* dialog, const QWidget* frame, int layoutHeight, QPoint largeOffset,
                 QPoint smallOffset)
{
    if (!dialog || !frame)
        return;
    FitWidthToTitle(dialog);
    const QPoint offset = layoutHeight > 8500 ? largeOffset : smallOffset;
    const QPoint origin = frame->frameGeometry().topLeft();
    dialog->move(origin + QPoint(Px(offset.x()), Px(offset.y())));
    // A zoomed dialog near the screen's edge would otherwise open partly out of sight.
    if (dialog->isWindow())
        dialog->move(InsideScreen(QRect(dialog->pos(), dialog->frameGeometry().size())).topLeft());
}

} // namespace kestrova
