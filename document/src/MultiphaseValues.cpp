// The multiphase mobility and the pseudo-pressure table of the open document.

#include "tavix/document/MultiphaseValues.h"

#include "tavix/core/BaseParamCodes.h"
#include "tavix/core/Errors.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/Notifier.h"
#include "tavix/core/PseudoPressureBuild.h"
#include "tavix/core/PvtRequest.h"
#include "tavix/core/PythonBridge.h"
#include "tavix/document/BaseDataManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

namespace tavix {

namespace {

// Throws on an unknown code instead of giving 0, so a lacking parameter can't pass for a measured
// zero. ComputeMultiphaseParams turns the throw into its failure message.
double Base(const TBaseDataManager& base, std::string_view code) {
    const TParam* p = base.BaseParams.FindByCode(code);
    if (!p)
        throw ETavixError("the base data have no parameter " + std::string(code));
    return p->Value;
}

void SetBase(TBaseDataManager& base, std::string_view code, double value) {
    TParam* p = base.BaseParams.FindByCode(code);
    if (!p)
        throw ETavixError("the base data have no parameter " + std::string(code));
    p->Value = value;
}

// One pair's group; keys the group lacks keep their defaults.
TRelPermPairValues ReadPair(const TJson& settings, const char* group, const char* const keys[6]) {
    TRelPermPairValues pair;
    // A missing group is no error: the pair goes back with its defaults. A group that is there but
    // is no object throws.
    if (!settings.contains(group))
        return pair;
    const TJson& g = settings[group];
    if (!g.is_object())
        throw ETavixError(std::string("the relative-permeability group ") + group +
                          " is not an object");
    // The keys name, in this order, the two residuals, end points and exponents.
    double* fields[6] = {&pair.Residual1, &pair.Residual2, &pair.Max1,
                         &pair.Max2,      &pair.Exponent1, &pair.Exponent2};
    for (int k = 0; k < 6; ++k) {
        if (!g.contains(keys[k]))
            continue;
        const TJson& v = g[keys[k]];
        if (!v.is_number())
            throw ETavixError(std::string("the relative-permeability value ") + group + "." +
                              keys[k] + " is not a number");
        *fields[k] = v.get<double>();
    }
    return pair;
}

// The mobility of the kind's phases (3, 4, 5, 7) from the property engine.
double MultiphaseMobility(const TBaseDataManager& base, int fluidKind, TdmModel& dm) {
    const TRelPermValues rp = ParseRelPermSettings(base.MultiphaseSettings.TXSQXJson);
    // Every value is read before the kind is looked at, so a code missing from the base data fails
    // all four kinds, even one that makes no use of it.
    const double Sw = Base(base, "2.6"), Sg = Base(base, "2.7");
    // Oil, gas and water values of the mobility requests.
    const double miuo = Base(base, "4.2"), Bo = Base(base, "4.1"), Rso = Base(base, "4.4");
    const double miug = Base(base, "6.5"), Bg = Base(base, "6.4"), Rv = Base(base, "7.1");
    const double miuw = Base(base, "5.2"), Bw = Base(base, "5.1"), Rsw = Base(base, "5.34");
    // These go to the engine as they stand for every kind; none comes from the document.
    constexpr double fun = 1.0, rouosc = 800.0, rougsc = 0.75, rouwsc = 1000.0;
    switch (fluidKind) {
    case 3: {
        const TRelPermPairValues& p = rp.OilGas;
        double Krgo = 0, Krog = 0;
        // The engine fills Krgo and Krog by reference. Krog then goes in with the oil values and
        // Krgo with the gas values; swapping them would compile and weight the wrong phase.
        PvtRockRpOilGas(dm, Sg, p.Residual1, p.Residual2, p.Max1, p.Max2, p.Exponent1, p.Exponent2,
                        0.0, Krgo, Krog);
        return PvtMiutOilGas(dm, Krog, miuo, fun, Bo, Rso, rouosc, Krgo, miug, fun, Bg, Rv, rougsc,
                             Sg);
    }
    case 4: {
        const TRelPermPairValues& p = rp.OilWater;
        double Krwo = 0, Krow = 0;
        PvtRockRpOilWater(dm, Sw, p.Residual1, p.Residual2, p.Max1, p.Max2, p.Exponent1,
                          p.Exponent2, 0.0, Krwo, Krow);
        return PvtMiutOilWater(dm, Krow, miuo, fun, Bo, Rso, rouosc, Krwo, miuw, fun, Bw, Rsw,
                               rouwsc, Sw);
    }
    case 5: {
        const TRelPermPairValues& g = rp.OilGas;
        const TRelPermPairValues& w = rp.OilWater;
        // Three phases need both pairs: the oil-gas one goes with Sg, the oil-water one with Sw.
        // The result carries one value each for oil, gas and water.
        const TPvtRelPerm3 r = PvtRockRpOilGasWater(
            dm, Sg, g.Residual1, g.Residual2, g.Max1, g.Max2, g.Exponent1, g.Exponent2, Sw,
            w.Residual1, w.Residual2, w.Max1, w.Max2, w.Exponent1, w.Exponent2);
        return PvtMiutOilGasWater(dm, r.Kro, miuo, fun, Bo, Rso, rouosc, r.Krgo, miug, fun, Bg, Rv,
                                  rougsc, r.Krwo, miuw, fun, Bw, Rsw, rouwsc, Sg, Sw);
    }
    // The caller sends only 3, 4, 5 and 7 here, so default means 7. Another kind let through by
    // the caller would be computed as gas-water.
    default: { // 7
        const TRelPermPairValues& p = rp.GasWater;
        double Krwg = 0, Krgw = 0;
        PvtRockRpGasWater(dm, Sw, p.Residual1, p.Residual2, p.Max1, p.Max2, p.Exponent1,
                          p.Exponent2, 0.0, Krwg, Krgw);
        return PvtMiutGasWater(dm, Krgw, miug, fun, Bg, Rv, rougsc, Krwg, miuw, fun, Bw, Rsw,
                               rouwsc, Sw);
    }
    }
}

void ReportFailure(std::string_view language = {}) {
    // Without a language the texts come from the error class; with one they are looked up by key
    // in that language.
    if (language.empty()) {
        GetNotifier().ShowMessageBox(EPseudoPressureBuildError::Caption(),
                                     EPseudoPressureBuildError::MessageText(),
                                     TMessageKind::Information);
        return;
    }
    GetNotifier().ShowMessageBox(GetMessageText("message1", language),
                                 GetMessageText("message4800", language),
                                 TMessageKind::Information);
}

std::string ValueText(double v) {
    char text[32];
    // %g keeps six significant digits, so 0.55 stays "0.55" and 1234567 becomes "1.23457e+06". The
    // longest such text fits well within the 32 bytes.
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

} // namespace

// Returns the first fault found, in the order pressure, temperature, standard conditions, gas
// gravity, as a message key and the offending value with its unit.
std::optional<TPvtFault> CheckPseudoPressureInputs(const TPvtDocumentData& doc, int fluidKind,
                                                   const TaryDouble& grid) {
    // A position past the end of the values reads as 0.0 instead of running off the vector.
    const auto base = [&](int position) {
        return static_cast<size_t>(position) < doc.BaseValues.size()
                   ? doc.BaseValues[static_cast<size_t>(position)]
                   : 0.0;
    };
    const double pi = base(PvtBase::InitialPressure);
    // The grid must ascend, since front and back serve as its lowest and highest pressure. With a
    // grid of 0.1 to 60 an initial pressure of 75 gives "75 MPa". An empty grid skips the test.
    // The negated form also catches NaN, which fails both comparisons.
    if (!grid.empty() && !(pi >= grid.front() && pi <= grid.back()))
        return TPvtFault{"message4804", ValueText(pi) + " MPa"};
    const double t = base(PvtBase::Temperature);
    if (!(t >= 0.0))
        return TPvtFault{"message4803", ValueText(t) + " °C"};
    // The kinds that have a gas phase; oil (0), water (1), oil-water (4) do not.
    const bool gas = fluidKind != 0 && fluidKind != 1 && fluidKind != 4;
    if (!gas)
        return std::nullopt;
    if (const std::optional<TStandardConditionsFault> f = CheckStandardConditions(doc.Standard))
        return f->Temperature ? TPvtFault{"message5602", ValueText(f->Value) + " °C"}
                              : TPvtFault{"message5603", ValueText(f->Value) + " MPa"};
    // The gravity counts only when its setting is non-zero. Both bounds are allowed values: 0.55
    // and 1.8 pass, 0.5 gives message4802 and 1.9 gives message5600. NaN falls to the first test.
    if (doc.ArrPVTParams[PvtSetting::GasGravity] != 0) {
        const double rg = base(PvtBase::GasGravity);
        if (!(rg >= 0.55))
            return TPvtFault{"message4802", ValueText(rg)};
        if (!(rg <= 1.8))
            return TPvtFault{"message5600", ValueText(rg)};
    }
    return std::nullopt;
}

std::optional<TPvtFault> CheckPseudoPressureTable(const TMPDataRecord& table) {
    // The usable length is the shortest of the stated count and the two arrays, so the loop below
    // can't read past either. A negative count is raised to 0 before the cast, which would
    // otherwise make it huge.
    const size_t n = std::min({static_cast<size_t>(std::max(table.Count, 0)), table.Pressure.size(),
                               table.PseudoPressure.size()});
    // Index 0 is the origin; the points start at 1.
    if (n < 4)
        return TPvtFault{"message4805", std::to_string(n > 0 ? n - 1 : 0)};
    for (size_t i = 1; i < n; ++i) {
        const double p = table.Pressure[i], m = table.PseudoPressure[i];
        // Each point must be finite and strictly above the one before, so equal neighbours fail:
        // pressures 0, 1, 2, 2 stop at index 3 with "3 (2 MPa)". The first point is not compared
        // with the origin.
        if (!std::isfinite(p) || (i > 1 && !(p > table.Pressure[i - 1])))
            return TPvtFault{"message4806", std::to_string(i) + " (" + ValueText(p) + " MPa)"};
        if (!std::isfinite(m) || (i > 1 && !(m > table.PseudoPressure[i - 1])))
            return TPvtFault{"message4807", std::to_string(i) + " (" + ValueText(m) + ")"};
    }
    return std::nullopt;
}

// The result carries either a fault or a table, never both. Failures of the build itself come back
// as faults, not as exceptions.
TPseudoPressureBuild BuildPseudoPressureTable(const TPvtDocumentData& doc, int fluidKind,
                                              const TaryDouble& grid, TdmModel& dm,
                                              std::function<bool()> stopped) {
    TPseudoPressureBuild result;
    if ((result.Fault = CheckPseudoPressureInputs(doc, fluidKind, grid)))
        return result;
    // Built in a local, so a table left half filled by an exception never reaches the result.
    TMPDataRecord table;
    try {
        TFluidProperties f(dm, doc);
        f.Stopped = std::move(stopped);
        BuildDocumentPseudoPressure(f, fluidKind, grid, table);
    } catch (const EPseudoPressureBuildStopped&) {
        result.Fault = TPvtFault{"message4950", ""};
        return result;
    } catch (const EPseudoPressureInputFault& e) {
        result.Fault = TPvtFault{e.Key(), e.Value()};
        return result;
    } catch (const EPseudoPressureBuildError& e) {
        result.Fault = TPvtFault{"message4808", e.Detail()};
        return result;
    } catch (const std::exception& e) {
        result.Fault = TPvtFault{"message4808", e.what()};
        return result;
    }
    if ((result.Fault = CheckPseudoPressureTable(table)))
        return result;
    result.Table = std::move(table);
    return result;
}

TPvtDocumentData PvtDocumentDataOf(const TBaseDataManager& base) {
    TPvtDocumentData d;
    // The values keep the order of BaseParams, because CheckPseudoPressureInputs picks them by
    // position and not by code.
    d.BaseValues.reserve(static_cast<size_t>(base.BaseParams.Count()));
    for (const auto& p : base.BaseParams)
        d.BaseValues.push_back(p->Value);
    // Copies as many flags as both sides have; settings beyond the stored flags keep their
    // defaults.
    for (size_t i = 0; i < d.ArrPVTParams.size() && i < base.PVTCalcFlags.size(); ++i)
        d.ArrPVTParams[i] = base.PVTCalcFlags[i];
    d.Standard = base.TestInfos.Standard();
    d.yN2 = base.GasBuildup.N2;
    d.yH2S = base.GasBuildup.H2S;
    d.yCO2 = base.GasBuildup.CO2;
    d.GasMoleFractions.assign(base.GasComposition.begin(), base.GasComposition.end());
    d.GasMolecularWeights.assign(base.ComponentMolarMasses.begin(),
                                 base.ComponentMolarMasses.end());
    d.TYLMGJson = base.MultiphaseSettings.TYLMGJson;
    d.TXFXXJson = base.MultiphaseSettings.TXFXXJson;
    d.TXSQXJson = base.MultiphaseSettings.TXSQXJson;
    return d;
}

TRelPermValues ParseRelPermSettings(const std::string& text) {
    TRelPermValues s;
    if (text.empty())
        return s;
    // With exceptions turned off, malformed text gives a discarded value, which is no object. Bad
    // syntax and valid JSON of another type, such as [1, 2], thus end in the same error.
    const TJson json = TJson::parse(text, nullptr, false);
    if (!json.is_object())
        throw ETavixError("the relative-permeability settings are not a JSON object");
    static const char* const oilGas[6] = {"Sgr",     "Sorg",         "KrgoMax",
                                          "KrogMax", "KrgoExponent", "KrogExponent"};
    static const char* const oilWater[6] = {"Swr",     "Sorw",         "KrwoMax",
                                            "KrowMax", "KrwoExponent", "KrowExponent"};
    // Sgr is the second residual here but the first in the oil-gas table. With
    // {"GasWater":{"Sgr":0.1}} only GasWater.Residual2 changes.
    static const char* const gasWater[6] = {"Swr",     "Sgr",          "KrwgMax",
                                            "KrgwMax", "KrwgExponent", "KrgwExponent"};
    s.OilGas = ReadPair(json, "OilGas", oilGas);
    s.OilWater = ReadPair(json, "OilWater", oilWater);
    s.GasWater = ReadPair(json, "GasWater", gasWater);
    return s;
}

bool ComputeMultiphaseParams(TBaseDataManager& base, int fluidKind, TWellDataRecord& well,
                             TdmModel& dm, std::string_view language) {
    return ComputeMultiphaseParams(base, fluidKind, well, &dm, language);
}

// dm may be null for the kinds that need no property engine. On failure the user is told, false is
// returned, and neither the base data nor the well record has been changed.
bool ComputeMultiphaseParams(TBaseDataManager& base, int fluidKind, TWellDataRecord& well,
                             TdmModel* dm, std::string_view language) {
    // Everything is computed first and written only when it all came.
    TWellDataRecord w = well;
    // A zero rate becomes 10 in the copy only; the caller's record gets it on success.
    if (w.q() == 0)
        w.q() = 10.0;
    double mobility = 0;
    try {
        switch (fluidKind) {
        case 3:
        case 4:
        case 5:
        case 7:
            // Thrown inside the try, so a missing engine is reported like any other failed
            // computation.
            if (!dm)
                throw ETavixError("no fluid-property module");
            mobility = MultiphaseMobility(base, fluidKind, *dm);
            break;
        case 8:
        case 9:
            // Kinds 8 and 9 take the value that the mobility requests use as miug; the remaining
            // kinds read 3.3 and so write back what was there.
            mobility = Base(base, "6.5");
            break;
        default:
            mobility = Base(base, "3.3");
            break;
        }
    } catch (const std::exception&) {
        ReportFailure(language);
        return false;
    }
    SetBase(base, "3.3", mobility);
    w.mu() = mobility;
    SetBase(base, "3.2", w.B());
    SetBase(base, "32.16", w[21]);
    // The caller's record is replaced last, after all the base parameters have been set.
    well = w;
    return true;
}

bool PreparePseudoPressureTable(TBaseDataManager& base, int fluidKind, const TaryDouble& grid,
                                TdmModel& dm) {
    // A non-zero method uses no table: the old one is emptied and this counts as success.
    if (base.TestInfos.LiquidAMethod != 0) {
        base.PseudoPressureTable = TMPDataRecord{};
        return true;
    }
    TPseudoPressureBuild build =
        BuildPseudoPressureTable(PvtDocumentDataOf(base), fluidKind, grid, dm);
    // The earlier table stays in place on a fault. The user sees the general failure text; the
    // fault's key and value are not passed on.
    if (build.Fault) {
        ReportFailure();
        return false;
    }
    base.PseudoPressureTable = std::move(build.Table);
    return true;
}

void ClearMultiphaseSettings(MultiphaseFlowDataRecord& settings) {
    settings = MultiphaseFlowDataRecord{};
}

} // namespace tavix
