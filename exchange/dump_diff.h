#pragma once

#include "exchange/project_dump.h"

#include <string>
#include <vector>

// What changed between two project dumps, one line per changed field:
//   "page 3 slot 12: register: D100 -> D101"
// and one line per section that only one side has:
//   "+ page 5: \"Window5\"", "- page 3 slot 7: Lamp (3)"
// Sections are matched by their place (settings, page, page and slot), fields by name. Identical
// projects give no line.
namespace atelion {

std::vector<std::string> diffDumps(const ProjectDump &before, const ProjectDump &after);

} // namespace atelion
