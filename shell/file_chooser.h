// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file chooser: one modal dialog for opening and saving every kind of data file. It insists
// on the extension of the requested file type; it never opens or creates a file itself.

#include <QDialog>
#include <QIcon>
#include <QPersistentModelIndex>
#include <QString>
#include <QStringList>

#include <optional>

#include "shell/app_state.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStandardItemModel;
class QTreeView;

namespace kestrova {

class FolderFilesModel;
class Host;

struct ChooserFileKind {
    const char* filter;    // "*.ksv"
    const char* typeLabel; // "Kestrova Data (*.ksv)"
    const char* extension; // ".KSV", compared with the upper-case name
    const char* message;   // shown when the name has another extension
};
// The kind of one of the four file types; nullptr for None and Cancelled.
const ChooserFileKind* ChooserKind(ChooserFileType fileType);

// What a caller gets back: the directory (ending with "/") and the file name within it, as
// FileNameText (shell/file_names.h) gives them, so that names that are not UTF-8 keep their bytes.
struct ChosenFile {
    QString directory;
    QString name;
    QString path() const { return directory + name; }
};

// The whole calling sequence: sets ChooserFileType and ChooserFileName, shows the chooser with
// the caption "Open" (or "Save As" and a "&Save" button), and sets ChooserFileType back to None.
// Returns nothing after a cancel. ChooserDirectory and ChooserFileName hold the name's bytes.
std::optional<ChosenFile> ChooseFile(Host& host, ChooserFileType fileType, const QString& suggestedName, bool save);

enum class ChooserMode { Open, Save };

// The dialog (window name "FileDir"), captioned "Open" or "Save As".
class FileChooser : public QDialog {
    Q_OBJECT
public:
    FileChooser(Host& host, ChooserMode mode);
    ~FileChooser() override;

    bool isSaveDialog() const { return save_; }
    // The directory the lists show, without a trailing "/" (except the root folder).
    QString currentPath() const { return path_; }
    // Moves the lists to `folder`, reading it once; a folder that cannot be read shows the
    // system's reason and leaves the lists where they were. Returns whether the move was made.
    bool moveTo(const QString& folder);

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void openSteps();
    void acceptClicked();
    void acceptChoice(const QString& directory, const QString& name);
    void setFilter(const QString& filter);
    // Lists the folder shown again, as the filter now selects.
    void relist();
    void showFolders(const QStringList& subfolders);
    void resetNameBox();
    void selectNameBox();
    void fileChosen(int row);
    // The name of the listed file that the name box's text stands for, else the text itself.
    QString typedName(const QString& text) const;
    void driveChosen(int index);
    void fillDrives();
    void showDriveOf(const QString& path);
    void standardMessage(const QString& text);
    // The "&Recent" button's list: the files of the chooser's type opened or saved last.
    void fillRecentFiles();
    void showRecentFiles();
    void recentChosen(const QString& path);

    Host& host_;
    bool save_ = false;
    const ChooserFileKind* kind_ = nullptr;
    QString path_;
    QString drive_;
    QString filter_;
    QStringList folderFiles_; // the regular files of the folder shown, as read
    QPersistentModelIndex here_; // the folder shown in the directory list
    QIcon openFolder_, closedFolder_;
    int chosenRow_ = -1; // the listed file last put into the name box
    QLineEdit* nameBox_ = nullptr;
    QLabel* pathSpec_ = nullptr;
    QLabel* fileTypes_ = nullptr;
    QListView* fileList_ = nullptr;
    QTreeView* dirsBox_ = nullptr;
    QComboBox* drives_ = nullptr;
    QPushButton* recent_ = nullptr;
    QStringList recentFiles_; // full paths, newest first
    FolderFilesModel* files_ = nullptr;
    QStandardItemModel* folders_ = nullptr;
};

} // namespace kestrova
