#pragma once

// Hooks for scripts that start the editor and need to know when its first screen is up.
namespace atelion {

class TMainFrm;

// Hooks for scripts: ATELION_SCREENSHOT=<file.png> writes a picture of the screen once the
// start-up is complete and ends the program; ATELION_QUIT_AFTER_START=1 only ends it (used by
// the start-up benchmark).
void installStartupHooks(TMainFrm &window);

} // namespace atelion
