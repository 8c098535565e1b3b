/*
 * Helpers that let the example builder write UTF-8 texts and place organs in a PageStore, turning
 * a missing free slot into an exception.
 */
#include "data/example/organ_placement.h"

#include "organs/organ_placement.h"
#include "organs/organ_types.h"
#include "platform/text_codec.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace atelion::example {

void setText(PageStore &store, int page, TextColumn column, int index, std::string_view utf8)
{
    store.setText(page, column, index, utf8ToGbk(utf8));
}

void setWholeText(PageStore &store, int page, TextColumn column, int index, std::string_view gbk)
{
    // Clears the whole fixed-width entry before writing, so every byte past a shorter text is
    // zero. The text is written as given, already in GBK.
    std::uint8_t *entry = store.record(page).data() + column.offset +
                          column.width() * static_cast<std::size_t>(index);
    std::memset(entry, 0, column.width());
    store.setText(page, column, index, gbk);
}

int placeOrgan(PageStore &store, int page, int type, int x, int y)
{
    // Example coordinates are offset by kCanvasMargin on both axes before placement.
    const std::optional<int> slot =
        atelion::placeOrgan(store, page, type, {x + kCanvasMargin, y + kCanvasMargin});
    if (!slot) {
        throw std::runtime_error("page " + std::to_string(page) + " has no free slot");
    }
    return *slot;
}

} // namespace atelion::example
