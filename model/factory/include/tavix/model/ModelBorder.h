#pragma once
// The boundary kinds of a model: which of its outer boundaries are closed and
// which at constant pressure, for the words its labels put beside the
// boundary distances. CreateModelWith gives every model it makes its
// TModel::BorderId from here.

#include <string_view>

namespace tavix {

// Which outer boundaries of a code's model are closed and which at constant
// pressure, as the combination number of its distances d1..d4 in their list
// order (boundary k: digit 2k-1 closed, 2k constant pressure; a single "d" or
// "re" is boundary 1): from the side kinds of the class's member row, or, for a
// class without one, from letters 8 and 9 of the code. 0 for a model without
// such boundaries (infinite, a changing-pressure or infinite side, an outer
// geometry the letters do not spell) and for a code the table does not hold.
// The code, not a stored number, decides it, so an old document's model has it.
int ModelBorderId(std::string_view code);

} // namespace tavix
