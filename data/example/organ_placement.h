#pragma once

#include "model/page_store.h"

#include <string_view>

// Places organs the way the page editor does, through the core's placement (the initial
// values of the organ catalogue). The example generator then sets what a user would set
// in the property dialog.
namespace atelion::example {

// x, y are panel pixels; returns the slot. Throws when the page has no free slot for the type.
int placeOrgan(PageStore &store, int page, int type, int x, int y);

// Texts are given in UTF-8 and stored as GBK.
void setText(PageStore &store, int page, TextColumn column, int index, std::string_view utf8);

// A whole string entry: the GBK bytes of the text and zeros after it up to the capacity, so that
// the entry does not depend on what the slot's placement wrote there before.
void setWholeText(PageStore &store, int page, TextColumn column, int index, std::string_view gbk);

} // namespace atelion::example
