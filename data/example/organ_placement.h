#pragma once

#include "model/page_store.h"

#include <cstdint>
#include <string_view>

// Places an organ the way the page editor does: the first free slot gets the values every new
// organ starts with, then those of its type. The example generator then sets what a user would
// set in the property dialog.
namespace atelion::example {

// x, y are panel pixels; returns the slot. Throws when the page has no free slot for the type.
int placeOrgan(PageStore &store, int page, int type, int x, int y);

// Texts are given in UTF-8 and stored as GBK.
void setText(PageStore &store, int page, TextColumn column, int index, std::string_view utf8);

} // namespace atelion::example
