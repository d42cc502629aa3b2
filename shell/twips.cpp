#include "shell/twips.h"

#include <QMdiSubWindow>
#include <QWidget>

namespace kestrova {

QPoint ToolWindowPosition(int layoutHeight)
{
    return layoutHeight > 8500 ? QPoint(Px(1000), Px(1000)) : QPoint(Px(-15), Px(-15));
}

void PlaceToolWindow(QWidget* window, int layoutHeight)
{
    if (!window)
        return;
    // A tool shown inside the MDI area moves its sub-window frame, not the inner widget.
    QWidget* target = window;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        target = sub;
    target->move(ToolWindowPosition(layoutHeight));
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
