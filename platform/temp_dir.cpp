/*
 * Finds or creates the user's folder for temporary files and keeps it closed to other users.
 * TempDir prefers an "atelion" subfolder of XDG_RUNTIME_DIR when that variable is an absolute path
 * to an existing folder, else a uid-named folder under /tmp, and passes either to
 * ensurePrivateDir. That function refuses anything that is not a folder owned by the caller, and
 * closes and empties a folder that others could write to. Every failure is raised as TempDirError
 * with the path and the system's reason.
 */
#include "platform/temp_dir.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace atelion {
namespace {

// Removes everything inside `dir`; links are removed, never followed.
void emptyFolder(const std::filesystem::path &dir)
{
    std::error_code ec;
    // A failure to open the folder leaves the loop empty and is reported after it through the same
    // error code.
    for (const auto &entry : std::filesystem::directory_iterator(dir, ec)) {
        std::filesystem::remove_all(entry.path(), ec);
        if (ec) {
            throw TempDirError(
                "Cannot remove " + entry.path().string() +
                " from the temporary folder, which others could write to: " + ec.message());
        }
    }
    if (ec) {
        throw TempDirError("Cannot read the temporary folder " + dir.string() + ": " +
                           ec.message());
    }
}

} // namespace

std::filesystem::path ensurePrivateDir(const std::filesystem::path &dir)
{
    // EEXIST is accepted because the user's other instances share the folder; the checks below
    // then apply to whatever already stands there.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        throw TempDirError("Cannot create the temporary folder " + dir.string() + ": " +
                           std::strerror(errno));
    }
    struct stat st
    {
    };
    // lstat does not follow a link, so a link at this path fails the folder test below.
    if (::lstat(dir.c_str(), &st) != 0) {
        throw TempDirError("Cannot read the temporary folder " + dir.string() + ": " +
                           std::strerror(errno));
    }
    if (!S_ISDIR(st.st_mode)) {
        throw TempDirError("The temporary folder " + dir.string() + " is not a folder");
    }
    if (st.st_uid != ::getuid()) {
        throw TempDirError("The temporary folder " + dir.string() +
                           " belongs to another user; refusing to use it");
    }
    if ((st.st_mode & 077) != 0) {
        // Closed first, then emptied: what others put there while it was open is not ours.
        if (::chmod(dir.c_str(), 0700) != 0) {
            throw TempDirError("Cannot make the temporary folder " + dir.string() +
                               " private: " + std::strerror(errno));
        }
        emptyFolder(dir);
    }
    return dir;
}

std::filesystem::path TempDir()
{
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/') {
        struct stat st
        {
        };
        if (::stat(runtime, &st) == 0 && S_ISDIR(st.st_mode)) {
            return ensurePrivateDir(std::filesystem::path(runtime) / "atelion");
        }
    }
    return ensurePrivateDir("/tmp/atelion-" + std::to_string(::getuid()));
}

} // namespace atelion
