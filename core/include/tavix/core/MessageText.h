#pragma once
// Keyed message texts and the plain message box.
//
// Every user-facing message that is not a fixed text is looked up by its key
// ("message1" ... "message2492") in section [Message] of the active language's
// message file:
//   <program data folder>/Config/language/<language>/MessageName.ini
// The file is read afresh on every look-up (the language packs may be edited
// while the program runs).

#include "tavix/core/Notifier.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace tavix {

// The folder of the read-only program data: the main data module's, while it
// exists, else the process-wide one.
std::filesystem::path CurrentProgramFolder();

// A language name must be one plain folder name: it comes from the settings and
// is joined into paths. Not empty, not "." or "..", no "/", "\\" or NUL.
bool IsPlainFolderName(std::string_view name);

// The message file of a language. The language name is a single folder name;
// a name that is empty, ".", ".." or holds a path separator or a NUL names no
// file (an empty path). When the folder is not found under its exact name, a
// folder whose name differs only in the case of ASCII letters is taken ("English"
// finds "english").
std::filesystem::path MessageFileName(std::string_view languageName);

// Sets Text to the value of Key in [Message] of the language's message file. A
// missing file, section or key gives the empty text. A file that cannot be read
// leaves Text unchanged and shows, for the language "chinese", "读取MessageName.ini有错误!"
// (caption "提示"), for "english" "ReadMessageName.iniError!" (caption "Cue"), and
// for any other language nothing; no error leaves the routine.
void GetMessageText(std::string_view key, std::string_view languageName, std::string& text);
// The same, returning the text (empty when it cannot be read).
std::string GetMessageText(std::string_view key, std::string_view languageName);

// A fixed Chinese text (a message box's text or caption written into the code)
// in another language: a text that is a message text of the Chinese message
// file whole, or every such message text of four characters or more found in it
// (the longest first), is replaced by the same key's text in the language's
// file ("计算出错，请调整PVT参数！" -> "Calculation failed: adjust the PVT
// parameters."). Chinese, a text without a non-ASCII character, or a text no
// message matches is returned as it is.
std::string LocalizeFixedText(std::string_view text, std::string_view languageName);

// Shows a message through the installed notifier by kind number (0 information,
// 1 warning, 2 error, 3 OK and Cancel, any other a plain box) and returns whether
// the user confirmed: true except for Cancel of kind 3.
bool ShowMessageBox(std::string_view caption, std::string_view text, int kind);

} // namespace tavix
