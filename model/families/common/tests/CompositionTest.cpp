// The generic composition: the time adapter, the superposition of rates on it,
// the conversion recipes and factor kinds, the domain of a row's values, the
// addressing of a repeated code and a row's own key for a code.

#include "ContractTest.h"
#include "MemberTestSupport.h"

#include "tavix/core/BesselFunctions.h"
#include "tavix/core/BesselRatios.h"
#include "tavix/families/common/FractureRows.h"
#include "tavix/model/Superposition.h"
#include "tavix/specfun/ISpecialFunctions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

using namespace tavix;
using namespace tavix::families;

namespace {

constexpr TListEntry Head[] = {
    {.Code = "9.1", .Default = 100.0, .Domain = TDomain::NonNegative, .Label = "CD"},
    {.Code = "17.2", .Default = 2.0, .Label = "S"},
};
constexpr std::string_view RootInputs[] = {"9.1", "17.2"};

// One well with storage and skin, its kernel written on three time bases.
// tD: 1/(s (u K1/K0(u) + CD s)), u = sqrt(s) e^-S.
TKernelResult OnTD(double s, const TKernelCall& call) {
    const double u = std::sqrt(s) * std::exp(-call.In[1]);
    return KernelValue(1.0 / (s * (u * BesselK1OverK0(u) + call.In[0] * s)));
}
// tD/CD: 1/(q (q + z K1/K0(z))), z = sqrt(q/(CD e^2S)).
TKernelResult OnTDOverCD(double q, const TKernelCall& call) {
    const double z = std::sqrt(q / (call.In[0] * std::exp(2.0 * call.In[1])));
    return KernelValue(1.0 / (q * (q + z * BesselK1OverK0(z))));
}
// tD e^2S: 1/(q (sqrt(q) K1/K0(sqrt(q)) + CD e^2S q)).
TKernelResult OnTDe2S(double q, const TKernelCall& call) {
    const double r = std::sqrt(q);
    return KernelValue(1.0 /
                       (q * (r * BesselK1OverK0(r) + call.In[0] * std::exp(2.0 * call.In[1]) * q)));
}

constexpr TMemberSpec Row(TLaplaceKernel kernel, TTimeArgument time) {
    TMemberSpec spec{.ClassName = "TTestMember"};
    spec.Dimensionless.Parts[0] = Head;
    spec.Kernel = {.Laplace = kernel, .Inputs = RootInputs};
    spec.Time = time;
    return spec;
}

constexpr TMemberSpec InTD = Row(&OnTD, TTimeArgument::TD);
constexpr TMemberSpec InTDOverCD = Row(&OnTDOverCD, TTimeArgument::TDOverCD);
constexpr TMemberSpec InTDe2S = Row(&OnTDe2S, TTimeArgument::TDTimesE2S);

const TModelTableEntry Plain = test::TestEntry("AAAAFAKAAA", "", "17.3,17.2,17.1");
// One of the five threshold-gradient codes, whose DimensionlessPressure takes tD/CD.
const TModelTableEntry Threshold = test::TestEntry("AAABBAAAAA", "", "17.3,17.2,17.1");

TEST(Composition, AKernelOnAnyTimeBaseGivesOneCurveAtTheSameTD) {
    test::TRepositoryData data;
    auto td = test::MakeMember(InTD, Plain);
    auto scaled = test::MakeMember(InTDOverCD, Plain);
    auto skinned = test::MakeMember(InTDe2S, Plain);
    for (const auto& [cd, skin] : {std::pair{100.0, 2.0}, std::pair{1e4, -1.0}}) {
        for (auto* m : {td.get(), scaled.get(), skinned.get()}) {
            m->DimensionlessParams[0].Value = cd;
            m->DimensionlessParams[1].Value = skin;
        }
        // The three invert the kernel at other s: the eight-term Stehfest sum
        // carries its kernel values' rounding times its weights' size, 5.4e4 u =
        // 6e-12 for values rounded to an ulp (held at 1e-11).
        for (double t : {1e-2, 1.0, 1e2, 1e4, 1e6, 1e8}) {
            const double p = td->DimensionlessPressure(t);
            ASSERT_TRUE(std::isfinite(p));
            EXPECT_NEAR(scaled->DimensionlessPressure(t), p, 1e-11 * p) << cd << " " << t;
            EXPECT_NEAR(skinned->DimensionlessPressure(t), p, 1e-11 * p) << cd << " " << t;
        }
        // The Python road's one function is the transform in tD whatever the base.
        for (double s : {1e-6, 1e-2, 1.0, 1e3}) {
            const double f = td->PythonRoadLaplace(s);
            EXPECT_NEAR(scaled->PythonRoadLaplace(s), f, 1e-13 * f) << s;
            EXPECT_NEAR(skinned->PythonRoadLaplace(s), f, 1e-13 * f) << s;
        }
    }
}

// Two rates: the superposed response is the direct sum of the rate changes
// times pD at the time since each, for a model on tD and for one of the
// threshold-gradient codes, which take tD/CD and superpose on it.
TEST(Composition, TwoRateSuperpositionIsTheDirectSum) {
    test::TRepositoryData data;
    TWellDataRecord well = test::ContractWellData();
    auto td = test::MakeMember(InTD, Plain);
    auto threshold = test::MakeMember(InTDOverCD, Threshold);
    ASSERT_TRUE(threshold->UsesStorageScaledTime());
    ASSERT_FALSE(td->UsesStorageScaledTime());
    for (auto* m : {td.get(), threshold.get()}) {
        m->Params[0].Value = 0.05; // um2
    }
    const double tf = td->TimeFactor(well);
    const double cd = td->DimensionlessParams[0].Value;
    TTestDataRecord history;
    history.Count = 2;
    history.Time = {0.0, 10.0, 1e30};
    history.Value = {0.0, 20.0, 5.0};
    const double q = std::abs(well.q());
    for (double hours : {1.0, 11.0, 100.0}) {
        SCOPED_TRACE(hours);
        const double x = tf * hours;
        double direct = td->DimensionlessPressure(x) * 20.0 / q;
        if (hours > 10.0) {
            direct += td->DimensionlessPressure(x - tf * 10.0) * (5.0 - 20.0) / q;
        }
        EXPECT_NEAR(GeneralSuperposition(*td, x, history, well), direct, 1e-12 * direct);
        // The same history in tD/CD: the same physics, to the inversion's rounding.
        EXPECT_NEAR(GeneralSuperposition(*threshold, x / cd, history, well), direct,
                    1e-10 * direct);
    }
}

// Every row of a changing storage takes twelve terms over its change (a tenth
// of alpha to 20 alpha times the cube root of CD/Ca) and its own eight away
// from it, the two sums blended over a factor of two in time between, so the
// curve has no step; it reports its twelve terms, and a storage that does not
// change takes eight throughout. A row that names its terms away from the
// change (twelve and eight) inverts the same; one of twelve, twelve throughout.
constexpr TListEntry StorageChange[] = {{.Code = "60.8", .Default = 10.0, .Label = "Ca"},
                                        {.Code = "60.9", .Default = 1000.0, .Label = "alpha"}};
constexpr std::string_view StorageChangeInputs[] = {"9.1", "60.8", "60.9"};
constexpr TMemberSpec ChangingRow(int terms, int away) {
    TMemberSpec spec = Row(&OnTD, TTimeArgument::TD);
    spec.Dimensionless.Parts[1] = StorageChange;
    spec.Storage = EarlyLateStorageLaw(TStorageKind::F, StorageChangeInputs);
    spec.StehfestTerms = terms;
    spec.StehfestTermsAwayFromStorageChange = away;
    return spec;
}
// The same law through an Apply the composition does not know: eight terms at
// every time.
TKernelResult UnknownLaw(double s, double p, std::span<const double> in) {
    return EarlyLateStorage<TStorageKind::F>(s, p, in);
}
constexpr TMemberSpec EightThroughout() {
    TMemberSpec spec = ChangingRow(8, 0);
    spec.Storage.Apply = &UnknownLaw;
    spec.Storage.Change = nullptr;
    return spec;
}
constexpr TMemberSpec Windowed = ChangingRow(12, 8);
constexpr TMemberSpec Own = ChangingRow(8, 0);
constexpr TMemberSpec Twelve = ChangingRow(12, 0);
constexpr TMemberSpec Eight = EightThroughout();

TEST(Composition, AStorageChangeTakesItsTermsOnlyWhereTheStorageChanges) {
    test::TRepositoryData data;
    auto windowed = test::MakeMember(Windowed, Plain);
    auto own = test::MakeMember(Own, Plain);
    auto twelve = test::MakeMember(Twelve, Plain);
    auto eight = test::MakeMember(Eight, Plain);
    EXPECT_EQ(windowed->StehfestTermCount(), 12);
    EXPECT_EQ(own->StehfestTermCount(), 12);
    EXPECT_EQ(eight->StehfestTermCount(), 8);
    // CD 100, Ca 10, alpha 1000: the change from tD 100 to 43089.
    for (double t : {1.0, 40.0, 2e5, 1e7}) {
        EXPECT_EQ(windowed->DimensionlessPressure(t), eight->DimensionlessPressure(t)) << t;
    }
    for (double t : {100.0, 1e3, 6.3e3, 4.3e4}) {
        EXPECT_EQ(windowed->DimensionlessPressure(t), twelve->DimensionlessPressure(t)) << t;
    }
    for (double t : {60.0, 8e4}) {
        const double p8 = eight->DimensionlessPressure(t);
        const double p12 = twelve->DimensionlessPressure(t);
        const double p = windowed->DimensionlessPressure(t);
        EXPECT_GT(p, std::min(p8, p12)) << t;
        EXPECT_LT(p, std::max(p8, p12)) << t;
    }
    for (double t : {1.0, 60.0, 1e3, 8e4, 1e7}) {
        EXPECT_EQ(own->DimensionlessPressure(t), windowed->DimensionlessPressure(t)) << t;
    }
    // No step at the ends of the blends: the share of the twelve terms' sum
    // the same on either side.
    const auto share = [&](double t) {
        const double p8 = eight->DimensionlessPressure(t);
        return (windowed->DimensionlessPressure(t) - p8) / (twelve->DimensionlessPressure(t) - p8);
    };
    for (double t : {50.0, 100.0, 43089.0, 86178.0}) {
        EXPECT_NEAR(share(t * 1.0001), share(t / 1.0001), 1e-6) << t;
    }
    // The shares the Python road reads are the ones the inversion took: at tD
    // 60, in the blend below the change, the curve is (1 - Step) x (the eight
    // terms' sum blended towards the twelve terms' by Weight) + Step x the
    // law's time-domain form over the table of the constant-storage pressure
    // (the twelve-term member with the storage neutral). The twelve-term
    // member takes the same form at the same share, so its own sum follows.
    const auto at = own->InversionShareAt(60.0);
    EXPECT_EQ(at.Over, 12);
    EXPECT_EQ(at.Away, 8);
    ASSERT_GT(at.Step, 0.0);
    ASSERT_LT(at.Step, 1.0);
    auto neutral = test::MakeMember(Twelve, Plain);
    neutral->DimensionlessParams[2].Value = 100.0; // Ca = CD
    std::vector<double> table;
    for (const double x : own->StepTableTimes()) {
        table.push_back(neutral->DimensionlessPressure(x));
    }
    ASSERT_FALSE(table.empty());
    const double form = own->StepPressureOver(table, 60.0);
    const double w = at.Step;
    const double twelveSums = (twelve->DimensionlessPressure(60.0) - w * form) / (1.0 - w);
    const double p8 = eight->DimensionlessPressure(60.0);
    EXPECT_NEAR(own->DimensionlessPressure(60.0),
                (1.0 - w) * (p8 + at.Weight * (twelveSums - p8)) + w * form, 1e-10 * p8);
    for (auto* m : {windowed.get(), eight.get()}) {
        m->DimensionlessParams[2].Value = 100.0; // Ca = CD
    }
    EXPECT_EQ(windowed->DimensionlessPressure(1e3), eight->DimensionlessPressure(1e3));
}

// Every recipe converts to the dimensionless list and back to the same values;
// the reference length and the skin of the effective radius enter as the
// recipe says.
TEST(Composition, ConversionRecipesRoundTripAndFactorsFollowTheirKind) {
    test::TRepositoryData data;
    static constexpr TListEntry Dim[] = {{.Code = "9.1"}, {.Code = "17.2"}, {.Code = "9.4"},
                                         {.Code = "9.8"}, {.Code = "9.5"},  {.Code = "60.9"}};
    static constexpr TConversionRule Rules[] = {
        {TConversion::Storage, "17.1", "9.1"},  {TConversion::Copy, "17.2", "17.2"},
        {TConversion::Length, "13.1", "9.4"},   {TConversion::RadiusWithSkin, "10.1", "9.8"},
        {TConversion::Length, "13.1#2", "9.5"}, {TConversion::StorageTime, "21.4", "60.9"},
    };
    const TWellDataRecord well = test::ContractWellData();
    const TModelTableEntry entry =
        test::TestEntry("AAAAFAKAAA", "", "17.3,17.2,17.1,13.1,10.1,25.2,13.1,21.4");
    const struct {
        std::string_view Length; // the reference length's code; empty: rw
        double L;
    } lengths[] = {{"", 0.1}, {"25.2", 30.0}};
    for (const auto& length : lengths) {
        SCOPED_TRACE(std::string(length.Length));
        TMemberSpec spec{.ClassName = "TTestMember"};
        spec.Dimensionless.Parts[0] = Dim;
        spec.Conversion = Rules;
        spec.Length = {.Code = length.Length};
        auto m = test::MakeMember(spec, entry);
        const double fit[] = {0.05, 1.5, 0.2, 40.0, 500.0, 30.0, 70.0, 2.0};
        for (int i = 0; i < 8; ++i) {
            m->Params[i].Value = fit[i];
        }
        m->ToDimensionless(well);
        const double L = length.L;
        const double unit = 2.0 * std::numbers::pi * well.phi() * well.Ct() * well.h() * L * L;
        EXPECT_NEAR(m->DimensionlessParams[0].Value, 0.2 / unit, 1e-12 * 0.2 / unit);
        EXPECT_EQ(m->DimensionlessParams[1].Value, 1.5);
        EXPECT_NEAR(m->DimensionlessParams[2].Value, 40.0 / L, 1e-12 * 40.0 / L);
        EXPECT_NEAR(m->DimensionlessParams[3].Value, 500.0 * std::exp(1.5) / L,
                    1e-12 * 500.0 * std::exp(1.5) / L);
        EXPECT_NEAR(m->DimensionlessParams[4].Value, 70.0 / L, 1e-12 * 70.0 / L);
        // A time in hours on the tD base: the time factor, permeability included.
        const double tD = 2.0 * 3.6 * 0.05 / (well.phi() * well.mu() * well.Ct() * 0.01);
        EXPECT_NEAR(m->DimensionlessParams[5].Value, tD, 1e-12 * tD);
        for (int i = 1; i < 8; ++i) {
            if (i != 5) {
                m->Params[i].Value = 0.0;
            }
        }
        m->FromDimensionless(well);
        for (int i = 1; i < 8; ++i) {
            EXPECT_NEAR(m->Params[i].Value, fit[i], 1e-12 * std::abs(fit[i])) << i;
        }
    }

    // The factor kinds, on k = 0.05 (or k1 = 0.03 and k2 = 0.05).
    const TModelTableEntry layered = test::TestEntry("AAAAFAKAAA", "", "17.3,20.1,60.15,25.2");
    const double phi = well.phi(), mu = well.mu(), ct = well.Ct(), rw = well.rw();
    const double pf = 10.0 / (0.001842 * std::abs(well.q()) * mu * well.B());
    const double tf = 3.6 / (phi * mu * ct * rw * rw);
    const struct {
        TFactorSpec Factor;
        double Pressure, Time;
    } factors[] = {
        {{}, 0.05 * pf, 0.05 * tf},
        {{.Kind = TFactor::ReferenceLength, .Codes = {"25.2"}},
         0.05 * pf,
         0.05 * tf * rw * rw / (30.0 * 30.0)},
        {{.Kind = TFactor::Mobility}, 0.05 * pf * mu, 0.05 * tf * mu},
        {{.Kind = TFactor::LayerSum, .Codes = {"20.1", "60.15"}}, 0.08 * pf, 0.08 * tf},
        {{.Kind = TFactor::LayerMean, .Codes = {"20.1", "60.15"}}, 0.04 * pf, 0.04 * tf},
        {{.Kind = TFactor::NoValue}, NAN, NAN},
    };
    for (const auto& f : factors) {
        SCOPED_TRACE(static_cast<int>(f.Factor.Kind));
        TMemberSpec spec{.ClassName = "TTestMember"};
        spec.Factors = f.Factor;
        auto m = test::MakeMember(spec, layered);
        m->Params[0].Value = 0.05;
        m->Params[1].Value = 0.03;
        m->Params[2].Value = 0.05;
        m->Params[3].Value = 30.0;
        if (std::isnan(f.Pressure)) {
            EXPECT_TRUE(std::isnan(m->PressureFactor(well)));
            EXPECT_TRUE(std::isnan(m->TimeFactor(well)));
            continue;
        }
        EXPECT_NEAR(m->PressureFactor(well), f.Pressure, 1e-12 * f.Pressure);
        EXPECT_NEAR(m->TimeFactor(well), f.Time, 1e-12 * f.Time);
    }
}

// A value outside its entry's domain, a kernel that has no value and a kernel
// input addressed as the second entry of a repeated code.
TEST(Composition, DomainsStatusesAndRepeatedCodes) {
    test::TRepositoryData data;
    static constexpr TListEntry Dim[] = {
        {.Code = "9.1", .Default = 100.0, .Domain = TDomain::NonNegative, .Label = "CD"},
        {.Code = "17.2", .Default = 0.0, .Label = "S"},
        {.Code = "9.4", .Default = 0.5, .Domain = TDomain::OpenFraction, .Label = "omega"},
        {.Code = "9.4", .Default = 3.0, .Domain = TDomain::Count, .Label = "the count"},
        {.Code = "9.8", .Default = 10.0, .Domain = TDomain::AboveOne, .Label = "reD"},
    };
    static constexpr std::string_view Inputs[] = {"9.1", "17.2", "9.4#2"};
    // The root's curve times the count, which the kernel reads as "9.4#2"; no
    // value beyond a count of 5.
    struct TKernels {
        static TKernelResult Counted(double s, const TKernelCall& call) {
            if (call.In[2] > 5.0) {
                return NoValue(TKernelStatus::NoConvergence, "the count exceeds the kernel's five");
            }
            TKernelResult root = OnTD(s, call);
            root.Value *= call.In[2];
            return root;
        }
    };
    TMemberSpec spec{.ClassName = "TTestMember"};
    spec.Dimensionless.Parts[0] = Dim;
    spec.Kernel = {.Laplace = &TKernels::Counted, .Inputs = Inputs};
    auto m = test::MakeMember(spec, Plain);
    // Addresses of the list: the n-th entry of a code; nothing else is one.
    const struct {
        const char* Address;
        int Position;
    } addresses[] = {{"9.4", 2},   {"9.4#1", 2},  {"9.4#2", 3},   {"9.4#3", -1}, {"9.4#0", -1},
                     {"9.4#", -1}, {"9.4#x", -1}, {"9.4#2x", -1}, {"9.9", -1}};
    for (const auto& a : addresses) {
        EXPECT_EQ(TMemberModel::IndexOfAddress(m->DimensionlessParams, a.Address), a.Position)
            << a.Address;
    }
    auto root = test::MakeMember(InTD, Plain);
    root->DimensionlessParams[1].Value = 0.0;
    EXPECT_NEAR(m->DimensionlessPressure(1e3), 3.0 * root->DimensionlessPressure(1e3), 1e-12);
    const struct {
        int Position;
        double Value;
        const char* Status;
    } cases[] = {
        {0, -1.0, "parameters out of range: CD (9.1) = -1 is negative"},
        {1, NAN, "parameters out of range: S (17.2) = nan is not a finite number"},
        {2, 1.0, "parameters out of range: omega (9.4) = 1 is outside (0, 1)"},
        {3, 2.5, "parameters out of range: the count (9.4) = 2.5 is not a whole number"},
        {4, 1.0, "parameters out of range: reD (9.8) = 1 is not larger than the well (1)"},
        {3, 6.0, "no value at tD = 1000: the count exceeds the kernel's five"},
    };
    for (const auto& c : cases) {
        auto fresh = test::MakeMember(spec, Plain);
        fresh->DimensionlessParams[c.Position].Value = c.Value;
        EXPECT_TRUE(std::isnan(fresh->DimensionlessPressure(1e3))) << c.Status;
        EXPECT_NE(fresh->Status.find(c.Status), std::string::npos) << fresh->Status;
    }
}

// The root's kernel that notes the model's Fennick object it is given.
const ISpecialFunctions* gSeenSpecial = nullptr;
TKernelResult SeenKernel(double s, const TKernelCall& call) {
    if (call.Special == nullptr || call.Bessel == nullptr) {
        return NoValue(TKernelStatus::OutOfRange, "no special-function object");
    }
    gSeenSpecial = call.Special;
    return OnTD(s, call);
}

// A kernel that uses the Fennick library gets the model's one object, made with
// the model and kept for its life, never one per evaluation; the model's
// Durmont object too.
TEST(Composition, AKernelGetsTheModelsSpecialFunctionObjects) {
    test::TRepositoryData data;
    TMemberSpec spec = InTD;
    spec.Kernel.Laplace = &SeenKernel;
    spec.Kernel.UsesFennick = true;
    const std::int32_t before = FennickLiveObjects();
    {
        auto m = test::MakeMember(spec, Plain);
        EXPECT_EQ(FennickLiveObjects(), before + 1);
        EXPECT_TRUE(std::isfinite(m->DimensionlessPressure(10.0)));
        const ISpecialFunctions* first = gSeenSpecial;
        EXPECT_NE(first, nullptr);
        EXPECT_TRUE(std::isfinite(m->DimensionlessPressure(1e4)));
        EXPECT_EQ(gSeenSpecial, first);
        EXPECT_EQ(FennickLiveObjects(), before + 1);
    }
    EXPECT_EQ(FennickLiveObjects(), before);
    // A row without the flag holds none.
    auto plain = test::MakeMember(InTD, Plain);
    EXPECT_EQ(FennickLiveObjects(), before);
}

// A code that means something else in a member than its own entry says takes
// its symbol, bounds, name and unit from the row's key; it keeps its code.
TEST(Composition, ARowsKeyGivesACodeItsOwnMeaning) {
    test::TTempDir temp;
    const std::filesystem::path program = temp / "program";
    std::filesystem::create_directories(program);
    std::filesystem::copy(std::filesystem::path(TAVIX_SOURCE_DIR) / "data" / "Config",
                          program / "Config", std::filesystem::copy_options::recursive);
    // Each line goes into the file's first section, which holds the entries
    // (a file may close with other sections).
    const auto append = [&program](const char* file, const char* line) {
        const std::filesystem::path path = program / "Config" / file;
        std::stringstream text;
        text << std::ifstream(path).rdbuf();
        std::string s = text.str();
        const std::size_t header = s.find('[');
        const std::size_t at = header == std::string::npos ? 0 : s.find('\n', header) + 1;
        s.insert(at, std::string(line) + "\n");
        std::ofstream(path, std::ios::trunc) << s;
    };
    append("paramSymbol.ini", "17.1@test=0.5         2           3           0           Ca");
    append("Unit/StandUnit.ini", "17.1@test=1           ");
    append("language/english/ParamName.ini", "17.1@test=Amplitude of the storage change");
    append("paramSymbol.ini", "17.2@test=-1          1           3           0           Sa");
    append("language/english/ParamName.ini", "17.2@test=Skin of the storage change");
    test::TFrameworkData data(program);
    static constexpr TListEntry Dim[] = {{.Code = "9.1"}, {.Code = "17.2", .Key = "17.2@test"}};
    static constexpr TKeyOverride Keys[] = {{"17.1#2", "17.1@test"}};
    TMemberSpec spec{.ClassName = "TTestMember"};
    spec.Dimensionless.Parts[0] = Dim;
    spec.FitKeys = Keys;
    auto m = test::MakeMember(spec, test::TestEntry("AAAAFAKAAA", "", "17.3,17.1,17.1"),
                              {.Language = "english", .UnitSystem = "StandUnit"});
    ASSERT_EQ(m->Params.Count(), 4);
    const TParam& storage = m->Params[1];
    const TParam& amplitude = m->Params[2];
    EXPECT_EQ(storage.Key, "");
    EXPECT_EQ(storage.Name, "Wellbore storage coefficient");
    EXPECT_EQ(amplitude.Code, "17.1");
    EXPECT_EQ(amplitude.Key, "17.1@test");
    EXPECT_EQ(amplitude.Name, "Amplitude of the storage change");
    EXPECT_EQ(amplitude.Symbol, "Ca");
    EXPECT_EQ(amplitude.MaxValue, 2.0);
    EXPECT_EQ(amplitude.UnitLabel, "");
    EXPECT_EQ(m->DimensionlessParams[1].Code, "17.2");
    EXPECT_EQ(m->DimensionlessParams[1].Name, "Skin of the storage change");
    EXPECT_EQ(m->DimensionlessParams[1].MinValue, -1.0);
}

} // namespace
