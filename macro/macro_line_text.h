#pragma once

#include "macro/macro_operand.h"
#include "macro/macro_table.h"

#include <string>

// The text of a macro line as the editor grid and the print-out show it (GBK bytes: comments
// are copied unchanged).
namespace atelion {

std::string macroLineText(const MacroLine &line, const MacroRegisterKind &kind = {});

// One operand as shown: the constant, or the register name and number; ".n" for a bit operand.
std::string operandText(std::uint8_t type, std::uint16_t value, bool signedValue,
                        const MacroRegisterKind &kind = {});

} // namespace atelion
