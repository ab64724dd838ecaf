#pragma once
// Gas and water properties evaluated by the wellbore traverse at each pressure and
// temperature it visits. They work in oilfield units, as the published
// correlations do: pressure psia, gas temperature degrees Rankine, water
// temperature degrees Fahrenheit. The traverse converts its SI values at the edge.
// Every routine is a plain function of its arguments; one pressure per call.
//
// These correlations are the traverse's own set. They are not interchangeable
// with the MPa/degrees Celsius gas correlations of the core (GasCorrelation.h),
// except where the published method is the same: the Dranchuk-Purvis-Robinson z,
// the Carr-Kobayashi-Burrows viscosity and the Wichert-Aziz correction are the
// core's, called here with the units converted.

#include "tavix/core/StandardConditions.h"

#include <array>
#include <span>
#include <string_view>

namespace tavix {

// ---- Method choices and their names ("" gives the default; another name is an
// ETavixError naming it).

enum class TPseudoCriticalMethod {
    Sutton,      // "Sutton": Sutton (1985) from the gas gravity, the default
    Standing,    // "Standing": Standing's condensate-gas form from the gas gravity
    Composition, // "Composition": Kay's mixing rule over the twelve components
    Given,       // the pseudo-critical values given by the caller (no name)
};
enum class TZFactorMethod {
    DAK,      // "DAK": Dranchuk and Abou-Kassem (1975)
    DPR,      // "DPR": Dranchuk, Purvis and Robinson (1974), the default
    Standing, // "Standing": the explicit fit of Brill and Beggs (1974)
    HY,       // "HY": Hall and Yarborough (1973)
};
enum class TGasViscosityMethod {
    Lee,  // "Lee": Lee, Gonzalez and Eakin (1966), the default
    Carr, // "Carr": Carr, Kobayashi and Burrows (1954) with Dempsey's (1965) fit
    YJS,  // "YJS": the same values as "Lee"
    // "Lucas": Lucas's corresponding-states method for the gas itself, its molar
    // mass 28.96 gamma and its pseudo-critical values
    Lucas,
};

TPseudoCriticalMethod ParsePseudoCriticalMethod(std::string_view name);
TZFactorMethod ParseZFactorMethod(std::string_view name);
TGasViscosityMethod ParseGasViscosityMethod(std::string_view name);
// The formation volume factor, compressibility and density of the gas have one
// method, "internal" (or ""); another name is an ETavixError.
void CheckInternalGasMethod(std::string_view name);

// ---- Gas composition.

// The twelve components by name, in the order of the document's lists (gas
// composition and component molar masses): N2, CO2, H2S, C1 ... C7+.
inline constexpr int GasComponentCount = 12;
extern const std::array<std::string_view, GasComponentCount> DocumentComponentOrder;

// One row of the component table of the "Composition" method.
struct TTraverseComponent {
    std::string_view Name;
    double MolarMass;           // g/mol
    double CriticalPressure;    // psia
    double CriticalTemperature; // degrees Rankine
};
// In the table's own order: C1, C2, C3, iC4, nC4, iC5, nC5, C6, C7+, N2, CO2, H2S.
extern const std::array<TTraverseComponent, GasComponentCount> TraverseComponents;

struct TGasComposition {
    double NitrogenFraction = 0.0;        // mole fraction
    double CarbonDioxideFraction = 0.0;   // mole fraction
    double HydrogenSulfideFraction = 0.0; // mole fraction
    // Mole fractions of C1, C2, C3, iC4, nC4, iC5, nC5, C6, C7+.
    std::array<double, 9> Hydrocarbons{};
    // The document's molar masses (g/mol) in DocumentComponentOrder; empty: the
    // table's. They replace only the molar masses; the critical constants always
    // come from the table.
    std::span<const double> MolarMasses;

    // Mole fraction of the component of that name (as in TraverseComponents).
    double Fraction(std::string_view name) const;
    // Molar mass of the component of that name, from MolarMasses when given.
    double MolarMass(std::string_view name) const;
};

// ---- Pseudo-critical properties.

struct TPseudoCritical {
    double Ppc = 0.0;   // psia
    double Tpc = 0.0;   // degrees Rankine
    double Gamma = 0.0; // gas relative density used by the later steps (air = 1)
};

// Sutton and Standing: the non-hydrocarbons are taken out of the gravity, the
// hydrocarbon values come from the method's quadratic in that gravity, N2, CO2
// and H2S are mixed back by Kay's rule and the Wichert-Aziz correction follows.
// Gamma is the input gravity. A gas without hydrocarbons is an ETavixError.
TPseudoCritical CalcPseudoCriticalSutton(double gamma, double yN2, double yCO2, double yH2S);
TPseudoCritical CalcPseudoCriticalStanding(double gamma, double yN2, double yCO2, double yH2S);
// Kay's rule over the twelve components: M = sum y M, Gamma = M / 28.97,
// Ppc = sum y pc, Tpc = sum y Tc, no sour-gas correction.
TPseudoCritical CalcPseudoCriticalComposition(const TGasComposition& composition);
// Dispatch; Given returns given with its Gamma set to gamma.
TPseudoCritical CalcPseudoCritical(TPseudoCriticalMethod method, double gamma,
                                   const TGasComposition& composition,
                                   const TPseudoCritical& given = {});

// ---- Gas deviation factor z from the reduced temperature and pressure.

// Every iteration is bounded. When it does not converge, Z is the last finite
// value it reached (1 before the first) and Converged is false: the caller
// reports it, a z of 0 never flows on.
struct TZFactor {
    double Z = 1.0;
    bool Converged = false;
};
TZFactor CalcZFactorDAK(double Tpr, double ppr);
TZFactor CalcZFactorDPR(double Tpr, double ppr);
// Explicit; below Tpr = 0.92 it has no real value and reports not converged.
TZFactor CalcZFactorStanding(double Tpr, double ppr);
TZFactor CalcZFactorHY(double Tpr, double ppr);
TZFactor CalcZFactor(TZFactorMethod method, double Tpr, double ppr);

// ---- Gas viscosity (cP), the "internal" Bg, cg and density.

// Lee-Gonzalez-Eakin from p (psia), T (degrees Rankine), the gravity and z.
double CalcGasViscosityLee(double p, double T, double gamma, double z);
// Carr-Kobayashi-Burrows at T (degrees Rankine) and the reduced values.
double CalcGasViscosityCarr(double T, double Tpr, double ppr, double gamma, double yN2, double yCO2,
                            double yH2S);
// Lucas's corresponding-states viscosity of a gas (Lucas 1980, as given by
// Poling, Prausnitz and O'Connell, The Properties of Gases and Liquids, 5th ed.,
// eqs. 9-4.14 to 9-4.18 at low pressure and 9-6.12 to 9-6.17 for the dense gas):
// molar mass M (g/mol), critical or pseudo-critical Tc (K) and pc (bar), and for
// a polar gas its dipole moment (debye) and critical Zc (a natural gas is
// non-polar: Fp0 = 1). No quantum gas (He, H2) is among the traverse's
// components, so Fq0 = 1.
struct TLucasGas {
    double MolarMass = 0.0;
    double CriticalTemperature = 0.0; // K
    double CriticalPressure = 0.0;    // bar
    double CriticalZ = 0.0;           // read only for a polar gas
    double DipoleMoment = 0.0;        // debye
};
// The viscosity (micropoise) at T (K) and p (bar). The dense-gas form holds for
// 1 < Tr <= 40 and 0 < pr <= 100; outside that (a gas below its pseudo-critical
// temperature needs a saturation pressure the traverse does not have) the value
// is refused with an ETavixError naming Tr and pr, never guessed.
double LucasViscosity(const TLucasGas& gas, double T, double p);
// The traverse's Lucas viscosity (cP) at p (psia) and T (degrees Rankine) of the
// gas of gravity gamma (M = 28.96 gamma) with its pseudo-critical values Tpc
// (degrees Rankine) and ppc (psia).
double CalcGasViscosityLucas(double p, double T, double gamma, double Tpc, double ppc);
// Formation volume factor, reservoir volume per standard volume at the
// standard conditions given (the document's), p psia, T degrees Rankine.
double CalcGasVolumeFactor(double p, double T, double z, const TStandardConditions& standard);
// Isothermal compressibility (1/psi) from the Dranchuk-Abou-Kassem equation of
// state at the z given (Mattar, Brar and Aziz 1975).
double CalcGasCompressibility(double Tpr, double ppr, double ppc, double z);
// Density (g/cm3): p M / (z R T) with M = 28.96 gamma.
double CalcGasDensity(double p, double T, double gamma, double z);

struct TGasPropertyMethods {
    TPseudoCriticalMethod PseudoCritical = TPseudoCriticalMethod::Sutton;
    TZFactorMethod ZFactor = TZFactorMethod::DPR;
    TGasViscosityMethod Viscosity = TGasViscosityMethod::Lee;
};

struct TGasProperties {
    double Z = 1.0;
    bool ZConverged = false;
    double Viscosity = 0.0;       // cP
    double VolumeFactor = 0.0;    // reservoir volume per standard volume
    double Compressibility = 0.0; // 1/psi
    double Density = 0.0;         // g/cm3
};

// All gas properties at p (psia) and T (degrees Rankine) from pseudo-critical
// values computed before (CalcPseudoCritical; they do not change with p and T).
TGasProperties CalcGasProperties(double p, double T, const TPseudoCritical& pc,
                                 const TGasComposition& composition,
                                 const TGasPropertyMethods& methods,
                                 const TStandardConditions& standard);

// ---- Water properties. p psia, Tf degrees Fahrenheit, salinity in weight
// percent of dissolved solids (ppm / 10 000).

enum class TWaterVolumeFactorMethod { McCain = 1, Meehan = 2 };
enum class TWaterViscosityMethod { McCain = 1, BeggsBrill = 2 };
// The compressibility has one method (1). Other numbers are an ETavixError.
TWaterVolumeFactorMethod ParseWaterVolumeFactorMethod(int method);
TWaterViscosityMethod ParseWaterViscosityMethod(int method);
void CheckWaterCompressibilityMethod(int method);

// Gas solubility in water (scf/STB), McCain (1990) on the Culberson-McKetta data,
// with his salinity factor 10^(-0.0840655 S Tf^-0.285854).
double CalcWaterGasSolubility(double p, double Tf, double salinity);
// Compressibility (1/psi) of Dodson and Standing as fitted by Meehan (1980),
// times (1 + 0.0089 Rsw) for water with dissolved gas (Rsw scf/STB, 0 without).
double CalcWaterCompressibility(double p, double Tf, double Rsw);
// Formation volume factor of McCain (1990): (1 + dVwp)(1 + dVwt), the same with
// and without dissolved gas.
double CalcWaterVolumeFactorMcCain(double p, double Tf);
// Formation volume factor of Meehan (1980): a + b p + c p^2 with the gas-saturated
// or the gas-free coefficients.
double CalcWaterVolumeFactorMeehan(double p, double Tf, bool withGas);
// Viscosity (cP) of McCain (1990): the one-atmosphere viscosity of the brine
// times his pressure factor.
double CalcWaterViscosityMcCain(double p, double Tf, double salinity);
// Viscosity (cP) of Beggs and Brill: exp(1.003 - 0.01479 Tf + 1.982e-5 Tf^2).
double CalcWaterViscosityBeggsBrill(double Tf);

struct TWaterMethods {
    TWaterVolumeFactorMethod VolumeFactor = TWaterVolumeFactorMethod::McCain;
    TWaterViscosityMethod Viscosity = TWaterViscosityMethod::McCain;
};

struct TWaterProperties {
    double GasSolubility = 0.0;   // Rsw, scf/STB (0 for water without gas)
    double Compressibility = 0.0; // 1/psi
    double VolumeFactor = 0.0;    // Bw
    double Density = 0.0;         // in the unit of the standard density
    double Viscosity = 0.0;       // cP
};

// The step that failed first (a value that is not a finite positive number), in
// the order the properties are computed; None when all are computed.
enum class TWaterFailure {
    None = 0,
    Solubility = 1,
    Compressibility = 2,
    VolumeFactor = 3,
    Density = 4,
    Viscosity = 5,
};

// All water properties at p (psia) and Tf (degrees Fahrenheit); the standard
// density (g/cm3) gives the density. The properties computed before a failure
// stay filled.
TWaterFailure CalcWaterProperties(double p, double Tf, double standardDensity, double salinity,
                                  bool withGas, const TWaterMethods& methods,
                                  TWaterProperties& out);

} // namespace tavix
