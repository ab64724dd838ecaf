// The F-type changing storage of the transient dual-porosity family: with the
// storage unchanged every member, of either block shape, is its constant-storage
// twin; the root and every kind of boundary member show their storage change.

#include "../../model11/tests/TransientStorageChecks.h"

namespace {

TEST(Model11F, WithTheStorageUnchangedEveryMemberIsItsConstantStorageTwin) {
    tavix::test::ExpectNeutralStorageGivesTransientTwins(tavix::families::TStorageKind::F);
}

TEST(Model11F, TheRootAndEveryKindOfBoundaryMemberShowTheirStorageChange) {
    tavix::test::ExpectTheStorageChanges("F");
}

} // namespace
