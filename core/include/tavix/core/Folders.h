#pragma once
// Where the program finds its read-only data and where it writes.
//
// The program never writes beside itself. Read-only data (Config/, Report/,
// Picture/, Res/, help) is installed beside the program as <prefix>/share/tavix;
// everything the system writes lives in per-user folders:
//   config  $XDG_CONFIG_HOME/tavix   config.ini, DefaultValue.ini
//   data    $XDG_DATA_HOME/tavix     Default.tavix, log.txt, residual and report state
//   runtime $XDG_RUNTIME_DIR/tavix   answer and stop markers (private, mode 0700)
// TAVIX_HOME, when set, overrides all four: share/, config/, data/ and run/ below it.

#include <filesystem>
#include <string>

namespace tavix {

struct TFolders {
    std::filesystem::path ProgramFolder; // read-only program data (Config/, Report/ ...)
    std::filesystem::path ConfigFolder;  // per-user settings
    std::filesystem::path DataFolder;    // per-user data written by the program
    std::filesystem::path RuntimeFolder; // private per-user runtime files
};

// Resolves the four folders from the environment (TAVIX_HOME, XDG_*, HOME) and
// the location of the running program. Creates nothing.
TFolders ResolveFolders();

// The process-wide folders, resolved once on first use. ResetFolders() resolves
// them again (tests change TAVIX_HOME between cases).
const TFolders& Folders();
void ResetFolders();

// Creates the folder and its parents when missing; the runtime folder is made
// private to the user (0700). Throws EFileError when that fails, or when the
// runtime folder belongs to another user or is open to others.
void EnsureFolder(const std::filesystem::path& folder);
void EnsurePrivateFolder(const std::filesystem::path& folder);

// The folder of the running program file (without a trailing separator).
std::filesystem::path GetProgramFolder();

// The user's desktop folder: XDG_DESKTOP_DIR from user-dirs.dirs, else ~/Desktop,
// else the home folder.
std::filesystem::path GetDesktopFolder();

} // namespace tavix
