// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/main_menu.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>

#include "shell/about_window.h"
#include "shell/main_window.h"
#include "shell/settings_window.h"
#include "shell/paths.h"
#include "shell/settings_io.h"
#include "shell/twips.h"

namespace kestrova {

namespace {

constexpr int ButtonWidth = 3390;
constexpr int ButtonHeight = 450;
constexpr double ButtonPoints = 9.75;

const ControlDef MenuTable[] = {
    {"Label3", ControlKind::Panel, "", 720, 360, 8010, 5550, nullptr, Shade::Grey},
    {"Label2", ControlKind::Label, "Kestrova Win3", 810, 450, 7845, 675, nullptr, Shade::Default, 24},
    {"Label4", ControlKind::Panel, "", 810, 1170, 7845, 4650, nullptr, Shade::Cyan},
    {"HowGetRich", ControlKind::Button, "&How to Get Rich and Stay Rich", 4900, 2700, ButtonWidth, ButtonHeight, nullptr, Shade::Default, ButtonPoints},
    {"HowtoUse", ControlKind::Button, "How to &Use the Program", 4920, 3300, ButtonWidth, ButtonHeight, nullptr, Shade::Default, ButtonPoints},
    {"About", ControlKind::Button, "&About...", 4900, 3900, ButtonWidth, ButtonHeight, nullptr, Shade::Default, ButtonPoints},
    {"PtrFnt", ControlKind::Button, "Persona&lize Settings", 4905, 4500, ButtonWidth, ButtonHeight, nullptr, Shade::Default, ButtonPoints},
    {"Exit", ControlKind::Button, "E&xit Program", 4900, 5100, ButtonWidth, ButtonHeight, nullptr, Shade::Default, ButtonPoints},
    {"MyName", ControlKind::Label, "", 4740, 6435, 0, 195, nullptr, Shade::Cyan, 8.25},
};

// The menu's own buttons, after the tools' in tab order.
const QStringList OwnButtons = {"HowGetRich", "HowtoUse", "About", "PtrFnt", "Exit"};

// The name label's left edge; the label sizes itself to its text.
constexpr int NameLeftTwips = 4740;

} // namespace

QStringList MainMenu::buttonNames() const
{
    QStringList names;
    for (const ToolButton& tool : main_.toolButtons())
        names.append(tool.name);
    return names + OwnButtons;
}

MainMenu::MainMenu(MainWindow& main) : main_(main)
{
    setObjectName("MenuMain");
    SetTwipsFixedSize(this, 9495, 6825);
    controls_.build(this, MenuTable);

    auto* title = controls_.get<QLabel>("Label2");
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(false);
    QFont serif = title->font();
    serif.setFamilies({"Liberation Serif", "Times New Roman", "serif"});
    serif.setStyleHint(QFont::Serif);
    title->setFont(serif);
    QPalette red = title->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    title->setPalette(red);

    myName_ = controls_.get<QLabel>("MyName");
    myName_->setWordWrap(false);
    myName_->setAlignment(Qt::AlignCenter);
    myName_->hide();

    connect(controls_.get<QPushButton>("HowGetRich"), &QPushButton::clicked, this,
            [this] { main_.startHelp("rich"); });
    connect(controls_.get<QPushButton>("HowtoUse"), &QPushButton::clicked, this,
            [this] { main_.startHelp("use"); });
    connect(controls_.get<QPushButton>("PtrFnt"), &QPushButton::clicked, this,
            &MainMenu::openSettings);
    connect(controls_.get<QPushButton>("About"), &QPushButton::clicked, this,
            &MainMenu::openAbout);
    // Ends the program at once: nothing is asked and nothing is saved.
    connect(controls_.get<QPushButton>("Exit"), &QPushButton::clicked, &main_, &QWidget::close);

    // Load step: a folder or title that cannot be set is ignored; the settings are read anyway.
    const QString working = WorkingFolder();
    if (QDir(working).exists())
        QDir::setCurrent(working);
    main_.setWindowTitle("Kestrova Menu");
    ReadPersonalSettings(main_.state(), SettingsFilePath());
    refreshName();
    updateToolButtons();
    // The name's place depends on its width in the zoomed font.
    FollowZoom(this, [this] { refreshName(); });
}

void MainMenu::focusFirstButton()
{
    // The first button in tab order that can take the focus (a tool not yet registered cannot).
    for (const QString& name : buttonNames()) {
        QWidget* button = controls_.widget(name);
        if (button->isEnabled()) {
            button->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void MainMenu::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The menu opens on its first button; the tool buttons are enabled by now.
    if (!focusPlaced_) {
        focusPlaced_ = true;
        focusFirstButton();
    }
}

void MainMenu::updateToolButtons()
{
    for (const ToolButton& tool : main_.toolButtons()) {
        if (controls_.contains(tool.name))
            continue;
        const ControlDef row = {tool.name, ControlKind::Button, tool.caption, tool.left, tool.top, ButtonWidth,
                                ButtonHeight, nullptr, Shade::Default, ButtonPoints};
        controls_.build(this, std::span<const ControlDef>(&row, 1));
        auto* button = controls_.get<QPushButton>(tool.name);
        const QString name = tool.name;
        connect(button, &QPushButton::clicked, this, [this, name] { main_.openTool(name); });
        button->show();
    }
    const QStringList names = buttonNames();
    for (qsizetype i = 1; i < names.size(); ++i)
        setTabOrder(controls_.widget(names[i - 1]), controls_.widget(names[i]));
}

void MainMenu::refreshName()
{
    const QString name = QString::fromStdString(main_.state().PersonalName);
    if (name.isEmpty()) {
        myName_->clear();
        myName_->hide();
        return;
    }
    myName_->setText(name);
    myName_->adjustSize();
    // A name too long for the room right of its place moves left so it stays inside the window.
    const int width = std::min(myName_->sizeHint().width() + 6, this->width());
    const int left = std::clamp(Px(NameLeftTwips), 0, this->width() - width);
    myName_->setGeometry(left, Px(6435), width, myName_->sizeHint().height());
    myName_->show();
}

void MainMenu::openSettings()
{
    SettingsWindow settings(main_);
    if (main_.dialogs().run(settings) == QDialog::Accepted)
        refreshName();
}

void MainMenu::openAbout()
{
    AboutWindow about(main_);
    main_.dialogs().run(about);
}

void MainMenu::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (!painted_) {
        painted_ = true;
        emit firstPainted();
    }
}

} // namespace kestrova
