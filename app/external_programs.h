#pragma once

// Desktop helpers started from the toolbar: the first one installed of a short list; nothing
// happens when none is.
namespace atelion {

bool startCalculator();
bool startPaintProgram();

} // namespace atelion
