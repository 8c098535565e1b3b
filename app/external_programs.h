#pragma once

class QWidget;

// Desktop helpers started from the toolbar: the first one installed of a short list. When none
// can be started a message box over `parent` says which program and why.
namespace atelion {

bool startCalculator(QWidget *parent);
bool startPaintProgram(QWidget *parent);

} // namespace atelion
