#pragma once

#include "compiler/organ_context.h"

// The dynamic text record: its state values and texts in both languages from the text pool.
namespace atelion {

void encodeDynamicText(OrganContext &c);

// Asks the processor to load the pool entries that the dynamic text in `slot` will read, so that
// a page's scattered state lists arrive while the organs before them are written.
void prefetchDynamicTextStates(const std::uint8_t *record, int slot);

// The record's bytes before its states.
inline constexpr std::size_t kDynamicTextHeaderSize = 21;

// At most the bytes of the states of the dynamic text in `slot` (its record less the header).
std::size_t dynamicTextStatesBound(const std::uint8_t *record, int slot);

} // namespace atelion
