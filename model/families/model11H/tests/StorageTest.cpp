// The H-type changing storage of the transient dual-porosity family: with the
// storage unchanged every member, of either block shape, is its constant-storage
// twin; the root and every kind of boundary member show their storage change.

#include "../../model11/tests/TransientStorageChecks.h"

namespace {

TEST(Model11H, WithTheStorageUnchangedEveryMemberIsItsConstantStorageTwin) {
    tavix::test::ExpectNeutralStorageGivesTransientTwins(tavix::families::TStorageKind::H);
}

TEST(Model11H, TheRootAndEveryKindOfBoundaryMemberShowTheirStorageChange) {
    tavix::test::ExpectTheStorageChanges("H");
}

} // namespace
