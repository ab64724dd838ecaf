// The F-type changing storage of the dual-porosity family, in the root and in
// the boundary members (descriptors included) alike.

#include "../../model3/tests/ChangingStorageChecks.h"

namespace {

TEST(Model3F, RootAgainstMpmathInversion) {
    tavix::test::ExpectRootAgainstMpmath("TModel3F");
}

TEST(Model3F, TheRootAndEveryKindOfBoundaryMemberShowTheirStorageChange) {
    for (const auto& [member, twin] :
         {std::pair{"TModel3F", "TModel3"}, std::pair{"TModel3F11", "TModel311"},
          std::pair{"TModel3F22", "TModel322"}, std::pair{"TModel3F33", "TModel333"},
          std::pair{"TModel3F41", "TModel341"}, std::pair{"TModel3F61", "TModel361"},
          std::pair{"TModel3F82", "TModel382"}, std::pair{"TModel3F91", "TModel391"}}) {
        tavix::test::ExpectTheStorageChange(member, twin);
    }
}

} // namespace
