#include "tavix/word/ColumnFit.h"

#include "LayoutRules.h"

#include <algorithm>
#include <numeric>

namespace tavix::word {
namespace {

// Advance widths of the printable ASCII characters (32 to 126), in font sizes:
// the larger of DejaVu Sans and DejaVu Serif, read from their metrics; Times New
// Roman and 宋体 are narrower for every one of them.
constexpr double kAsciiEm[95] = {
    0.318, 0.402, 0.460, 0.838, 0.636, 0.950, 0.890, 0.275, 0.390, 0.390, 0.500, 0.838,
    0.318, 0.361, 0.318, 0.337, 0.636, 0.636, 0.636, 0.636, 0.636, 0.636, 0.636, 0.636,
    0.636, 0.636, 0.337, 0.337, 0.838, 0.838, 0.838, 0.536, 1.000, 0.722, 0.735, 0.765,
    0.802, 0.730, 0.694, 0.799, 0.872, 0.395, 0.401, 0.747, 0.664, 1.024, 0.875, 0.820,
    0.673, 0.820, 0.753, 0.685, 0.667, 0.843, 0.722, 1.028, 0.712, 0.660, 0.695, 0.390,
    0.337, 0.390, 0.838, 0.500, 0.500, 0.613, 0.640, 0.560, 0.640, 0.615, 0.370, 0.640,
    0.644, 0.320, 0.310, 0.606, 0.320, 0.974, 0.644, 0.612, 0.640, 0.640, 0.478, 0.521,
    0.402, 0.644, 0.592, 0.856, 0.592, 0.592, 0.527, 0.636, 0.337, 0.636, 0.838};

// What a renderer adds to a cell beyond its margins (rounding of the widths to
// twips, a border's half width), points.
constexpr double kCellSlack = 1.5;

bool IsWide(uint32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
           (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6) || cp >= 0x20000;
}

double EmOf(uint32_t cp) {
    if (cp >= 32 && cp < 127) {
        return kAsciiEm[cp - 32];
    }
    if (IsWide(cp)) {
        return 1.0;
    }
    switch (cp) {
    case 0x2103: // ℃ and ℉ are set from a Chinese font, a little over a font size
    case 0x2109:
        return 1.13;
    case 0x2212: // minus sign
        return 0.84;
    case 0x00B2: // ² ³ ¹
    case 0x00B3:
    case 0x00B9:
        return 0.41;
    case 0x00B7: // middle dot
        return 0.32;
    default:
        return 0.75; // other Latin, Greek and symbols: µ, μ, °, ⁻ are narrower
    }
}

// The code points of a UTF-8 text with the byte offsets they start at.
using TChar = layout::TCodePoint;

std::vector<TChar> Decode(std::string_view text) {
    return layout::DecodeUtf8(text);
}

bool IsBlank(uint32_t cp) {
    return cp == ' ' || cp == '\t' || cp == '\r' || cp == '\n' || cp == 0x3000;
}
bool IsLetter(uint32_t cp) {
    return (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z');
}
// Punctuation that keeps with the character before it (no line starts with it).
bool IsClosing(uint32_t cp) {
    switch (cp) {
    case ')':
    case ']':
    case ',':
    case '.':
    case ';':
    case ':':
    case '%':
    case 0xFF09: // ）
    case 0xFF0C: // ，
    case 0x3001: // 、
    case 0x3002: // 。
    case 0xFF1B: // ；
    case 0xFF1A: // ：
    case 0x2103: // ℃
        return true;
    default:
        return false;
    }
}
// Punctuation that keeps with the character after it (no line ends with it).
bool IsOpening(uint32_t cp) {
    return cp == '(' || cp == '[' || cp == 0xFF08 || cp == 0x3010;
}

// The letters running from the character next to at in the direction step
// (-1 before, +1 after), up to the first character that is no letter.
size_t LetterRun(const std::vector<TChar>& chars, size_t at, int step) {
    size_t n = 0;
    for (ptrdiff_t i = static_cast<ptrdiff_t>(at) + step;
         i >= 0 && i < static_cast<ptrdiff_t>(chars.size()) && IsLetter(chars[size_t(i)].Cp);
         i += step) {
        ++n;
    }
    return n;
}

// The shortest run of letters on both sides of a slash that makes it a break
// between words: a unit's symbols are shorter (the longest, "cycle" of
// "psi/cycle", has a short one before it).
constexpr size_t kWordLetters = 5;

} // namespace

double TextWidthBound(std::string_view text, double size) {
    double em = 0;
    for (const TChar& c : Decode(text)) {
        em += EmOf(c.Cp);
    }
    return em * size;
}

std::vector<std::string> UnbreakablePieces(std::string_view text) {
    const std::vector<TChar> chars = Decode(text);
    std::vector<std::string> pieces;
    std::string piece;
    auto close = [&] {
        if (!piece.empty()) {
            pieces.push_back(std::move(piece));
            piece.clear();
        }
    };
    for (size_t i = 0; i < chars.size(); ++i) {
        const uint32_t cp = chars[i].Cp;
        if (IsBlank(cp)) {
            close();
            continue;
        }
        const uint32_t prev = i > 0 ? chars[i - 1].Cp : ' ';
        // A break before a wide character, and after one, unless punctuation
        // holds the two together.
        const bool breakBefore =
            !piece.empty() && !IsClosing(cp) && !IsOpening(prev) && (IsWide(cp) || IsWide(prev));
        if (breakBefore) {
            close();
        }
        piece.append(text.substr(chars[i].At, chars[i].Size));
        // A hyphen between two letters ends its piece; a slash only between two
        // words, never inside a unit, whose symbols are short ("bbl/psi",
        // "psi/cycle", "Mscf/d" stay whole, "Pressure/Temperature" breaks).
        const uint32_t next = i + 1 < chars.size() ? chars[i + 1].Cp : ' ';
        if (cp == '-' && IsLetter(prev) && IsLetter(next)) {
            close();
        } else if (cp == '/' && LetterRun(chars, i, -1) >= kWordLetters &&
                   LetterRun(chars, i, +1) >= kWordLetters) {
            close();
        }
    }
    close();
    return pieces;
}

namespace {

constexpr double kMargins = 2 * layout::kCellMargin + kCellSlack;

void Measure(const std::string& text, double size, TColumnNeed& need) {
    for (const std::string& piece : UnbreakablePieces(text)) {
        need.Min = std::max(need.Min, TextWidthBound(piece, size) + kMargins);
    }
    need.Preferred = std::max({need.Preferred, need.Min, TextWidthBound(text, size) + kMargins});
}

} // namespace

void WidenForSpans(std::vector<TColumnNeed>& needs, const std::vector<TSpanText>& spans,
                   double size) {
    for (const TSpanText& span : spans) {
        const int first = std::max(0, span.First);
        const int last = std::min(static_cast<int>(needs.size()) - 1, span.Last);
        if (first > last) {
            continue;
        }
        TColumnNeed own{kMargins, kMargins};
        Measure(span.Text, size, own);
        const int n = last - first + 1;
        double min = 0, preferred = 0;
        for (int c = first; c <= last; ++c) {
            min += needs[c].Min;
            preferred += needs[c].Preferred;
        }
        for (int c = first; c <= last; ++c) {
            needs[c].Min += std::max(0.0, own.Min - min) / n;
            needs[c].Preferred += std::max(0.0, own.Preferred - preferred) / n;
            needs[c].Preferred = std::max(needs[c].Preferred, needs[c].Min);
        }
    }
}

std::vector<TColumnNeed> MeasureColumns(const std::vector<std::vector<std::string>>& columns,
                                        const std::vector<TSpanText>& spans, double size) {
    std::vector<TColumnNeed> needs(columns.size(), TColumnNeed{kMargins, kMargins});
    for (size_t c = 0; c < columns.size(); ++c) {
        for (const std::string& text : columns[c]) {
            Measure(text, size, needs[c]);
        }
    }
    WidenForSpans(needs, spans, size);
    return needs;
}

TColumnFit FitColumns(const std::vector<TColumnNeed>& needs, double room) {
    TColumnFit fit;
    double min = 0, preferred = 0;
    for (const TColumnNeed& n : needs) {
        min += n.Min;
        preferred += n.Preferred;
        fit.Widths.push_back(n.Min);
    }
    if (needs.empty()) {
        return fit;
    }
    if (preferred <= room) {
        for (size_t c = 0; c < needs.size(); ++c) {
            fit.Widths[c] = needs[c].Preferred * room / preferred;
        }
    } else if (min <= room) {
        const double lack = preferred - min;
        for (size_t c = 0; c < needs.size(); ++c) {
            fit.Widths[c] =
                needs[c].Min + (room - min) * (needs[c].Preferred - needs[c].Min) / lack;
        }
    } else {
        fit.Fits = false;
    }
    return fit;
}

std::vector<std::vector<int>> SplitColumns(const std::vector<TColumnNeed>& needs, double room,
                                           const std::vector<int>& repeated) {
    const int n = static_cast<int>(needs.size());
    auto isRepeated = [&](int c) {
        return std::find(repeated.begin(), repeated.end(), c) != repeated.end();
    };
    double fixed = 0;
    for (int c : repeated) {
        if (c >= 0 && c < n) {
            fixed += needs[c].Min;
        }
    }
    std::vector<std::vector<int>> parts;
    std::vector<int> part;
    double used = fixed;
    auto finish = [&] {
        std::vector<int> whole;
        for (int c = 0; c < n; ++c) {
            if (isRepeated(c) || std::find(part.begin(), part.end(), c) != part.end()) {
                whole.push_back(c);
            }
        }
        parts.push_back(std::move(whole));
        part.clear();
        used = fixed;
    };
    for (int c = 0; c < n; ++c) {
        if (isRepeated(c)) {
            continue;
        }
        if (!part.empty() && used + needs[c].Min > room) {
            finish();
        }
        part.push_back(c);
        used += needs[c].Min;
    }
    if (!part.empty() || parts.empty()) {
        finish();
    }
    return parts;
}

std::vector<TColumnNeed> MeasureTableColumns(const TTable& table, const TStyleSheet& styles,
                                             double given) {
    const int columns = table.ColumnCount();
    std::vector<std::vector<std::string>> texts(static_cast<size_t>(columns));
    std::vector<TSpanText> spans;
    double size = 0;
    for (int r = 1; r <= table.RowCount(); ++r) {
        for (int c = 1; c <= table.CellCount(r); ++c) {
            const TCell& cell = table.Cell(r, c);
            if (cell.VMerge == TVMerge::Continue) {
                continue;
            }
            for (const TParagraph& p : cell.Paragraphs) {
                const TRunFormat base = styles.ResolvedRun(p.StyleId);
                for (const TInline& item : p.Content) {
                    if (item.Kind == TInlineKind::Text) {
                        size = std::max(size, item.Format.Size.value_or(base.Size.value_or(10.5)));
                    }
                }
            }
            const std::string text = cell.Text();
            const int start = table.GridStart(r, c) - 1;
            if (cell.GridSpan > 1) {
                spans.push_back({start, start + cell.GridSpan - 1, text});
            } else if (start < columns) {
                texts[static_cast<size_t>(start)].push_back(text);
            }
        }
    }
    return MeasureColumns(texts, spans, given > 0 ? given : size > 0 ? size : 10.5);
}

void SetTableFontSize(TTable& table, double size) {
    for (TRow& row : table.Rows) {
        for (TCell& cell : row.Cells) {
            for (TParagraph& p : cell.Paragraphs) {
                p.MarkFormat.Size = size;
                for (TInline& item : p.Content) {
                    if (item.Kind == TInlineKind::Text) {
                        item.Format.Size = size;
                    }
                }
            }
        }
    }
}

void SetColumnWidths(TTable& table, const std::vector<double>& widths) {
    for (size_t c = 0; c < widths.size() && c < table.GridWidths.size(); ++c) {
        table.GridWidths[c] = widths[c];
    }
}

} // namespace tavix::word
