/*
 * Picks the data folder: a non-empty environment setting, else the first existing folder near the
 * executable, else the first candidate unchecked.
 */
#include "platform/data_dir.h"

#include <cstdlib>

namespace atelion {

std::filesystem::path dataDir()
{
    if (const char *env = std::getenv("ATELION_DATA_DIR"); env != nullptr && env[0] != '\0') {
        return env;
    }
    std::error_code ec;
    // A failed link read gives an empty path, so the candidates become relative to the working
    // folder.
    const auto exeDir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    for (const auto &candidate : {exeDir / ".." / "share" / "atelion", exeDir / "share" / "atelion"}) {
        if (std::filesystem::is_directory(candidate, ec)) {
            return std::filesystem::weakly_canonical(candidate, ec);
        }
    }
    return exeDir / ".." / "share" / "atelion";
}

} // namespace atelion
