#pragma once
// The document file's fuzz entry: the bytes are written to a private temporary
// file, opened as a document, upgraded when old, and every stored table is read
// through the document's own readers and the loaders of the document managers.
// Any outcome but a clear error (an exception derived from std::exception) or a
// good read is a fault: a crash, a hang or a sanitizer report.

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace tavix::docfuzz {

int FuzzReadDocument(const uint8_t* data, size_t size);

// Writes the seed documents (a new one, a filled one, an old-layout one) into
// `dir`; they start the fuzzer's corpus and the regression test's mutations.
void WriteSeedDocuments(const std::filesystem::path& dir);

} // namespace tavix::docfuzz
