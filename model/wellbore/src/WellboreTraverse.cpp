/*
 * Carries a wellhead pressure down the well to mid-depth in equal segments, each starting from the
 * state at the bottom of the one above. The input is validated first, because the TTraverse
 * constructor divides and copies on the strength of those checks. Run then solves each segment by
 * repeated passes: pressure alone at a prescribed temperature, or pressure nested inside a
 * temperature iteration in coupled mode, where a choke may replace one segment. Refused input
 * raises EWellboreInputError; a segment that cannot be solved raises EWellboreSegmentError with
 * its depth.
 */
#include "tavix/wellbore/WellboreTraverse.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <sstream>

namespace tavix {

namespace {

// Pressures are held in MPa here, while the fluid property functions take psia; the factor is
// applied at those calls.
constexpr double PsiPerMPa = 145.038;
constexpr double Pi = std::numbers::pi;
constexpr double g = TraverseGravity;
// Rsw of the water correlations is in scf/STB; the rates are in m3/d.
constexpr double M3PerM3PerScfPerStb = 0.178108;
// Pressures and temperatures no segment may reach.
constexpr double MaxPressure = 200.0; // MPa
// Coupled mode tests its temperature against these limits on each pass, not just at the end, so an
// iteration that runs away stops early.
constexpr double MinCoupledTemperature = 273.15;
constexpr double MaxCoupledTemperature = 600.0;
// The caps bound the running time: a segment may take SegmentPasses pressure passes, and coupled
// mode repeats that for each thermal pass.
constexpr int MaxSegmentCount = 100000;
constexpr int MaxThermalIterationLimit = 100000;
constexpr int SegmentPasses = 100;

// Equals kelvin times 1.8, written around the ice point: 273.15 K gives 491.67 and 373.15 K gives
// 671.67.
double Rankine(double kelvin) {
    return (kelvin - 273.15) * 1.8 + 491.67;
}

double Fahrenheit(double kelvin) {
    return (kelvin - 273.15) * 1.8 + 32.0;
}

// Ten significant digits keep a value such as 123456.789 whole in a message, where the stream's
// default of six would round it to 123457.
std::string Number(double v) {
    std::ostringstream s;
    s.precision(10);
    s << v;
    return s.str();
}

// Being noreturn, it lets callers go on after a failed check without a return of their own. It
// adds the final period, so the text passed in should have none.
[[noreturn]] void Refuse(const std::string& what) {
    throw EWellboreInputError("Wellbore traverse: " + what + ".");
}

void RequireFinite(const char* name, double v) {
    if (!std::isfinite(v)) {
        Refuse(std::string(name) + " is not a finite number (" + Number(v) + ")");
    }
}

// The finite test has to come first: NaN < 0.0 is false, so NaN would pass the comparison below.
void RequireNonNegative(const char* name, double v) {
    RequireFinite(name, v);
    if (v < 0.0) {
        Refuse(std::string(name) + " is negative (" + Number(v) + ")");
    }
}

void RequirePositive(const char* name, double v) {
    RequireFinite(name, v);
    if (!(v > 0.0)) {
        Refuse(std::string(name) + " must be positive (" + Number(v) + ")");
    }
}

void RequireFraction(const char* name, double v) {
    RequireNonNegative(name, v);
    if (v > 1.0) {
        Refuse(std::string(name) + " is above 1 (" + Number(v) + ")");
    }
}

// Flow area, hydraulic diameter and the share of the rates that flows through
// them, by where the pressure was read and the flow path.
struct TGeometry {
    double Area = 0.0;     // m2
    double Diameter = 0.0; // m
    // Stays 1 unless tubing and annulus flow together; the constructor multiplies the gas and
    // water rates by it.
    double Share = 1.0;    // fraction of the rates
};

// A tubing-head pressure goes with each path but the casing one, a casing-head pressure with all
// four. NoTraverse gives false, but validation returns before asking.
bool HasGeometry(TPressureKind kind, TFlowPath path) {
    if (kind == TPressureKind::TubingHead) {
        return path != TFlowPath::Casing;
    }
    return kind == TPressureKind::CasingHead;
}

TGeometry FlowGeometry(const TWellboreTraverseInput& in) {
    const double dc = in.CasingInnerDiameter;
    const double dout = in.TubingOuterDiameter;
    const double di = in.TubingInnerDiameter;
    const TGeometry tubing{Pi / 4.0 * di * di, di, 1.0};
    // The hydraulic diameter of an annulus, four times the area over the wetted perimeter, reduces
    // to dc - dout: 0.12 m around 0.08 m gives 0.04 m.
    const TGeometry annulus{Pi / 4.0 * (dc * dc - dout * dout), dc - dout, 1.0};
    const double total = Pi / 4.0 * (dc * dc - dout * dout + di * di);
    switch (in.FlowPath) {
    case TFlowPath::Tubing:
        return tubing;
    case TFlowPath::Annulus:
        return annulus;
    case TFlowPath::Both: {
        // With both paths open, the conduit where the pressure was read is the one followed. Its
        // share of the rates is its share of the total area: for dc 0.12, dout 0.08 and di 0.06 m
        // the squares give 0.0080 for the annulus and 0.0036 for the tubing, so the tubing carries
        // 0.0036 / 0.0116, about 31 %.
        TGeometry shared = in.PressureKind == TPressureKind::TubingHead ? tubing : annulus;
        shared.Share = shared.Area / total;
        return shared;
    }
    case TFlowPath::Casing:
        break;
    }
    return {Pi / 4.0 * dc * dc, dc, 1.0};
}

// The diameters the geometry uses must describe a real flow area.
void ValidateGeometry(const TWellboreTraverseInput& in) {
    // True when the tubing is the conduit followed, by the same rule as in FlowGeometry; the two
    // must change together.
    const bool tubing =
        in.FlowPath == TFlowPath::Tubing ||
        (in.FlowPath == TFlowPath::Both && in.PressureKind == TPressureKind::TubingHead);
    // Flow through both paths needs all three diameters whichever conduit is followed, because the
    // total area that sets the share uses them all.
    const bool usesTubing = tubing || in.FlowPath == TFlowPath::Both;
    const bool usesAnnulus = !tubing && in.FlowPath != TFlowPath::Casing;
    const bool usesCasing =
        usesAnnulus || in.FlowPath == TFlowPath::Both || in.FlowPath == TFlowPath::Casing;
    if (usesTubing) {
        RequirePositive("the tubing inner diameter", in.TubingInnerDiameter);
    }
    if (usesCasing) {
        RequirePositive("the casing inner diameter", in.CasingInnerDiameter);
    }
    if (usesAnnulus || in.FlowPath == TFlowPath::Both) {
        RequirePositive("the tubing outer diameter", in.TubingOuterDiameter);
        if (!(in.TubingOuterDiameter < in.CasingInnerDiameter)) {
            Refuse("the tubing outer diameter (" + Number(in.TubingOuterDiameter) +
                   " m) does not fit inside the casing inner diameter (" +
                   Number(in.CasingInnerDiameter) + " m)");
        }
    }
    // FlowGeometry may be called now that the diameters it uses are known to be positive and to
    // nest. A narrow annulus makes the roughness test matter: 0.100 m around 0.098 m leaves about
    // 0.002 m, so a roughness of 0.003 m is refused.
    const TGeometry geometry = FlowGeometry(in);
    if (in.TubingRoughness >= geometry.Diameter) {
        Refuse("the roughness (" + Number(in.TubingRoughness) +
               " m) is not smaller than the hydraulic diameter (" + Number(geometry.Diameter) +
               " m)");
    }
}

// Element 0 of both tables is neither used nor checked. Three depths therefore make one interval,
// from element 1 to element 2, and two angles make one angle. Angle k belongs to the interval from
// depth k to depth k + 1.
void ValidateTables(const TWellboreTraverseInput& in) {
    if (in.DepthTable.size() < 3 || in.AngleTable.size() < 2) {
        Refuse("the depth and angle tables hold no interval (" +
               std::to_string(in.DepthTable.size()) + " depths, " +
               std::to_string(in.AngleTable.size()) + " angles)");
    }
    for (std::size_t k = 1; k < in.DepthTable.size(); ++k) {
        const double d = in.DepthTable[k];
        if (!std::isfinite(d) || d < 0.0) {
            Refuse("depth " + std::to_string(k) + " of the depth table is " + Number(d));
        }
        // Equal neighbours are allowed; they form an interval of no length, which the first search
        // of FindDepthInterval passes over. The k > 1 test keeps element 0 out of the comparison.
        if (k > 1 && d < in.DepthTable[k - 1]) {
            Refuse("the depth table is out of order: depth " + std::to_string(k) + " (" +
                   Number(d) + " m) is above depth " + std::to_string(k - 1) + " (" +
                   Number(in.DepthTable[k - 1]) + " m)");
        }
    }
    for (std::size_t k = 1; k < in.AngleTable.size(); ++k) {
        const double a = in.AngleTable[k];
        // Angles are measured from the horizontal, since the column weight goes with sin(angle):
        // pi/2 is a vertical segment with its full weight, 0 has none, and a negative angle lowers
        // the pressure along the segment.
        if (!std::isfinite(a) || std::fabs(a) > Pi / 2.0) {
            Refuse("angle " + std::to_string(k) + " of the angle table is " + Number(a) +
                   " rad, not between -pi/2 and pi/2");
        }
    }
}

// Both ends are included. The enum inputs are cast to int and tested because an enum can hold a
// number with no enumerator, which the switches further on would let fall through to their last
// case.
void RequireChoice(const char* name, int value, int first, int last) {
    if (value < first || value > last) {
        Refuse(std::string(name) + " is " + std::to_string(value) + ", not " +
               std::to_string(first) + " to " + std::to_string(last));
    }
}

void ValidateMethods(const TWellboreTraverseInput& in) {
    RequireChoice("the water compressibility method", in.WaterCompressibilityMethod, 1, 1);
    RequireChoice("the water formation volume factor method",
                  static_cast<int>(in.WaterVolumeFactorMethod), 1, 2);
    RequireChoice("the water viscosity method", static_cast<int>(in.WaterViscosityMethod), 1, 2);
    RequireChoice("the pseudo-critical method", static_cast<int>(in.PseudoCriticalMethod), 0, 3);
    RequireChoice("the z-factor method", static_cast<int>(in.ZFactorMethod), 0, 3);
    RequireChoice("the gas viscosity method", static_cast<int>(in.ViscosityMethod), 0, 3);
}

void ValidateGas(const TWellboreTraverseInput& in) {
    RequirePositive("the gas gravity", in.GasGravity);
    RequireFraction("the N2 fraction", in.NitrogenFraction);
    RequireFraction("the CO2 fraction", in.CarbonDioxideFraction);
    RequireFraction("the H2S fraction", in.HydrogenSulfideFraction);
    // The fractions must leave room for hydrocarbons only with Sutton and Standing. Composition
    // accepts a gas without them as long as some component is present, and Given relies on the two
    // pseudo-critical values instead.
    switch (in.PseudoCriticalMethod) {
    case TPseudoCriticalMethod::Sutton:
    case TPseudoCriticalMethod::Standing:
        if (!(in.NitrogenFraction + in.CarbonDioxideFraction + in.HydrogenSulfideFraction < 1.0)) {
            Refuse("the gas holds no hydrocarbons (N2 + CO2 + H2S = 1)");
        }
        break;
    case TPseudoCriticalMethod::Composition: {
        // The nine fractions sit in elements 1 to 9, the range the TTraverse constructor copies,
        // so ten elements are the least that can be read. Later elements are ignored.
        if (in.CompositionFractions.size() < 10) {
            Refuse("the composition lists " + std::to_string(in.CompositionFractions.size()) +
                   " values, not the nine hydrocarbons after element 0");
        }
        double total = in.NitrogenFraction + in.CarbonDioxideFraction + in.HydrogenSulfideFraction;
        for (std::size_t i = 1; i < 10; ++i) {
            RequireFraction("a hydrocarbon mole fraction", in.CompositionFractions[i]);
            total += in.CompositionFractions[i];
        }
        // The sum has to be positive but need not be 1; no normalisation happens here.
        if (!(total > 0.0)) {
            Refuse("the gas composition holds no component");
        }
        // An empty list of molar masses is accepted. One that is given must cover the nine
        // hydrocarbons and also N2, CO2 and H2S.
        if (!in.ComponentMolarMasses.empty()) {
            if (in.ComponentMolarMasses.size() != GasComponentCount) {
                Refuse("the component molar masses list " +
                       std::to_string(in.ComponentMolarMasses.size()) + " values, not 12");
            }
            for (double m : in.ComponentMolarMasses) {
                RequirePositive("a component molar mass", m);
            }
        }
        break;
    }
    case TPseudoCriticalMethod::Given:
        RequirePositive("the pseudo-critical pressure", in.PseudoCriticalPressure);
        RequirePositive("the pseudo-critical temperature", in.PseudoCriticalTemperature);
        break;
    }
}

void ValidateCoupled(const TWellboreTraverseInput& in) {
    // Heat capacity and thermal radius are divisors in FluidTemperature, so zero is refused for
    // them. The heat transfer time may be 0, which makes the time function there ln(1) = 0.
    RequirePositive("the fluid heat capacity", in.FluidHeatCapacity);
    RequirePositive("the thermal radius", in.ThermalRadius);
    RequireNonNegative("the heat transfer time", in.HeatTransferTime);
    RequireNonNegative("the earth diffusivity", in.EarthDiffusivity);
    RequireNonNegative("the earth conductivity", in.EarthConductivity);
    RequireNonNegative("the overall heat transfer coefficient", in.OverallHeatTransferCoefficient);
    RequirePositive("the earth surface temperature", in.EarthSurfaceTemperature);
    // The gradient and the Joule-Thomson coefficient may take either sign, so they are tested for
    // being finite and nothing more.
    RequireFinite("the earth gradient", in.EarthGradient);
    RequireFinite("the Joule-Thomson coefficient", in.JouleThomsonCoefficient);
    if (in.ThermalIterationLimit < 1 || in.ThermalIterationLimit > MaxThermalIterationLimit) {
        Refuse("the thermal iteration limit is " + std::to_string(in.ThermalIterationLimit) +
               ", not between 1 and " + std::to_string(MaxThermalIterationLimit));
    }
    RequireFinite("the choke depth", in.ChokeDepth);
    // Restates the conditions of IsChokeSegment for the whole well. The choke inputs are checked
    // when a segment can reach the choke, and may hold anything when the choke depth is 0, no gas
    // flows or another path is followed.
    const bool choke = in.ChokeDepth > 0.0 && in.ChokeDepth <= in.MidDepth && in.GasRate > 0.0 &&
                       in.PressureKind == TPressureKind::TubingHead &&
                       in.FlowPath == TFlowPath::Tubing;
    if (choke) {
        RequirePositive("the choke diameter", in.ChokeDiameter);
        RequireNonNegative("the choke liquid factor", in.ChokeLiquidFactor);
        RequireFinite("the choke heat capacity ratio", in.ChokeHeatCapacityRatio);
        // At a ratio of 1 the exponent (k - 1) / k in SolveChoke would be 0, and SolveChoke
        // divides by it.
        if (!(in.ChokeHeatCapacityRatio > 1.0)) {
            Refuse("the choke heat capacity ratio must exceed 1 (" +
                   Number(in.ChokeHeatCapacityRatio) + ")");
        }
    }
}

// Gas and water at one pressure and temperature, densities in kg/m3.
struct TFluidState {
    TGasProperties Gas;
    TWaterProperties Water;
    double GasDensity = 0.0;     // kg/m3
    double WaterDensity = 0.0;   // kg/m3
    double SurfaceTension = 0.0; // N/m
};

const char* WaterFailureName(TWaterFailure f) {
    switch (f) {
    case TWaterFailure::Solubility:
        return "gas solubility";
    case TWaterFailure::Compressibility:
        return "compressibility";
    case TWaterFailure::VolumeFactor:
        return "formation volume factor";
    case TWaterFailure::Density:
        return "density";
    case TWaterFailure::Viscosity:
        return "viscosity";
    case TWaterFailure::None:
        break;
    }
    return "";
}

// What the heat-transfer relation of the coupled mode takes from one segment.
struct TThermal {
    double Length;
    double Angle;
    double EarthTemperature;
    double PressureGradient; // MPa/m
    double Velocity;         // m/s
    double VelocityGradient; // 1/s
};

// Solves one validated input. The constructor fixes what does not change with depth:
// pseudo-critical values, geometry, rates and segment length. The other methods leave the members
// alone, so the state that moves down the well lives in the local variables of Run. The input is
// held by reference and must outlive the object.
class TTraverse {
public:
    explicit TTraverse(const TWellboreTraverseInput& in) : In(in) {
        if (in.PseudoCriticalMethod == TPseudoCriticalMethod::Composition) {
            std::copy(in.CompositionFractions.begin() + 1, in.CompositionFractions.begin() + 10,
                      Composition.Hydrocarbons.begin());
        }
        Composition.NitrogenFraction = in.NitrogenFraction;
        Composition.CarbonDioxideFraction = in.CarbonDioxideFraction;
        Composition.HydrogenSulfideFraction = in.HydrogenSulfideFraction;
        Composition.MolarMasses = in.ComponentMolarMasses;
        // The pseudo-critical values depend on the gas alone, not on p and T.
        Pc = CalcPseudoCritical(in.PseudoCriticalMethod, in.GasGravity, Composition,
                                {in.PseudoCriticalPressure, in.PseudoCriticalTemperature, 0.0});
        GasMethods = {in.PseudoCriticalMethod, in.ZFactorMethod, in.ViscosityMethod};
        WaterMethods = {in.WaterVolumeFactorMethod, in.WaterViscosityMethod};
        Geometry = FlowGeometry(in);
        // From here on GasRate and WaterRate mean the flow in the followed conduit, not that of
        // the whole well. The mass rates below build on them, so this has to come first.
        GasRate = in.GasRate * Geometry.Share;
        WaterRate = in.WaterRate * Geometry.Share;
        Length = in.MidDepth / in.SegmentCount;
        // Mass rates (kg/d) from the standard densities.
        const double gasStandardDensity =
            CalcGasDensity(in.Standard.Pressure * PsiPerMPa, in.Standard.TemperatureK() * 1.8,
                           Pc.Gamma, 1.0) *
            1000.0;
        // Mass is conserved down the well while volume is not, so the in-situ velocities are later
        // found from these constants and the local densities.
        GasMass = GasRate * gasStandardDensity;
        WaterMass = WaterRate * in.StandardWaterDensity * 1000.0;
    }

    // Entry i of the profiles describes the bottom of segment i. With a mid-depth of 3000 m and
    // 100 segments, Length is 30 m, entry 0 lies at 30 m and entry 99 at 3000 m; the wellhead
    // itself has no entry.
    TWellboreTraverseResult Run() {
        const int n = In.SegmentCount;
        TWellboreTraverseResult r;
        r.TemperatureProfile.assign(n, 0.0);
        r.PressureProfile.assign(n, 0.0);
        r.DepthProfile.assign(n, 0.0);
        double velocity = 0.0;
        // The first segment needs a velocity above it to form its velocity gradient, so the
        // wellhead state supplies one. The depth of 0 passed to Fluids serves error messages.
        if (In.CoupledThermal) {
            velocity = MixtureVelocity(Fluids(In.WellheadPressure, In.WellheadTemperature, 0.0));
        }
        for (int i = 0; i < n; ++i) {
            const double depth = Length * (i + 1);
            r.DepthProfile[i] = depth;
            // The interval at the bottom depth gives the angle for the whole segment, even if the
            // segment crosses a table depth. When the angle table is shorter than the depth table,
            // its last angle stands in.
            const int k = FindDepthInterval(In.DepthTable, depth);
            const double angle = k < static_cast<int>(In.AngleTable.size()) ? In.AngleTable[k]
                                                                            : In.AngleTable.back();
            const double topPressure = i == 0 ? In.WellheadPressure : r.PressureProfile[i - 1];
            const double topTemperature =
                i == 0 ? In.WellheadTemperature : r.TemperatureProfile[i - 1];
            if (!In.CoupledThermal) {
                // A straight line that reaches the bottom-hole value in the last segment: from 300
                // K to 360 K in three segments gives 320, 340 and 360 K. The pressure of a segment
                // is solved at its bottom temperature.
                const double t = In.WellheadTemperature +
                                 (In.BottomholeTemperature - In.WellheadTemperature) * (i + 1) / n;
                r.TemperatureProfile[i] = t;
                r.PressureProfile[i] = SolveSegment(topPressure, t, angle, depth).Pressure;
            } else if (IsChokeSegment(depth)) {
                TChokeUpstream c;
                // SolveChoke does not know the depth, so its error is turned into a segment error
                // that carries it.
                try {
                    c = SolveChoke(topPressure, topTemperature, GasRate, WaterRate,
                                   In.TubingInnerDiameter, In.ChokeDiameter,
                                   In.ChokeHeatCapacityRatio, In.ChokeLiquidFactor, Pc.Gamma, Pc,
                                   In.Standard);
                } catch (const ETavixError& e) {
                    Fail(depth, e.what());
                }
                CheckCoupledState(c.Pressure, c.Temperature, depth);
                r.PressureProfile[i] = c.Pressure;
                r.TemperatureProfile[i] = c.Temperature;
                // The next segment measures its velocity gradient from the state below the choke,
                // not from the one above it.
                velocity = MixtureVelocity(Fluids(c.Pressure, c.Temperature, depth));
            } else {
                const TSegment s =
                    SolveCoupledSegment(topPressure, topTemperature, angle, depth, velocity);
                r.PressureProfile[i] = s.Pressure;
                r.TemperatureProfile[i] = s.Temperature;
                velocity = s.Velocity;
            }
        }
        // The extra drop is added to the result alone; the last entry of the pressure profile does
        // not include it.
        r.BottomholePressure = r.PressureProfile.back() + In.AdditionalPressureDrop;
        return r;
    }

private:
    // The state at the bottom of a segment. It is filled by position in the return statements, so
    // the order of pressure, velocity and temperature must be kept.
    struct TSegment {
        double Pressure = 0.0;    // MPa
        double Velocity = 0.0;    // m/s
        double Temperature = 0.0; // K
    };

    [[noreturn]] static void Fail(double depth, const std::string& why) {
        throw EWellboreSegmentError(depth, why);
    }

    // Takes MPa and K, and converts to the psia, degrees Rankine and degrees Fahrenheit the
    // property functions expect. A failed correlation ends the traverse here, so callers receive
    // usable properties and need no checks. The depth is used for the message alone.
    TFluidState Fluids(double p, double t, double depth) const {
        TFluidState s;
        const double psia = p * PsiPerMPa;
        const double tf = Fahrenheit(t);
        s.Gas = CalcGasProperties(psia, Rankine(t), Pc, Composition, GasMethods, In.Standard);
        if (!s.Gas.ZConverged) {
            Fail(depth, "the gas z factor did not converge at " + Number(p) + " MPa and " +
                            Number(t) + " K");
        }
        // The positive density matters beyond this method: MixtureVelocity and SegmentDrop divide
        // by it. The negated comparison also catches NaN.
        if (!std::isfinite(s.Gas.Viscosity) || !std::isfinite(s.Gas.Density) ||
            !std::isfinite(s.Gas.VolumeFactor) || !(s.Gas.Density > 0.0)) {
            Fail(depth, "the gas properties are not finite at " + Number(p) + " MPa and " +
                            Number(t) + " K");
        }
        const TWaterFailure w =
            CalcWaterProperties(psia, tf, In.StandardWaterDensity, In.WaterSalinity / 10000.0,
                                In.WaterWithGas, WaterMethods, s.Water);
        if (w != TWaterFailure::None) {
            Fail(depth, std::string("the water ") + WaterFailureName(w) + " failed at " +
                            Number(p) + " MPa and " + Number(t) + " K");
        }
        // The property functions give g/cm3; times 1000 makes kg/m3.
        s.GasDensity = s.Gas.Density * 1000.0;
        s.WaterDensity = s.Water.Density * 1000.0;
        s.SurfaceTension = WaterGasSurfaceTension(psia, tf);
        return s;
    }

    // In-situ velocity of the flowing mass (m/s), as the flow case reports it.
    double MixtureVelocity(const TFluidState& s) const {
        // Mass over density gives m3/d, 86400 s/d makes it m3/s, and the area makes it m/s. Water
        // at 86400 kg/d and 1000 kg/m3 is 0.001 m3/s, or 0.25 m/s in 0.004 m2.
        return (GasMass / s.GasDensity + WaterMass / s.WaterDensity) / 86400.0 / Geometry.Area;
    }

    TSinglePhaseFlow SinglePhase(double rate, double volumeFactor, double density, double viscosity,
                                 double angle) const {
        // Filled by position, so the order must follow the fields of TSinglePhaseFlow.
        return {rate,
                volumeFactor,
                density,
                viscosity,
                Geometry.Area,
                Geometry.Diameter,
                In.TubingRoughness,
                angle,
                Length};
    }

    // The rate is a parameter rather than the member so that a shut-in well can ask for the
    // gradient at rate 0 with the same properties.
    double GasOnly(const TFluidState& s, double rate, double angle) const {
        return GradientGasOnly(
            SinglePhase(rate, s.Gas.VolumeFactor, s.GasDensity, s.Gas.Viscosity, angle));
    }

    double WaterOnly(const TFluidState& s, double rate, double angle) const {
        return GradientWaterOnly(
            SinglePhase(rate, s.Water.VolumeFactor, s.WaterDensity, s.Water.Viscosity, angle));
    }

    // Pressure drop of the segment (MPa) by the flow case; velocity receives the
    // in-situ velocity of that case.
    double SegmentDrop(const TFluidState& s, double meanPressure, double angle,
                       double& velocity) const {
        const double a = Geometry.Area;
        const double dissolved = s.Water.GasSolubility * M3PerM3PerScfPerStb;
        // Free gas is the gas rate less what the water holds in solution. With 100 m3/d of gas, 50
        // m3/d of water and 1.78 m3/m3 dissolved, 100 - 89 = 11 m3/d stay free. The result turns
        // negative once the water could dissolve more than there is.
        const double gasVelocity =
            (GasRate - WaterRate * dissolved) * s.Gas.VolumeFactor / 86400.0 / a;
        const double waterVelocity = WaterRate * s.Water.VolumeFactor / 86400.0 / a;
        velocity = 0.0;
        if (GasRate != 0.0 && WaterRate != 0.0) {
            // No free gas is left at this pressure, so the segment is treated as water alone. The
            // test also keeps a zero or negative gas velocity out of the two-phase models.
            if (gasVelocity <= 0.0) {
                velocity = WaterMass / s.WaterDensity / 86400.0 / a;
                return WaterOnly(s, WaterRate, angle);
            }
            // The velocity reported for the heat balance comes from the mass rates; the two-phase
            // models get the separate superficial velocities of water and gas instead.
            velocity = MixtureVelocity(s);
            const TTwoPhaseFlow flow{
                waterVelocity,      gasVelocity,     s.WaterDensity,   s.GasDensity,
                s.Water.Viscosity,  s.Gas.Viscosity, s.SurfaceTension, Geometry.Diameter,
                In.TubingRoughness, angle,           Length,           meanPressure};
            switch (In.PressureDropModel) {
            case TPressureDropModel::BeggsBrill:
                return GradientBeggsBrill(flow).PressureDrop;
            case TPressureDropModel::Gray:
                return GradientGray(flow).PressureDrop;
            case TPressureDropModel::HagedornBrown:
                // Leaves the switch for the Hagedorn-Brown call below it, which gives the function
                // a return on each path.
                break;
            }
            return GradientHagedornBrown(flow).PressureDrop;
        }
        if (GasRate != 0.0) {
            velocity = GasMass / s.GasDensity / 86400.0 / a;
            return GasOnly(s, GasRate, angle);
        }
        if (WaterRate != 0.0) {
            velocity = WaterMass / s.WaterDensity / 86400.0 / a;
            return WaterOnly(s, WaterRate, angle);
        }
        // A shut-in well: the column of the static rates.
        const double xg = In.StaticGasRate;
        // The static rates matter through their ratio and whether they are zero, not their size,
        // so they are used without the geometry's share. The velocity remains 0 throughout this
        // part.
        const double xw = In.StaticWaterRate;
        if (xg != 0.0 && xw == 0.0) {
            return GasOnly(s, 0.0, angle);
        }
        if (xg == 0.0 && xw != 0.0) {
            return WaterOnly(s, 0.0, angle);
        }
        if (xg == 0.0 && xw == 0.0) {
            // With neither flowing nor static rates there is no fluid to weigh, and the pressure
            // passes through the segment unchanged.
            return 0.0;
        }
        const double vxg = (xg - xw * dissolved) * s.Gas.VolumeFactor / 86400.0 / a;
        const double vxw = xw * s.Water.VolumeFactor / 86400.0 / a;
        if (vxg <= 0.0) {
            return WaterOnly(s, 0.0, angle);
        }
        // Water's share of the volume, taken as if both phases moved at one speed. Velocities of 1
        // for water and 3 for gas give 0.25; with 1000 and 100 kg/m3 the column weighs 325 kg/m3,
        // about 0.096 MPa over 30 m of vertical well.
        const double lam = vxw / (vxg + vxw);
        return std::sin(angle) * Length * (s.WaterDensity * lam + s.GasDensity * (1.0 - lam)) * g /
               1e6;
    }

    // The segment's bottom pressure at temperature t: the properties at the mean
    // of the top pressure and a guess of the bottom one, until the bottom pressure
    // changes by less than 1 % of the guess; at most SegmentPasses passes.
    TSegment SolveSegment(double topPressure, double t, double angle, double depth) const {
        // The first pass therefore takes the properties at the top pressure itself. From 10 MPa
        // with a drop of 0.25 MPa the guess becomes 10.25, a change of 2.5 %, and a second pass
        // runs at a mean of 10.125 MPa. A drop below 1 % of the top pressure is accepted on the
        // first pass.
        double guess = topPressure;
        for (int pass = 0; pass < SegmentPasses; ++pass) {
            const double mean = 0.5 * (topPressure + guess);
            const TFluidState s = Fluids(mean, t, depth);
            double velocity = 0.0;
            const double dp = SegmentDrop(s, mean, angle, velocity);
            const double p = topPressure + dp;
            // These three tests cover the intermediate passes too. They keep the next guess
            // positive and finite, which the division in the convergence test and the property
            // calls rely on.
            if (!std::isfinite(p)) {
                Fail(depth, "the pressure drop is not a finite number");
            }
            if (!(p > 0.0)) {
                Fail(depth, "the pressure falls to " + Number(p) + " MPa");
            }
            if (p > MaxPressure) {
                Fail(depth, "the pressure exceeds " + Number(MaxPressure) + " MPa (" + Number(p) +
                                " MPa)");
            }
            if (std::fabs(p - guess) / guess < 0.01) {
                return {p, velocity, t};
            }
            guess = p;
        }
        Fail(depth,
             "the segment pressure did not settle in " + std::to_string(SegmentPasses) + " passes");
    }

    // The top end is excluded and the bottom end included, so a choke on a boundary goes to the
    // segment above it. With 30 m segments and a choke at 60 m, the segment ending at 60 m takes
    // it and the one ending at 90 m does not.
    bool IsChokeSegment(double depth) const {
        return In.ChokeDepth > 0.0 && In.ChokeDepth <= depth && depth - Length < In.ChokeDepth &&
               GasRate != 0.0 && In.PressureKind == TPressureKind::TubingHead &&
               In.FlowPath == TFlowPath::Tubing;
    }

    void CheckCoupledState(double p, double t, double depth) const {
        if (!(p > 0.0) || p > MaxPressure || !std::isfinite(p)) {
            Fail(depth, "the pressure is " + Number(p) + " MPa");
        }
        // Written as a negated range so that NaN, which fails both comparisons, is refused as
        // well.
        if (!(t >= MinCoupledTemperature && t <= MaxCoupledTemperature)) {
            Fail(depth, "the temperature is " + Number(t) + " K, outside " +
                            Number(MinCoupledTemperature) + " to " + Number(MaxCoupledTemperature) +
                            " K");
        }
    }

    // The fluid temperature at the bottom of a segment from the temperature t at
    // which its pressure was solved, the earth temperature, the pressure and
    // velocity gradients and the total mass rate w (kg/s).
    double FluidTemperature(double t, const TThermal& h) const {
        const double w = (GasMass + WaterMass) / 86400.0; // kg/s
        // Without flow the fluid takes the temperature of the earth. Returning here also avoids
        // dividing by w below.
        if (w == 0.0) {
            return h.EarthTemperature;
        }
        // Dimensionless time since heat transfer began. The function f grows with it: td = 0 gives
        // ln(1) = 0, td = 1 gives about ln(2.18) = 0.78. A larger f means more resistance in the
        // earth and less heat exchanged.
        const double td =
            In.EarthDiffusivity * In.HeatTransferTime / (In.ThermalRadius * In.ThermalRadius);
        const double f =
            std::log(std::exp(-0.2 * td) + (1.5 - 0.3719 * std::exp(-td)) * std::sqrt(td));
        const double rto = In.TubingOuterDiameter;
        const double u = In.OverallHeatTransferCoefficient;
        const double ke = In.EarthConductivity;
        const double cp = In.FluidHeatCapacity;
        // Heat exchange per metre of depth relative to the heat the flow carries, so a larger mass
        // rate brings the fluid less close to the earth temperature. With a heat transfer
        // coefficient of 0 it vanishes.
        const double lr = 6.28 / (cp * w) * (rto * u * ke / (ke + rto * u * f));
        // Combines the kinetic energy term with the Joule-Thomson term; 1e6 turns MPa/m into Pa/m,
        // so the coefficient is in K/Pa.
        const double phi = h.Velocity * h.VelocityGradient / cp -
                           In.JouleThomsonCoefficient * h.PressureGradient * 1e6;
        // Solves T = t + Length * (lr * (T - earth) + g * sin(angle) / cp - phi) for T. The
        // unknown stands on both sides, which is where the divisor 1 - Length * lr comes from.
        // Should that divisor be 0, the result is not finite and CheckCoupledState refuses it.
        return (t - h.Length * lr * h.EarthTemperature +
                h.Length * (g * std::sin(h.Angle) / cp - phi)) /
               (1.0 - h.Length * lr);
    }

    // Coupled mode: the segment's temperature from the heat-transfer relation,
    // iterated with its pressure until it changes by less than 1 %.
    TSegment SolveCoupledSegment(double topPressure, double topTemperature, double angle,
                                 double depth, double previousVelocity) const {
        // The earth temperature is taken at the bottom of the segment: 288 K at the surface and
        // 0.03 K/m give 318 K at 1000 m.
        const double earth = In.EarthGradient * depth + In.EarthSurfaceTemperature;
        double t = topTemperature;
        for (int pass = 0; pass < In.ThermalIterationLimit; ++pass) {
            // The pressure is solved anew on each thermal pass because the fluid properties, and
            // with them the drop and the velocity, depend on t.
            const TSegment s = SolveSegment(topPressure, t, angle, depth);
            const TThermal h{Length,     angle,
                             earth,      (s.Pressure - topPressure) / Length,
                             s.Velocity, (s.Velocity - previousVelocity) / Length};
            const double tNew = FluidTemperature(t, h);
            // Comes before the convergence test so that a temperature outside the limits is
            // neither returned nor used for another pass.
            CheckCoupledState(s.Pressure, tNew, depth);
            // The tolerance is relative to kelvins: at 320 K a change below 3.2 K ends the
            // iteration. The pressure returned was solved at t, the temperature returned is tNew.
            if (std::fabs(t - tNew) / t < 0.01) {
                return {s.Pressure, s.Velocity, tNew};
            }
            t = tNew;
        }
        Fail(depth, "the segment temperature did not settle in " +
                        std::to_string(In.ThermalIterationLimit) + " passes");
    }

    const TWellboreTraverseInput& In;
    TGasComposition Composition;
    TPseudoCritical Pc;
    TGasPropertyMethods GasMethods;
    TWaterMethods WaterMethods;
    TGeometry Geometry;
    double GasRate = 0.0;   // m3/d through the flow path
    double WaterRate = 0.0; // m3/d through the flow path
    double Length = 0.0;    // m, one segment
    double GasMass = 0.0;   // kg/d
    double WaterMass = 0.0; // kg/d
};

} // namespace

// Depth_ keeps the bottom depth of the segment as a number next to the message text. The reason is
// passed without a final period, as one is added here.
EWellboreSegmentError::EWellboreSegmentError(double depth, const std::string& why)
    : ETavixError("Wellbore traverse: the segment ending at " + Number(depth) +
                  " m could not be solved: " + why + "."),
      Depth_(depth) {}

void ValidateWellboreTraverseInput(const TWellboreTraverseInput& in) {
    RequireChoice("the pressure kind", static_cast<int>(in.PressureKind), 1, 3);
    RequirePositive("the wellhead pressure", in.WellheadPressure);
    RequireFinite("the additional pressure drop", in.AdditionalPressureDrop);
    // Without a traverse the two pressures checked so far are all that is used, so such an input
    // passes even if it is not ready or has no geometry.
    if (in.PressureKind == TPressureKind::NoTraverse) {
        return;
    }
    if (!in.Ready) {
        Refuse("the inputs are not ready");
    }
    RequireChoice("the flow path", static_cast<int>(in.FlowPath), 1, 4);
    if (!HasGeometry(in.PressureKind, in.FlowPath)) {
        Refuse("a tubing-head pressure cannot be carried down the casing flow path");
    }
    RequireChoice("the pressure-drop model", static_cast<int>(in.PressureDropModel), 1, 3);
    RequireNonNegative("the gas rate", in.GasRate);
    RequireNonNegative("the water rate", in.WaterRate);
    RequireNonNegative("the static gas rate", in.StaticGasRate);
    RequireNonNegative("the static water rate", in.StaticWaterRate);
    RequirePositive("the mid-depth", in.MidDepth);
    // The diameters must be finite and not negative even when the flow path does not use them;
    // ValidateGeometry then asks for positive values where they count.
    RequireNonNegative("the casing inner diameter", in.CasingInnerDiameter);
    RequireNonNegative("the tubing outer diameter", in.TubingOuterDiameter);
    RequireNonNegative("the tubing inner diameter", in.TubingInnerDiameter);
    RequireNonNegative("the roughness", in.TubingRoughness);
    // Has to follow the roughness check: its >= comparison is false for NaN and would let it
    // through.
    ValidateGeometry(in);
    RequirePositive("the wellhead temperature", in.WellheadTemperature);
    RequirePositive("the bottom-hole temperature", in.BottomholeTemperature);
    if (in.SegmentCount < 1 || in.SegmentCount > MaxSegmentCount) {
        Refuse("the segment count is " + std::to_string(in.SegmentCount) + ", not between 1 and " +
               std::to_string(MaxSegmentCount));
    }
    ValidateTables(in);
    ValidateMethods(in);
    RequirePositive("the standard water density", in.StandardWaterDensity);
    RequireNonNegative("the water salinity", in.WaterSalinity);
    ValidateGas(in);
    if (in.CoupledThermal) {
        ValidateCoupled(in);
    }
}

TWellboreTraverseResult ConvertWellheadPressure(const TWellboreTraverseInput& input) {
    ValidateWellboreTraverseInput(input);
    // The result is the plain sum of the two pressures, with the profiles left as constructed.
    if (input.PressureKind == TPressureKind::NoTraverse) {
        TWellboreTraverseResult r;
        r.BottomholePressure = input.WellheadPressure + input.AdditionalPressureDrop;
        return r;
    }
    return TTraverse(input).Run();
}

// Returns k for the interval between elements k and k + 1, never 0, since element 0 is not used.
// With depths 0, 1000 and 2000 in elements 1 to 3, 500 gives 1 and 1000 gives 2, because an
// interval holds its shallow end but not its deep one. 2000 falls in none and gets 2 from the
// nearest-interval search.
int FindDepthInterval(const TaryDouble& depthTable, double depth) {
    const int n = static_cast<int>(depthTable.size());
    if (n < 3) {
        throw ETavixError("The depth table holds no interval.");
    }
    for (int k = n - 2; k >= 1; --k) {
        const double a = depthTable[k];
        const double b = depthTable[k + 1];
        // The second half handles a pair listed deep end first, which ValidateTables refuses but
        // another caller may pass.
        if ((a <= b && depth >= a && depth < b) || (a > b && depth > b && depth <= a)) {
            return k;
        }
    }
    // No interval holds it (the last element itself, or beyond the table): the
    // nearest interval, the later one of two equally near.
    int best = n - 2;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (int k = n - 2; k >= 1; --k) {
        const double lo = std::min(depthTable[k], depthTable[k + 1]);
        const double hi = std::max(depthTable[k], depthTable[k + 1]);
        const double distance = depth < lo ? lo - depth : (depth > hi ? depth - hi : 0.0);
        // Strictly less, with k counting down, is what keeps the later of two equally near
        // intervals.
        if (distance < bestDistance) {
            best = k;
            bestDistance = distance;
        }
    }
    return best;
}

// Finds the pressure and temperature upstream of a choke from the downstream p2 (MPa) and T2 (K).
// The gas state depends on the unknown p1, so p1 is guessed, the state computed and p1 solved
// again until it changes by less than 1 %. The gas rate must not be 0, since the gas velocity is a
// divisor; IsChokeSegment sees to that.
TChokeUpstream SolveChoke(double p2, double T2, double gasRate, double waterRate,
                          double tubingInnerDiameter, double chokeDiameter, double k,
                          double liquidFactor, double gamma, const TPseudoCritical& pc,
                          const TStandardConditions& standard) {
    const double d = chokeDiameter;
    const double e = (k - 1.0) / k;
    const double a = std::pow(p2, 2.0 / k);
    const double b = std::pow(p2, (k + 1.0) / k);
    const double vw = waterRate * 4.0 / (Pi * tubingInnerDiameter * tubingInnerDiameter) / 86400.0;
    double p1 = p2 + 0.1;
    for (int pass = 0; pass < 100; ++pass) {
        // The adiabatic relation makes the upstream side hotter: with k = 1.25, e is 0.2, and a p1
        // of twice p2 turns 300 K into about 345 K.
        const double t1 = T2 / std::pow(p2 / p1, e);
        // z at the upstream state, reduced by the pseudo-critical values in their
        // own units (psia, degrees Rankine).
        const TZFactor z = CalcZFactorDAK(Rankine(t1) / pc.Tpc, p1 * PsiPerMPa / pc.Ppc);
        if (!z.Converged) {
            throw ETavixError("The choke's z factor did not converge at " + Number(p1) + " MPa.");
        }
        // The gas's density and velocity from the rate at standard conditions.
        const double psc = standard.Pressure, tsc = standard.TemperatureK();
        // Standard gas density carried to the upstream state by the real gas law. The velocity on
        // the next line uses the inverse factor, so the product of the two does not change with
        // p1.
        const double rho1 = AirStandardDensity(standard) * gamma * p1 * tsc / (psc * t1 * z.Z);
        const double vg1 = (4.0 * gasRate / (3.14 * d * d) / 86400.0) * psc * t1 * z.Z / (p1 * tsc);
        // Correction for water carried with the gas; it is 1 when no water flows or the liquid
        // factor is 0.
        const double x = 1.0 + liquidFactor * vw / (rho1 * vg1);
        const double wRoot =
            1e-4 * gasRate * std::sqrt(gamma * t1 * z.Z * x) / (0.4068 * d * d * 1e6);
        const double w = wRoot * wRoot;
        // The positive root of a * y * y - b * y - (k - 1) * w / k = 0 with y = p1 to the power e.
        // As a check, w = 0 leaves y = b / a, which is p2 to the power e, so without flow the
        // upstream pressure equals p2.
        const double p1New =
            std::pow((b + std::sqrt(b * b + 4.0 * a * (k - 1.0) * w / k)) / (2.0 * a), 1.0 / e);
        if (!std::isfinite(p1New)) {
            break;
        }
        if (std::fabs(p1New - p1) / p1 < 0.01) {
            // The temperature is computed again from the new pressure so that the returned pair
            // belongs together; t1 still belongs to the previous guess.
            return {p1New, T2 / std::pow(p2 / p1New, e)};
        }
        p1 = p1New;
    }
    // Also reached by the break above, when the new pressure is not finite.
    throw ETavixError("The choke's upstream pressure did not settle in 100 passes.");
}

} // namespace tavix
