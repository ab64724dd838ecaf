#include "tavix/core/FluidProperty.h"

#include "tavix/core/Errors.h"
#include "tavix/core/PvtRequest.h"

#include <optional>

namespace tavix {

namespace {

constexpr int ZMaxIter = 10000;
constexpr double ZTol = 0.0001;

// Pseudo-criticals of the z-factor requests: the gravity is asked for at most
// once, and only when one of the two values comes from it.
struct TCriticals {
    double Ppc = 0.0; // MPa
    double Tpc = 0.0; // degrees Celsius
};

} // namespace

TPvtDocumentData TPvtDocumentData::NewDocument() {
    TPvtDocumentData d;
    d.BaseValues.assign(150, 0.0);
    d.ArrPVTParams[14] = 1;
    d.ArrPVTParams[15] = 1;
    return d;
}

double TPvtDocumentData::Base(int position) const {
    if (position < 0 || static_cast<std::size_t>(position) >= BaseValues.size()) {
        throw ETavixError("The document has no base parameter at position " +
                          std::to_string(position) + ".");
    }
    return BaseValues[static_cast<std::size_t>(position)];
}

const char* OilTypeWord(int oilKind) {
    switch (oilKind) {
    case 0:
        return "DeadOil";
    case 1:
        return "SaturatedOil";
    default:
        return "";
    }
}

const char* GasTypeWord(int gasKind) {
    switch (gasKind) {
    case 0:
        return "DryGas";
    case 1:
        return "WetGas";
    default:
        return "CondensateGas";
    }
}

const char* WaterTypeWord(int waterKind) {
    switch (waterKind) {
    case 0:
        return "WaterWithoutGas";
    case 1:
        return "WaterWithGas";
    default:
        return "";
    }
}

double TFluidProperties::TemperatureK() const {
    return Doc.Base(PvtBase::Temperature) + 273.15;
}

double TFluidProperties::GetOilMolecularWeight(int oilKind) {
    if (oilKind != 0 && oilKind != 1) {
        return 0.0;
    }
    return PvtOilMo(Dm, OilTypeWord(oilKind), "Whitson", Doc.Base(PvtBase::OilGravity));
}

double TFluidProperties::GetGasGravity(int gasKind) {
    if (Doc.Setting(PvtSetting::GasGravity)) {
        return Doc.Base(PvtBase::GasGravity);
    }
    if (gasKind == 0) {
        return PvtGasRgComposition(Dm, "DryGas", "Compositionpt", Doc.GasMoleFractions,
                                   Doc.GasMolecularWeights);
    }
    const double ro = Doc.Base(PvtBase::OilGravity);
    const double mo = GetOilMolecularWeight(1);
    if (gasKind == 1) {
        return PvtGasRgRecombination(Dm, "WetGas", "Recombination", ro, mo,
                                     Doc.Base(PvtBase::SeparatorGor),
                                     Doc.Base(PvtBase::SeparatorGasGravity));
    }
    return PvtGasRgSeparator(Dm, "CondensateGas", "Whitson", ro, mo,
                             Doc.Base(PvtBase::SeparatorGor),
                             Doc.Base(PvtBase::SeparatorGasGravity), Doc.Base(PvtBase::SeparatorP),
                             Doc.Base(PvtBase::SeparatorT));
}

double TFluidProperties::GetCondensateGasRatio(int gasKind) {
    if (Doc.Setting(PvtSetting::CondensateGasRatio)) {
        return Doc.Base(PvtBase::CondensateGasRatio);
    }
    if (gasKind == 0) {
        return PvtGasCgrByType(Dm, "DryGas");
    }
    if (gasKind == 1) {
        return PvtGasCgrRecombination(Dm, "WetGas", "Recombination",
                                      Doc.Base(PvtBase::SeparatorGor));
    }
    const double ro = Doc.Base(PvtBase::OilGravity);
    const double mo = GetOilMolecularWeight(1);
    return PvtGasCgrSeparator(Dm, "CondensateGas", "Whitson", ro, mo,
                              Doc.Base(PvtBase::SeparatorGor), Doc.Base(PvtBase::SeparatorP),
                              Doc.Base(PvtBase::SeparatorT));
}

namespace {

TCriticals Criticals(TFluidProperties& f, int gasKind) {
    const TPvtDocumentData& doc = f.Doc;
    const char* word = GasTypeWord(gasKind);
    const bool enteredP = doc.Setting(PvtSetting::PseudoCriticalP);
    const bool enteredT = doc.Setting(PvtSetting::PseudoCriticalT);
    const bool composition = doc.Setting(PvtSetting::CompositionKnown);
    std::optional<double> rg;
    if ((!enteredP || !enteredT) && !composition) {
        rg = f.GetGasGravity(gasKind);
    }
    TCriticals c;
    if (enteredP) {
        c.Ppc = doc.Base(PvtBase::PseudoCriticalP);
    } else if (composition) {
        c.Ppc = PvtGasPpcComposition(f.Dm, word, "Compositionpt", doc.GasMoleFractions);
    } else {
        c.Ppc = PvtGasPpc(f.Dm, word, "Standing", "Wichert-Aziz", doc.yCO2, doc.yH2S, doc.yN2, *rg);
    }
    if (enteredT) {
        c.Tpc = doc.Base(PvtBase::PseudoCriticalT);
    } else if (composition) {
        c.Tpc = PvtGasTpcComposition(f.Dm, word, "Compositionpt", doc.GasMoleFractions);
    } else {
        c.Tpc = PvtGasTpc(f.Dm, word, "Standing", "Wichert-Aziz", doc.yCO2, doc.yH2S, doc.yN2, *rg);
    }
    return c;
}

} // namespace

double TFluidProperties::PseudoCriticalPressure(int gasKind) {
    return Criticals(*this, gasKind).Ppc;
}

double TFluidProperties::PseudoCriticalTemperature(int gasKind) {
    return Criticals(*this, gasKind).Tpc;
}

double TFluidProperties::GetGasZFactor(int gasKind, double p) {
    if (Doc.Setting(PvtSetting::GasZ)) {
        return Doc.Base(PvtBase::GasZ);
    }
    const TCriticals c = Criticals(*this, gasKind);
    return PvtGasZ(Dm, GasTypeWord(gasKind), "DAK", c.Ppc, c.Tpc + 273.15, TemperatureK(), p,
                   ZMaxIter, ZTol);
}

double TFluidProperties::GetGasZDerivative(int gasKind, double p) {
    if (Doc.Setting(PvtSetting::GasZ)) {
        return 0.0;
    }
    const TCriticals c = Criticals(*this, gasKind);
    return PvtGasZDerivative(Dm, GasTypeWord(gasKind), "DAK", c.Ppc, c.Tpc + 273.15, TemperatureK(),
                             p, ZMaxIter, ZTol);
}

double TFluidProperties::GetGasViscosity(int gasKind, double p) {
    if (Doc.Setting(PvtSetting::GasViscosity)) {
        return Doc.Base(PvtBase::GasViscosity);
    }
    const double rg = GetGasGravity(gasKind);
    const double z = GetGasZFactor(gasKind, p);
    return PvtGasMiug(Dm, GasTypeWord(gasKind), "Lee", z, rg, TemperatureK(), p);
}

double TFluidProperties::GetGasFormationFactor(int gasKind, double p) {
    if (Doc.Setting(PvtSetting::GasFvf)) {
        return Doc.Base(PvtBase::GasFvf);
    }
    const double z = GetGasZFactor(gasKind, p);
    return PvtGasBg(Dm, GasTypeWord(gasKind), "Define", z, TemperatureK(), p, Doc.Standard);
}

double TFluidProperties::GetGasFormationFactorDerivative(int gasKind, double p) {
    if (Doc.Setting(PvtSetting::GasFvf)) {
        return 0.0;
    }
    const double z = GetGasZFactor(gasKind, p);
    const double dzdp = GetGasZDerivative(gasKind, p);
    return PvtGasDBgdP(Dm, GasTypeWord(gasKind), "Define", z, dzdp, TemperatureK(), p,
                       Doc.Standard);
}

double TFluidProperties::GetSaturationPressure(int oilKind, int gasKind) {
    if (Doc.Setting(PvtSetting::SaturationPressure)) {
        return Doc.Base(PvtBase::SaturationPressure);
    }
    if (oilKind == 0) {
        return PvtOilPbByType(Dm, "DeadOil");
    }
    if (oilKind != 1) {
        return 0.0;
    }
    const double rg = GetGasGravity(gasKind);
    if (gasKind >= 2) {
        return PvtGasPd(Dm, "CondensateGas", "Nemeth-Kennedy", TemperatureK(), Doc.GasMoleFractions,
                        Doc.GasMolecularWeights);
    }
    return PvtOilPb(Dm, "SaturatedOil", "Standing", Doc.Base(PvtBase::OilGravity), rg,
                    Doc.Base(PvtBase::SaturationGor), TemperatureK());
}

double TFluidProperties::GetSolutionGor(int oilKind, int gasKind, double p) {
    if (Doc.Setting(PvtSetting::SolutionGor)) {
        return Doc.Base(PvtBase::SolutionGor);
    }
    if (oilKind == 0) {
        return PvtOilRsoByType(Dm, "DeadOil");
    }
    const double rg = GetGasGravity(gasKind);
    return PvtOilRso(Dm, "SaturatedOil", "Standing", Doc.Base(PvtBase::OilGravity), rg,
                     Doc.Base(PvtBase::SaturationGor), TemperatureK(), p);
}

double TFluidProperties::GetSolutionGorDerivative(int oilKind, int gasKind, double p) {
    if (Doc.Setting(PvtSetting::SolutionGor)) {
        return 0.0;
    }
    if (oilKind == 0) {
        return PvtOilDRsodPByType(Dm, "DeadOil");
    }
    const double rg = GetGasGravity(gasKind);
    return PvtOilDRsodP(Dm, "SaturatedOil", "Standing", Doc.Base(PvtBase::OilGravity), rg,
                        Doc.Base(PvtBase::SaturationGor), TemperatureK(), p);
}

double TFluidProperties::GetOilViscosity(int oilKind, int gasKind, double p) {
    if (Doc.Setting(PvtSetting::OilViscosity)) {
        return Doc.Base(PvtBase::OilViscosity);
    }
    const double ro = Doc.Base(PvtBase::OilGravity);
    if (oilKind == 0) {
        return PvtOilMiuoDead(Dm, "DeadOil", "Beggs-Robinson", ro, TemperatureK(), p);
    }
    if (oilKind != 1) {
        return 0.0;
    }
    const double pSat = GetSaturationPressure(oilKind, gasKind);
    const double rso = GetSolutionGor(oilKind, gasKind, p);
    return PvtOilMiuoSaturated(Dm, "SaturatedOil", "Beggs-Robinson", ro,
                               Doc.Base(PvtBase::SaturationGor), rso, TemperatureK(), p, pSat);
}

double TFluidProperties::GetOilFormationFactor(int oilKind, int gasKind, double p) {
    if (Doc.Setting(PvtSetting::OilFvf)) {
        return Doc.Base(PvtBase::OilFvf);
    }
    const double rg = GetGasGravity(gasKind);
    const double ro = Doc.Base(PvtBase::OilGravity);
    const double rsoSat = Doc.Base(PvtBase::SaturationGor);
    const double tSep = Doc.Base(PvtBase::SeparatorT);
    const double pSep = Doc.Base(PvtBase::SeparatorP);
    if (oilKind == 0) {
        return PvtOilBoDead(Dm, "DeadOil", "Vasquez-Beggs", ro, rg, rsoSat, TemperatureK(), p, tSep,
                            pSep);
    }
    const double pSat = GetSaturationPressure(oilKind, gasKind);
    const double rso = GetSolutionGor(oilKind, gasKind, p);
    return PvtOilBoSaturated(Dm, "SaturatedOil", "Standing-Vasquez-Beggs", ro, rg, rsoSat, rso,
                             TemperatureK(), p, pSat, tSep, pSep);
}

double TFluidProperties::GetOilFormationFactorDerivative(int oilKind, int gasKind, double p) {
    if (Doc.Setting(PvtSetting::OilFvf)) {
        return 0.0;
    }
    const double rg = GetGasGravity(gasKind);
    const double ro = Doc.Base(PvtBase::OilGravity);
    const double rsoSat = Doc.Base(PvtBase::SaturationGor);
    const double tSep = Doc.Base(PvtBase::SeparatorT);
    const double pSep = Doc.Base(PvtBase::SeparatorP);
    if (oilKind == 0) {
        return PvtOilDBodPDead(Dm, "DeadOil", "Vasquez-Beggs", ro, rg, rsoSat, TemperatureK(), p,
                               tSep, pSep);
    }
    const double pSat = GetSaturationPressure(oilKind, gasKind);
    const double rso = GetSolutionGor(oilKind, gasKind, p);
    const double drso = GetSolutionGorDerivative(oilKind, gasKind, p);
    return PvtOilDBodPSaturated(Dm, "SaturatedOil", "Standing-Vasquez-Beggs", ro, rg, rsoSat, rso,
                                drso, TemperatureK(), p, pSat, tSep, pSep);
}

double TFluidProperties::GetWaterViscosity(int waterKind, double p) {
    if (Doc.Setting(PvtSetting::WaterViscosity)) {
        return Doc.Base(PvtBase::WaterViscosity);
    }
    if (waterKind != 0 && waterKind != 1) {
        return 0.0;
    }
    return PvtWaterMiuw(Dm, WaterTypeWord(waterKind), "McCain", Doc.Base(PvtBase::WaterSalinity),
                        TemperatureK(), p, Doc.Base(PvtBase::InitialPressure));
}

double TFluidProperties::GetWaterFormationFactor(int waterKind, double p) {
    if (Doc.Setting(PvtSetting::WaterFvf)) {
        return Doc.Base(PvtBase::WaterFvf);
    }
    if (waterKind != 0 && waterKind != 1) {
        return 0.0;
    }
    return PvtWaterBw(Dm, WaterTypeWord(waterKind), "McCain", TemperatureK(), p);
}

double TFluidProperties::GetWaterFormationFactorDerivative(int waterKind, double p) {
    if (Doc.Setting(PvtSetting::WaterFvf)) {
        return 0.0;
    }
    if (waterKind != 0 && waterKind != 1) {
        return 0.0;
    }
    return PvtWaterDBwdP(Dm, WaterTypeWord(waterKind), "McCain", TemperatureK(), p);
}

double TFluidProperties::GetWaterGasSolubility(int waterKind, double p) {
    if (Doc.Setting(PvtSetting::WaterGasSolubility)) {
        return Doc.Base(PvtBase::WaterGasSolubility);
    }
    if (waterKind == 0) {
        return PvtWaterRswByType(Dm, "WaterWithoutGas");
    }
    if (waterKind != 1) {
        return 0.0;
    }
    return PvtWaterRsw(Dm, "WaterWithGas", "McCain", Doc.Base(PvtBase::WaterSalinity),
                       TemperatureK(), p);
}

double TFluidProperties::GetWaterGasSolubilityDerivative(int waterKind, double p) {
    if (Doc.Setting(PvtSetting::WaterGasSolubility)) {
        return 0.0;
    }
    if (waterKind == 0) {
        return PvtWaterDRswdPByType(Dm, "WaterWithoutGas");
    }
    if (waterKind != 1) {
        return 0.0;
    }
    return PvtWaterDRswdP(Dm, "WaterWithGas", "McCain", Doc.Base(PvtBase::WaterSalinity),
                          TemperatureK(), p);
}

// Rv and dRv/dp of a condensate gas both take the dew point of the composition
// (or the entered saturation pressure), so that the ratio and its derivative
// describe the same gas.
double TFluidProperties::GetVolatileOilRatio(int gasKind, double p) {
    if (gasKind == 0 || gasKind == 1) {
        return PvtGasRvByType(Dm, GasTypeWord(gasKind));
    }
    const double pSat = GetSaturationPressure(1, gasKind);
    const double cgr = GetCondensateGasRatio(gasKind);
    return PvtGasRv(Dm, "CondensateGas", "Ovalle", Doc.Base(PvtBase::OilGravity), pSat, cgr,
                    TemperatureK(), p);
}

double TFluidProperties::GetVolatileOilRatioDerivative(int gasKind, double p) {
    if (gasKind == 0 || gasKind == 1) {
        return PvtGasDRvdPByType(Dm, GasTypeWord(gasKind));
    }
    const double pSat = GetSaturationPressure(1, gasKind);
    const double cgr = GetCondensateGasRatio(gasKind);
    return PvtGasDRvdP(Dm, "CondensateGas", "Ovalle", Doc.Base(PvtBase::OilGravity), pSat, cgr,
                       TemperatureK(), p);
}

} // namespace tavix
