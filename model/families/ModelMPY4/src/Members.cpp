// The member table of the partially penetrating wells in two-zone composites:
// each class with its well block and the form in which it asks the Python side
// for its bounds; the rest of each row is read from its identifier
// (DescriptorRows.h).

#include "tavix/families/ModelMPY4/Models.h"

#include <vector>

namespace tavix::ModelMPY4 {

namespace {

using namespace families;

constexpr auto Codes = TDefineParamsForm::CodesOnly;
// Used by four rows only, TModelMPY41F, 42F, 43F and 43H. The form is chosen class by class and
// does not follow from the suffix: 43H has it while 41H and 42H take Codes.
constexpr auto Before = TDefineParamsForm::RequestThenCodes;
constexpr const TDescriptorWell* Partial = &PartialDescriptorWell;

// Twelve numbers by four storage variants give 48 rows, whose names match the TAVIX_MEMBER_CLASS
// lines of Models.h one for one. All rows point at the same well block, so a change to that block
// reaches the whole family.
constexpr TDescriptorClass Classes[] = {
    {"TModelMPY41", Partial, Codes},   {"TModelMPY41F", Partial, Before},
    {"TModelMPY41H", Partial, Codes},  {"TModelMPY41W", Partial, Codes},
    {"TModelMPY42", Partial, Codes},   {"TModelMPY42F", Partial, Before},
    {"TModelMPY42H", Partial, Codes},  {"TModelMPY42W", Partial, Codes},
    {"TModelMPY43", Partial, Codes},   {"TModelMPY43F", Partial, Before},
    {"TModelMPY43H", Partial, Before}, {"TModelMPY43W", Partial, Codes},
    {"TModelMPY44", Partial, Codes},   {"TModelMPY44F", Partial, Codes},
    {"TModelMPY44H", Partial, Codes},  {"TModelMPY44W", Partial, Codes},
    {"TModelMPY45", Partial, Codes},   {"TModelMPY45F", Partial, Codes},
    {"TModelMPY45H", Partial, Codes},  {"TModelMPY45W", Partial, Codes},
    {"TModelMPY46", Partial, Codes},   {"TModelMPY46F", Partial, Codes},
    {"TModelMPY46H", Partial, Codes},  {"TModelMPY46W", Partial, Codes},
    {"TModelMPY47", Partial, Codes},   {"TModelMPY47F", Partial, Codes},
    {"TModelMPY47H", Partial, Codes},  {"TModelMPY47W", Partial, Codes},
    {"TModelMPY48", Partial, Codes},   {"TModelMPY48F", Partial, Codes},
    {"TModelMPY48H", Partial, Codes},  {"TModelMPY48W", Partial, Codes},
    {"TModelMPY49", Partial, Codes},   {"TModelMPY49F", Partial, Codes},
    {"TModelMPY49H", Partial, Codes},  {"TModelMPY49W", Partial, Codes},
    {"TModelMPY410", Partial, Codes},  {"TModelMPY410F", Partial, Codes},
    {"TModelMPY410H", Partial, Codes}, {"TModelMPY410W", Partial, Codes},
    {"TModelMPY411", Partial, Codes},  {"TModelMPY411F", Partial, Codes},
    {"TModelMPY411H", Partial, Codes}, {"TModelMPY411W", Partial, Codes},
    {"TModelMPY412", Partial, Codes},  {"TModelMPY412F", Partial, Codes},
    {"TModelMPY412H", Partial, Codes}, {"TModelMPY412W", Partial, Codes},
};

} // namespace

// The address of this function is the template argument of TModelMPY4Partial, so its signature has
// to stay that of the Table parameter in TPartialDescriptorOf.
std::span<const TMemberSpec> MemberTable() {
    // Built on the first call, under the language's guard for local statics, and kept for later
    // calls. The returned span only views the vector's storage: with a plain local it would dangle
    // on return, and const keeps the rows from being reallocated under spans already handed out.
    static const std::vector<TMemberSpec> rows = DescriptorRows(Classes);
    return rows;
}

} // namespace tavix::ModelMPY4
