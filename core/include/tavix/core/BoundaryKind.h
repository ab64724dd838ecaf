#pragma once
// Whether a boundary of the current model is closed ("封闭") or at constant
// pressure ("定压"), for the result tables and the report.
//
// The model code's 8th letter gives the outer geometry; the boundary combination
// (BorderID) gives one decimal digit per boundary, from the left: boundary 1 takes
// 1 (closed) or 2 (constant pressure), boundary 2 takes 3 or 4, boundary 3 5 or 6,
// boundary 4 7 or 8. An odd digit is closed, an even one constant pressure.

#include <string>
#include <string_view>

namespace tavix {

inline constexpr std::string_view BoundaryClosedText = "封闭";
inline constexpr std::string_view BoundaryConstantPressureText = "定压";

// Number of outer boundaries of the geometry letter (letter 8 of the code): 1 for
// "B" and "K", 2 for "C" and the wedges "E" to "H", 3 for "D", 4 for "J"; 0 for
// any other letter.
int BoundaryCount(char letter8);

// Text becomes "封闭", "定压" or empty for the boundary-distance parameter Symbol
// ("d" or "re" for the single boundary of geometries "B" and "K"; "d1".."d4" for
// two boundaries "C", "E", "F", "G", "H", three "D" and four "J"; exact,
// case-sensitive). A symbol that names no boundary of the geometry, a combination
// not made for it, a code shorter than eight letters or any other geometry give
// the empty text.
void GetBoundaryTypeText(std::string_view modelCode, int borderId, std::string_view symbol,
                         std::string& text);
std::string GetBoundaryTypeText(std::string_view modelCode, int borderId, std::string_view symbol);

// The same kind as the word a parameter's label puts right after its symbol, in
// the language of the texts: "封闭" / "定压" in Chinese ("边界距离(d封闭)"),
// ", closed" / ", constant pressure" in English ("Distance to boundary(d,
// closed)"); empty where GetBoundaryTypeText is.
std::string BoundaryKindLabel(std::string_view modelCode, int borderId, std::string_view symbol,
                              std::string_view language);

} // namespace tavix
