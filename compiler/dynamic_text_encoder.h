#pragma once

#include "compiler/organ_context.h"

// The dynamic text record: its state values and texts in both languages from the text pool.
namespace atelion {

void encodeDynamicText(OrganContext &c);

} // namespace atelion
