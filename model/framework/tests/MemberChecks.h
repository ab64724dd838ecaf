#pragma once
// What the families' member tests share: members made by class or
// code, dimensionless values set by code, the log derivative, values parsed
// from the tables' "CODE=VALUE ..." cells, a document of a fluid kind.

#include "CsvRows.h"
#include "InversionChecks.h"
#include "tavix/model/DocumentView.h"
#include "tavix/model/ModelContext.h"
#include "tavix/model/ModelFactory.h"
#include "tavix/model/ModelTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tavix::test {

inline std::unique_ptr<TModel> Make(std::string_view classOrCode) {
    const TModelTableEntry* entry = FindModelTableClass(classOrCode);
    const std::string code = entry != nullptr ? std::string(entry->Code) : std::string(classOrCode);
    auto model = TModelFactory().CreateModel(code);
    EXPECT_NE(model, nullptr) << classOrCode;
    return model;
}

// The same made with a document snapshot.
inline std::unique_ptr<TModel> MakeWith(std::string_view classOrCode,
                                        const TModelContext& context) {
    const TModelTableEntry* entry = FindModelTableClass(classOrCode);
    const std::string code = entry != nullptr ? std::string(entry->Code) : std::string(classOrCode);
    auto model = TModelFactory().CreateModel(code, {.Context = context});
    EXPECT_NE(model, nullptr) << classOrCode;
    return model;
}

// A document that says only its fluid kind (a model made with it takes the
// kind's parameter codes).
class TFluidDocument : public IDocumentView {
public:
    explicit TFluidDocument(int kind) : Kind_(kind) {}
    int FluidKind() const override { return Kind_; }
    int AnalysisMethod() const override { return 0; }
    double BaseValue(int) const override { return 0.0; }
    double RateHistoryWaterCut(int) const override { return 0.0; }
    double RateHistoryGasOilRatio(int) const override { return 0.0; }

private:
    int Kind_;
};
// The dimensionless entry of "CODE" or "CODE#n" (the n-th entry of a code the
// list holds more than once), or nullptr.
inline TParam* FindEntry(TModel& model, std::string_view address) {
    const auto hash = address.find('#');
    const std::string_view code = address.substr(0, hash);
    int entry =
        hash == std::string_view::npos ? 1 : std::stoi(std::string(address.substr(hash + 1)));
    for (int i = 0; i < model.DimensionlessParams.Count(); ++i) {
        TParam& param = model.DimensionlessParams[i];
        if (param.Code == code && --entry == 0) {
            return &param;
        }
    }
    return nullptr;
}

// The codes of a parameter list, in its order.
inline std::vector<std::string> ParamCodes(const TParamItems& list) {
    std::vector<std::string> codes;
    for (const auto& p : list) {
        codes.push_back(p->Code);
    }
    return codes;
}

inline void Set(TModel& model, std::string_view code, double value) {
    TParam* param = FindEntry(model, code);
    ASSERT_NE(param, nullptr) << model.ModelCode << " " << code;
    param->Value = value;
}

// tD dpD/dtD by a central difference in ln tD.
inline double LogDerivative(TModel& model, double t) {
    const double h = 0.05;
    return (model.DimensionlessPressure(t * std::exp(h)) -
            model.DimensionlessPressure(t * std::exp(-h))) /
           (2.0 * h);
}

// "9.1=100 17.2=2 ..." as code -> value.
inline std::map<std::string, double> ParseValues(const std::string& text) {
    std::map<std::string, double> values;
    std::stringstream stream(text);
    std::string item;
    while (stream >> item) {
        const auto eq = item.find('=');
        values[item.substr(0, eq)] = std::stod(item.substr(eq + 1));
    }
    return values;
}

// The snapshot's entries among a table's values, taken out of them: "41.8" the
// fracture count, "51.9" and "52.0" the branches' middle lengths (base values),
// "FractureSpacings#k" the k-th fracture spacing.
inline TModelContext TakeContext(std::map<std::string, double>& values) {
    TModelContext context;
    for (const char* code : {"41.8", "51.9", "52.0"}) {
        if (const auto it = values.find(code); it != values.end()) {
            context.SetBaseValue(code, it->second);
            values.erase(it);
        }
    }
    for (int k = 1;; ++k) {
        const auto it = values.find("FractureSpacings#" + std::to_string(k));
        if (it == values.end()) {
            break;
        }
        context.FractureSpacings.push_back(it->second);
        values.erase(it);
    }
    return context;
}

inline void SetAll(TModel& model, const std::map<std::string, double>& values) {
    for (const auto& [code, value] : values) {
        Set(model, code, value);
    }
}

// Each row of a member-curve table written by a family's oracle (code,
// "CODE=VALUE ..." of the dimensionless list, the time DimensionlessPressure
// takes, the high-precision pD), the member's curve within tolerance (relative).
inline void ExpectCurvesOfTable(const std::string& file, std::size_t rowCount, double tolerance) {
    const auto rows = ReadCsvRows(file);
    ASSERT_EQ(rows.size(), rowCount);
    for (const auto& row : rows) {
        auto model = Make(row[0]);
        ASSERT_NE(model, nullptr);
        SetAll(*model, ParseValues(row[1]));
        const double x = std::stod(row[2]);
        const double p = std::stod(row[3]);
        EXPECT_NEAR(model->DimensionlessPressure(x), p, tolerance * std::abs(p))
            << row[0] << " " << row[1] << " at " << x << ": " << model->Status;
    }
}

// ExpectCurvesOfTable's check, and each curve positive and rising: a row's pD
// above 0 and above the one before it of the same member and values (the
// table's times of a curve in order, as the oracles write them).
inline void ExpectRisingCurvesOfTable(const std::string& file, std::size_t rowCount,
                                      double tolerance) {
    const auto rows = ReadCsvRows(file);
    ASSERT_EQ(rows.size(), rowCount);
    std::unique_ptr<TModel> model;
    std::string curve;
    double last = 0.0;
    for (const auto& row : rows) {
        if (row[0] + "," + row[1] != curve) {
            curve = row[0] + "," + row[1];
            model = Make(row[0]);
            ASSERT_NE(model, nullptr);
            SetAll(*model, ParseValues(row[1]));
            last = 0.0;
        }
        const double x = std::stod(row[2]);
        const double expected = std::stod(row[3]);
        const double p = model->DimensionlessPressure(x);
        EXPECT_NEAR(p, expected, tolerance * std::abs(expected))
            << row[0] << " " << row[1] << " at " << x << ": " << model->Status;
        EXPECT_GT(p, last) << row[0] << " " << row[1] << " at " << x;
        last = p;
    }
}

// Each row of a Laplace-value table written by a family's oracle (class,
// "CODE=VALUE ..." of the dimensionless list, s, the high-precision value), the
// member's LaplaceSolution within tolerance (relative).
inline void ExpectLaplaceOfTable(const std::string& file, std::size_t rowCount, double tolerance) {
    const auto rows = ReadCsvRows(file);
    ASSERT_EQ(rows.size(), rowCount);
    for (const auto& row : rows) {
        auto model = Make(row[0]);
        ASSERT_NE(model, nullptr);
        SetAll(*model, ParseValues(row[1]));
        const double expected = std::stod(row[3]);
        EXPECT_NEAR(model->LaplaceSolution(std::stod(row[2])), expected,
                    tolerance * std::abs(expected))
            << row[0] << " " << row[1] << " at s " << row[2];
    }
}

// A twin of the early/late storage law with its early storage "60.8" set to its
// CD ("9.1") is its constant-storage member, curve for curve (both inverted
// with the same terms).
inline void ExpectNeutralEarlyLateTwin(std::string_view constant, std::string_view twin) {
    SCOPED_TRACE(std::string(twin) + " against " + std::string(constant));
    auto plain = Make(constant);
    auto changing = Make(twin);
    ASSERT_TRUE(plain && changing);
    Set(*changing, "60.8", FindEntry(*changing, "9.1")->Value);
    for (double t = 1e-2; t <= 1e8; t *= 100.0) {
        const double expected = plain->DimensionlessPressure(t);
        EXPECT_NEAR(changing->DimensionlessPressure(t), expected, 1e-12 * expected) << "tD " << t;
    }
}

// The member's curve is its twin's at tD 1, 10, ..., 1e8: within `tolerance`
// (relative) when both invert with the same number of Stehfest terms, else
// within 2e-3, the two inversions' own accuracy.
inline void ExpectTwinCurve(TModel& member, TModel& twin, double tolerance) {
    const bool same = member.StehfestTermCount() == twin.StehfestTermCount();
    for (double t = 1.0; t <= 1e8; t *= 10.0) {
        const double p = twin.DimensionlessPressure(t);
        EXPECT_NEAR(member.DimensionlessPressure(t), p, (same ? tolerance : 2e-3) * std::abs(p))
            << "tD " << t;
    }
}

// The member's pD is the other's at tD from, 10 from, ... 1e8, within the relative
// tolerance (a missing value shows the member's status).
inline void ExpectCurvesAlike(TModel& member, TModel& other, double tolerance, double from = 1e-3) {
    for (double t = from; t <= 1e8; t *= 10.0) {
        const double p = other.DimensionlessPressure(t);
        EXPECT_NEAR(member.DimensionlessPressure(t), p, tolerance * std::abs(p))
            << member.ModelCode << " against " << other.ModelCode << " at tD " << t << ": "
            << member.Status;
    }
}

// Sets the entries of the codes the model's dimensionless list holds; the others
// are passed over (one geometry for members of different lists).
inline void SetHeld(TModel& model,
                    std::initializer_list<std::pair<std::string_view, double>> values) {
    for (const auto& [code, value] : values) {
        if (FindEntry(model, code) != nullptr) {
            Set(model, code, value);
        }
    }
}

// A Warren-Root transition (omega, lambda; no storage, no skin): the
// derivative's minimum, searched ten points a decade from tD 1e3 to 1e7, within
// one step of lambda tD = omega ln(1/omega) at the textbook depth
// 1/2 (1 + omega^(1/(1 - omega)) - omega^(omega/(1 - omega))), within 3 %.
inline void ExpectWarrenRootValley(TModel& model, double omega, double lambda) {
    double lowest = 1e300;
    double at = 0.0;
    for (int i = 0; i <= 40; ++i) {
        const double t = 1e3 * std::pow(10.0, i / 10.0);
        const double d = LogDerivative(model, t);
        if (d < lowest) {
            lowest = d;
            at = t;
        }
    }
    const double expectedAt = omega * std::log(1.0 / omega) / lambda;
    EXPECT_LT(std::abs(std::log10(at / expectedAt)), 0.1 + 1e-9) << "minimum at " << at;
    const double depth =
        0.5 * (1.0 + std::pow(omega, 1.0 / (1.0 - omega)) - std::pow(omega, omega / (1.0 - omega)));
    EXPECT_NEAR(lowest, depth, 0.03 * depth);
}

// The Laplace values of one model at s from two threads at once, each equal to
// what one thread gives (a member that builds its state on the caller's stack).
inline void ExpectTwoThreadsLikeOne(TModel& model, const std::vector<double>& s) {
    std::vector<double> alone(s.size()), first(s.size()), second(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        alone[i] = model.LaplaceSolution(s[i]);
    }
    const auto run = [&](std::vector<double>& out) {
        for (std::size_t i = 0; i < s.size(); ++i) {
            out[i] = model.LaplaceSolution(s[i]);
        }
    };
    std::thread a(run, std::ref(first)), b(run, std::ref(second));
    a.join();
    b.join();
    EXPECT_EQ(first, alone);
    EXPECT_EQ(second, alone);
}

} // namespace tavix::test
