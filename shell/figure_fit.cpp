// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/figure_fit.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>

#include <algorithm>

#include "shell/calculator_screen.h"
#include "shell/twips.h"

namespace kestrova {

namespace {

// What a line edit draws its text in: its contents less the text margins, the two-pixel margin
// on each side and the cursor's pixel.
int LineEditRoom(const QLineEdit* box)
{
    QStyleOptionFrame option;
    option.initFrom(box);
    option.rect = box->rect();
    option.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
    const QMargins margins = box->textMargins();
    return contents.width() - margins.left() - margins.right() - 2 * 2 - 1;
}

// Refits the box's font to its text; the font the box was given is the largest it uses.
class FigureFit : public QObject {
public:
    explicit FigureFit(QLineEdit* box)
        : QObject(box), box_(box), base_(box->font()), basePoints_(base_.pointSizeF() / Zoom())
    {
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this, &FigureFit::fit);
        // The largest font follows the zoom; the fitting is done again for it.
        FollowZoom(this, [this] {
            if (basePoints_ > 0)
                base_.setPointSizeF(ZoomedPoints(basePoints_));
            fit();
        });
        fit();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == box_ && event->type() == QEvent::Resize)
            fit();
        return QObject::eventFilter(watched, event);
    }

private:
    void fit()
    {
        const QFont font = FontToFit(base_, box_->text(), LineEditRoom(box_));
        if (font != box_->font())
            box_->setFont(font);
    }

    QLineEdit* box_;
    QFont base_;
    double basePoints_; // at 100 %
};

} // namespace

QFont FontToFit(const QFont& font, const QString& text, int width)
{
    QFont fitted = font;
    // Bearings of the first and last glyphs can reach past the advance by a pixel.
    const auto fits = [&](const QFont& f) { return QFontMetricsF(f).horizontalAdvance(text) + 1 <= width; };
    if (text.isEmpty() || font.pointSizeF() <= 0 || fits(font))
        return fitted;
    for (double size = font.pointSizeF() - 0.5; size >= MinimumFigurePoints; size -= 0.5) {
        fitted.setPointSizeF(size);
        if (fits(fitted))
            return fitted;
    }
    fitted.setPointSizeF(std::min(font.pointSizeF(), MinimumFigurePoints));
    return fitted;
}

void KeepFigureInSight(QLineEdit* box)
{
    // Once per box: a second fitter would take the first one's smaller font as its largest.
    if (box && !box->property("keepsFigureInSight").toBool()) {
        box->setProperty("keepsFigureInSight", true);
        new FigureFit(box);
    }
}

void SetFigureText(QLabel* label, const QString& text)
{
    QFont base = label->property("figureFont").value<QFont>();
    if (!label->property("figureFont").isValid()) {
        base = label->font();
        label->setProperty("figureFont", base);
        // The label's own font at 100 %: the zoom scales it and the figure is fitted again.
        const double points = base.pointSizeF() / Zoom();
        FollowZoom(label, [label, points] {
            QFont zoomed = label->property("figureFont").value<QFont>();
            if (points > 0)
                zoomed.setPointSizeF(ZoomedPoints(points));
            label->setProperty("figureFont", zoomed);
            SetFigureText(label, label->text());
        });
    }
    const int room = label->contentsRect().width() - 2 * label->margin() - label->indent() - 2;
    label->setFont(FontToFit(base, text, room));
    label->setText(text);
}

namespace {

// The caption's two lines for `room` pixels in `metrics`: its own break when both fit, else the
// word break that fits with the longer first line, else its own break.
QString CaptionLines(const QString& text, const QFontMetricsF& metrics, int room)
{
    const auto fits = [&](const QString& lines) {
        for (const QString& line : lines.split(QLatin1Char('\n')))
            if (metrics.horizontalAdvance(line) + 1 > room)
                return false;
        return true;
    };
    const QString own = TwoLineLabel(text);
    if (fits(own))
        return own;
    const QString leading = text.startsWith(QLatin1Char(' ')) ? QStringLiteral(" ") : QString();
    const QStringList words = text.simplified().split(QLatin1Char(' '));
    for (qsizetype first = words.size() - 1; first >= 1; --first) {
        const QString lines = leading + words.mid(0, first).join(QLatin1Char(' ')) + QLatin1Char('\n') +
                              words.mid(first).join(QLatin1Char(' '));
        if (fits(lines))
            return lines;
    }
    return own;
}

void FitCaption(QLabel* label)
{
    const QString text = label->property("captionText").toString();
    const QFont base = label->property("captionFont").value<QFont>();
    const int room = label->contentsRect().width() - 2 * label->margin() - label->indent();
    const QString lines = CaptionLines(text, QFontMetricsF(base), room);
    QString widest;
    for (const QString& line : lines.split(QLatin1Char('\n')))
        if (QFontMetricsF(base).horizontalAdvance(line) > QFontMetricsF(base).horizontalAdvance(widest))
            widest = line;
    label->setFont(FontToFit(base, widest, room));
    label->setText(lines);
}

} // namespace

void SetCaptionText(QLabel* label, const QString& text)
{
    if (!label->property("captionFont").isValid()) {
        label->setProperty("captionFont", label->font());
        label->setWordWrap(false);
        const double points = label->font().pointSizeF() / Zoom();
        FollowZoom(label, [label, points] {
            QFont zoomed = label->property("captionFont").value<QFont>();
            if (points > 0)
                zoomed.setPointSizeF(ZoomedPoints(points));
            label->setProperty("captionFont", zoomed);
            FitCaption(label);
        });
    }
    label->setProperty("captionText", text);
    FitCaption(label);
}

QFont FigureDelegate::cellFont(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    return cell.font;
}

namespace {

// The item view draws a cell's text inside this margin on either side.
int CellTextMargin(const QWidget* widget)
{
    const QStyle* style = widget ? widget->style() : nullptr;
    return (style ? style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) : 2) + 1;
}

} // namespace

void FigureDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    fitCell(option);
}

int FigureDelegate::fitCell(QStyleOptionViewItem* option) const
{
    // Size hints come without a cell; only a cell's own width decides its font.
    if (option->text.isEmpty() || option->rect.width() <= 0)
        return 0;
    const int margins = 2 * CellTextMargin(option->widget);
    const int room = option->rect.width() - margins;
    // Most figures fit: one measurement with the metrics the option already carries.
    if (textWidth(*option) + 1 <= room)
        return 0;
    FitKey key{option->font, option->text, room};
    auto found = fitted_.constFind(key);
    if (found == fitted_.constEnd()) {
        // A bound on the cache, far above the wide cells of any grid.
        if (fitted_.size() >= 4096)
            fitted_.clear();
        found = fitted_.insert(key, FontToFit(key.font, key.text, room));
    }
    const QFont& font = *found;
    if (font != option->font) {
        option->font = font;
        option->fontMetrics = QFontMetrics(font);
    }
    const int needed = option->fontMetrics.horizontalAdvance(option->text) + 1 + margins;
    return needed > option->rect.width() ? needed : 0;
}

int FigureDelegate::textWidth(const QStyleOptionViewItem& option) const
{
    if (!widthMetrics_ || !(*widthMetrics_ == option.fontMetrics)) {
        widths_.clear();
        widthMetrics_ = option.fontMetrics;
    }
    if (const auto found = widths_.constFind(option.text); found != widths_.constEnd())
        return *found;
    // A bound on the cache, far above the cells of any grid in sight at once.
    if (widths_.size() >= 4096)
        widths_.clear();
    return *widths_.insert(option.text, option.fontMetrics.horizontalAdvance(option.text));
}

void FigureDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The cell's option is made once, drawn as the base delegate draws it and checked for room.
    QStyleOptionViewItem cell = option;
    QStyledItemDelegate::initStyleOption(&cell, index);
    const int needed = fitCell(&cell);
    const QWidget* widget = cell.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    if (needed == 0)
        return;
    // Too wide even in the smallest font: the column grows, after this paint, to show it whole.
    auto* view = qobject_cast<QTableView*>(const_cast<QWidget*>(widget));
    if (!view)
        return;
    const int column = index.column();
    QPointer<QTableView> guard(view);
    QMetaObject::invokeMethod(
        view,
        [guard, column, needed] {
            if (guard && guard->columnWidth(column) < needed)
                guard->setColumnWidth(column, needed);
        },
        Qt::QueuedConnection);
}

} // namespace kestrova
