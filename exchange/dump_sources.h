#pragma once

#include "exchange/project_dump.h"

#include <filesystem>
#include <optional>

// Reads what a dump shows besides the page store, without creating or changing any file: a
// project without a ".M" or ".PIC" is dumped without macro or pictures.
namespace atelion {

// The device lists of both links from the protocol database; nothing when it cannot be read.
std::optional<DeviceLists> readDeviceLists(const PageStore &store);
// The macro's registers are named after the Link 1 protocol's first word device ("D" without).
MacroRegisterKind macroRegistersOf(const DeviceLists *devices);
// The project's ".M", when it exists. Throws DbError when it exists but cannot be read.
std::optional<MacroTable> readMacroIfPresent(const std::filesystem::path &project);
// The listed pictures of the project's ".PIC", when it exists, opened read-only. Throws
// DbError when it exists but cannot be read.
std::optional<std::vector<DumpPicture>> readPicturesIfPresent(const std::filesystem::path &project);

// Everything above for one opened project, kept together for dumpProject.
struct ProjectSidecars
{
    std::optional<DeviceLists> devices;
    std::optional<MacroTable> macro;
    std::optional<std::vector<DumpPicture>> pictures;

    DumpSources sources() const;
};
ProjectSidecars readSidecars(const PageStore &store, const std::filesystem::path &project);

// The dump of a project file; throws std::runtime_error with the reason when the file cannot be
// opened. Without `sidecarFiles` it shows the project file alone (device lists included): what
// version control hands a text converter, a copy without its ".M" and ".PIC".
ProjectDump dumpProjectFile(const std::filesystem::path &project, bool sidecarFiles = true);
// The dumps of two project files, made side by side (one each on its own thread), compared.
std::vector<std::string> diffProjectFiles(const std::filesystem::path &before,
                                          const std::filesystem::path &after);

} // namespace atelion
