#pragma once

// Hooks for scripts that start the editor and need to know when its first screen is up.
namespace atelion {

class TMainFrm;

// Hooks for scripts: ATELION_SCREENSHOT=<file.png> writes a picture of the screen once the
// start-up is complete and ends the program; ATELION_QUIT_AFTER_START=1 only ends it (used by
// the start-up benchmark). ATELION_SELECT_SLOT=<slot> selects the organ in that slot of the
// first page shown, as a click on it would; a list ("3,7") picks those organs into a group as
// Shift+clicks would (for scripts that drive the organ commands by keys).
void installStartupHooks(TMainFrm &window);

} // namespace atelion
