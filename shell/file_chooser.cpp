// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/file_chooser.h"

#include <QAbstractListModel>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QStorageInfo>
#include <QTreeView>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "shell/app_state.h"
#include "shell/controls.h"
#include "shell/dialogs.h"
#include "shell/file_names.h"
#include "shell/host.h"
#include "shell/twips.h"

namespace kestrova {

namespace {

// Lets the user pick a file to open or a name to save under. ChooseFile puts the type and
// suggested name into the shared AppState, runs the dialog and takes the result from the same
// fields. Inside, each change of folder goes through moveTo, whose one reading of the disk feeds
// the file list and the directory list. Clicking a file only fills the name box; the accept
// button, a double click or a recent entry ends in acceptChoice, which writes the choice back.
// Names are held as the disk has them and turned into readable text for display, so text from the
// box must be mapped back through typedName.
const ChooserFileKind Kinds[] = {
    {"*.ksv", "Kestrova Data (*.ksv)", ".KSV", "Must use .ksv"},
    {"*.nwx", "Net Worth Data (*.nwx)", ".NWX", "Must use .NWX"},
    {"*.umd", "Mortgage Data (*.umd)", ".UMD", "Must use .UMD"},
    {"*.uld", "Loan Database (*.uld)", ".ULD", "Must use .ULD"},
};

// The constructor fetches controls by the first string, so a name changed here must change there
// too. The file and directory lists are not in the table: the constructor builds them in the space
// left between the rows. The file list starts at 810 and is 1980 high, so it ends at 2790, above
// the type label at 2970.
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
    {"DlgRecent", ControlKind::Button, "&Recent", 5850, 1080, 1185, 420},
};

// Room a window manager's title bar takes beside the title: its icon and buttons.
constexpr int TitleBarTwips = 2400;

QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The system's reason why `folder` is not a folder that can be listed; empty when it is one.
QString FolderProblem(const QString& folder)
{
    const QByteArray name = FileNameBytes(folder);
    struct stat info {};
    // stat follows links, so a link to a folder passes as a folder.
    if (::stat(name.constData(), &info) != 0)
        return SystemReason(errno);
    if (!S_ISDIR(info.st_mode))
        return SystemReason(ENOTDIR);
    // A folder can exist and still refuse to be read; only opening it shows that.
    DIR* dir = ::opendir(name.constData());
    if (!dir)
        return SystemReason(errno);
    ::closedir(dir);
    return {};
}

// Follows links: a link to a file counts, while a folder, a broken link or a missing path gives
// false.
bool IsRegularFile(const QString& path)
{
    struct stat info {};
    return ::stat(FileNameBytes(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

QString CurrentFolder()
{
    std::vector<char> buffer(4096);
    // ERANGE only means the path is longer than the buffer, so it doubles, 4096 to 8192 and so on.
    // Any other failure, such as a working folder that has been removed, falls back to the home
    // folder.
    while (!::getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE)
            return QDir::homePath();
        buffer.resize(buffer.size() * 2);
    }
    return FileNameText(buffer.data());
}

// Brackets do not count: a typed "plan[1].ksv" is a file name here, although NameFilter's wildcard
// patterns would read the brackets as a character set.
bool HasWildcard(const QString& text)
{
    return text.contains('*') || text.contains('?');
}

// The extension of a name: from its last "." on, in upper case; empty when it has no ".".
QString ExtensionOf(const QString& name)
{
    const qsizetype dot = name.lastIndexOf('.');
    // "a.b.ksv" gives ".KSV". A name ending in a point gives ".", which is not empty, so
    // acceptClicked treats it as a wrong extension and not as a missing one.
    return dot < 0 ? QString() : name.mid(dot).toUpper();
}

// The trend file's open also lists the price histories (.csv) it can import.
bool ListsPriceFiles(ChooserFileType fileType, bool save)
{
    return fileType == ChooserFileType::Trend && !save;
}

// Only the ASCII digits count; QChar::isDigit would also accept those of other scripts.
bool IsDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// A name's place in the order people expect: letters without regard to case, runs of digits by
// their value ("fund9" before "fund10"). Each run of digits stands as its length (leading zeros
// aside) and its digits, so that the keys compare as plain texts.
QString SortKey(const QString& name)
{
    // "fund9" becomes "fund" "1" "9" and "fund10" becomes "fund" "2" "10", so the length mark
    // decides before the digits are compared. "fund007" and "fund7" get the same key; Sorted
    // settles such ties.
    QString key;
    key.reserve(name.size() + 4);
    for (qsizetype i = 0; i < name.size();) {
        const QChar c = name[i];
        if (IsDigit(c)) {
            qsizetype start = i;
            while (start < name.size() && name[start] == u'0')
                ++start;
            qsizetype end = start;
            while (end < name.size() && IsDigit(name[end]))
                ++end;
            // The length is capped at 0x30 (48), which makes the highest mark the character just
            // before "a", so numbers stay ahead of letters. Runs longer than 48 digits share that
            // mark and compare digit by digit from the left. A run of zeros alone has the mark "0"
            // and no digits, which puts it before "1".
            key += QChar(char16_t(u'0' + std::min<qsizetype>(end - start, 0x30)));
            key += QStringView(name).sliced(start, end - start);
            i = std::max(end, i + 1);
            continue;
        }
        // Plain ASCII is folded by hand, adding 32 to a capital; other characters take Qt's slower
        // case folding.
        key += c.unicode() < 128 ? (c.unicode() >= 'A' && c.unicode() <= 'Z' ? QChar(c.unicode() + 32) : c)
                                 : c.toCaseFolded();
        ++i;
    }
    return key;
}

// The file list's filters: "*.ksv" compares the name's end, any other pattern is a wildcard;
// both without regard to case.
class NameFilter {
public:
    explicit NameFilter(const QStringList& patterns)
    {
        // Compiled once and shared by all filters. It accepts "*.ksv" and "*.tar.gz" but not
        // "*.k?v", which needs real wildcard matching.
        static const QRegularExpression plainSuffix(QStringLiteral("^\\*\\.[^*?\\[\\]]+$"));
        for (const QString& pattern : patterns) {
            // Dropping the star keeps the point, so "*.ksv" tests for the ending ".ksv" and a name
            // like "myksv" does not pass.
            if (plainSuffix.match(pattern).hasMatch())
                suffixes_ << pattern.mid(1);
            else
                patterns_.push_back(QRegularExpression::fromWildcard(pattern, Qt::CaseInsensitive));
        }
    }

    bool matches(const QString& name) const
    {
        for (const QString& suffix : suffixes_)
            if (name.endsWith(suffix, Qt::CaseInsensitive))
                return true;
        for (const QRegularExpression& pattern : patterns_)
            if (pattern.match(name).hasMatch())
                return true;
        return false;
    }

private:
    QStringList suffixes_;
    std::vector<QRegularExpression> patterns_;
};

// What one reading of a folder gives: its regular files and its folders (hidden ones left out).
struct FolderContents {
    QStringList files;
    QStringList folders;
    // The errno of a folder that could not be opened; 0 when it was read, even if both lists are
    // empty.
    int error = 0;
};

FolderContents ReadFolder(const QString& folder)
{
    FolderContents contents;
    DIR* dir = ::opendir(FileNameBytes(folder).constData());
    if (!dir) {
        // Kept at once, because later calls may overwrite errno before the caller makes its
        // message.
        contents.error = errno;
        return contents;
    }
    // The descriptor belongs to `dir` and is closed with it; it must not be closed separately.
    const int fd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        // Skipping names that start with a point also drops "." and "..", which would otherwise
        // appear as subfolders.
        if (name[0] == '.')
            continue;
        unsigned char type = entry->d_type;
        // A link counts as what it leads to; some file systems do not say what an entry is.
        if (type == DT_LNK || type == DT_UNKNOWN) {
            struct stat info {};
            // Looked up relative to the open folder, so no full path has to be built. With flags 0
            // links are followed, and a broken link fails here and is left out.
            if (::fstatat(fd, name, &info, 0) != 0)
                continue;
            // Sockets, pipes and devices end as DT_UNKNOWN and go into neither list.
            type = S_ISDIR(info.st_mode) ? DT_DIR : S_ISREG(info.st_mode) ? DT_REG : DT_UNKNOWN;
        }
        if (type == DT_REG)
            contents.files << FileNameText(name);
        else if (type == DT_DIR)
            contents.folders << FileNameText(name);
    }
    ::closedir(dir);
    return contents;
}

QStringList Sorted(const QStringList& names)
{
    // Each key is built once rather than at every comparison. Pairs compare by key and then by
    // name, so names with equal keys, such as "fund7" and "fund007", still have a fixed order.
    std::vector<std::pair<QString, QString>> keyed;
    keyed.reserve(static_cast<size_t>(names.size()));
    for (const QString& name : names)
        keyed.emplace_back(SortKey(name), name);
    std::sort(keyed.begin(), keyed.end());
    QStringList sorted;
    sorted.reserve(names.size());
    for (auto& [key, name] : keyed)
        sorted << std::move(name);
    return sorted;
}

// The directory list: the folders down to the one shown and the folders inside it, indented
// without branch lines, as they are always all open.
class FolderTree : public QTreeView {
public:
    using QTreeView::QTreeView;

protected:
    void drawBranches(QPainter*, const QRect&, const QModelIndex&) const override {}
};

} // namespace

// The files of the folder shown that pass the filter, by name; each shown as a person reads it.
class FolderFilesModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // Takes the names already sorted; rows are numbered in this order. The reset makes every
    // earlier row number meaningless, which is why relist drops chosenRow_ right after it.
    void setNames(QStringList names)
    {
        beginResetModel();
        names_ = std::move(names);
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(names_.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= names_.size())
            return {};
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return shown(index.row());
        return {};
    }

    const QString& name(int row) const { return names_[row]; }
    QString shown(int row) const { return ShownFileName(names_[row]); }

    int rowOfName(const QString& name) const { return static_cast<int>(names_.indexOf(name)); }
    // If two names are shown alike, the first row wins; typedName therefore tries the chosen row
    // before it asks here.
    int rowShownAs(const QString& text) const
    {
        for (int row = 0; row < names_.size(); ++row)
            if (shown(row) == text)
                return row;
        return -1;
    }

private:
    QStringList names_;
};

// Ties each type to its place in Kinds, so the order of that table must not change alone. None and
// Cancelled give null, and the chooser then lists all files and checks no extension.
const ChooserFileKind* ChooserKind(ChooserFileType fileType)
{
    switch (fileType) {
    case ChooserFileType::Trend:
        return &Kinds[0];
    case ChooserFileType::NetWorth:
        return &Kinds[1];
    case ChooserFileType::Mortgage:
        return &Kinds[2];
    case ChooserFileType::Loan:
        return &Kinds[3];
    case ChooserFileType::None:
    case ChooserFileType::Cancelled:
        break;
    }
    return nullptr;
}

std::optional<ChosenFile> ChooseFile(Host& host, ChooserFileType fileType, const QString& suggestedName,
                                     bool save)
{
    AppState& state = host.state();
    // Must be set before the chooser is made: its constructor reads the type and the name from the
    // state.
    state.ChooserFileType = fileType;
    state.ChooserFileName = FileNameBytes(suggestedName).toStdString();
    std::optional<ChosenFile> chosen;
    {
        FileChooser chooser(host, save ? ChooserMode::Save : ChooserMode::Open);
        // A dialog ended without a choice is a cancel, whatever ended it.
        if (host.dialogs().run(chooser) != QDialog::Accepted)
            state.ChooserFileType = ChooserFileType::Cancelled;
    }
    // The state decides, not the dialog's return value. The directory handed back ends in "/", as
    // acceptChoice adds one.
    if (state.ChooserFileType != ChooserFileType::Cancelled)
        chosen = ChosenFile{FileNameText(state.ChooserDirectory), FileNameText(state.ChooserFileName)};
    // A cancel or a finished choice must not linger in the shared state once the caller has its
    // answer.
    state.ChooserFileType = ChooserFileType::None;
    return chosen;
}

FileChooser::FileChooser(Host& host, ChooserMode mode)
    : QDialog(host.frame()), host_(host), save_(mode == ChooserMode::Save)
{
    setObjectName("FileDir");
    setWindowTitle(save_ ? QStringLiteral("Save As") : QStringLiteral("Open"));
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
    recent_ = controls.get<QPushButton>("DlgRecent");
    if (save_)
        accept->setText(QStringLiteral("&Save"));
    accept->setDefault(true);

    files_ = new FolderFilesModel(this);
    fileList_ = new QListView(this);
    fileList_->setObjectName("FileListBox");
    SetTwipsGeometry(fileList_, 270, 810, 2265, 1980);
    fileList_->setUniformItemSizes(true);
    fileList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fileList_->setModel(files_);
    fileList_->setAccessibleName(QStringLiteral("Files"));

    folders_ = new QStandardItemModel(this);
    dirsBox_ = new FolderTree(this);
    dirsBox_->setObjectName("DirsBox");
    SetTwipsGeometry(dirsBox_, 2790, 810, 2715, 1830);
    dirsBox_->setHeaderHidden(true);
    dirsBox_->setIndentation(Px(165));
    // Long names scroll rather than lose their ends.
    dirsBox_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    dirsBox_->header()->setStretchLastSection(false);
    dirsBox_->setUniformRowHeights(true);
    dirsBox_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dirsBox_->setItemsExpandable(false);
    dirsBox_->setRootIsDecorated(false);
    dirsBox_->setModel(folders_);
    dirsBox_->setAccessibleName(QStringLiteral("Folders"));
    // Tab order of the original controls: name, files, directories, drives, buttons.
    setTabOrder(nameBox_, fileList_);
    setTabOrder(fileList_, dirsBox_);
    setTabOrder(dirsBox_, drives_);
    setTabOrder(drives_, accept);
    setTabOrder(accept, cancel);
    setTabOrder(cancel, recent_);

    // Clicking the row that is already current changes no selection, so this signal is needed to
    // bring the name back after the user typed over it. Moves by keyboard arrive through
    // currentChanged below.
    connect(fileList_, &QListView::clicked, this, [this](const QModelIndex& index) { fileChosen(index.row()); });
    connect(fileList_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) {
                // relist clears the current row, which arrives here as an invalid index and must
                // leave the name box alone.
                if (index.isValid())
                    fileChosen(index.row());
            });
    connect(fileList_, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
        fileChosen(index.row());
        // Passes the name as the disk has it, not the shown text. It comes from the list, so
        // acceptClicked's checks of typed text are not needed.
        acceptChoice(path_, files_->name(index.row()));
    });
    auto folderChosen = [this](const QModelIndex& index) {
        // Copied out before the move, because moveTo rebuilds the directory list and deletes the
        // item behind this index.
        const QString folder = index.data(Qt::UserRole).toString();
        // The folder already shown is not read again. After a failed move the lists are as before,
        // so only the mark has to go back to the open folder.
        if (!folder.isEmpty() && folder != path_ && !moveTo(folder))
            dirsBox_->setCurrentIndex(here_);
    };
    connect(dirsBox_, &QTreeView::clicked, this, folderChosen);
    connect(dirsBox_, &QTreeView::activated, this, folderChosen);
    // activated comes only from the user's choice, not from an index set in code.
    connect(drives_, &QComboBox::activated, this, &FileChooser::driveChosen);
    connect(accept, &QPushButton::clicked, this, &FileChooser::acceptClicked);
    connect(cancel, &QPushButton::clicked, this, &FileChooser::reject);
    connect(recent_, &QPushButton::clicked, this, &FileChooser::showRecentFiles);

    // The drives must be in place first: openSteps moves to a folder, and showDriveOf then
    // searches this box for the drive holding it.
    fillDrives();
    openSteps();
}

FileChooser::~FileChooser() = default;

void FileChooser::openSteps()
{
    AppState& state = host_.state();
    kind_ = ChooserKind(state.ChooserFileType);
    filter_ = kind_ ? QString::fromUtf8(kind_->filter) : QStringLiteral("*");
    fileTypes_->setText(kind_ ? QString::fromUtf8(kind_->typeLabel) : QString());

    QString start = FileNameText(state.ChooserDirectory);
    // acceptChoice stores the directory with a final "/", so "/data/plans/" becomes "/data/plans"
    // here; a lone "/" stays.
    while (start.size() > 1 && start.endsWith('/'))
        start.chop(1);
    // Tested quietly first: a remembered directory that has since gone leads to the current folder
    // without the message moveTo would show.
    if (start.isEmpty() || !FolderProblem(start).isEmpty())
        start = CurrentFolder();
    if (!moveTo(start))
        moveTo(QDir::homePath());

    fillRecentFiles();
    resetNameBox();
    // The suggested name is shown when the file list holds exactly that name.
    const QString suggested = FileNameText(state.ChooserFileName);
    // An empty suggestion or one with a folder part is not looked up, and the box then keeps
    // showing the filter.
    if (const int row = suggested.contains('/') ? -1 : files_->rowOfName(suggested); row >= 0 && !suggested.isEmpty()) {
        // With the selection model silenced fileChosen does not run, so the row and the text are
        // set by hand below.
        QSignalBlocker quiet(fileList_->selectionModel());
        fileList_->setCurrentIndex(files_->index(row));
        chosenRow_ = row;
        nameBox_->setText(files_->shown(row));
    }
    selectNameBox();
}

// Returns false after a message when the folder cannot be read. Nothing has been changed by then,
// so callers can carry on with the folder shown before.
bool FileChooser::moveTo(const QString& folder)
{
    const QString base = path_.isEmpty() ? CurrentFolder() : path_;
    // A relative folder is taken from the one shown: "../b" typed in "/data/a" becomes "/data/b".
    // The cleaning works on the text alone and does not look at links.
    const QString target = QDir::cleanPath(folder.startsWith('/') ? folder : base + '/' + folder);
    // The one reading of the folder gives both lists.
    FolderContents contents = ReadFolder(target);
    if (contents.error != 0) {
        standardMessage(SystemReason(contents.error) + ": " + ShownFileName(target));
        return false;
    }
    // The order matters: relist filters the names just stored, and showDriveOf sets the drive that
    // showFolders takes as the root of its tree.
    path_ = target;
    folderFiles_ = std::move(contents.files);
    relist();
    showDriveOf(path_);
    showFolders(Sorted(contents.folders));
    const QString shown = ShownFileName(path_);
    pathSpec_->setToolTip(shown);
    // Cut at the left, so the innermost folders stay readable; the tooltip has the whole path.
    pathSpec_->setText(pathSpec_->fontMetrics().elidedText(shown, Qt::ElideLeft, pathSpec_->width()));
    return true;
}

void FileChooser::relist()
{
    QStringList filters{filter_};
    // Price histories join only while the type's own filter is in force. A wildcard the user typed
    // is applied exactly as typed.
    if (kind_ && ListsPriceFiles(host_.state().ChooserFileType, save_) && filter_ == QString::fromUtf8(kind_->filter))
        filters << QStringLiteral("*.csv");
    const NameFilter filter(filters);
    QStringList passed;
    // Works on the names kept from the last reading, so a new filter does not touch the disk and
    // does not show files made since.
    for (const QString& name : folderFiles_)
        if (filter.matches(name))
            passed << name;
    files_->setNames(Sorted(passed));
    // The old row number may now belong to another file.
    chosenRow_ = -1;
    fileList_->clearSelection();
    fileList_->setCurrentIndex({});
}

void FileChooser::showFolders(const QStringList& subfolders)
{
    folders_->clear();
    // The drive's root, each folder down to the one shown, then the folders inside it.
    const QString root = drive_.isEmpty() ? QStringLiteral("/") : drive_;
    QStringList chain{root};
    // For "/mnt/usb/docs/a" on the drive "/mnt/usb" this leaves "docs/a", and the chain becomes
    // "/mnt/usb", "/mnt/usb/docs", "/mnt/usb/docs/a". The root "/" already ends in its slash, so
    // only one character is cut.
    const QString below = path_ == root ? QString() : path_.mid(root == "/" ? 1 : root.size() + 1);
    QString walked = root;
    for (const QString& part : below.split('/', Qt::SkipEmptyParts)) {
        walked = walked == "/" ? walked + part : walked + '/' + part;
        chain << walked;
    }
    if (openFolder_.isNull()) {
        openFolder_ = style()->standardIcon(QStyle::SP_DirOpenIcon);
        closedFolder_ = style()->standardIcon(QStyle::SP_DirClosedIcon);
    }
    QStandardItem* parent = folders_->invisibleRootItem();
    for (qsizetype k = 0; k < chain.size(); ++k) {
        // The root is shown with its full path, the folders below it by their last part only.
        const QString name = k == 0 ? ShownFileName(root) : ShownFileName(chain[k].mid(chain[k].lastIndexOf('/') + 1));
        auto* item = new QStandardItem(openFolder_, name);
        // The full path travels with the item; the click handler reads it from there, never from
        // the shown name.
        item->setData(chain[k], Qt::UserRole);
        parent->appendRow(item);
        parent = item;
    }
    QList<QStandardItem*> inside;
    inside.reserve(subfolders.size());
    // Avoids a double slash for folders directly under "/".
    const QString prefix = path_ == "/" ? path_ : path_ + '/';
    for (const QString& name : subfolders) {
        auto* item = new QStandardItem(closedFolder_, ShownFileName(name));
        item->setData(prefix + name, Qt::UserRole);
        inside << item;
    }
    parent->appendRows(inside);
    dirsBox_->expandAll();
    // Kept so that a failed move can return the mark to the open folder. Making it current starts
    // no move, since only clicks and activation are connected.
    here_ = parent->index();
    dirsBox_->setCurrentIndex(here_);
    dirsBox_->scrollTo(here_);
}

// Runs once per dialog, so a volume mounted while it is open does not appear. Home and "/" come
// first and are listed whatever the system reports.
void FileChooser::fillDrives()
{
    QStringList roots = {QDir::homePath(), QStringLiteral("/")};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady() && !roots.contains(volume.rootPath()))
            roots << volume.rootPath();
    }
    // The path is stored as the entry's data; the text may carry "(home)" and must not be used as
    // a path.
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
        // The added slash keeps "/mnt/usb" from claiming "/mnt/usb2".
        const bool holds = root == QStringLiteral("/") || path == root || path.startsWith(root + '/');
        // For "/mnt/usb/docs" both "/" (length 1) and "/mnt/usb" (length 8) hold the path, and the
        // longer one wins.
        if (holds && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    if (best < 0)
        return;
    QSignalBlocker quiet(drives_);
    drives_->setCurrentIndex(best);
    drive_ = drives_->itemData(best).toString();
}

void FileChooser::driveChosen(int index)
{
    const QString root = drives_->itemData(index).toString();
    if (root.isEmpty() || root == path_)
        return;
    // The box already shows the drive picked; if it cannot be read, the box goes back to the drive
    // of the folder still shown.
    if (!moveTo(root))
        showDriveOf(path_);
}

void FileChooser::setFilter(const QString& filter)
{
    filter_ = filter;
    relist();
}

// The box shows the filter when no file is chosen. Accepting that text, such as "*.ksv", just
// lists the folder again, because acceptClicked sees a wildcard.
void FileChooser::resetNameBox()
{
    nameBox_->setText(filter_);
}

void FileChooser::selectNameBox()
{
    nameBox_->selectAll();
    nameBox_->setFocus();
}

void FileChooser::fileChosen(int row)
{
    if (row < 0 || row >= files_->rowCount())
        return;
    // Remembers which file stands behind the shown text, for typedName to recover its name on
    // disk.
    chosenRow_ = row;
    nameBox_->setText(files_->shown(row));
}

QString FileChooser::typedName(const QString& text) const
{
    // Text still equal to the chosen row's means that very file, even if another one is shown the
    // same way.
    if (chosenRow_ >= 0 && chosenRow_ < files_->rowCount() && files_->shown(chosenRow_) == text)
        return files_->name(chosenRow_);
    const int row = files_->rowShownAs(text);
    // Text matching no listed file is used as typed, as with a new name to save under.
    return row >= 0 ? files_->name(row) : text;
}

void FileChooser::standardMessage(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Kestrova"), text, QMessageBox::Ok, this);
    box.setObjectName("ChooserMessage");
    // A short message makes a narrow box: it keeps the width of its title and the title bar's buttons.
    QFont titleFont = box.font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    // The title bar's font is not known here, so a bold one a quarter larger than the box's stands
    // in for it. The width goes in as a spacer across all grid columns, because the message box
    // takes its size from its layout.
    const int needed = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + Px(TitleBarTwips);
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(needed, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    host_.dialogs().run(box);
}

void FileChooser::acceptClicked()
{
    const QString text = nameBox_->text();
    // Everything after the last slash is the name. "docs/plan" for a Trend file moves to "docs"
    // and looks for "plan.ksv"; "docs/" only moves there and shows the filter again.
    const qsizetype slash = text.lastIndexOf('/');
    QString name = text.mid(slash + 1);
    const QString extension = ExtensionOf(name);
    const bool priceFile = ListsPriceFiles(host_.state().ChooserFileType, save_) && extension == ".CSV";
    if (kind_ && !name.isEmpty() && extension.isEmpty()) {
        // A name without an extension is given the type's.
        name += QString::fromUtf8(kind_->filter).mid(1);
    } else if (kind_ && !extension.isEmpty() && extension != QString::fromUtf8(kind_->extension) && !priceFile) {
        // A wrong extension is refused before any move, so the lists stay where they were.
        standardMessage(QString::fromUtf8(kind_->message));
        resetNameBox();
        selectNameBox();
        return;
    }
    // A typed folder part moves the lists there first; the name is then taken in that folder.
    if (slash >= 0 && !moveTo(slash == 0 ? QStringLiteral("/") : text.left(slash))) {
        selectNameBox();
        return;
    }
    if (name.isEmpty()) {
        resetNameBox();
        selectNameBox();
        return;
    }
    if (HasWildcard(name)) {
        setFilter(name);
        nameBox_->setText(name);
        selectNameBox();
        return;
    }
    // Only now, after a possible move, do the rows belong to the folder the name is meant for.
    name = typedName(name);
    // A name to save under need not exist, so the disk is not consulted.
    if (save_) {
        acceptChoice(path_, name);
        return;
    }
    if (IsRegularFile(path_ + '/' + name)) {
        // A file can be opened without being listed, for example a hidden one; then there is no
        // row to mark.
        if (const int row = files_->rowOfName(name); row >= 0) {
            QSignalBlocker quiet(fileList_->selectionModel());
            fileList_->setCurrentIndex(files_->index(row));
        }
        acceptChoice(path_, name);
        return;
    }
    // No such file: the box returns to the filter without a message, and the dialog stays open.
    resetNameBox();
    selectNameBox();
}

void FileChooser::fillRecentFiles()
{
    recentFiles_.clear();
    const ChooserFileType fileType = host_.state().ChooserFileType;
    if (kind_) {
        const QString extension = QString::fromUtf8(kind_->extension);
        for (const QString& path : host_.recentFiles(fileType)) {
            const QString name = path.mid(path.lastIndexOf('/') + 1);
            // Only names this chooser takes: a trend file's open also takes price histories.
            const QString end = ExtensionOf(name);
            if (end == extension || (end == ".CSV" && ListsPriceFiles(fileType, save_)))
                recentFiles_ << path;
        }
    }
    // With the button disabled for an empty list, the menu always has at least one entry.
    recent_->setEnabled(!recentFiles_.isEmpty());
    recent_->setToolTip(recentFiles_.isEmpty() ? QStringLiteral("No file of this type opened or saved yet")
                                               : QStringLiteral("The files of this type opened or saved last"));
}

void FileChooser::showRecentFiles()
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("RecentFiles"));
    // Each press of the button makes a new menu, so each is deleted when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QString home = QDir::homePath();
    for (qsizetype i = 0; i < recentFiles_.size(); ++i) {
        const QString path = recentFiles_[i];
        const qsizetype slash = path.lastIndexOf('/');
        QString folder = ShownFileName(slash <= 0 ? QStringLiteral("/") : path.left(slash));
        // The slash keeps a folder whose name merely begins like the home folder's from being
        // shortened.
        if (folder == home || folder.startsWith(home + '/'))
            folder = QStringLiteral("~") + folder.mid(home.size());
        // The number is the entry's access key; the folder stands beside the name.
        QString name = ShownFileName(path.mid(slash + 1));
        // A single "&" in a file name would be taken as an access key mark.
        name.replace('&', QStringLiteral("&&"));
        // Gives, for example, "&1 plan.ksv", a tab and "~/docs"; Qt sets the part after the tab in
        // the shortcut column. Name and folder go into one arg call, so a "%3" inside a file name
        // is not replaced by the folder.
        QAction* entry = menu->addAction(QStringLiteral("&%1 %2\t%3").arg(i + 1).arg(name, folder));
        entry->setData(path);
        connect(entry, &QAction::triggered, this, [this, path] { recentChosen(path); });
    }
    menu->popup(recent_->mapToGlobal(QPoint(0, recent_->height())));
}

void FileChooser::recentChosen(const QString& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    const QString folder = slash <= 0 ? QStringLiteral("/") : path.left(slash);
    const QString name = path.mid(slash + 1);
    // An existing file is opened straight from its own folder, without moving the lists there
    // first.
    if (!save_ && IsRegularFile(path)) {
        acceptChoice(folder, name);
        return;
    }
    // A file saved over is chosen in its folder, to be saved with the accept button; a file gone
    // is said so, in the folder it was in where that is still there.
    if (!moveTo(folder)) {
        selectNameBox();
        return;
    }
    nameBox_->setText(ShownFileName(name));
    if (!save_) {
        struct stat info {};
        // When stat succeeds, the path exists but was not a regular file, and it is reported as a
        // directory.
        const int error = ::stat(FileNameBytes(path).constData(), &info) != 0 ? errno : EISDIR;
        standardMessage(SystemReason(error) + ": " + ShownFileName(path));
    }
    selectNameBox();
}

// Takes the directory as an argument because a recent file may lie outside the folder shown. The
// state must be filled before accept() ends the dialog, since ChooseFile reads the result from
// there.
void FileChooser::acceptChoice(const QString& directory, const QString& name)
{
    AppState& state = host_.state();
    QString folder = directory;
    if (!folder.endsWith('/'))
        folder += '/';
    state.ChooserDirectory = FileNameBytes(folder).toStdString();
    state.ChooserFileName = FileNameBytes(name).toStdString();
    // A wildcard typed earlier is dropped and the list returns to the type's own filter.
    if (kind_)
        setFilter(QString::fromUtf8(kind_->filter));
    accept();
}

void FileChooser::reject()
{
    // However the dialog is left without a choice, the caller sees a cancel; the directory chosen
    // last is kept, so the next chooser starts there again.
    host_.state().ChooserFileType = ChooserFileType::Cancelled;
    QDialog::reject();
}

void FileChooser::showEvent(QShowEvent* event)
{
    PlaceDialog(this, host_.frame(), host_.state().LayoutHeight, {2100, 2150}, {1100, 1120});
    QDialog::showEvent(event);
}

} // namespace kestrova
