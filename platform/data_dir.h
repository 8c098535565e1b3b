#pragma once

#include <filesystem>

// The program folder of the data files (protocol database, language files, examples, help).
namespace atelion {

// $ATELION_DATA_DIR when set; else <folder of the executable>/../share/atelion (build tree and
// installed layout alike); else <folder of the executable>/share/atelion.
std::filesystem::path dataDir();

} // namespace atelion
