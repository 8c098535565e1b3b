#pragma once

#include "compiler/organ_context.h"

// The panel has no date or time organ: each expands into a frame (type 20), a separator text
// (type 1) and two or three register records showing the panel's clock registers (type 2).
namespace atelion {

void expandDate(OrganContext &c);
void expandTime(OrganContext &c);

} // namespace atelion
