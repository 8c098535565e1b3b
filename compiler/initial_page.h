#pragma once

#include "model/message.h"
#include "model/page_store.h"

#include <cstdint>

// The page the panel shows first must exist before a project is compiled: every command that
// compiles (the editor's download, simulation and update package, the command line) asks here.
namespace atelion {

std::uint32_t initialPage(const PageStore &store);
bool initialPageExists(const PageStore &store);
// "Your initial settings ( Master ) screen number: [n] Does not exist！..."
Message missingInitialPageMessage(std::uint32_t page);

} // namespace atelion
