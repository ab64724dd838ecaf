#pragma once
// Entry of the text import's fuzz target: imports the bytes as a gauge file with
// the default rules, checks that the record is whole (every column as long as
// the row count, the rows numbered, every data line of the file a row), converts
// the date and time fields and matches the templates. A bad
// file must end in EImportError and an unreadable time in ETimeConvertError;
// anything else (a crash, another exception, a broken record) is a fault.

#include <cstddef>
#include <cstdint>

namespace tavix::importfuzz {
int FuzzTextImport(const uint8_t* data, size_t size);
}
