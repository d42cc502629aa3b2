// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/window_settings.h"
#include "shell/file_io.h"
#include "shell/help_sections.h"
#include "shell/main_menu.h"
#include "shell/message_window.h"
#include "shell/paths.h"
#include "shell/twips.h"

namespace kestrova {

namespace {

// Every tool's fixed layout (the main menu's is a little narrower).
constexpr int ToolWidthTwips = 9510;
constexpr int ToolHeightTwips = 6825;

bool StartDetached(const QString& program, const QStringList& arguments)
{
    // No shell: the file name is passed as one argument whatever characters it holds.
    return QProcess::startDetached(program, arguments);
}

QWidget* OwnerOf(QWidget* window)
{
    if (!window)
        return nullptr;
    return qobject_cast<QWidget*>(window->property(OwnerProperty).value<QObject*>());
}

} // namespace

MainWindow::MainWindow(std::unique_ptr<DialogRunner> dialogs, QWidget* parent)
    : QMainWindow(parent), ownedDialogs_(std::move(dialogs))
{
    if (!ownedDialogs_)
        ownedDialogs_ = std::make_unique<DialogRunner>();
    dialogs_ = ownedDialogs_.get();
    init();
}

MainWindow::MainWindow(DialogRunner& dialogs, QWidget* parent)
    : QMainWindow(parent), dialogs_(&dialogs)
{
    init();
}

MainWindow::~MainWindow()
{
    qApp->removeEventFilter(this);
    // The windows inside still read and write the shared state as they close (a box being edited
    // is read back when it loses the focus), so they go while it exists.
    QMdiArea* area = area_;
    area_ = nullptr;
    delete area;
}

void MainWindow::init()
{
    setObjectName("MDIContainer");
    setWindowTitle("Kestrova");
    area_ = new QMdiArea(this);
    area_->setObjectName("MDIArea");
    // The small layout sits one pixel outside the area on purpose; that must not bring scroll bars.
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setCentralWidget(area_);
    helpLauncher_ = StartDetached;
    // F1 opens the guide from every window of the program, dialogs included.
    qApp->installEventFilter(this);

    // The desktop's usual keys. Closing goes through the same guard as the window's close box; the
    // others act as the screen's own button, so the box being edited is read back first.
    const auto command = [this](QKeySequence key, const char* name, std::function<void()> act) {
        auto* shortcut = new QShortcut(key, this);
        shortcut->setObjectName(QString::fromLatin1(name));
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, std::move(act));
    };
    command(QKeySequence::Quit, "QuitKey", [this] { close(); });
    command(QKeySequence::Print, "PrintKey", [this] {
        pressScreenButton({"SPrinter", "CPrinter", "RPrinter", "FPrinter", "KPrinter", "MPrinter", "Printit",
                           "Print1", "Ptr"});
    });
    command(QKeySequence::Save, "SaveKey", [this] { pressScreenButton({"MSaveFile", "Saveafile"}); });
    command(QKeySequence::Open, "OpenKey", [this] { pressScreenButton({"MLoadFile", "LoadaFile"}); });

    restoreWindow();
}

void MainWindow::restoreWindow()
{
    const QString path = WindowSettingsPath();
    if (!path.isEmpty())
        if (const auto bytes = ReadRegularFile(path, static_cast<qint64>(WindowSettingsReadLimit)))
            settings_ = ParseWindowSettings(std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())));
    const WindowSettings& saved = settings_;
    // A zoom remembered on a larger screen is brought down to what this one holds.
    SetZoom(std::min(saved.zoom ? ValidZoom(*saved.zoom) : MinimumZoom, largestZoomStep()));
    stepZoom_ = Zoom();

    showMenu();
    QPoint place(0, 0);
    QSize size = TwipsSize(9630, 7230);
    if (saved.position)
        place = PointOnDesktop(saved.position->first, saved.position->second);
    // Larger than any screen is as good as the screen's size; fitOnScreen brings it down.
    constexpr std::int64_t LargestSide = 1 << 16;
    if (saved.size && saved.size->first > 0 && saved.size->second > 0)
        size = QSize(static_cast<int>(std::min(saved.size->first, LargestSide)),
                     static_cast<int>(std::min(saved.size->second, LargestSide)));
    move(place);
    // Never smaller than the fixed layouts' window at the zoom; a place remembered on a screen
    // that is gone, or a size larger than this screen, comes into sight with its title bar.
    fitOnScreen(size.expandedTo(TwipsSize(9630, 7230)));
    if (saved.maximised.value_or(false))
        setWindowState(windowState() | Qt::WindowMaximized);
    if (saved.fitToWindow.value_or(false)) {
        fit_ = true;
        area_->setMinimumSize(ToolWidthTwips / TwipsPerPixel, ToolHeightTwips / TwipsPerPixel);
        fitZoomToWindow();
    }
    reposition();
}

void MainWindow::rememberWindow()
{
    const QString path = WindowSettingsPath();
    if (path.isEmpty())
        return;
    const bool maximised = isMaximized() || isFullScreen();
    // A maximised window remembers the place it returns to.
    const QRect normal = maximised ? normalGeometry() : QRect(pos(), size());
    WindowSettings& settings = settings_;
    settings.zoom = fit_ ? stepZoom_ : Zoom();
    settings.fitToWindow = fit_;
    settings.position = WindowPair{normal.left(), normal.top()};
    settings.size = WindowPair{normal.width(), normal.height()};
    settings.maximised = maximised;
    const std::string text = FormatWindowSettings(settings);
    const QString reason = SaveFileSafely(path, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    if (reason.isEmpty() || windowNotSavedReported_)
        return;
    windowNotSavedReported_ = true;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Kestrova"),
                    QStringLiteral("The zoom and the window's size and place could not be saved in\n%1:\n%2.")
                        .arg(QDir::toNativeSeparators(path), reason),
                    QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("WindowNotSaved"));
    dialogs().run(box);
}

void MainWindow::setZoom(double zoom)
{
    const bool wasFitting = fit_;
    fit_ = false;
    if (area_)
        area_->setMinimumSize(0, 0);
    zoom = std::min(ValidZoom(zoom), largestZoomStep());
    const double old = Zoom();
    // The size before the tools grow: the area's least size may enlarge the window on the way.
    const QSize before = size();
    if (!SetZoom(zoom)) {
        stepZoom_ = Zoom();
        if (wasFitting)
            rememberWindow();
        return;
    }
    stepZoom_ = Zoom();
    rescaleWindows(Zoom() / old);
    // Out of the fit, the window keeps the size the user gave it.
    if (!wasFitting && !isMaximized() && !isFullScreen()) {
        // Zooming back gives the size the window had: the size at 100 % is kept unrounded
        // until the user resizes the window.
        const QSizeF base = before == zoomedSize_ ? unzoomedSize_ : QSizeF(before) / old;
        const QSize wanted(qRound(base.width() * Zoom()), qRound(base.height() * Zoom()));
        fitOnScreen(wanted.expandedTo(TwipsSize(9630, 7230)));
        unzoomedSize_ = base;
        zoomedSize_ = size();
    }
    reposition();
    rememberWindow();
}

void MainWindow::rescaleWindows(double ratio)
{
    const auto subs = area_->subWindowList();
    for (QMdiSubWindow* sub : subs) {
        QWidget* window = sub->widget();
        if (!window)
            continue;
        if (!OwnerOf(window)) {
            // A fixed layout: its frame takes the window's new fixed size.
            const QSize fixed = window->minimumSize() == window->maximumSize() ? window->minimumSize() : window->size();
            sub->setFixedSize(fixed);
            window->resize(fixed);
        } else if (!sub->isMaximized()) {
            const QSize scaled(qRound(window->width() * ratio), qRound(window->height() * ratio));
            sub->resize(sub->size() - window->size() + scaled);
        }
    }
}

double MainWindow::largestZoomStep() const
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen || !area_)
        return MaximumZoom;
    const QSize room = screen->availableGeometry().size();
    // What the window manager puts around the window: the title bar, borders. The area fills the
    // window, which has no bars of its own.
    const QSize chrome = WindowFrame(this).size() - size();
    for (double zoom = MaximumZoom; zoom > MinimumZoom; zoom -= ZoomStep) {
        const QSize tool(static_cast<int>(ToolWidthTwips * zoom / TwipsPerPixel),
                         static_cast<int>(ToolHeightTwips * zoom / TwipsPerPixel));
        if (tool.width() + chrome.width() <= room.width() && tool.height() + chrome.height() <= room.height())
            return zoom;
    }
    return MinimumZoom;
}

void MainWindow::setFitToWindow(bool fit)
{
    if (fit == fit_)
        return;
    if (!fit) {
        setZoom(stepZoom_);
        return;
    }
    fit_ = true;
    stepZoom_ = Zoom();
    // The window may be made as small as a tool at 100 %; the tools follow it down to there.
    area_->setMinimumSize(ToolWidthTwips / TwipsPerPixel, ToolHeightTwips / TwipsPerPixel);
    fitZoomToWindow();
    rememberWindow();
}

void MainWindow::fitZoomToWindow()
{
    if (!fit_ || fitting_ || !area_)
        return;
    // The area fills the window: its room is known before the window is first laid out.
    const int border = 2 * area_->frameWidth();
    const QSize room = size() - QSize(border, border);
    // The largest zoom, to the hundredth, at which the tool lies inside the area from its layout
    // place: a pixel past the corner in the small layout, 1000 twips in from it in the large one.
    const auto fitted = [&room](int inset) {
        const double zoom = std::min((room.width() + 1.0) * TwipsPerPixel / (ToolWidthTwips + inset),
                                     (room.height() + 1.0) * TwipsPerPixel / (ToolHeightTwips + inset));
        return std::floor(zoom * 100) / 100;
    };
    double zoom = fitted(0);
    // The layout follows the window's height in twips at that zoom.
    if (frameGeometry().height() * double(TwipsPerPixel) / zoom > 8500)
        zoom = fitted(1000);
    zoom = std::clamp(zoom, MinimumZoom, MaximumFittedZoom);
    if (std::abs(zoom - Zoom()) < 0.005)
        return;
    fitting_ = true;
    const double old = Zoom();
    if (SetFittedZoom(zoom))
        rescaleWindows(Zoom() / old);
    reposition();
    fitting_ = false;
}

void MainWindow::fitOnScreen(QSize size)
{
    // The area's least size follows its tools now, not at the next turn of the event loop; with
    // scroll bars allowed a tool larger than the screen does not hold the window larger too.
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->updateGeometry();
    if (layout())
        layout()->activate();
    resize(size);
    KeepOnScreen(this);
    updateScrollBars();
}

void MainWindow::updateScrollBars()
{
    if (!area_)
        return;
    // The room without scroll bars: shown ones must not keep themselves shown.
    const QSize room = area_->contentsRect().size();
    bool larger = false;
    for (QMdiSubWindow* sub : area_->subWindowList())
        larger = larger || (sub->isVisible() && (sub->width() > room.width() + 2 || sub->height() > room.height() + 2));
    const Qt::ScrollBarPolicy policy = larger ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    area_->setHorizontalScrollBarPolicy(policy);
    area_->setVerticalScrollBarPolicy(policy);
}

bool MainWindow::zoomKey(const QKeyEvent& key)
{
    if (!(key.modifiers() & Qt::ControlModifier) || (key.modifiers() & (Qt::AltModifier | Qt::MetaModifier)))
        return false;
    // From a fitted zoom, the next step up or down from it.
    double zoom = Zoom();
    switch (key.key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        zoom = std::floor(zoom / ZoomStep + 1e-9) * ZoomStep + ZoomStep;
        break;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        zoom = std::ceil(zoom / ZoomStep - 1e-9) * ZoomStep - ZoomStep;
        break;
    case Qt::Key_0:
    case Qt::Key_ParenRight:
        zoom = MinimumZoom;
        break;
    case Qt::Key_9:
    case Qt::Key_ParenLeft:
        setFitToWindow(!fit_);
        return true;
    default:
        return false;
    }
    setZoom(ValidZoom(zoom));
    return true;
}

void MainWindow::registerFileType(const QString& extension, const QString& buttonName, FileOpener opener)
{
    if (opener)
        fileTypes_.insert(extension.toLower(), {buttonName, std::move(opener)});
}

void MainWindow::openFiles(const QStringList& paths)
{
    const auto typeOf = [this](const QString& path) {
        const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        const auto type = dot > 0 ? fileTypes_.constFind(name.mid(dot).toLower()) : fileTypes_.constEnd();
        return type != fileTypes_.constEnd() && tools_.contains(type->buttonName) ? &*type : nullptr;
    };
    // The first file of a type Kestrova opens is opened; one tool is open at a time.
    qsizetype opened = -1;
    for (qsizetype i = 0; i < paths.size() && opened < 0; ++i)
        if (typeOf(paths[i]))
            opened = i;
    if (opened >= 0) {
        const QString& path = paths[opened];
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        const FileType* type = typeOf(path);
        // The chooser starts where the file lies, as after choosing it there.
        state_.ChooserDirectory = FileNameBytes(path.left(slash + 1)).toStdString();
        if (QWidget* tool = openTool(type->buttonName))
            type->opener(tool, ChosenFile{path.left(slash + 1), path.mid(slash + 1)});
    }
    // Named as the user named them, without the folder the program added.
    const auto name = [](const QString& path) { return ShownFileName(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1)); };
    QStringList others;
    for (qsizetype i = 0; i < paths.size(); ++i)
        if (i != opened)
            others << name(paths[i]) + (typeOf(paths[i]) ? QString() : QStringLiteral(" (of no type Kestrova opens)"));
    if (others.isEmpty())
        return;
    const QString text =
        opened >= 0
            ? QStringLiteral("Kestrova shows one file at a time: %1 is open. Not opened:\n%2")
                  .arg(name(paths[opened]), others.join(QLatin1Char('\n')))
            : QStringLiteral("Kestrova opens trend databases (.ksv), mortgage and loan data (.umd, .uld) and price "
                             "histories (.csv). Not opened:\n%1")
                  .arg(others.join(QLatin1Char('\n')));
    MessageWindow box(*this, text);
    box.setObjectName(QStringLiteral("FilesNotOpened"));
    dialogs().run(box);
}

MainMenu* MainWindow::menu() const
{
    return menu_;
}

void MainWindow::registerTool(const ToolButton& button, ToolFactory factory)
{
    if (!factory || tools_.contains(button.name))
        return;
    tools_.insert(button.name, std::move(factory));
    toolButtons_.append(button);
    if (menu_)
        menu_->updateToolButtons();
}

void MainWindow::replaceTool(const QString& buttonName, ToolFactory factory)
{
    if (factory && tools_.contains(buttonName))
        tools_.insert(buttonName, std::move(factory));
}

QWidget* MainWindow::openTool(const QString& buttonName)
{
    const auto found = tools_.constFind(buttonName);
    if (found == tools_.constEnd())
        return nullptr;
    openFile_.clear();
    if (buttonName == "Savings")
        state_.GrowthMode = GrowthMode::YearTable;
    else if (buttonName == "SavComp")
        state_.GrowthMode = GrowthMode::Comparisons;
    else if (buttonName == "Canadian")
        state_.TableMode = TableMode::Mortgage;
    else if (buttonName == "LoanPmt")
        state_.TableMode = TableMode::PersonalLoan;

    if (menu_) {
        MainMenu* closing = menu_;
        menu_ = nullptr;
        closeChild(closing);
    }
    QWidget* tool = (*found)(*this);
    if (tool)
        showChild(tool);
    else
        showMenu();
    return tool;
}

void MainWindow::closeChild(QWidget* window)
{
    if (!window)
        return;
    // The caller may be running inside one of the window's own handlers: delete it later.
    window->setObjectName(QString());
    // A sub-window frame takes the window with it.
    QWidget* frame = ToolFrame(window);
    frame->hide();
    frame->deleteLater();
}

void MainWindow::showChild(QWidget* window)
{
    if (!window)
        return;
    // Windows that open over another one (graph windows) keep a frame so they can be moved.
    const bool framed = OwnerOf(window) != nullptr;
    Qt::WindowFlags flags = framed ? Qt::SubWindow : (Qt::SubWindow | Qt::FramelessWindowHint);
    QMdiSubWindow* sub = area_->addSubWindow(window, flags);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    if (!framed)
        sub->setFixedSize(window->size());
    else
        sub->adjustSize();
    PlaceToolWindow(window, state_.LayoutHeight);
    sub->show();
    area_->setActiveSubWindow(sub);
    updateScrollBars();
    // The window's own first control (a calculator's first box, the menu's first button), if it chose one.
    if (QWidget* first = window->focusWidget(); first && first != window && first->isEnabled())
        first->setFocus(Qt::OtherFocusReason);
    else
        window->setFocus();
    // The main window's title names the open tool; the menu sets its own.
    if (!framed && !window->windowTitle().isEmpty()) {
        setWindowTitle(window->windowTitle());
        connect(window, &QWidget::windowTitleChanged, this, [this](const QString& title) {
            if (!title.isEmpty())
                setWindowTitle(title);
        });
    }
}

void MainWindow::returnToMenu(QWidget* closingTool)
{
    // Exactly one tool or the menu is open: the tool and every window opened from it close.
    const auto subs = area_->subWindowList();
    for (QMdiSubWindow* sub : subs) {
        if (QWidget* window = sub->widget(); window && window != menu_)
            closeChild(window);
    }
    if (closingTool && closingTool->parentWidget() == nullptr)
        closingTool->deleteLater();
    showMenu();
}

void MainWindow::showMenu()
{
    if (menu_)
        return;
    openFile_.clear();
    menu_ = new MainMenu(*this);
    connect(menu_, &MainMenu::firstPainted, this, [this] {
        if (!menuPaintReported_) {
            menuPaintReported_ = true;
            emit menuPainted();
        }
    });
    showChild(menu_);
}

void MainWindow::startHelp(const QString& document)
{
    launchHelp(DataFile(document == "rich" ? "help-rich.html" : "help-use.html"));
}

void MainWindow::launchHelp(const QString& address)
{
    QString program = QCoreApplication::applicationDirPath() + "/kestrova-help";
    if (!QFileInfo(program).isExecutable()) {
        const QString onPath = QStandardPaths::findExecutable("kestrova-help");
        if (!onPath.isEmpty())
            program = onPath;
    }
    // A viewer already running takes the document over; the one started here then ends.
    if (!helpLauncher_ || helpLauncher_(program, {address}))
        return;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Help"),
                    QStringLiteral("The help viewer could not be started:\n%1").arg(QDir::toNativeSeparators(program)),
                    QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("HelpUnavailable"));
    dialogs().run(box);
}

void MainWindow::startHelpFor(QWidget* from)
{
    const QStringList documents = {DataFile("help-use.html"), DataFile("help-rich.html")};
    // The windows from the one in use outwards, then the tool in use and the screens it lies over.
    QList<QWidget*> windows;
    for (QWidget* w = from; w; w = w->parentWidget())
        if (w->isWindow() || qobject_cast<QMdiSubWindow*>(w->parentWidget()))
            windows << w;
    for (QWidget* w = screenInUse(); w; w = OwnerOf(w))
        if (!windows.contains(w))
            windows << w;
    QString address = documents.front();
    for (QWidget* w : windows) {
        const QString section = w->objectName();
        if (section.isEmpty() || w == this)
            continue;
        if (const QString document = HelpDocumentWithSection(documents, section); !document.isEmpty()) {
            address = HelpAddress(document, section);
            break;
        }
    }
    launchHelp(address);
}

namespace {

// The recent lists' type names: the file type's extension.
std::string RecentType(ChooserFileType fileType)
{
    const ChooserFileKind* kind = ChooserKind(fileType);
    return kind ? QString::fromUtf8(kind->filter).mid(2).toLower().toStdString() : std::string();
}

} // namespace

QStringList MainWindow::recentFiles(ChooserFileType fileType)
{
    QStringList files;
    if (const auto found = settings_.recent.find(RecentType(fileType)); found != settings_.recent.end())
        for (const std::string& path : found->second)
            files << FileNameText(QByteArray::fromStdString(path));
    return files;
}

void MainWindow::rememberFile(ChooserFileType fileType, const QString& path)
{
    const std::string type = RecentType(fileType);
    const std::string bytes = FileNameBytes(path).toStdString();
    const auto found = settings_.recent.find(type);
    if (type.empty() || bytes.empty() || (found != settings_.recent.end() && !found->second.empty() && found->second.front() == bytes))
        return;
    RememberRecentFile(settings_, type, bytes);
    rememberWindow();
}

void MainWindow::showOpenFile(const QString& fileName)
{
    openFile_ = fileName;
    showTitle();
}

void MainWindow::showTitle()
{
    const QString title = openFile_.isEmpty() ? toolTitle_ : ShownFileName(openFile_) + QStringLiteral(" - ") + toolTitle_;
    if (title == windowTitle())
        return;
    showingTitle_ = true;
    setWindowTitle(title);
    showingTitle_ = false;
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowTitleChange || showingTitle_)
        return;
    toolTitle_ = windowTitle();
    if (!openFile_.isEmpty())
        showTitle();
}

QWidget* MainWindow::screenInUse() const
{
    if (!area_)
        return nullptr;
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()); sub && sub->mdiArea() == area_)
            return w;
    QMdiSubWindow* active = area_->activeSubWindow();
    return active ? active->widget() : nullptr;
}

void MainWindow::pressScreenButton(const QStringList& buttonNames)
{
    QWidget* screen = screenInUse();
    if (!screen)
        return;
    for (const QString& name : buttonNames) {
        auto* button = screen->findChild<QPushButton*>(name);
        if (button && button->isVisibleTo(screen) && button->isEnabled()) {
            button->click();
            return;
        }
    }
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    fitZoomToWindow();
    reposition();
}

void MainWindow::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    if (frameKnown_ || frameGeometry() == geometry() || isMaximized() || isFullScreen())
        return;
    frameKnown_ = true;
    KeepOnScreen(this);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    const auto subs = area_ ? area_->subWindowList() : QList<QMdiSubWindow*>();
    for (QMdiSubWindow* sub : subs) {
        if (auto* guard = dynamic_cast<CloseGuard*>(sub->widget()); guard && !guard->mayCloseProgram()) {
            event->ignore();
            return;
        }
    }
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        rememberWindow();
}

void MainWindow::reposition()
{
    if (!area_)
        return;
    const int heightTwips = PxToTwips(frameGeometry().height());
    state_.LayoutHeight = heightTwips > 8500 ? 8670 : 6810;

    QMdiSubWindow* active = area_->activeSubWindow();
    if (!active)
        active = area_->currentSubWindow();
    if (active && active->widget())
        PlaceToolWindow(active->widget(), state_.LayoutHeight);

    // Screens that opened a window still open over them move with the layout as well.
    const auto subs = area_->subWindowList();
    for (QMdiSubWindow* sub : subs) {
        QWidget* owner = OwnerOf(sub->widget());
        for (int depth = 0; owner && depth < 8; ++depth) {
            PlaceToolWindow(owner, state_.LayoutHeight);
            owner = OwnerOf(owner);
        }
    }
    updateScrollBars();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        startHelpFor(static_cast<QWidget*>(watched));
        return true;
    }
    // The zoom keys act in the main window and its tools; a modal dialog is sized as it opens.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this && !QApplication::activeModalWidget() &&
        zoomKey(*static_cast<QKeyEvent*>(event)))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

} // namespace kestrova
