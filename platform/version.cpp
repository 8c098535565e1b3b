// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/version.h"

namespace atelion {

// Joins the program name, release number and git description into one printable line.
std::string versionLine(std::string_view program)
{
    return std::string(program) + " " + std::string(programVersion()) + " (git " +
           std::string(buildDescription()) + ")";
}

} // namespace atelion
