// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/file_chooser.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeView>

#include <cerrno>
#include <cstring>
#include <dirent.h>

#include "shell/app_state.h"
#include "shell/controls.h"
#include "shell/dialogs.h"
#include "shell/host.h"
#include "shell/twips.h"

namespace kestrova {

namespace {

const ChooserFileKind Kinds[] = {
    {"*.ksv", "Kestrova Data (*.ksv)", ".KSV", "Must use .ksv"},
    {"*.nwx", "Net Worth Data (*.nwx)", ".NWX", "Must use .NWX"},
    {"*.umd", "Mortgage Data (*.umd)", ".UMD", "Must use .UMD"},
    {"*.uld", "Loan Database (*.uld)", ".ULD", "Must use .ULD"},
};

const ControlDef ChooserTable[] = {
    {"Label1", ControlKind::Label, "File Name:", 270, 135, 2265, 255},
    {"TextBox", ControlKind::Entry, "", 270, 450, 2265, 285},
    {"Label4", ControlKind::Label, "List files of Type:", 315, 2970, 2220, 255},
    {"FileTypes", ControlKind::Label, "", 315, 3285, 2220, 330},
    {"Label2", ControlKind::Label, "Directory:", 2745, 135, 2700, 255},
    {"PathSpec", ControlKind::Label, "", 2835, 495, 2670, 195},
    {"Label3", ControlKind::Label, "Drives:", 2835, 2970, 2670, 255},
    {"DriveDropDown", ControlKind::Combo, "", 2790, 3285, 2760, 315},
    {"DlgButton0", ControlKind::Button, "&Open", 5850, 90, 1185, 420},
    {"DlgButton1", ControlKind::Button, "&Cancel", 5850, 585, 1185, 420},
};

// The system's reason why a folder cannot be listed; empty when it can.
QString FolderProblem(const QString& folder)
{
    const QByteArray name = QFile::encodeName(folder);
    DIR* dir = ::opendir(name.constData());
    if (!dir)
        return QString::fromLocal8Bit(std::strerror(errno));
    ::closedir(dir);
    return {};
}

bool HasWildcard(const QString& text)
{
    return text.contains('*') || text.contains('?');
}

// The extension of the name's last part: from its last "." on, in upper case.
QString ExtensionOf(const QString& text)
{
    const QString name = text.mid(text.lastIndexOf('/') + 1);
    const qsizetype dot = name.lastIndexOf('.');
    return dot < 0 ? QString() : name.mid(dot).toUpper();
}

// The trend file's open also lists the price histories (.csv) it can import.
bool ListsPriceFiles(int fileType, bool save)
{
    return fileType == ChooserTrendFile && !save;
}

} // namespace

const ChooserFileKind* ChooserKind(int fileType)
{
    if (fileType < 1 || fileType > 4)
        return nullptr;
    return &Kinds[fileType - 1];
}

std::optional<ChosenFile> ChooseFile(Host& host, int fileType, const QString& suggestedName, bool save)
{
    AppState& state = host.state();
    state.ChooserFileType = fileType;
    state.ChooserFileName = suggestedName.toStdString();
    std::optional<ChosenFile> chosen;
    {
        FileChooser chooser(host, save ? QStringLiteral("Save As") : QStringLiteral("Open"));
        // A dialog ended without a choice is a cancel, whatever ended it.
        if (host.dialogs().run(chooser) != QDialog::Accepted)
            state.ChooserFileType = ChooserCancelled;
    }
    if (state.ChooserFileType != ChooserCancelled)
        chosen = ChosenFile{QString::fromStdString(state.ChooserDirectory),
                            QString::fromStdString(state.ChooserFileName)};
    state.ChooserFileType = 0;
    return chosen;
}

FileChooser::FileChooser(Host& host, const QString& caption) : QDialog(host.frame()), host_(host)
{
    setObjectName("FileDir");
    setWindowTitle(caption);
    save_ = caption != QStringLiteral("Open");
    SetTwipsFixedSize(this, 7425, 3795);
    Controls controls(this, ChooserTable);
    nameBox_ = controls.get<QLineEdit>("TextBox");
    pathSpec_ = controls.get<QLabel>("PathSpec");
    pathSpec_->setWordWrap(false);
    fileTypes_ = controls.get<QLabel>("FileTypes");
    drives_ = controls.get<QComboBox>("DriveDropDown");
    drives_->setEditable(false);
    auto* accept = controls.get<QPushButton>("DlgButton0");
    auto* cancel = controls.get<QPushButton>("DlgButton1");
    if (save_)
        accept->setText(QStringLiteral("&Save"));
    accept->setDefault(true);

    fileModel_ = new QFileSystemModel(this);
    fileModel_->setFilter(QDir::Files | QDir::NoDotAndDotDot);
    fileModel_->setNameFilterDisables(false);
    fileList_ = new QListView(this);
    fileList_->setObjectName("FileListBox");
    SetTwipsGeometry(fileList_, 270, 810, 2265, 1980);
    fileList_->setUniformItemSizes(true);
    fileList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fileList_->setModel(fileModel_);

    dirModel_ = new QFileSystemModel(this);
    dirModel_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    dirsBox_ = new QTreeView(this);
    dirsBox_->setObjectName("DirsBox");
    SetTwipsGeometry(dirsBox_, 2790, 810, 2715, 1830);
    dirsBox_->setHeaderHidden(true);
    dirsBox_->setUniformRowHeights(true);
    dirsBox_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dirsBox_->setModel(dirModel_);
    for (int column = 1; column < dirModel_->columnCount(); ++column)
        dirsBox_->hideColumn(column);
    // Tab order of the original controls: name, files, directories, drives, buttons.
    setTabOrder(nameBox_, fileList_);
    setTabOrder(fileList_, dirsBox_);
    setTabOrder(dirsBox_, drives_);
    setTabOrder(drives_, accept);
    setTabOrder(accept, cancel);

    connect(fileList_, &QListView::clicked, this,
            [this](const QModelIndex& index) { nameBox_->setText(fileModel_->fileName(index)); });
    connect(fileList_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) {
                if (index.isValid())
                    nameBox_->setText(fileModel_->fileName(index));
            });
    connect(fileList_, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
        const QString name = fileModel_->fileName(index);
        nameBox_->setText(name);
        acceptChoice(path_, name);
    });
    connect(fileModel_, &QFileSystemModel::directoryLoaded, this, [this](const QString& loaded) {
        if (loaded != path_)
            return;
        expandFolder();
        // A name already in the box is shown selected once its folder is listed.
        if (fileList_->currentIndex().isValid())
            return;
        const QModelIndex index = fileModel_->index(QDir(path_).filePath(nameBox_->text()));
        if (index.isValid() && index.parent() == fileList_->rootIndex()) {
            QSignalBlocker quiet(fileList_->selectionModel());
            fileList_->setCurrentIndex(index);
        }
    });
    auto folderChosen = [this](const QModelIndex& index) {
        const QString folder = dirModel_->filePath(index);
        if (folder != path_ && !moveTo(folder))
            dirsBox_->setCurrentIndex(dirModel_->index(path_));
    };
    connect(dirsBox_, &QTreeView::clicked, this, folderChosen);
    connect(dirsBox_, &QTreeView::activated, this, folderChosen);
    connect(drives_, &QComboBox::activated, this, &FileChooser::driveChosen);
    connect(accept, &QPushButton::clicked, this, &FileChooser::acceptClicked);
    connect(cancel, &QPushButton::clicked, this, &FileChooser::reject);

    fillDrives();
    openSteps();
}

void FileChooser::openSteps()
{
    AppState& state = host_.state();
    kind_ = ChooserKind(state.ChooserFileType);
    filter_ = kind_ ? QString::fromUtf8(kind_->filter) : QStringLiteral("*");
    setFilter(filter_);
    fileTypes_->setText(kind_ ? QString::fromUtf8(kind_->typeLabel) : QString());

    QString start = QString::fromStdString(state.ChooserDirectory);
    while (start.size() > 1 && start.endsWith('/'))
        start.chop(1);
    const QString here = QDir::currentPath();
    if (start.isEmpty() || !QFileInfo(start).isDir() || !FolderProblem(start).isEmpty())
        start = here;
    if (!moveTo(start))
        moveTo(QDir::homePath());

    resetNameBox();
    const QString suggested = QString::fromStdString(state.ChooserFileName);
    if (!suggested.isEmpty() && !suggested.contains('/') && QFileInfo(QDir(path_).filePath(suggested)).isFile())
        nameBox_->setText(suggested);
    selectNameBox();
}

bool FileChooser::moveTo(const QString& folder)
{
    const QString target = QDir::cleanPath(QDir(path_.isEmpty() ? QDir::currentPath() : path_).absoluteFilePath(folder));
    if (!QFileInfo(target).isDir()) {
        standardMessage(QString::fromLocal8Bit(std::strerror(ENOTDIR)) + ": " + target);
        return false;
    }
    if (const QString problem = FolderProblem(target); !problem.isEmpty()) {
        standardMessage(problem + ": " + target);
        return false;
    }
    path_ = target;
    fileModel_->setRootPath(path_);
    fileList_->setRootIndex(fileModel_->index(path_));
    fileList_->clearSelection();
    fileList_->setCurrentIndex({});
    showDriveOf(path_);
    const QModelIndex here = dirModel_->index(path_);
    dirsBox_->setCurrentIndex(here);
    dirsBox_->scrollTo(here);
    // The files come first: the folder's own subfolders are listed once its files are.
    expandPending_ = true;
    if (!fileModel_->canFetchMore(fileModel_->index(path_)))
        expandFolder();
    pathSpec_->setToolTip(path_);
    pathSpec_->setText(pathSpec_->fontMetrics().elidedText(path_, Qt::ElideLeft, pathSpec_->width()));
    return true;
}

void FileChooser::expandFolder()
{
    if (!expandPending_)
        return;
    expandPending_ = false;
    dirsBox_->expand(dirModel_->index(path_));
}

void FileChooser::fillDrives()
{
    QStringList roots = {QDir::homePath(), QStringLiteral("/")};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady() && !roots.contains(volume.rootPath()))
            roots << volume.rootPath();
    }
    for (const QString& root : roots)
        drives_->addItem(root == QDir::homePath() ? root + QStringLiteral("  (home)") : root, root);
}

void FileChooser::showDriveOf(const QString& path)
{
    // The drive is the root that holds the path most closely.
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < drives_->count(); ++i) {
        const QString root = drives_->itemData(i).toString();
        const bool holds = root == QStringLiteral("/") || path == root || path.startsWith(root + '/');
        if (holds && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    if (best < 0)
        return;
    {
        QSignalBlocker quiet(drives_);
        drives_->setCurrentIndex(best);
    }
    const QString root = drives_->itemData(best).toString();
    if (dirModel_->rootPath() != root) {
        dirModel_->setRootPath(root);
        dirsBox_->setRootIndex(dirModel_->index(root));
    }
}

void FileChooser::driveChosen(int index)
{
    const QString root = drives_->itemData(index).toString();
    if (root.isEmpty() || root == path_)
        return;
    if (!moveTo(root))
        showDriveOf(path_);
}

void FileChooser::setFilter(const QString& filter)
{
    filter_ = filter;
    QStringList filters{filter_};
    if (kind_ && ListsPriceFiles(host_.state().ChooserFileType, save_) && filter_ == QString::fromUtf8(kind_->filter))
        filters << QStringLiteral("*.csv");
    fileModel_->setNameFilters(filters);
}

void FileChooser::resetNameBox()
{
    nameBox_->setText(filter_);
}

void FileChooser::selectNameBox()
{
    nameBox_->selectAll();
    nameBox_->setFocus();
}

void FileChooser::standardMessage(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Kestrova"), text, QMessageBox::Ok, this);
    box.setObjectName("ChooserMessage");
    host_.dialogs().run(box);
}

void FileChooser::acceptClicked()
{
    const QString text = nameBox_->text();
    const bool priceFile = ListsPriceFiles(host_.state().ChooserFileType, save_) && ExtensionOf(text) == ".CSV";
    if (kind_ && ExtensionOf(text) != QString::fromUtf8(kind_->extension) && !priceFile) {
        standardMessage(QString::fromUtf8(kind_->message));
        resetNameBox();
        selectNameBox();
        return;
    }
    const qsizetype slash = text.lastIndexOf('/');
    const QString name = text.mid(slash + 1);
    // A typed folder part moves the lists there first; the name is then taken in that folder.
    if (slash >= 0 && !moveTo(slash == 0 ? QStringLiteral("/") : text.left(slash))) {
        selectNameBox();
        return;
    }
    if (HasWildcard(name)) {
        setFilter(name);
        nameBox_->setText(name);
        selectNameBox();
        return;
    }
    const QString full = QDir(path_).filePath(name);
    if (save_) {
        acceptChoice(path_, name);
        return;
    }
    if (QFileInfo(full).isFile()) {
        const QModelIndex index = fileModel_->index(full);
        if (index.isValid())
            fileList_->setCurrentIndex(index);
        acceptChoice(path_, name);
        return;
    }
    resetNameBox();
    selectNameBox();
}

void FileChooser::acceptChoice(const QString& directory, const QString& name)
{
    AppState& state = host_.state();
    QString folder = directory;
    if (!folder.endsWith('/'))
        folder += '/';
    state.ChooserDirectory = folder.toStdString();
    state.ChooserFileName = name.toStdString();
    if (kind_)
        setFilter(QString::fromUtf8(kind_->filter));
    accept();
}

void FileChooser::reject()
{
    // However the dialog is left without a choice, the caller sees a cancel; the directory chosen
    // last is kept, so the next chooser starts there again.
    host_.state().ChooserFileType = ChooserCancelled;
    QDialog::reject();
}

void FileChooser::showEvent(QShowEvent* event)
{
    PlaceDialog(this, host_.frame(), host_.state().LayoutHeight, {2100, 2150}, {1100, 1120});
    QDialog::showEvent(event);
}

} // namespace kestrova
