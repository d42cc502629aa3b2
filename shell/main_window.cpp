#include "shell/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include "shell/main_menu.h"
#include "shell/paths.h"
#include "shell/twips.h"

namespace kestrova {

namespace {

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

    showMenu();
    move(0, 0);
    resize(TwipsSize(9630, 7230));
    reposition();
}

MainMenu* MainWindow::menu() const
{
    return menu_;
}

void MainWindow::registerTool(const QString& buttonName, ToolFactory factory)
{
    if (!factory)
        return;
    tools_.insert(buttonName, std::move(factory));
    if (menu_)
        menu_->updateToolButtons();
}

void MainWindow::openTool(const QString& buttonName)
{
    const auto found = tools_.constFind(buttonName);
    if (found == tools_.constEnd())
        return;
    if (buttonName == "Savings")
        state_.GrowthMode = 1;
    else if (buttonName == "SavComp")
        state_.GrowthMode = 2;
    else if (buttonName == "Canadian")
        state_.TableMode = 1;
    else if (buttonName == "LoanPmt")
        state_.TableMode = 2;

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
    const QString file = DataFile(document == "rich" ? "help-rich.html" : "help-use.html");
    QString program = QCoreApplication::applicationDirPath() + "/kestrova-help";
    if (!QFileInfo(program).isExecutable()) {
        const QString onPath = QStandardPaths::findExecutable("kestrova-help");
        if (!onPath.isEmpty())
            program = onPath;
    }
    // A viewer already running takes the document over; the one started here then ends.
    if (!helpLauncher_ || helpLauncher_(program, {file}))
        return;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Help"),
                    QStringLiteral("The help viewer could not be started:\n%1").arg(QDir::toNativeSeparators(program)),
                    QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("HelpUnavailable"));
    dialogs().run(box);
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    reposition();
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
}

void MainWindow::reposition()
{
    if (!area_)
        return;
    const int heightTwips = frameGeometry().height() * TwipsPerPixel;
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
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        startHelp("use");
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace kestrova
