#pragma once
// Which distance of a model is which side, for the models whose display name
// another model shares ("...混合...", or one name on two side orders): the
// name alone does not tell them apart, so the model selection and the model
// information add each boundary distance's parameter, the side it measures to
// and that side's kind, in the chosen language.

#include <string>
#include <string_view>

namespace tavix {

namespace families {
struct TMemberSpec;
}

// The member row of a code's class (read from its family's member table; no
// model is made), or nullptr for a code without a member row.
const families::TMemberSpec* MemberSpecOf(std::string_view code);

// What the member of a code reads of the document that the selection window's
// dialogs enter: the fracture count, the spacings and half-lengths (the fracture
// dialogs), the two branches' middle lengths (the branch dialog). All false for
// a code without a member row.
struct TMemberInputs {
    bool FractureCount = false;
    bool FractureSpacings = false;
    bool FractureHalfLengths = false;
    bool BranchLengths = false;
    bool Fractures() const { return FractureCount || FractureSpacings || FractureHalfLengths; }
};
TMemberInputs MemberInputsOf(std::string_view code);

// The member's side kinds in the boundary editor's order ('N', 'P'): a U's
// upper, lower and middle side, a rectangle's lower, right, upper and left
// side, a channel's or a wedge's upper and lower, a fault's or a circle's one;
// the row's own order is the order of its distances (a U's upper, middle and
// lower; a rectangle's upper, left, lower, right, or with the first side facing
// the second upper, lower, left, right). Empty for a code without a member row
// or a boundary of other sides.
std::string EditorSidesOf(std::string_view code);

// Whether another created model of the table has the same display name
// (the table's Chinese name) as the model of this code.
bool SharesItsName(std::string_view code);

// "Distance to wedge side 1 (12.1): upper side, no-flow; Distance to wedge
// side 2 (12.2): lower side, constant pressure" in the language: one part per
// boundary distance of the model's row, in its list order; empty for a code
// that creates no model or whose boundary has no side distances.
std::string SidesText(std::string_view code, std::string_view language);

// SidesText after the boundary caption, for the models that share their name;
// empty for the others.
std::string DistinguishingSidesText(std::string_view code, std::string_view language);

} // namespace tavix
