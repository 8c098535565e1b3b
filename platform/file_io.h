#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

// Whole-file reads and crash-safe writes.
namespace atelion {

struct FileError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// A file the user may not write: it is left as it is rather than replaced.
struct ReadOnlyFileError : FileError
{
    using FileError::FileError;
};

// Throws ReadOnlyFileError when `path` exists and this user may not write it, or nobody may.
void refuseReadOnly(const std::filesystem::path &path);

// Reads a whole file; refuses files larger than maxBytes instead of allocating for them, and
// anything that is not a regular file (a folder, a FIFO, a device) without waiting on it.
std::vector<std::uint8_t> readFile(const std::filesystem::path &path,
                                   std::uintmax_t maxBytes = std::uintmax_t(1) << 31);

// Throws FileError unless `path` (links followed) names a regular file. For readers that hand
// the name to a library (SQLite) instead of reading it through readFile.
void requireRegularFile(const std::filesystem::path &path);

// Throws FileError unless `chosen` can name an output file: not empty, not ending in a folder
// separator, ".", or "..", and not an existing folder (writing "<folder>.ext" or a hidden
// "<folder>/.ext" instead would surprise the user).
void requireOutputName(const std::filesystem::path &chosen);

// Reads a file of the program's private folder only when it is this user's own regular file,
// not a symbolic link: anything else may have been planted there by someone else.
std::vector<std::uint8_t> readOwnFile(const std::filesystem::path &path,
                                      std::uintmax_t maxBytes = std::uintmax_t(1) << 31);
// Whether `path` itself (a link is not followed) is a regular file owned by this user.
bool isOwnFile(const std::filesystem::path &path);

// Writes next to the target, flushes to disk and renames over it: the old file stays intact
// until the new one is complete, and the new one keeps its permissions. A symbolic link is
// written through (the link stays); a target that exists and is not a regular file (a device, a
// FIFO, a folder) is refused, and so is one this user may not write (ReadOnlyFileError).
void writeFileAtomic(const std::filesystem::path &path, std::span<const std::uint8_t> bytes);

// Writes a file that is not there yet and flushes it to disk; a failed write removes it.
void writeNewFile(const std::filesystem::path &path, std::span<const std::uint8_t> bytes);

// Copies via a temporary name and rename, so an existing target is never half-written.
void copyFileAtomic(const std::filesystem::path &from, const std::filesystem::path &to);

// Makes a write beyond the process's file-size limit fail with an error (EFBIG) instead of ending
// the process by SIGXFSZ, so that the failure is reported and temporary files are removed. For
// the programs' main functions.
void ignoreFileSizeSignal();

// Flushes a file or a folder (the names in it) to disk. Throws FileError.
void flushToDisk(const std::filesystem::path &path);

// Whether the process that wrote a file with this id in its name is gone (not merely another
// user's process).
bool processGone(long pid);

// Size, modification time and identity of a file: what shows that another program wrote it (an
// atomic save gives it a new identity).
struct FileStamp
{
    std::uintmax_t size = 0;
    long long modifiedNs = 0;
    unsigned long long device = 0, inode = 0;
    bool operator==(const FileStamp &) const = default;
};
// None when the file does not exist.
std::optional<FileStamp> fileStamp(const std::filesystem::path &path);

// True when both paths name the same existing file.
bool sameFile(const std::filesystem::path &a, const std::filesystem::path &b);

} // namespace atelion
