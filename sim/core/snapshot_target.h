#pragma once

#include "model/message.h"

#include <filesystem>
#include <optional>

// Where a snapshot may be written: never over its own image (or a link to it), nor over any
// other file that is not a PNG picture (a project, an image), so a slip of the command line
// destroys nothing. An earlier snapshot is overwritten.
namespace atelion::sim {

// Why the snapshot must not go to `out`, or nothing.
std::optional<Message> snapshotTargetRefusal(const std::filesystem::path &image,
                                             const std::filesystem::path &out);

} // namespace atelion::sim
