#pragma once

#include "compiler/image_writer.h"
#include "macro/macro_table.h"
#include "model/message.h"

#include <filesystem>
#include <optional>

// The macro block of the image (offsets 150..795): the saved clock macro as 8-byte lines.
namespace atelion {

// Encodes the lines of `table` that the panel runs. Returns the warning to show when more than
// 80 lines qualify (then no marker is written and the panel sees no macro program).
std::optional<Message> encodeMacroBlock(ImageWriter &out, const MacroTable &table);

// Loads the saved table from the project's ".M" (created from the template when missing) into a
// table of its own, so an open macro editor keeps its unsaved lines, and encodes it. A database
// error ends the compile (DbError).
std::optional<Message> writeMacroBlock(ImageWriter &out, const std::filesystem::path &project);

} // namespace atelion
