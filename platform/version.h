// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// Which release and which sources a program was built from.
namespace atelion {

// The release number, set once in the top CMakeLists.txt ("3.81").
std::string_view programVersion();

// `git describe` of the sources at build time ("v3.81-12-gabc1234-dirty"), "unknown" when the
// sources were not a git checkout.
std::string_view buildDescription();

// What --version prints: "atelion-cli 3.81 (git v3.81-12-gabc1234)".
std::string versionLine(std::string_view program);

} // namespace atelion
