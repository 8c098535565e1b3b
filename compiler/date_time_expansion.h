#pragma once

#include "compiler/organ_context.h"

// The panel has no date or time organ: each expands into a frame (type 20), a separator text
// (type 1) and two or three register records showing the panel's clock registers (type 2).
namespace atelion {

// At most the bytes of one date or time organ: the frame, the separator with its two texts of
// at most 6 bytes, and three clock registers.
inline constexpr std::size_t kDateTimeBytesBound = 19 + (15 + 2 * (1 + 6)) + 3 * 30;

void expandDate(OrganContext &c);
void expandTime(OrganContext &c);

} // namespace atelion
