#pragma once

class QApplication;

// Program-wide settings of the editor, shared by the program and the widget tests.
namespace atelion {

class TMainFrm;

// Application name, the "宋体" font family mapped to the installed CJK Song font.
void setupApplication(QApplication &app);

// Hooks for scripts: ATELION_SCREENSHOT=<file.png> writes a picture of the screen once the
// start-up is complete and ends the program; ATELION_QUIT_AFTER_START=1 only ends it (used by
// the start-up benchmark).
void installStartupHooks(TMainFrm &window);

} // namespace atelion
