#pragma once

#include <filesystem>
#include <stdexcept>

// The program's private folder for temporary files and database templates, shared by the
// user's instances: $XDG_RUNTIME_DIR/atelion, else /tmp/atelion-<uid>.
namespace atelion {

struct TempDirError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Creates the folder with mode 0700 when missing. A folder that others could write to is made
// private and emptied. Throws TempDirError when it cannot be made or when it is not a folder
// owned by this user (someone else could read or plant files there).
std::filesystem::path TempDir();

// The same checks for a given location (used by TempDir and by tests).
std::filesystem::path ensurePrivateDir(const std::filesystem::path &dir);

} // namespace atelion
