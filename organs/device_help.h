#pragma once

#include "model/page_store.h"

#include <filesystem>

// The PLC device help behind the "?" buttons: one page per protocol in the help folder.
namespace atelion {

// help/index.htm in the program folder: the contents page of the help.
std::filesystem::path helpContents();

// help/Device<n>.htm in the program folder, n the protocol of the link (1 or 2).
std::filesystem::path deviceHelpFile(const PageStore &store, int link);

} // namespace atelion
