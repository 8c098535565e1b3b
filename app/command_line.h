#pragma once

// The editor's command-line verbs that run without a window (`--help`, `--version`,
// `--render`) and the refusal of options it does not know.
namespace atelion {

// Whether the arguments ask for a verb instead of the editor.
bool isCommandLineVerb(int argc, char **argv);

// Runs the verb; returns the exit code (0 done, 1 refused, with the reason on stderr). Creates
// its own application object on the offscreen platform, so it needs no display.
int runCommandLineVerb(int argc, char **argv);

} // namespace atelion
