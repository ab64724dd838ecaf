#pragma once
// Which distance of a model is which side, for the models whose display name
// another model shares ("...混合...", or one name on two side orders): the
// name alone does not tell them apart, so the model selection and the model
// information add each boundary distance's parameter, the side it measures to
// and that side's kind, in the chosen language.

#include <string>
#include <string_view>

namespace tavix {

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
