/*
 * Builds pseudo-pressure tables over a pressure grid for oil, water, gas and their mixtures. A
 * builder evaluates fluid properties at every grid pressure, adds the stress-sensitivity factors,
 * sends the lists to a request function and turns the reply into the caller's table. Mixtures also
 * need relative-permeability curves and then a saturation path along the same grid. The lists are
 * parallel: entry i belongs to pressure i. Blank settings text selects defaults, while malformed
 * settings end the build. The caller's table is assigned last, so a failed build leaves it as it
 * was.
 */
#include "tavix/core/PseudoPressureBuild.h"

#include "tavix/core/ArrayUtils.h"
#include "tavix/core/FluidProperty.h"
#include "tavix/core/PvtRequest.h"
#include "tavix/core/PythonRequests.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>

namespace tavix {

namespace {

// Shared by the two-phase and three-phase saturation paths, so a change affects both.
constexpr int SaturationMaxIter = 10000;
constexpr double SaturationTol = 0.0001;

[[noreturn]] void Fail(const std::string& why) {
    throw EPseudoPressureBuildError(why);
}

bool Blank(const std::string& text) {
    // An empty string counts as blank too, since all_of holds when there are no characters.
    return std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

TJson ParseSettings(const std::string& text, const char* what) {
    auto json = ParseJsonText(text);
    if (!json || !json->is_object()) {
        Fail(std::string("The ") + what + " settings are not a JSON object.");
    }
    return *json;
}

// The result refers into obj, so obj has to outlive it. A missing key ends the build instead of
// giving a null value.
const TJson& Member(const TJson& obj, const char* key, const char* what) {
    auto it = obj.find(key);
    if (it == obj.end()) {
        Fail(std::string("The ") + what + " settings have no \"" + key + "\".");
    }
    return *it;
}

// The first n numbers of obj[key]; a shorter list or an element without a value
// is an error rather than a 0 in the table.
TaryDouble NumberList(const TJson& obj, const char* key, std::size_t n, const char* what) {
    const TJson& list = Member(obj, key, what);
    // A longer list is accepted and cut: with 50 pressures and 60 values, the last 10 are ignored.
    // The size check has to come before the loop indexes the list.
    if (!list.is_array() || list.size() < n) {
        Fail(std::string("The ") + what + " list \"" + key + "\" needs " + std::to_string(n) +
             " values.");
    }
    TaryDouble out(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (!list[i].is_number()) {
            Fail(std::string("The ") + what + " list \"" + key +
                 "\" has an element without a value.");
        }
        out[i] = list[i].get<double>();
    }
    return out;
}

double NumberOf(const TJson& obj, const char* key, const char* what) {
    const TJson& v = Member(obj, key, what);
    if (!v.is_number()) {
        Fail(std::string("The ") + what + " value \"" + key + "\" is not a number.");
    }
    return v.get<double>();
}

// Mobility factor k/ki and rock compressibility ratio per grid point.
void StressLists(const TPvtDocumentData& doc, std::size_t n, TaryDouble& fun, TaryDouble& cf) {
    // No settings means no stress effect: both factors are 1 at every pressure. When settings
    // exist, both lists must be there and cover the grid.
    if (Blank(doc.TYLMGJson)) {
        fun.assign(n, 1.0);
        cf.assign(n, 1.0);
        return;
    }
    const TJson s = ParseSettings(doc.TYLMGJson, "stress-sensitivity");
    fun = NumberList(s, "k_kinitial", n, "stress-sensitivity");
    cf = NumberList(s, "Cf_Cfinitial", n, "stress-sensitivity");
}

TaryDouble DesorptionList(const TPvtDocumentData& doc, std::size_t n) {
    if (Blank(doc.TXFXXJson)) {
        return TaryDouble(n, 0.0);
    }
    return NumberList(ParseSettings(doc.TXFXXJson, "desorption"), "DVDP", n, "desorption");
}

// DATA1 and DATA2 of one pair of the relative-permeability settings, or the
// default curves when there are no settings.
void RelPermPair(TFluidProperties& f, int pairKind, const char* pairName, const TaryDouble& sat,
                 TaryDouble& data1, TaryDouble& data2) {
    if (Blank(f.Doc.TXSQXJson)) {
        // The curve shapes come from the default arguments of CalcRelPermTable, as only the pair
        // and the saturations are given here.
        CalcRelPermTable(f.Dm, pairKind, sat, data1, data2);
        return;
    }
    const TJson s = ParseSettings(f.Doc.TXSQXJson, "relative-permeability");
    const TJson& pair = Member(s, pairName, "relative-permeability");
    data1 = NumberList(pair, "DATA1", sat.size(), pairName);
    data2 = NumberList(pair, "DATA2", sat.size(), pairName);
}

// Runs a build; every failure on the way becomes the build error.
// Between two points of a build: ends it when the caller asks.
void StopPoint(const TFluidProperties& f) {
    // Stopped is optional, so it is tested before the call. The builders come here before each
    // pressure's property calls, so a stop request waits for at most one pressure's work while the
    // lists are being made.
    if (f.Stopped && f.Stopped()) {
        throw EPseudoPressureBuildStopped();
    }
}

// Wraps a builder's body so that ordinary failures reach the caller as one error type. The build
// error is caught first and rethrown with a bare throw, which keeps its exact type; any other
// std::exception is replaced by a build error that carries only its message.
void Guarded(const std::function<void()>& body) {
    try {
        body();
    } catch (const EPseudoPressureBuildError&) {
        throw;
    } catch (const std::exception& e) {
        throw EPseudoPressureBuildError(e.what());
    }
}

// The table from the pseudo-pressure reply, one-based with the origin at 0.
void Finish(const TaryDouble& grid, const TaryDouble& reply, TMPDataRecord& table) {
    // A longer reply is cut to the grid size below; a shorter one is refused because copying
    // grid.size() values would read past its end.
    if (reply.size() < grid.size()) {
        Fail("The pseudo-pressure reply has " + std::to_string(reply.size()) + " values for " +
             std::to_string(grid.size()) + " pressures.");
    }
    TMPDataRecord zeroBased;
    zeroBased.Count = static_cast<int>(grid.size());
    zeroBased.Pressure = grid;
    zeroBased.PseudoPressure.assign(reply.begin(), reply.begin() + grid.size());
    TMPDataRecord result;
    MPDataRecordToOneBased(zeroBased, result);
    table = std::move(result);
}

// A saturation-path list along the pressure grid.
const TaryDouble& PathList(const Tary2Double& lists, std::size_t index, std::size_t n) {
    // The index is checked first so that lists[index] is read only when it exists. The result
    // refers into lists, so the path has to live until the request that uses it returns.
    if (lists.size() <= index || lists[index].size() < n) {
        Fail("The saturation path has fewer values than pressures.");
    }
    return lists[index];
}

void CheckGrid(const TaryDouble& grid) {
    if (grid.empty()) {
        Fail("The pressure grid is empty.");
    }
}

} // namespace

TaryDouble PvtSaturationGrid() {
    TaryDouble s(23);
    for (int i = 0; i < 23; ++i) {
        // Dividing by 22.0 keeps the fraction and makes the 23 points run from 0 to exactly 1: i =
        // 11 gives 0.5. Relative-permeability lists in the settings are read against these points,
        // so each needs at least 23 values.
        s[i] = i / 22.0;
    }
    return s;
}

void CalcRelPermTable(TdmModel& dm, int pairKind, const TaryDouble& saturations, TaryDouble& data1,
                      TaryDouble& data2, double residual1, double residual2, double max1,
                      double max2, double exponent1, double exponent2, double extrapolation) {
    // Results collect in local lists and move out after the loop, so an unknown pair or a failing
    // call leaves data1 and data2 unchanged, and saturations may even be the same list as one of
    // them.
    TaryDouble d1(saturations.size());
    TaryDouble d2(saturations.size());
    for (std::size_t i = 0; i < saturations.size(); ++i) {
        const double s = saturations[i];
        switch (pairKind) {
        case 0:
            PvtRockRpOilWater(dm, s, residual1, residual2, max1, max2, exponent1, exponent2,
                              extrapolation, d1[i], d2[i]);
            break;
        case 1:
            PvtRockRpGasWater(dm, s, residual1, residual2, max1, max2, exponent1, exponent2,
                              extrapolation, d1[i], d2[i]);
            break;
        case 2:
            PvtRockRpOilGas(dm, s, residual1, residual2, max1, max2, exponent1, exponent2,
                            extrapolation, d1[i], d2[i]);
            break;
        default:
            throw ETavixError("Unknown relative-permeability pair " + std::to_string(pairKind));
        }
    }
    data1 = std::move(d1);
    data2 = std::move(d2);
}

void BuildOilPseudoPressure(TFluidProperties& f, const TaryDouble& grid, TMPDataRecord& table,
                            double initialPressure) {
    Guarded([&] {
        CheckGrid(grid);
        TPvtPressureTables t;
        t.P = grid;
        for (double p : grid) {
            StopPoint(f);
            // Kind 0 asks for oil without gas, the same choice PhaseTables makes when its gas flag
            // is off.
            t.miuo.push_back(f.GetOilViscosity(0, 0, p));
            t.Bo.push_back(f.GetOilFormationFactor(0, 0, p));
        }
        StressLists(f.Doc, grid.size(), t.funo, t.Cf_Cfinitial);
        Finish(grid, PvtPseudoPressureOil(f.Dm, initialPressure, t), table);
    });
}

void BuildWaterPseudoPressure(TFluidProperties& f, const TaryDouble& grid, TMPDataRecord& table,
                              double initialPressure) {
    Guarded([&] {
        CheckGrid(grid);
        TPvtPressureTables t;
        t.P = grid;
        for (double p : grid) {
            StopPoint(f);
            t.miuw.push_back(f.GetWaterViscosity(0, p));
            t.Bw.push_back(f.GetWaterFormationFactor(0, p));
        }
        StressLists(f.Doc, grid.size(), t.funw, t.Cf_Cfinitial);
        Finish(grid, PvtPseudoPressureWater(f.Dm, initialPressure, t), table);
    });
}

namespace {

// A value typed at the initial pressure against the correlation's there.
void CheckTypedAtInitial(const char* name, double typed, double correlation) {
    // The accepted band runs from half to twice the correlation, ends included: with 0.9 from the
    // correlation, 0.45 to 1.8 passes. Writing the test as a negated range also refuses NaN, for
    // which both comparisons are false.
    if (!(typed >= 0.5 * correlation && typed <= 2.0 * correlation)) {
        char value[96];
        std::snprintf(value, sizeof value, "%s %.6g, %.6g", name, typed, correlation);
        throw EPseudoPressureInputFault("message5604", value);
    }
}

} // namespace

// Typed z, viscosity and Bg are only checked here, not tabulated: the lists come from a second
// model whose three settings are cleared. The check runs first, so a typed value that is far off
// ends the build before the pressure loop starts.
void BuildGasPseudoPressure(TFluidProperties& f, const TaryDouble& grid, int gasKind,
                            TMPDataRecord& table, double initialPressure) {
    Guarded([&] {
        CheckGrid(grid);
        // The same gas with every property from its correlation.
        TPvtDocumentData own = f.Doc;
        for (int setting : {PvtSetting::GasZ, PvtSetting::GasViscosity, PvtSetting::GasFvf}) {
            own.ArrPVTParams[static_cast<std::size_t>(setting)] = 0;
        }
        TFluidProperties correlations(f.Dm, own);
        correlations.Stopped = f.Stopped;
        const double pi = initialPressure;
        const struct {
            int Setting, Position;
            const char* Name;
            // Held as a function so the correlation is evaluated only for a property whose setting
            // is on. The lambdas capture locals by reference, so they must not be kept beyond this
            // build.
            std::function<double()> AtInitial;
        } typed[] = {
            {PvtSetting::GasZ, PvtBase::GasZ, "z",
             [&] { return correlations.GetGasZFactor(gasKind, pi); }},
            {PvtSetting::GasViscosity, PvtBase::GasViscosity, "μg",
             [&] { return correlations.GetGasViscosity(gasKind, pi); }},
            {PvtSetting::GasFvf, PvtBase::GasFvf, "Bg",
             [&] { return correlations.GetGasFormationFactor(gasKind, pi); }},
        };
        for (const auto& property : typed) {
            if (f.Doc.Setting(property.Setting)) {
                CheckTypedAtInitial(property.Name, f.Doc.Base(property.Position),
                                    property.AtInitial());
            }
        }
        TPvtPressureTables t;
        t.P = grid;
        for (double p : grid) {
            StopPoint(f);
            t.miug.push_back(correlations.GetGasViscosity(gasKind, p));
            t.Bg.push_back(correlations.GetGasFormationFactor(gasKind, p));
        }
        StressLists(f.Doc, grid.size(), t.fung, t.Cf_Cfinitial);
        Finish(grid, PvtPseudoPressureGas(f.Dm, initialPressure, t), table);
    });
}

namespace {

// What sets one two-phase pair's build apart once its property lists are made:
// what its saturation path is asked with, and what its pseudo-pressure is.
struct TTwoPhasePair {
    // The constants below fill both groups by position, so a reordered or inserted field must be
    // matched in all three.
    struct {
        int RelPermKind;          // the pair of CalcRelPermTable
        const char* SettingsName; // the pair in the relative-permeability settings
        bool SecondCurveFirst;    // the request takes DATA2's curve before DATA1's
        int InitialSaturation;    // base value of the initial saturation
        double ProducedRatio;     // sent at every pressure
        // Taking the type from the oil-water function makes the compiler demand the same signature
        // of the other pairs' requests.
        decltype(&PvtSaturationOilWater) Request;
    } Path;
    struct {
        std::size_t PathList1, PathList2; // the path's lists, in the request's order
        decltype(&PvtPseudoPressureOilWater) Request;
        double Density1, Density2; // standard densities, in the request's order
    } PseudoPressure;
};

const TTwoPhasePair OilWaterPair{
    {0, "OilWater", false, PvtBase::WaterSaturation, 1.0, PvtSaturationOilWater},
    {2, 1, PvtPseudoPressureOilWater, 1000.0, 800.0}};
// For this pair the path request gets DATA2 before DATA1, and the pseudo-pressure request gets
// lists 1 and 2 of the path with densities 0.75 and 800. The path therefore has to hold at least
// three lists.
const TTwoPhasePair OilGasPair{
    {2, "OilGas", true, PvtBase::GasSaturation, 1500.0, PvtSaturationOilGas},
    {1, 2, PvtPseudoPressureOilGas, 0.75, 800.0}};
const TTwoPhasePair GasWaterPair{
    {1, "GasWater", true, PvtBase::WaterSaturation, 1500.0, PvtSaturationGasWater},
    {2, 1, PvtPseudoPressureGasWater, 1000.0, 0.75}};

// The end every two-phase build shares: the pair's relative-permeability
// curves over the saturation grid, the saturation path along the pressures,
// and the pseudo-pressure table from the path's relative permeabilities.
void FinishTwoPhase(TFluidProperties& f, const TaryDouble& grid, const TPvtPressureTables& t,
                    double initialPressure, const TTwoPhasePair& pair, TMPDataRecord& table) {
    const auto& sp = pair.Path;
    const auto& pp = pair.PseudoPressure;
    const std::size_t n = grid.size();
    const TaryDouble sat = PvtSaturationGrid();
    TaryDouble data1;
    TaryDouble data2;
    RelPermPair(f, sp.RelPermKind, sp.SettingsName, sat, data1, data2);
    // The two curves swap places here when SecondCurveFirst is set, and the single produced ratio
    // is repeated n times so it has one entry per pressure.
    const Tary2Double path =
        sp.Request(f.Dm, initialPressure, f.Doc.Base(sp.InitialSaturation), sat,
                   sp.SecondCurveFirst ? data2 : data1, sp.SecondCurveFirst ? data1 : data2,
                   TaryDouble(n, sp.ProducedRatio), t, f.Doc.Base(PvtBase::RockCompressibility),
                   f.Doc.Base(PvtBase::Porosity), SaturationMaxIter, SaturationTol);
    Finish(grid,
           pp.Request(f.Dm, initialPressure, PathList(path, pp.PathList1, n),
                      PathList(path, pp.PathList2, n), t, pp.Density1, pp.Density2),
           table);
}

// The phases a multiphase build tabulates. An oil or water of a system with gas
// is asked as the saturated kind (1), without gas as the dead kind (0).
struct TPhases {
    bool Oil, Water, Gas;
    int GasKind;
};

// The property lists of every phase present, at each pressure of the grid, with
// the mobility factors (the same for every phase) and a gas's desorption.
TPvtPressureTables PhaseTables(TFluidProperties& f, const TaryDouble& grid, const TPhases& ph) {
    CheckGrid(grid);
    const int kind = ph.Gas ? 1 : 0;
    // Without gas the caller's GasKind is ignored and 0 is passed instead, so the oil properties
    // do not depend on it.
    const int gasKind = ph.Gas ? ph.GasKind : 0;
    TPvtPressureTables t;
    t.P = grid;
    // Each list grows by one value per pressure, which keeps it the same length as P; the lists of
    // an absent phase stay empty.
    for (double p : grid) {
        StopPoint(f);
        if (ph.Water) {
            t.miuw.push_back(f.GetWaterViscosity(kind, p));
            t.Bw.push_back(f.GetWaterFormationFactor(kind, p));
            t.dBwdP.push_back(f.GetWaterFormationFactorDerivative(kind, p));
        }
        if (ph.Oil) {
            t.miuo.push_back(f.GetOilViscosity(kind, gasKind, p));
            t.Bo.push_back(f.GetOilFormationFactor(kind, gasKind, p));
            t.dBodP.push_back(f.GetOilFormationFactorDerivative(kind, gasKind, p));
        }
        if (ph.Gas) {
            t.miug.push_back(f.GetGasViscosity(gasKind, p));
            t.Bg.push_back(f.GetGasFormationFactor(gasKind, p));
            t.dBgdP.push_back(f.GetGasFormationFactorDerivative(gasKind, p));
            t.dRvdP.push_back(f.GetVolatileOilRatioDerivative(gasKind, p));
        }
        // Oil-gas exchange terms are listed only when both phases are present, so a gas-water
        // build leaves Rso, dRsodP and Rv empty.
        if (ph.Oil && ph.Gas) {
            t.Rso.push_back(f.GetSolutionGor(kind, gasKind, p));
            t.dRsodP.push_back(f.GetSolutionGorDerivative(kind, gasKind, p));
            t.Rv.push_back(f.GetVolatileOilRatio(gasKind, p));
        }
        if (ph.Water && ph.Gas) {
            t.Rsw.push_back(f.GetWaterGasSolubility(kind, p));
            t.dRswdP.push_back(f.GetWaterGasSolubilityDerivative(kind, p));
        }
    }
    TaryDouble fun;
    StressLists(f.Doc, grid.size(), fun, t.Cf_Cfinitial);
    if (ph.Oil)
        t.funo = fun;
    if (ph.Water)
        t.funw = fun;
    if (ph.Gas) {
        t.fung = fun;
        t.dVdP = DesorptionList(f.Doc, grid.size());
    }
    return t;
}

} // namespace

void BuildOilWaterPseudoPressure(TFluidProperties& f, const TaryDouble& grid, TMPDataRecord& table,
                                 double initialPressure) {
    Guarded([&] {
        const TPvtPressureTables t = PhaseTables(f, grid, {true, true, false, 0});
        FinishTwoPhase(f, grid, t, initialPressure, OilWaterPair, table);
    });
}

void BuildOilGasPseudoPressure(TFluidProperties& f, const TaryDouble& grid, int gasKind,
                               TMPDataRecord& table, double initialPressure) {
    Guarded([&] {
        const TPvtPressureTables t = PhaseTables(f, grid, {true, false, true, gasKind});
        FinishTwoPhase(f, grid, t, initialPressure, OilGasPair, table);
    });
}

void BuildGasWaterPseudoPressure(TFluidProperties& f, const TaryDouble& grid, int gasKind,
                                 TMPDataRecord& table, double initialPressure) {
    Guarded([&] {
        // No oil lists are made here; water is asked as kind 1 and gas with the caller's kind, and
        // Rsw with its derivative links the two.
        const TPvtPressureTables t = PhaseTables(f, grid, {false, true, true, gasKind});
        FinishTwoPhase(f, grid, t, initialPressure, GasWaterPair, table);
    });
}

namespace {

// Packs the end points and exponents that go with the three-phase tables into one JSON object,
// oil-gas values first and oil-water values after. All fourteen arguments are plain doubles, so
// the compiler cannot catch two that are swapped.
TJson RelPerm3Settings(double sg, double sgro, double sorg, double krgoMax, double krogMax,
                       double krgoExp, double krogExp, double sw, double swro, double sorw,
                       double krwoMax, double krowMax, double krwoExp, double krowExp) {
    TJson o = TJson::object();
    o["Sg"] = sg;
    o["Sgro"] = sgro;
    o["Sorg"] = sorg;
    o["Krgo_max"] = krgoMax;
    o["Krog_max"] = krogMax;
    o["Krgo_method"] = "Power_Law";
    o["Krog_method"] = "Power_Law";
    o["Krgo_exponent"] = krgoExp;
    o["Krog_exponent"] = krogExp;
    o["Sw"] = sw;
    o["Swro"] = swro;
    o["Sorw"] = sorw;
    o["Krwo_max"] = krwoMax;
    o["Krow_max"] = krowMax;
    o["Krwo_method"] = "Power_Law";
    o["Krow_method"] = "Power_Law";
    o["Krwo_exponent"] = krwoExp;
    o["Krow_exponent"] = krowExp;
    o["Extrapolation"] = 0;
    o["Kro_method"] = "Stone I";
    o["Som_method"] = "Fayers and Mathews II";
    return o;
}

// Makes the three-phase tables from one saturation list used for both gas and water. Kro is a
// square table with gas rows and water columns, 23 by 23 on the usual grid; the other curves have
// one value per saturation. Without settings the curves are calculated, otherwise they are read
// from the OilGas, OilWater and OilGasWater members.
TPvtSaturationTables3 RelPerm3(TFluidProperties& f, const TaryDouble& sat) {
    const std::size_t ns = sat.size();
    const double sg0 = f.Doc.Base(PvtBase::GasSaturation);
    const double sw0 = f.Doc.Base(PvtBase::WaterSaturation);
    TPvtSaturationTables3 rp;
    rp.KSS_Sg_Table = sat;
    rp.KSS_Sw_Table = sat;
    if (Blank(f.Doc.TXSQXJson)) {
        rp.KSS_Krgo_Table.assign(ns, 0.0);
        rp.KSS_Krog_Table.assign(ns, 0.0);
        rp.KSS_Krwo_Table.assign(ns, 0.0);
        rp.KSS_Krow_Table.assign(ns, 0.0);
        rp.KSS_Kro_Table.assign(ns, TaryDouble(ns, 0.0));
        for (std::size_t i = 0; i < ns; ++i) {
            for (std::size_t j = 0; j < ns; ++j) {
                const TPvtRelPerm3 r =
                    PvtRockRpOilGasWater(f.Dm, sat[i], 0.1, 0.1, 1.0, 1.0, 2.0, 2.0, sat[j], 0.1,
                                         0.1, 1.0, 1.0, 2.0, 2.0);
                // Krgo and Krog land at the gas index and Krwo and Krow at the water index, so
                // each of their entries is written ns times and the last pass stays; Kro alone
                // keeps one value per pair.
                rp.KSS_Kro_Table[i][j] = r.Kro;
                rp.KSS_Krgo_Table[i] = r.Krgo;
                rp.KSS_Krog_Table[i] = r.Krog;
                rp.KSS_Krwo_Table[j] = r.Krwo;
                rp.KSS_Krow_Table[j] = r.Krow;
            }
        }
        // These numbers repeat the end points and exponents passed in the loop and have to change
        // together with them, or the settings would describe other curves than the tables.
        rp.RP3par =
            RelPerm3Settings(sg0, 0.1, 0.1, 1.0, 1.0, 2.0, 2.0, sw0, 0.1, 0.1, 1.0, 1.0, 2.0, 2.0);
        return rp;
    }
    const TJson s = ParseSettings(f.Doc.TXSQXJson, "relative-permeability");
    const TJson& og = Member(s, "OilGas", "relative-permeability");
    const TJson& ow = Member(s, "OilWater", "relative-permeability");
    rp.KSS_Krgo_Table = NumberList(og, "DATA1", ns, "OilGas");
    rp.KSS_Krog_Table = NumberList(og, "DATA2", ns, "OilGas");
    rp.KSS_Krwo_Table = NumberList(ow, "DATA1", ns, "OilWater");
    rp.KSS_Krow_Table = NumberList(ow, "DATA2", ns, "OilWater");
    const TJson& rows = Member(s, "OilGasWater", "relative-permeability");
    if (!rows.is_array() || rows.size() < ns) {
        Fail("The three-phase relative-permeability table needs " + std::to_string(ns) + " rows.");
    }
    for (std::size_t i = 0; i < ns; ++i) {
        // NumberList looks its list up by key, so each bare row is wrapped in a one-member object
        // to get the same length and number checks.
        const TJson row = TJson{{"row", rows[i]}};
        rp.KSS_Kro_Table.push_back(NumberList(row, "row", ns, "OilGasWater"));
    }
    rp.RP3par = RelPerm3Settings(
        sg0, NumberOf(og, "Sgr", "OilGas"), NumberOf(og, "Sorg", "OilGas"),
        NumberOf(og, "KrgoMax", "OilGas"), NumberOf(og, "KrogMax", "OilGas"),
        NumberOf(og, "KrgoExponent", "OilGas"), NumberOf(og, "KrogExponent", "OilGas"), sw0,
        NumberOf(ow, "Swr", "OilWater"), NumberOf(ow, "Sorw", "OilWater"),
        NumberOf(ow, "KrwoMax", "OilWater"), NumberOf(ow, "KrowMax", "OilWater"),
        NumberOf(ow, "KrwoExponent", "OilWater"), NumberOf(ow, "KrowExponent", "OilWater"));
    return rp;
}

} // namespace

void BuildOilGasWaterPseudoPressure(TFluidProperties& f, const TaryDouble& grid, int gasKind,
                                    TMPDataRecord& table, double initialPressure) {
    Guarded([&] {
        const std::size_t n = grid.size();
        const TPvtPressureTables t = PhaseTables(f, grid, {true, true, true, gasKind});
        const TPvtSaturationTables3 rp = RelPerm3(f, PvtSaturationGrid());
        const Tary2Double path = PvtSaturationOilGasWater(
            f.Dm, rp, TaryDouble(n, 1500.0), TaryDouble(n, 1.0), TaryDouble(n, 1500.0), t,
            initialPressure, f.Doc.Base(PvtBase::GasSaturation),
            f.Doc.Base(PvtBase::WaterSaturation), f.Doc.Base(PvtBase::RockCompressibility),
            f.Doc.Base(PvtBase::Porosity), SaturationMaxIter, SaturationTol);
        // Lists 3, 4 and 2 are passed in the request's order, so the path has to hold at least
        // five lists.
        Finish(grid,
               PvtPseudoPressureOilGasWater(f.Dm, PathList(path, 3, n), PathList(path, 4, n),
                                            PathList(path, 2, n), t, initialPressure),
               table);
    });
}

// Chooses the builder for a fluid type and feeds it the document's gas kind and initial pressure.
// Types that contain gas are checked against the pseudo-critical temperature before any table work
// starts.
void BuildDocumentPseudoPressure(TFluidProperties& f, int fluidType, const TaryDouble& grid,
                                 TMPDataRecord& table) {
    const int gasKind = f.Doc.ArrPVTParams[PvtSetting::GasKind];
    const double pi = f.Doc.Base(PvtBase::InitialPressure);
    // Below its pseudo-critical temperature a gas is none of the correlations'
    // (the deviation factor has no root there): refused with both named.
    if (fluidType != 0 && fluidType != 1 && fluidType != 4) {
        double tpc = 0;
        // Guarded turns a failure of this calculation into the build error; the input fault below
        // is thrown outside it and reaches the caller as it is.
        Guarded([&] { tpc = f.PseudoCriticalTemperature(gasKind); });
        const double t = f.Doc.Base(PvtBase::Temperature);
        // Equality is refused too, and so is NaN, since the comparison is negated. A temperature
        // of 20 against a pseudo-critical 35.26 gives the text "20 °C, 35.3 °C".
        if (!(t > tpc)) {
            char value[64];
            std::snprintf(value, sizeof value, "%.3g °C, %.3g °C", t, tpc);
            throw EPseudoPressureInputFault("message5601", value);
        }
    }
    switch (fluidType) {
    case 0:
        BuildOilPseudoPressure(f, grid, table, pi);
        break;
    case 1:
        BuildWaterPseudoPressure(f, grid, table, pi);
        break;
    case 3:
    case 8:
        BuildOilGasPseudoPressure(f, grid, gasKind, table, pi);
        break;
    case 4:
        BuildOilWaterPseudoPressure(f, grid, table, pi);
        break;
    case 5:
    case 9:
        BuildOilGasWaterPseudoPressure(f, grid, gasKind, table, pi);
        break;
    case 7:
        BuildGasWaterPseudoPressure(f, grid, gasKind, table, pi);
        break;
    // Every type without a case of its own is built as gas, which matches the check above, where
    // such a type is also treated as containing gas.
    default:
        BuildGasPseudoPressure(f, grid, gasKind, table, pi);
        break;
    }
}

} // namespace tavix
