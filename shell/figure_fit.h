// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Figures on screen stay whole: an entry box, label or grid cell whose figure is wider than its
// room shows it in a smaller font, never cut, elided or scrolled partly out of sight.

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QString>
#include <QStyledItemDelegate>

#include <optional>

class QLabel;
class QLineEdit;

namespace kestrova {

// Below this the digits would no longer be legible; a wider figure then scrolls in its box.
inline constexpr double MinimumFigurePoints = 5.0;

// `font` when `text` fits in `width` pixels with it, else the largest smaller size that fits
// (in half points, not below MinimumFigurePoints).
QFont FontToFit(const QFont& font, const QString& text, int width);

// Keeps the box's whole text in sight whenever its text changes or the box is resized: the font
// it has now when the text fits, a smaller one when not.
void KeepFigureInSight(QLineEdit* box);

// Shows a figure in a label, in a smaller font when it is wider than the label.
void SetFigureText(QLabel* label, const QString& text);

// A caption of two lines shown whole: broken at its run of blanks (TwoLineLabel) where both lines
// fit the label's width, else after the word that lets both fit, else in a smaller font.
void SetCaptionText(QLabel* label, const QString& text);

// Grid cells: a text wider than its cell is drawn in a smaller font instead of being elided; one
// too wide even in the smallest font widens its column.
class FigureDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The font the cell's text is drawn in, for a cell at `option.rect`.
    QFont cellFont(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    // Fits the option's font to its cell; the width the cell needs when even the smallest font
    // is too wide for it, else 0.
    int fitCell(QStyleOptionViewItem* option) const;
    // The option's text measured with the option's metrics; each text is measured once while
    // the metrics stay the same.
    int textWidth(const QStyleOptionViewItem& option) const;

    struct FitKey {
        QFont font;
        QString text;
        int room;
        bool operator==(const FitKey&) const = default;
        friend size_t qHash(const FitKey& key, size_t seed = 0) { return qHashMulti(seed, key.font, key.text, key.room); }
    };
    // The fonts found for texts too wide for their cells: every paint of such a cell would
    // otherwise try the smaller sizes one by one again.
    mutable QHash<FitKey, QFont> fitted_;
    mutable std::optional<QFontMetrics> widthMetrics_;
    mutable QHash<QString, int> widths_;
};

} // namespace kestrova
