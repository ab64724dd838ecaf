#pragma once
// Reading and writing whole files.

#include <filesystem>
#include <string>
#include <string_view>

namespace tavix {

// All bytes of a file. Throws EFileError naming the file when it cannot be read.
std::string ReadFileBytes(const std::filesystem::path& fileName);

// All bytes of a file, read while it stood still: a file whose identity, size
// or change time moved during the read (a writer rewriting it in place, or
// renaming a new copy over it) is read again, a few times at most, with a short
// pause between; the last read is returned when the file never stands still.
// Throws EFileError naming the file when it cannot be read.
std::string ReadFileBytesSteady(const std::filesystem::path& fileName);

// Reads a whole text file with encoding detection (byte-order marks, UTF-8, else
// GBK) and returns it as UTF-8. Nothing of the text is dropped: characters that
// cannot be decoded become U+FFFD, and genuine question marks stay. Throws
// EFileError when the file cannot be read.
void ReadTextFileAutoEncoding(const std::filesystem::path& fileName, std::string& text);
std::string ReadTextFileAutoEncoding(const std::filesystem::path& fileName);

// Writes a file so that a failure never leaves it half written: the bytes go to
// a new file beside it, which is flushed to disk and then renamed over the old
// one. Throws EFileError naming the file on failure; the old file is then intact.
void WriteFileAtomic(const std::filesystem::path& fileName, std::string_view bytes);

// Writes a new file the same way, whole or not at all, but only under a name
// that is free: false when a file of that name exists (it is left as it was).
// Throws EFileError naming the file on any other failure.
bool CreateFileAtomic(const std::filesystem::path& fileName, std::string_view bytes);

} // namespace tavix
