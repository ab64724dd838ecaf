// The changing-storage laws over their change, as the composition inverts
// them, against the high-precision curves of tools/oracles/storage_inversion.py
// (data/storage_inversion.csv): the homogeneous well with the early/late law
// (storage ratios CD/Ca from 1/10 to 1000, skins -3 to 5, changes inside the
// wellbore storage and long after it has ended) and the amplitude law, F and
// H, at the times from a tenth of the law's time to a thousand times it. The
// rows name eight terms, as most changing-storage rows do; the composition
// takes twelve over the change and the law's time-domain form there.

#include "MemberTestSupport.h"
#include "TestSupport.h"

#include "tavix/families/common/FractureRows.h"
#include "tavix/families/common/HomogeneousRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace tavix;
using namespace tavix::families;

namespace {

constexpr TListEntry Head[] = {
    {.Code = "9.1", .Default = 100.0, .Domain = TDomain::NonNegative, .Label = "CD"},
    {.Code = "17.2", .Default = 0.0, .Label = "S"},
};

template <TStorageKind Kind, bool EarlyLate>
constexpr TMemberSpec LawRow() {
    TMemberSpec spec{.ClassName = "TTestMember"};
    spec.Dimensionless.Parts[0] = Head;
    spec.Kernel = {.Laplace = &HomogeneousWell, .Inputs = WellInputs};
    if constexpr (EarlyLate) {
        spec.Dimensionless.Parts[1] = ChangingStorageDim;
        spec.Storage = EarlyLateStorageLaw(Kind, ChangingStorageInputs);
    } else {
        spec.Dimensionless.Parts[1] = AmplitudeDim;
        spec.Storage = AmplitudeStorageLaw(Kind, AmplitudeInputs);
    }
    return spec;
}

constexpr TMemberSpec Rows[2][2] = {
    {LawRow<TStorageKind::F, true>(), LawRow<TStorageKind::F, false>()},
    {LawRow<TStorageKind::H, true>(), LawRow<TStorageKind::H, false>()}};
const TModelTableEntry Entry = tavix::test::TestEntry("AAAABAAAAA", "", "17.3,17.2,17.1");

// pD to half the program's 0.3 % (measured: 9.4e-4 at worst, the F law with a
// storage that shrinks a thousandfold, where the time-domain form hands over
// to Stehfest's sums) and its log derivative (central differences over 2 % in
// tD) to a twentieth, of its value or of 0.05 where it passes through 0
// (measured: 0.042). Stehfest's sums alone miss a change long after the
// wellbore storage has ended by up to 7.4 % (the H law) and its derivative by
// 0.22.
TEST(StorageInversion, TheLawsOverTheirChangeAgainstMpmath) {
    tavix::test::TRepositoryData data;
    const auto table = families::test::ReadTable("storage_inversion.csv");
    ASSERT_EQ(table.Rows.size(), 26u * 17u);
    constexpr double h = 0.01;
    for (const auto& row : table.Rows) {
        SCOPED_TRACE(row.Describe());
        const int kind = row.Text("kind") == "F" ? 0 : 1;
        const int law = row.Text("law") == "early/late" ? 0 : 1;
        auto member = tavix::test::MakeMember(Rows[kind][law], Entry);
        EXPECT_EQ(member->StehfestTermCount(), 12);
        const double values[] = {row.Number("CD"), row.Number("S"), row.Number("first"),
                                 row.Number("second")};
        for (int i = 0; i < 4; ++i) {
            member->DimensionlessParams[i].Value = values[i];
        }
        const double t = row.Number("tD");
        const double p = member->DimensionlessPressure(t);
        const double d = (member->DimensionlessPressure(t * std::exp(h)) -
                          member->DimensionlessPressure(t * std::exp(-h))) /
                         (2.0 * h);
        const double pD = row.Number("pD");
        const double dpD = row.Number("dpD");
        EXPECT_NEAR(p, pD, 1.5e-3 * pD);
        EXPECT_NEAR(d, dpD, 0.05 * std::max(std::abs(dpD), 0.05));
    }
}

} // namespace
