// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/accessible_names.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTextDocumentFragment>
#include <QWidget>

#include <limits>

namespace kestrova {

namespace {

// Marks a name this code gave, so that it may be given anew when a caption changes.
constexpr const char* GivenNameProperty = "kestrovaGivenName";

// A caption or button text as read: the access key's "&" gone ("&&" is a shown "&").
QString WithoutAccessKey(const QString& text)
{
    QString plain = text;
    plain.replace(QStringLiteral("&&"), QStringLiteral("\x01"))
        .remove(QLatin1Char('&'))
        .replace(QChar(1), QLatin1Char('&'));
    return plain.simplified();
}

QString PlainText(const QLabel& label)
{
    const bool rich = label.textFormat() == Qt::RichText ||
                      (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()));
    const QString text = rich ? QTextDocumentFragment::fromHtml(label.text()).toPlainText() : label.text();
    return label.buddy() ? WithoutAccessKey(text) : text.simplified();
}

// Sets a name unless one was given in code; a name given here before is replaced.
void Give(QWidget* widget, const QString& name)
{
    if (!widget || name.isEmpty())
        return;
    const QString current = widget->accessibleName();
    if (!current.isEmpty() && current != widget->property(GivenNameProperty).toString())
        return;
    if (current == name)
        return;
    widget->setProperty(GivenNameProperty, name);
    widget->setAccessibleName(name);
}

QRect InWindow(const QWidget* widget, const QWidget* window)
{
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

// The caption of a box: the label it is the buddy of, else the label it lies on (the screens
// put most boxes inside their caption), else the nearest label ending just left of it on the same
// line or just above it over the same columns. `beside` false: only a label it lies on.
QString CaptionOf(const QWidget* box, const QWidget* window, const QList<QLabel*>& labels, bool beside = true)
{
    for (const QLabel* label : labels)
        if (label->buddy() == box)
            return PlainText(*label);
    const QRect place = InWindow(box, window);
    const QLabel* under = nullptr;
    for (const QLabel* label : labels) {
        const QRect at = InWindow(label, window);
        if (at.contains(place.center()) &&
            (!under || at.width() * at.height() < under->width() * under->height()))
            under = label;
    }
    if (under || !beside)
        return under ? PlainText(*under) : QString();
    // Captions sit beside or over their box, never a box's width or more away.
    const int reach = std::max(place.height() * 3, place.width() / 2);
    const QLabel* best = nullptr;
    int bestGap = std::numeric_limits<int>::max();
    for (const QLabel* label : labels) {
        const QRect at = InWindow(label, window);
        int gap = -1;
        if (at.right() <= place.left() + 2 && at.top() < place.bottom() && at.bottom() > place.top())
            gap = std::max(0, place.left() - at.right());
        else if (at.bottom() <= place.top() + 2 && at.left() < place.right() && at.right() > place.left())
            gap = std::max(0, place.top() - at.bottom());
        if (gap < 0 || gap > reach)
            continue;
        if (gap < bestGap) {
            best = label;
            bestGap = gap;
        }
    }
    return best ? PlainText(*best) : QString();
}

QString WindowTitleOf(const QWidget* window)
{
    return WithoutAccessKey(window->windowTitle());
}

} // namespace

void NameControls(QWidget* window)
{
    if (!window)
        return;
    QList<QLabel*> captions;
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->isVisibleTo(window) && !PlainText(*label).isEmpty())
            captions << label;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            Give(button, WithoutAccessKey(button->text()));
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            const QString caption = CaptionOf(combo, window, captions);
            Give(combo, caption);
            Give(combo->lineEdit(), caption);
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            if (!qobject_cast<QComboBox*>(edit->parentWidget()))
                Give(edit, CaptionOf(edit, window, captions));
        } else if (widget->focusPolicy() != Qt::NoFocus) {
            // Lists, grids, text panels and charts: the label they lie on, else the window's title.
            if (qobject_cast<QAbstractItemView*>(widget->parentWidget()))
                continue;
            // A scrolled view's drawing area is told by the view's name.
            if (auto* area = qobject_cast<QAbstractScrollArea*>(widget->parentWidget());
                area && area->viewport() == widget) {
                Give(widget,
                     area->accessibleName().isEmpty() ? WindowTitleOf(window) : area->accessibleName());
                continue;
            }
            if (widget->focusProxy())
                continue;
            const QString caption = CaptionOf(widget, window, captions, false);
            Give(widget, caption.isEmpty() ? WindowTitleOf(window) : caption);
        }
    }
}

namespace {

class NamingWatch : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show &&
            (widget->isWindow() || qobject_cast<QMdiSubWindow*>(widget->parentWidget())))
            NameControls(widget);
        else if (event->type() == QEvent::FocusIn)
            NameControls(ScreenOf(widget));
        return false;
    }

  private:
    // The tool window or dialog a control belongs to.
    static QWidget* ScreenOf(QWidget* widget)
    {
        for (QWidget* w = widget; w; w = w->parentWidget())
            if (w->isWindow() || qobject_cast<QMdiSubWindow*>(w->parentWidget()))
                return w;
        return widget->window();
    }
};

} // namespace

void NameControlsOfEveryWindow()
{
    static NamingWatch* watch = nullptr;
    if (watch || !qApp)
        return;
    watch = new NamingWatch(qApp);
    qApp->installEventFilter(watch);
}

} // namespace kestrova
