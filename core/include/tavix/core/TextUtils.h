#pragma once
// Small text routines shared by the whole program: splitting at a separator, the
// line tests of the test-data import, name=value lines and the code letters of
// the model-selection dialogs. Texts are UTF-8; comparisons "without regard to
// letter case" fold ASCII letters only.

#include "tavix/core/ArrayTypes.h"

#include <string>
#include <string_view>

namespace tavix {

// Pieces of Text between the occurrences of Separator, in order, from index 0.
// Separator must be one character (one code point); a longer separator never
// matches and Text comes back whole. Two adjacent separators give an empty piece
// between them, a leading separator a leading empty piece, and a trailing one no
// trailing empty piece; the empty Text gives one empty piece.
//   "a,b,c" -> a|b|c    "a,,b" -> a||b    "a,b," -> a|b    ",a" -> |a
void SplitString(std::string_view separator, std::string_view text, TaryString& parts);
TaryString SplitString(std::string_view separator, std::string_view text);

// The data-row test of the text import: after trimming blanks and control
// characters the line is not empty, holds no ASCII letter other than "S"/"s",
// and is made of the digits 0-9 alone once every RemoveList entry (letter case
// ignored) and every tab are removed. The letter and sign of a decimal exponent
// inside a number ("1.5E-3") are removed first, so such lines are data.
bool IsNumericDataLine(std::string_view line, const TaryString& removeList);

// The length of the decimal exponent marker ("E", "e-", "E+") at At when one
// stands there inside a number: a digit, or a digit and ".", before it and a
// digit, after an optional sign, behind it. 0 otherwise.
size_t ExponentMarkerLength(std::string_view text, size_t at);

// True when at least one TimeWords entry and one PressureWords entry occur in Line
// (letter case ignored).
bool IsHeaderLine(std::string_view line, const TaryString& timeWords,
                  const TaryString& pressureWords);

// The code letter of Index 0..25 (a model code's test, well and fluid letters from
// the document's indexes); "A" for any other index. (The way back, letter to
// index, is each reader's own: a letter that is not one of the table's is refused
// there, never read as "A".)
void IndexLetter(int index, std::string& letter);
std::string IndexLetter(int index);

// ASCII letters folded to upper case; other bytes unchanged.
std::string UpperCaseAscii(std::string_view text);
// True when Needle occurs in Text without regard to the case of ASCII letters; an
// empty Needle never occurs.
bool ContainsTextAscii(std::string_view text, std::string_view needle);

} // namespace tavix
