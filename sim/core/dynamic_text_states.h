#pragma once

#include "model/page_store.h"

#include <cstdint>
#include <string>
#include <vector>

// The states of a dynamic text as the panel gets them: each a value and a text per language,
// read from the slot's lists in the page's text pool.
namespace atelion::sim {

struct DynamicTextState
{
    std::uint8_t value = 0;
    std::string languageOne; // GBK
    std::string languageTwo;
};

// A text ending in four hexadecimal digits loses them, and in list one they give the state's
// value; otherwise the value is the state's position from 0. Empty texts read "空"n / "N"n.
std::vector<DynamicTextState> dynamicTextStates(const PageStore &store, int page, int slot);

} // namespace atelion::sim
