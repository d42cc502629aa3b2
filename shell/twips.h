// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Positions and sizes are given in twips (1440 per inch); at 100 % zoom 15 twips make one pixel at
// 96 dpi and Qt's high-DPI scaling does the rest. The zoom scales every fixed layout: twips
// become Zoom() times more pixels and fonts Zoom() times more points.

#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>

class QObject;
class QWidget;

namespace kestrova {

constexpr int TwipsPerPixel = 15; // at 100 %

// The zoom steps: 100 % to 300 % by 25 %; fitted to the window, any zoom from 100 % to 500 %.
inline constexpr double MinimumZoom = 1.0;
inline constexpr double MaximumZoom = 3.0;
inline constexpr double ZoomStep = 0.25;
inline constexpr double MaximumFittedZoom = 5.0;

double Zoom();
// The nearest zoom step inside the range (a remembered zoom may be anything).
double ValidZoom(double zoom);

int Px(int twips);
// Pixels back to twips at the present zoom (the layout rule measures the main window in twips).
int PxToTwips(int pixels);
inline QRect TwipsRect(int left, int top, int width, int height)
{
    return QRect(Px(left), Px(top), Px(width), Px(height));
}
inline QSize TwipsSize(int width, int height) { return QSize(Px(width), Px(height)); }
// A font size of the 100 % layout at the present zoom.
double ZoomedPoints(double points);

// Geometry, fixed size and font size of a widget given at 100 %, applied now and again whenever
// the zoom changes.
void SetTwipsGeometry(QWidget* widget, int left, int top, int width, int height);
void SetTwipsFixedSize(QWidget* widget, int width, int height);
void SetFontPoints(QWidget* widget, double points);
// Runs `relayout` after every zoom change (after the recorded geometry and fonts), while
// `context` exists: for layouts computed from fonts or text widths.
void FollowZoom(QObject* context, std::function<void()> relayout);
// Sets the zoom (a valid step): the application font, every widget's recorded geometry and
// font, the figures fitted to their room, then the FollowZoom steps. False when unchanged.
bool SetZoom(double zoom);
// The same for a zoom between the steps (fitted to the window), kept inside 100 % to 500 %.
bool SetFittedZoom(double zoom);

// Moves a top-level window, shrunk to the screen's available area if need be, fully inside the
// available area of the screen it is mostly on (else the primary screen), its frame with the
// title bar included (before the window has a frame, room for a title bar is kept above it).
void KeepOnScreen(QWidget* window);
// A top-level window's frame: the window manager's, or the window with room for a title bar above
// it before there is one.
QRect WindowFrame(const QWidget* window);
// A place read from a file, brought onto the desktop in wide arithmetic so that no later
// computation of a window's rectangle overflows.
QPoint PointOnDesktop(qint64 left, qint64 top);
// The same rule for a rectangle: the place a window of `frame` would be moved to.
QRect InsideScreen(const QRect& frame);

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
// Widens a dialog whose title would not fit its title bar, its controls centred in the wider
// window (laid out dialogs only get the minimum width).
void FitWidthToTitle(QWidget* dialog);
// Moves a floating dialog to the main window's left/top plus one of two offset pairs (twips),
// kept inside the screen; a title too long for the dialog's width widens it first.
void PlaceDialog(QWidget* dialog, const QWidget* frame, int layoutHeight, QPoint largeOffset,
                 QPoint smallOffset);

} // namespace kestrova
