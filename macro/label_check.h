#pragma once

#include "macro/macro_table.h"
#include "model/message.h"

#include <optional>

// Every jump of the macro must reach exactly one LABEL line; checked before the program is
// saved or written to a ".Mac" file.
namespace atelion {

// The first fault among lines 1..last used, nullopt when the labels are sound.
std::optional<Message> checkLabels(const MacroTable &table);

} // namespace atelion
