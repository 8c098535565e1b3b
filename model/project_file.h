#pragma once

#include "model/message.h"
#include "model/settings_record.h"
#include "platform/compression.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>

// New, Open and Save of a project: the file is one zstd frame of records 0..L+1 of the page
// store (L = highest used page). The dialogs belong to the editor; these operations take the
// chosen path and return what to show.
namespace atelion {

inline constexpr const char *kUntitledProjectName = "QVP1.QV3";
inline constexpr const char *kProjectExtension = ".QV3";
inline constexpr const char *kBackupExtension = ".BAK";
inline constexpr const char *kPictureExtension = ".PIC";
inline constexpr const char *kMacroExtension = ".M";
inline constexpr const char *kFirstPageName = "Window1";

// Status bar texts of the file commands, in both interface languages.
inline const Message kStatusCompressing{" 正在压缩文件，请稍候......",
                                        " Start the compressed file, please wait......"};
inline const Message kStatusCompressed{" 文件压缩成功", " The compressed file success"};
inline const Message kStatusDecompressing{" 正在解压文件，请稍候......",
                                          " To Decompress the file, please wait......"};
inline const Message kStatusDecompressed{" 文件解压成功", " File decompression success"};
inline const Message kStatusOpened{" 文件打开成功", " Open the file Success"};

Message memoryMessage();
Message wrongVersionMessage();
Message openFailedMessage(const std::string &path);
Message saveFailedMessage(const std::string &path, const std::string &cause);

struct FileOutcome
{
    bool ok = false;
    Message message;    // what to show when not ok
    std::string detail; // the technical cause, for the CLI and for logs
    bool readOnly = false; // the file may not be written: it was left as it was
};

struct OpenResult
{
    FileOutcome outcome;
    ReservedEntries reserved;
    std::optional<int> currentPage; // lowest used page
    int records = 0;                // records read from the file
};

// Where an untitled project is saved when the user chose `chosen`: ".QV3" is appended unless
// present; the project gets a folder of its own named like the file.
struct SaveTarget
{
    std::filesystem::path folder;
    std::filesystem::path file;
};
SaveTarget resolveSaveName(const std::string &chosen);

// A random four-digit system super password for a new project.
std::string makeSuperPassword();

// Fills the settings with the new-project defaults and creates page 1 "Window1".
void newProject(PageStore &store, const std::string &password);

class ProjectCommit;

struct SaveOptions
{
    bool backup = false; // copy the previous file to ".BAK" first
    ByteProgress progress = {}; // hears how far the compression is; may be empty
    // When set, the file is staged in this change of several files instead of written.
    ProjectCommit *commit = nullptr;
};

// Writes the project file atomically. Sets the check values and the reserved entries in
// record 0. On failure the previous file is untouched.
FileOutcome saveProject(PageStore &store, const std::filesystem::path &file,
                        const ReservedEntries &reserved, SaveOptions options = {});

// Loads a project file into the store (cleared first), after finishing or rolling back a change
// of several of its files that a killed command left. On failure the store stays cleared.
// `progress` hears how far the decompression is.
OpenResult openProject(PageStore &store, const std::filesystem::path &file,
                       const ByteProgress &progress = {});
// The same from the bytes of a project file; `name` is the path the messages show.
OpenResult openProjectBytes(PageStore &store, std::span<const std::uint8_t> frame,
                            const std::string &name, const ByteProgress &progress = {});

// Save As: stages copies of the ".PIC" and ".M" databases of `from` under the names of `to` in
// `commit`. A sidecar that cannot be copied is left out: the project file itself is what counts.
void copySidecars(const std::filesystem::path &from, const std::filesystem::path &to,
                  ProjectCommit &commit);

// "<path less its last four characters>.BAK"
std::filesystem::path backupPathFor(const std::filesystem::path &project);

} // namespace atelion
