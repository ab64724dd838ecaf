#pragma once
// The program's start-up: one instance per user, the data modules, the title,
// the splash, the main window and the document named on the command line.

#include "tavix/ui/main/SelfRun.h"

namespace tavix {

class TWindowRegistry;

// The whole run of the program; returns the process exit code. The main window
// opens its windows from `windows`, which the program filled beforehand; a
// command line that asks the program to play itself (a picture, a scenario) is
// run by what `selfRun` makes of it.
int RunTavix(int argc, char** argv, const TWindowRegistry& windows,
             const TSelfRunMaker& selfRun = {});

} // namespace tavix
