#include "shell/twips.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

namespace kestrova {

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

void PlaceDialog(QWidget* dialog, const QWidget* frame, int layoutHeight, QPoint largeOffset,
                 QPoint smallOffset)
{
    if (!dialog || !frame)
        return;
    const QPoint offset = layoutHeight > 8500 ? largeOffset : smallOffset;
    const QPoint origin = frame->frameGeometry().topLeft();
    dialog->move(origin + QPoint(Px(offset.x()), Px(offset.y())));
}

} // namespace kestrova
