#include "platform/temp_dir.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace atelion {

std::filesystem::path ensurePrivateDir(const std::filesystem::path &dir)
{
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        throw TempDirError("Cannot create the temporary folder " + dir.string() + ": "
                           + std::strerror(errno));
    }
    struct stat st{};
    if (::lstat(dir.c_str(), &st) != 0) {
        throw TempDirError("Cannot read the temporary folder " + dir.string() + ": "
                           + std::strerror(errno));
    }
    if (!S_ISDIR(st.st_mode)) {
        throw TempDirError("The temporary folder " + dir.string() + " is not a folder");
    }
    if (st.st_uid != ::getuid()) {
        throw TempDirError("The temporary folder " + dir.string()
                           + " belongs to another user; refusing to use it");
    }
    if ((st.st_mode & 077) != 0) {
        ::chmod(dir.c_str(), 0700);
    }
    return dir;
}

std::filesystem::path TempDir()
{
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/') {
        struct stat st{};
        if (::stat(runtime, &st) == 0 && S_ISDIR(st.st_mode)) {
            return ensurePrivateDir(std::filesystem::path(runtime) / "atelion");
        }
    }
    return ensurePrivateDir("/tmp/atelion-" + std::to_string(::getuid()));
}

} // namespace atelion
