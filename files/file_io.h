// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way Kestrova saves and reads its files, on file names as the bytes the system holds
// (a name need not be UTF-8). Errors: failures come back as the system's reason, in words.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kestrova::files {

// Which file a name leads to: two names of one file give the same identity.
struct FileIdentity {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The system's words for an errno value ("No space left on device").
std::string SystemReason(int error);

// The identity of the file `path` leads to (links followed); nothing when there is none.
std::optional<FileIdentity> IdentityOf(const std::string& path);

// Writes `bytes` to a temporary file beside `path`, syncs it to the disk, then renames it over
// `path`; on any failure the old file stays exactly as it was and nothing is left beside it.
// Returns an empty text on success, else the system's reason. A target that exists and is not a
// regular file is refused. `written` gets the identity of the file that was put in place.
// An existing file keeps its permissions; a new one gets the usual ones (0666 less the umask).
std::string SaveFileSafely(const std::string& path, std::string_view bytes, FileIdentity* written = nullptr);

// The same safe save for a file that a library writes by itself: `make` writes the file named
// `draft`, keeping any files of its own in `workFolder`; both lie in a private folder beside
// `path` that is removed afterwards. `make` returns an empty text on success, else the reason.
using FileMaker = std::function<std::string(const std::string& draft, const std::string& workFolder)>;
std::string SaveFileMadeBy(const std::string& path, const FileMaker& make);

// Reads a regular file of at most `limit` bytes. A FIFO, device or folder, a missing or unreadable
// file, or a larger one gives nothing, with the reason in `reason` when it is given. `identity`
// gets the identity of the file read.
std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t limit, std::string* reason = nullptr,
                                           FileIdentity* identity = nullptr);

// After a save: reads `path` back and compares it with what was saved. An empty text when it is
// the file written with those bytes; else what is wrong, in words (another program replaced it,
// or it reads back different bytes, or it cannot be read).
std::string CheckSavedFile(const std::string& path, std::string_view bytes, const FileIdentity& written);

// SaveFileSafely, then CheckSavedFile: the reason when either fails.
std::string SaveFileChecked(const std::string& path, std::string_view bytes);

// True for a name the save routine gives its temporary files and folders: "." NAME ".kestrova-PID-XXXXXX"
// (or ".kestrova-PID-XXXXXX" when NAME is too long), PID the saving process. `pid` gets it.
bool IsSaveTemporaryName(std::string_view name, long* pid = nullptr);
// Removes from `folder` what saves killed before they ended left behind: regular files (and the
// private folders of SaveFileMadeBy) of the user's own with a temporary name (above) whose
// process is gone. Returns how many.
int RemoveStaleSaveFiles(const std::string& folder);

// The folder part of a path ("." for a bare name) and the name after the last "/".
std::string FolderOf(const std::string& path);
std::string NameOf(const std::string& path);

} // namespace kestrova::files
