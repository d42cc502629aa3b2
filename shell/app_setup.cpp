// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/app_setup.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>

#include <algorithm>
#include <deque>
#include <iterator>

#include <csignal>

#include "shell/accessible_names.h"
#include "shell/dialogs.h"
#include "shell/file_io.h"
#include "shell/host.h"
#include "shell/message_window.h"
#include "shell/paths.h"

namespace kestrova {

namespace {

// A style icon read from its image the first time it is drawn.
class DeferredIcon : public QIconEngine {
public:
    DeferredIcon(const QStyle* style, QStyle::StandardPixmap which) : style_(style), which_(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    QIconEngine* clone() const override { return new DeferredIcon(*this); }

private:
    const QIcon& icon()
    {
        if (icon_.isNull())
            icon_ = (style_ ? style_.data() : QApplication::style())->standardIcon(which_);
        return icon_;
    }

    QPointer<const QStyle> style_;
    QStyle::StandardPixmap which_;
    QIcon icon_;
};

// The style keeps the pixmaps it draws buttons, boxes and frames with under the identity of the
// palette drawn with, and every widget given a palette (a shaded panel, a yellow entry box, and
// all inside them) has one of its own: each screen opened anew would add its own copies until the
// cache is full. Drawing goes through one palette object per set of colours instead.
class SharedPalettes {
public:
    // The palette object that stands for `palette`'s colours.
    const QPalette& of(const QPalette& palette)
    {
        for (auto at = known_.begin(); at != known_.end(); ++at)
            if (*at == palette) {
                // The most used stay in front, where they are found first.
                if (at != known_.begin())
                    std::iter_swap(at, std::prev(at));
                return at == known_.begin() ? *at : *std::prev(at);
            }
        if (known_.size() == Most)
            known_.pop_back();
        known_.push_back(palette);
        return known_.back();
    }

private:
    static constexpr size_t Most = 64;
    std::deque<QPalette> known_;
};

// Draws with the shared palette of the option's colours, in the option's colour group.
class SharedPaletteDrawing {
public:
    SharedPaletteDrawing(SharedPalettes& palettes, const QStyleOption* option)
        : option_(const_cast<QStyleOption*>(option))
    {
        if (!option_)
            return;
        own_ = option_->palette;
        option_->palette = palettes.of(own_);
        option_->palette.setCurrentColorGroup(own_.currentColorGroup());
    }
    ~SharedPaletteDrawing()
    {
        if (option_)
            option_->palette = own_;
    }
    SharedPaletteDrawing(const SharedPaletteDrawing&) = delete;
    SharedPaletteDrawing& operator=(const SharedPaletteDrawing&) = delete;

private:
    QStyleOption* option_;
    QPalette own_;
};

// Every tool window's frame asks for the title bar's icons (its own and its system menu's),
// which are image files whose reading loads every image format plugin: at start, for frames
// that never show them. They are read when first drawn instead.
class ProgramStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override
    {
        if (which >= SP_TitleBarMenuButton && which <= SP_TitleBarContextHelpButton && !option)
            return QIcon(new DeferredIcon(baseStyle(), which));
        return QProxyStyle::standardIcon(which, option, widget);
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        SharedPaletteDrawing shared(palettes_, option);
        if (element == PE_FrameFocusRect && option && painter && qobject_cast<const QAbstractItemView*>(widget)) {
            drawCellFocus(*option, *painter);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        SharedPaletteDrawing shared(palettes_, option);
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        SharedPaletteDrawing shared(palettes_, option);
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }

private:
    // The cell that holds the keyboard's place in a grid or list: a frame two pixels wide in the
    // text's colour around the cell, seen at once where the style's dotted line is not, also
    // around a selected cell, whose colour the style draws inside it.
    static void drawCellFocus(const QStyleOption& option, QPainter& painter)
    {
        const QColor colour = option.palette.color(QPalette::Text);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(colour, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
        painter.restore();
    }

    mutable SharedPalettes palettes_;
};

} // namespace

void SetUpApplication(QApplication& app)
{
    app.setApplicationName("Kestrova");
    // No display name: Qt would append it to every window title.
    app.setApplicationVersion(KESTROVA_VERSION);
    app.setDesktopFileName("kestrova");
    // Liberation Sans has fixed metrics on every machine, so labels fit their twips boxes.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8.25);
    app.setFont(font);
    app.setStyle(new ProgramStyle);
    NameControlsOfEveryWindow();
    // A write past the file-size limit then fails with "File too large", said like a full disk,
    // instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
}

void PrepareUserFolders()
{
    if (!HomeFolderProblem().isEmpty())
        return;
    RemoveStaleSaveFiles(ConfigFolder());
    PrepareWorkingFolder();
}

bool ShowHomeFolderProblem(Host& host)
{
    const QString problem = UserFolderProblem();
    if (problem.isEmpty())
        return false;
    MessageWindow box(host, problem);
    host.dialogs().run(box);
    return true;
}

} // namespace kestrova
