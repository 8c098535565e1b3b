#pragma once

#include "editor/page_render.h"

#include <optional>

// A page drawn for others (the printout and `atelion --render`): the page as its editor shows
// it, in the project's panel language unless another is asked for, without the grid dots,
// which are each user's preference, and without a selection.
namespace atelion {

PageRenderOptions printoutOptions(const PageStore &store, std::optional<Language> language,
                                  bool bitOn);

} // namespace atelion
