#pragma once
// Positions and sizes are given in twips (1440 per inch); 15 twips make one pixel at 96 dpi and
// Qt's high-DPI scaling does the rest.

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace kestrova {

constexpr int TwipsPerPixel = 15;

constexpr int Px(int twips) { return twips / TwipsPerPixel; }
inline QRect TwipsRect(int left, int top, int width, int height)
{
    return QRect(Px(left), Px(top), Px(width), Px(height));
}
inline QSize TwipsSize(int width, int height) { return QSize(Px(width), Px(height)); }

// Layout rule of tool windows: (1000, 1000) twips inside the main window in the large layout
// (LayoutHeight above 8500), else (-15, -15).
QPoint ToolWindowPosition(int layoutHeight);
// The window that moves on screen: the sub-window frame around a tool shown in the main
// window's area, else the tool itself.
QWidget* ToolFrame(QWidget* window);
// Shows a tool window above the others and makes it the active one.
void BringToFront(QWidget* window);
// Moves a tool window (a sub-window of the main window's area) by the layout rule.
void PlaceToolWindow(QWidget* window, int layoutHeight);
// Moves a floating dialog to the main window's left/top plus one of two offset pairs (twips).
void PlaceDialog(QWidget* dialog, const QWidget* frame, int layoutHeight, QPoint largeOffset,
                 QPoint smallOffset);

} // namespace kestrova
