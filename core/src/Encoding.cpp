#include "tavix/core/Encoding.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iconv.h>
#include <stdexcept>
#include <vector>

namespace tavix {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD

// Converts with iconv; an input sequence that cannot be converted is replaced
// by `replacement` and skipped (one byte at a time), so nothing stops the
// conversion half way.
// One converter per pair of encodings and thread, opened at its first use and
// kept: opening one reads the converter's tables each time.
class TConverters {
public:
    ~TConverters() {
        for (const TEntry& e : Entries_) {
            ::iconv_close(e.Cd);
        }
    }
    iconv_t Get(const char* to, const char* from) {
        for (const TEntry& e : Entries_) {
            if (std::strcmp(e.To, to) == 0 && std::strcmp(e.From, from) == 0) {
                ::iconv(e.Cd, nullptr, nullptr, nullptr, nullptr); // back to the initial state
                return e.Cd;
            }
        }
        iconv_t cd = ::iconv_open(to, from);
        if (cd == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
        }
        Entries_.push_back({to, from, cd});
        return cd;
    }

private:
    struct TEntry {
        const char* To; // the literals the callers below pass
        const char* From;
        iconv_t Cd;
    };
    std::vector<TEntry> Entries_;
};

std::string Convert(std::string_view in, const char* to, const char* from,
                    std::string_view replacement) {
    thread_local TConverters converters;
    iconv_t cd = converters.Get(to, from);
    std::string out;
    out.reserve(in.size() * 2 + 8);
    char buffer[4096];
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    while (srcLeft > 0) {
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        size_t rc = ::iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buffer, dst - buffer);
        if (rc == static_cast<size_t>(-1)) {
            if (errno == E2BIG) {
                continue;
            }
            // EILSEQ or EINVAL (cut off at the end): replace one byte and go on.
            out.append(replacement);
            ++src;
            --srcLeft;
            ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    char* dst = buffer;
    size_t dstLeft = sizeof buffer;
    ::iconv(cd, nullptr, nullptr, &dst, &dstLeft);
    out.append(buffer, dst - buffer);
    return out;
}

// ASCII is the same bytes in UTF-8, GBK and GB18030: such a text needs no
// converter (opening one costs more than most of the texts a document holds).
bool IsAscii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

bool IsContinuation(unsigned char c) {
    return c >= 0x80 && c <= 0xBF;
}

} // namespace

bool IsStrictUtf8(std::string_view bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    size_t i = 0;
    while (i < n) {
        // Plain ASCII eight bytes at a time.
        if (i + 8 <= n) {
            uint64_t word;
            std::memcpy(&word, b + i, 8);
            if ((word & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        unsigned char c = b[i];
        size_t extra;
        unsigned cp;
        if (c < 0x80) {
            i += 1;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= n) {
            return false;
        }
        for (size_t k = 1; k <= extra; ++k) {
            if (!IsContinuation(b[i + k])) {
                return false;
            }
            cp = (cp << 6) | (b[i + k] & 0x3F);
        }
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

TTextEncoding DetectTextEncoding(std::string_view bytes) {
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        return TTextEncoding::Utf8Bom;
    }
    if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFE\xFF") {
        return TTextEncoding::Utf16BE;
    }
    if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFF\xFE") {
        return TTextEncoding::Utf16LE;
    }
    // The complete check, not the import's test: that one allows overlong forms,
    // so common GBK texts ("压力" is D1 B9 C1 A6) pass it and would be misread,
    // and it refuses four-byte characters that GB18030 files never produce.
    if (IsStrictUtf8(bytes)) {
        return TTextEncoding::Utf8;
    }
    return TTextEncoding::Gbk;
}

std::string DecodeText(std::string_view bytes, TTextEncoding encoding) {
    switch (encoding) {
    case TTextEncoding::Utf8Bom:
        bytes.remove_prefix(3);
        [[fallthrough]];
    case TTextEncoding::Utf8:
        if (IsStrictUtf8(bytes)) {
            return std::string(bytes);
        }
        return Convert(bytes, "UTF-8", "UTF-8", kReplacement);
    case TTextEncoding::Utf16BE:
        return Convert(bytes.substr(2), "UTF-8", "UTF-16BE", kReplacement);
    case TTextEncoding::Utf16LE:
        return Convert(bytes.substr(2), "UTF-8", "UTF-16LE", kReplacement);
    case TTextEncoding::Gbk:
        return GbkToUtf8(bytes);
    }
    return std::string(bytes);
}

std::string DecodeText(std::string_view bytes) {
    return DecodeText(bytes, DetectTextEncoding(bytes));
}

std::string GbkToUtf8(std::string_view gbk) {
    if (IsAscii(gbk)) {
        return std::string(gbk);
    }
    return Convert(gbk, "UTF-8", "GB18030", kReplacement);
}

std::string Utf8ToGbk(std::string_view utf8) {
    if (IsAscii(utf8)) {
        return std::string(utf8);
    }
    return Convert(utf8, "GBK//TRANSLIT", "UTF-8", "?");
}

std::string Utf8ToGb18030(std::string_view utf8) {
    if (IsAscii(utf8)) {
        return std::string(utf8);
    }
    return Convert(utf8, "GB18030", "UTF-8", "?");
}

std::string Gb18030ToUtf8(std::string_view gb) {
    if (IsAscii(gb)) {
        return std::string(gb);
    }
    return Convert(gb, "UTF-8", "GB18030", kReplacement);
}

std::string TruncateUtf8(std::string_view utf8, size_t maxBytes) {
    if (utf8.size() <= maxBytes) {
        return std::string(utf8);
    }
    size_t cut = maxBytes;
    while (cut > 0 && IsContinuation(static_cast<unsigned char>(utf8[cut]))) {
        --cut;
    }
    return std::string(utf8.substr(0, cut));
}

size_t Utf8CharacterCount(std::string_view utf8) {
    size_t count = 0;
    for (const char c : utf8) {
        if (!IsContinuation(static_cast<unsigned char>(c))) {
            ++count;
        }
    }
    return count;
}

} // namespace tavix
