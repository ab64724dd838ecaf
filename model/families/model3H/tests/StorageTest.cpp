// The H-type changing storage of the dual-porosity family, in the root and in
// the boundary members (descriptors included) alike.

#include "../../model3/tests/ChangingStorageChecks.h"

namespace {

TEST(Model3H, RootAgainstMpmathInversion) {
    tavix::test::ExpectRootAgainstMpmath("TModel3H");
}

TEST(Model3H, WithTheStorageUnchangedEveryMemberIsItsConstantStorageTwin) {
    tavix::test::ExpectNeutralStorageGivesTheTwins(tavix::families::TStorageKind::H);
}

TEST(Model3H, TheRootAndEveryKindOfBoundaryMemberShowTheirStorageChange) {
    for (const auto& [member, twin] :
         {std::pair{"TModel3H", "TModel3"}, std::pair{"TModel311H", "TModel311"},
          std::pair{"TModel322H", "TModel322"}, std::pair{"TModel333H", "TModel333"},
          std::pair{"TModel341H", "TModel341"}, std::pair{"TModel361H", "TModel361"},
          std::pair{"TModel382H", "TModel382"}, std::pair{"TModel391H", "TModel391"}}) {
        tavix::test::ExpectTheStorageChange(member, twin);
    }
}

} // namespace
