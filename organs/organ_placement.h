#pragma once

#include "model/page_store.h"

#include <optional>

// Placing a new organ (PlacedOrgan without the editor's window work): the first free
// slot of the page for the type gets the common initial values, then those of its type, all
// read from the organ catalogue.
namespace atelion {

// Where the organ goes, as stored in OrganLeft/OrganTop: window coordinates of the page editor,
// that is the panel pixel plus kCanvasMargin.
struct OrganPosition
{
    int left = 0;
    int top = 0;
};

// The size of the placement frame: the type's default size, the text organ's by the project's
// default text font (SettingsRecord OrganValueA[51]).
Size placementSize(const PageStore &store, int type);

// The page's background colour (PageAttr[5]); a text that is not a number reads as 0xFFFFFF.
std::uint32_t pageBackground(const PageStore &store, int page);

// Places an organ of a creatable type with the placement frame's default size. Returns the
// slot, or nothing when the page has no free slot for the type (then nothing is written).
// Throws std::invalid_argument for a code the editor does not create.
std::optional<int> placeOrgan(PageStore &store, int page, int type, OrganPosition at);

// The same with a frame of the given size.
std::optional<int> placeOrgan(PageStore &store, int page, int type, OrganPosition at, Size frame);

// Writes the initial values of a new organ of `type` into `slot` (occupied or not): type code,
// position, size, the common values, the type's values and its pool reset.
void writeInitialValues(PageStore &store, int page, int slot, int type, OrganPosition at,
                        Size frame);

} // namespace atelion
