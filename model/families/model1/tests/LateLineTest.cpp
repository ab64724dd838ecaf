// The rectangles' late line: past the time when every transient has decayed
// the member takes its pressure from the line (with the images' log term)
// anchored on its own coupled inversion. Held against the coupled inversion at
// every time across the switch, and its slope against the material balance of
// the closed rectangle with the wellbore's volume, 2 pi/(A + 2 pi CD).

#include "tavix/families/common/MemberModel.h"
#include "tavix/model/LaplaceInversion.h"
#include "tavix/model/ModelFactory.h"
#include "tavix/model/ModelTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

using namespace tavix;

namespace {

struct TCase {
    const char* Code; // the class
    double Cd, Skin;
    double D[4];
};

std::unique_ptr<families::TMemberModel> Make(const TCase& c) {
    const TModelTableEntry* entry = FindModelTableClass(c.Code);
    EXPECT_NE(entry, nullptr) << c.Code;
    std::unique_ptr<TModel> model = TModelFactory().CreateModel(std::string(entry->Code));
    EXPECT_NE(model, nullptr) << c.Code;
    auto* member = dynamic_cast<families::TMemberModel*>(model.get());
    EXPECT_NE(member, nullptr) << c.Code;
    model.release();
    std::unique_ptr<families::TMemberModel> out(member);
    out->DimensionlessParams.FindByCode("9.1")->Value = c.Cd;
    out->DimensionlessParams.FindByCode("17.2")->Value = c.Skin;
    const char* codes[] = {"9.4", "9.5", "9.6", "9.7"};
    for (int i = 0; i < 4; ++i) {
        out->DimensionlessParams.FindByCode(codes[i])->Value = c.D[i];
    }
    return out;
}

// The closed rectangle (TModel191) with storage from none to 1e4, skins -2 to
// 3, rectangles from nearly square to long and thin.
constexpr TCase Cases[] = {
    {"TModel191", 100, 2, {100, 300, 200, 150}},  {"TModel191", 100, 0, {100, 200, 300, 400}},
    {"TModel191", 1e4, -2, {100, 300, 200, 150}}, {"TModel191", 1000, 3, {50, 60, 400, 900}},
    {"TModel191", 10, -1, {30, 40, 50, 60}},      {"TModel191", 0, 2, {100, 300, 200, 150}},
};

TEST(LateLine, AgreesWithTheCoupledInversionAcrossTheSwitch) {
    for (const TCase& c : Cases) {
        auto line = Make(c);
        auto coupled = Make(c);
        coupled->SetLateLine(false);
        double worst = 0.0;
        for (double t = 1e3; t <= 1e10; t *= std::pow(10.0, 0.1)) {
            const double p = line->DimensionlessPressure(t);
            const double q = coupled->DimensionlessPressure(t);
            ASSERT_TRUE(std::isfinite(p) && std::isfinite(q)) << c.Code << " " << t;
            worst = std::max(worst, std::abs(p - q) / std::abs(q));
        }
        const double start = line->LateLineStart();
        EXPECT_TRUE(std::isfinite(start) && start < 1e9) << c.Code << " " << c.Cd << " " << c.Skin;
        // The anchor's tolerance and the inversion's own rounding between
        // neighbouring times (1e-10 and about 1e-12 with up to twelve terms,
        // 1e-8 and some 4e-8 with fourteen, whose weights reach 1.7e8), far
        // inside the families' 0.3 %.
        const double bound = line->StehfestTermCount() > 12 ? 1e-7 : 1e-9;
        EXPECT_LT(worst, bound) << c.Code << " " << c.Cd << " " << c.Skin << " from " << start;
    }
}

// In pss the closed rectangle drains its pore volume and the wellbore's:
// dp/dtD = 2 pi/(A + 2 pi CD), A the rectangle's area in well radii squared.
// A Stehfest inversion takes a line t for sum V_k/k^2 t/ln2 (the weights are
// exact for a constant, not for t), which the late line keeps: the slope is
// the balance times that factor, 1 + 1.54e-4 with eight terms (the weights
// written out here) and the member's own count's from its weights.
TEST(LateLine, ClosedSlopeIsTheMaterialBalance) {
    const double weights[] = {-1.0 / 3,     145.0 / 3, -906,         16394.0 / 3,
                              -43130.0 / 3, 18730,     -35840.0 / 3, 8960.0 / 3};
    double eight = 0.0;
    for (int k = 1; k <= 8; ++k) {
        eight += weights[k - 1] / (k * k);
    }
    EXPECT_NEAR(eight / std::numbers::ln2, 1.000154, 1e-6);
    const auto onLine = [](int terms) {
        double sum = 0.0;
        for (std::size_t k = 1; k <= static_cast<std::size_t>(terms); ++k) {
            sum += StehfestWeights(terms)[k - 1] / static_cast<double>(k * k);
        }
        return sum / std::numbers::ln2;
    };
    EXPECT_NEAR(onLine(8), eight / std::numbers::ln2, 1e-12);
    for (const TCase& c : Cases) {
        auto model = Make(c);
        const double t = 1e9;
        const double slope =
            (model->DimensionlessPressure(2.0 * t) - model->DimensionlessPressure(t)) / t;
        const double area = (c.D[0] + c.D[1]) * (c.D[2] + c.D[3]);
        const double balance = 2.0 * std::numbers::pi / (area + 2.0 * std::numbers::pi * c.Cd);
        // The log term's c ln 2/t is below 1e-9 of the slope here.
        EXPECT_NEAR(slope, onLine(model->StehfestTermCount()) * balance, 1e-7 * balance)
            << c.Cd << " " << c.Skin;
    }
}

} // namespace
