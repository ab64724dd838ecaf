#pragma once
// The program's start-up: one instance per user, the data modules, the title,
// the splash, the main window and the document named on the command line.

namespace tavix {

// The whole run of the program; returns the process exit code.
int RunTavix(int argc, char** argv);

} // namespace tavix
