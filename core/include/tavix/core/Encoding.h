#pragma once
// Text encodings at the file boundary. In memory every text is UTF-8; files we
// read may be GBK (the Chinese ANSI code page), UTF-8 or UTF-16, and the document
// file stores texts as GB18030, a superset of GBK that loses nothing.

#include <string>
#include <string_view>

namespace tavix {

enum class TTextEncoding {
    Utf8,    // UTF-8 without a byte-order mark (plain ASCII falls here too)
    Utf8Bom, // UTF-8 with the mark EF BB BF
    Utf16LE, // mark FF FE
    Utf16BE, // mark FE FF
    Gbk,     // anything else: the Chinese ANSI code page, read as GB18030
};

// A complete UTF-8 check (no overlong forms, no surrogates, four-byte forms up
// to U+10FFFF allowed, nothing cut off at the end): the one UTF-8 test of the
// readers of text files, through DetectTextEncoding. (A looser test that let
// overlong forms or a cut-off last sequence pass would take some GBK texts for
// UTF-8.)
bool IsStrictUtf8(std::string_view bytes);

// Decides how the bytes of a text file are encoded: a byte-order mark first,
// then UTF-8 when the bytes are completely valid UTF-8 (IsStrictUtf8), else GBK.
TTextEncoding DetectTextEncoding(std::string_view bytes);

// Decodes the whole byte content of a text file to UTF-8 by DetectTextEncoding.
// A byte-order mark is dropped; bytes that cannot be decoded become U+FFFD.
std::string DecodeText(std::string_view bytes);
std::string DecodeText(std::string_view bytes, TTextEncoding encoding);

// GBK (read as GB18030) to UTF-8; undecodable bytes become U+FFFD.
std::string GbkToUtf8(std::string_view gbk);
// UTF-8 to GBK; characters GBK lacks become "?".
std::string Utf8ToGbk(std::string_view utf8);
// UTF-8 to GB18030 and back: lossless for every Unicode character.
std::string Utf8ToGb18030(std::string_view utf8);
std::string Gb18030ToUtf8(std::string_view gb);

// Cuts a UTF-8 text to at most maxBytes bytes without splitting a character.
std::string TruncateUtf8(std::string_view utf8, size_t maxBytes);

// The characters (code points) of a UTF-8 text: every byte that does not
// continue a sequence starts one, so a malformed byte counts as one character.
size_t Utf8CharacterCount(std::string_view utf8);

} // namespace tavix
