/*
 * Computes the gas, oil and water properties of a fluid form through one property request after
 * another, then the total compressibility, and prepares the values a confirmation would store. A
 * TRun carries a working copy of the form through the gas, oil and water calculations in that
 * order, so that a result one phase shows, such as Rg or Bg, is what the next phase reads. Two
 * exceptions steer the flow: TCalcStopped ends one phase and keeps what it already calculated,
 * while TRunEnded unwinds to Outcome, which hands back the form as it came. Values for the
 * document are returned as position and value pairs, and a refusal returns none.
 */
#include "tavix/welldata/FluidCalculation.h"

#include "tavix/core/PvtRequest.h"
#include "tavix/document/BaseDataManager.h"
#include "tavix/model/Param.h"

#include <algorithm>
#include <array>
#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace tavix {

namespace {

using F = TFluidField;
using B = TCalcBox;

// Iteration settings of every deviation-factor request.
constexpr int ZMaxIter = 10000;
constexpr double ZTol = 0.0001;
// The rock constants of the Langmuir term of the total compressibility.
constexpr double LangmuirVL = 0.003;
constexpr double LangmuirPL = 5; // MPa
// Added where a request takes kelvin: to the reservoir temperature in SetConditions and to Tpc in
// DeviationRequest. A Tf of 80 becomes 353.15.
constexpr double CelsiusToKelvin = 273.15;

// A message ended the calculation it belongs to.
struct TCalcStopped {};
// A failed request or the user's Stop ends the whole run.
struct TRunEnded {
    // Stopped after the user's Stop, Failed after a request threw. The struct does not derive from
    // std::exception and is not a TCalcStopped, so neither Ask nor RunToItsMessage catches it on
    // its way to Outcome.
    TCalcStatus Status;
    TFormMessage Message;
};

// The state of one run, shared by reference between the phase calculations. Form and Composition
// are copies, so the caller's form stays as it is; Dm, Host and Caption are references and must
// outlive the run.
class TRun {
public:
    TRun(const TFluidFormState& form, const TGasCompositionInput& composition, TdmModel& dm,
         IFluidCalcHost& host, const TCaptionOf& caption)
        : Form(form), Dm(dm), Host(host), Caption(caption), Composition(composition) {}

    TFluidFormState Form;
    TdmModel& Dm;
    IFluidCalcHost& Host;
    const TCaptionOf& Caption;
    TGasCompositionInput Composition;
    // Has a value only when the user entered a composition during this run.
    std::optional<TGasCompositionInput> NewComposition;
    // The order matters: TotalCompressibilityInputs amends the last message, and
    // PrepareFluidConfirmation refuses with the last one.
    std::vector<TFormMessage> Messages;
    // T and P stay 0 until SetConditions has succeeded, so it has to run before a phase
    // calculation.
    double T = 0; // K
    double P = 0; // MPa

    bool Box(B b) const { return Form.IsChecked(b); }
    int Kind() const { return Form.FluidKind; }

    double Get(F f) const { return Form[f]; }
    // A calculated value: kept (and later stored) at full precision; the form's
    // fields show it with their own digits.
    double Show(F f, double v) {
        Form[f] = v;
        // Returning the value lets a caller store a result and use it in one expression.
        // Intermediate results that the form must not show are requested without Show.
        return v;
    }
    // The message is recorded before the throw because TCalcStopped carries nothing. Call this
    // only under RunToItsMessage or the try block of SetConditions: Outcome does not catch
    // TCalcStopped.
    [[noreturn]] void Stop(const char* key) {
        Messages.push_back({key, "", TFormBox::Plain});
        throw TCalcStopped{};
    }
    // Without a caption function the design caption is used, since calling an empty std::function
    // throws.
    std::string Name(F f) const { return Caption ? Caption(f) : DesignCaption(Kind(), f); }

    // One request; property names what it computes in the failure message.
    double Ask(const std::string& property, const std::function<double()>& request) {
        // Looked at once before each request: a request already running is finished first, and the
        // run ends at the next one.
        if (Host.StopRequested()) {
            throw TRunEnded{TCalcStatus::Stopped, {"message3414", "", TFormBox::Plain}};
        }
        try {
            return request();
        } catch (const std::exception& e) {
            throw TRunEnded{TCalcStatus::Failed,
                            {"message3413", property + "\n" + e.what(), TFormBox::Plain}};
        }
    }
    double Ask(F f, const std::function<double()>& request) { return Ask(Name(f), request); }
};

// ---- Gas and condensate

class TGasCalculation {
public:
    explicit TGasCalculation(TRun& run) : R(run) {}

    // Each step leaves its result in a member for the following ones, which fixes the order:
    // gravity, then Ppc and Tpc, then Z, then viscosity, Bg and Cg. Type is set first because most
    // of the requests pass it on. A kind outside 0 to 9 calculates nothing.
    void Run() {
        switch (R.Kind()) {
        case 0:
            Type = "DryGas";
            R.Box(B::Rg) ? CompositionGravity() : EnteredGravity();
            HiddenGasProperties();
            break;
        case 1:
        case 4:
            Type = "WetGas";
            if (R.Box(B::Rg)) {
                RecombinationGravity();
            }
            // Also runs after RecombinationGravity: it reads back the Rg just shown, so a
            // calculated 0 stops with message351 just as an empty field does.
            EnteredGravity();
            HiddenGasProperties();
            break;
        case 2:
        case 6:
        case 7:
            Type = R.Form.DryGas ? "DryGas" : "WetGas";
            GravityByGasType();
            // For kinds 2, 6 and 7 a typed pc or Tc is taken as it stands, whereas PseudoCriticals
            // stops on 0.
            Ppc = R.Box(B::Pc) ? R.Show(F::Pc, PpcRequest()) : R.Get(F::Pc);
            Tpc = R.Box(B::Tc) ? R.Show(F::Tc, TpcRequest()) : R.Get(F::Tc);
            DeviationFactor();
            Viscosity();
            if (R.Box(B::Bg)) {
                R.Show(F::Bg, BgRequest());
            }
            Compressibility();
            break;
        case 3:
        case 5:
            Type = R.Form.DryGas ? "DryGas" : "WetGas";
            MolecularWeight();
            GravityByGasType();
            PseudoCriticals();
            DeviationFactor();
            Viscosity();
            VolumeFactor();
            Compressibility();
            break;
        case 8:
        case 9:
            Type = "CondensateGas";
            // Stands before the gravity because the separator request below needs Mo. It runs with
            // the Rg box unchecked too, so these kinds require Ro in either case.
            MolecularWeight();
            if (R.Box(B::Rg)) {
                rg = R.Show(F::Rg, R.Ask(F::Rg, [&] {
                    const TSeparatorValues& s = R.Form.Separator;
                    return PvtGasRgSeparator(R.Dm, Type, "Whitson", R.Get(F::Ro), Mo, s.GOR_sep1,
                                             s.rg_sep1, s.P_sep1, s.T_sep1);
                }));
            } else {
                EnteredGravity();
            }
            PseudoCriticals();
            DeviationFactor();
            Viscosity();
            VolumeFactor();
            if (R.Box(B::Cg)) {
                // Reads Z and the Bg member, so it has to follow DeviationFactor and VolumeFactor.
                // If it stops, the CGR step below is skipped as well.
                CondensateCompressibility();
            }
            if (R.Box(B::CGR)) {
                // CondensateCompressibility uses the same quantity internally without showing it;
                // here its own box decides that it is stored.
                R.Show(F::CGR, CgrRequest());
            }
            break;
        default:
            break;
        }
    }

private:
    void MolecularWeight() {
        if (R.Get(F::Ro) == 0) {
            R.Stop("message3401");
        }
        Mo = R.Ask("Mo", [&] { return PvtOilMo(R.Dm, "SaturatedOil", "Whitson", R.Get(F::Ro)); });
        // Spares RecombinationGravity a second request in kinds 3 and 5, where Mo is already
        // known. In kinds 1, 2, 4, 6 and 7 Mo is requested only when the recombination needs it.
        HaveMo = true;
    }

    void CompositionGravity() {
        if (R.Composition.Empty()) {
            // The user is asked for the composition; this run goes on with the
            // gravity as typed.
            if (auto entered = R.Host.EditComposition()) {
                // Both assignments are needed: Composition feeds the later requests of this run,
                // such as pc and Tc taken from the composition, and NewComposition hands the entry
                // back to the caller.
                R.Composition = *entered;
                R.NewComposition = *entered;
            }
            rg = R.Get(F::Rg);
            return;
        }
        rg = R.Show(F::Rg, R.Ask(F::Rg, [&] {
            return PvtGasRgComposition(R.Dm, "DryGas", "Compositionpt", R.Composition.yi,
                                       R.Composition.Mi);
        }));
    }

    void RecombinationGravity() {
        if (!HaveMo) {
            MolecularWeight();
        }
        rg = R.Show(F::Rg, R.Ask(F::Rg, [&] {
            const TSeparatorValues& s = R.Form.Separator;
            return PvtGasRgRecombination(R.Dm, "WetGas", "Recombination", R.Get(F::Ro), Mo,
                                         s.GOR_sep1, s.rg_sep1);
        }));
    }

    void EnteredGravity() {
        if (R.Get(F::Rg) == 0) {
            R.Stop("message351");
        }
        rg = R.Get(F::Rg);
    }

    void GravityByGasType() {
        // With the box checked the gas type picks the source: the composition for dry gas, the
        // recombination with separator data for wet gas. Unchecked, the type plays no part and the
        // typed gravity is required.
        if (R.Box(B::Rg) && R.Form.DryGas) {
            CompositionGravity();
        } else if (R.Box(B::Rg)) {
            RecombinationGravity();
        } else {
            EnteredGravity();
        }
    }

    // pc and Tc of kinds 3, 5, 8 and 9: calculated or required.
    void PseudoCriticals() {
        if (R.Box(B::Pc)) {
            Ppc = R.Show(F::Pc, PpcRequest());
        } else {
            Ppc = Required(F::Pc, "message3404");
        }
        if (R.Box(B::Tc)) {
            Tpc = R.Show(F::Tc, TpcRequest());
        } else {
            Tpc = Required(F::Tc, "message3405");
        }
    }

    // Kinds 0, 1 and 4 hide pc, Tc and Zg: the pair and Z are requested
    // for Bg and Cg; dZdP is asked whether Cg is calculated or not.
    void HiddenGasProperties() {
        // None of these three goes through Show, so the form's pc, Tc and Zg keep what they held.
        // Z has to follow the pair, because its request reads both members.
        Ppc = PpcRequest();
        Tpc = TpcRequest();
        Z = ZRequest();
        if (R.Box(B::Bg)) {
            R.Show(F::Bg, BgRequest());
        }
        // Since this is requested even with the Cg box unchecked, its failure ends the run in that
        // case too.
        dZdP = DZdPRequest();
        if (R.Box(B::Cg)) {
            R.Show(F::Cg, CgRequest());
        }
    }

    void Viscosity() {
        if (R.Box(B::MuG)) {
            R.Show(F::MuG, MiugRequest());
        }
    }

    void Compressibility() {
        if (R.Box(B::Cg)) {
            // Has to come before CgRequest, which reads the member; dZdP is still 0 at this point.
            dZdP = DZdPRequest();
            R.Show(F::Cg, CgRequest());
        }
    }

    void DeviationFactor() {
        Z = R.Box(B::Zg) ? R.Show(F::Zg, ZRequest()) : Required(F::Zg, "message352");
    }

    void VolumeFactor() {
        Bg = R.Box(B::Bg) ? R.Show(F::Bg, BgRequest()) : Required(F::Bg, "message3406");
    }

    void CondensateCompressibility() {
        // Builds Cg in a chain: dBg/dP takes Z and dZ/dP, dRv/dP takes CGR and the dew point from
        // the Pb field, and the last request joins both with Bg and Bo. Bo must already be in the
        // form, because the oil calculation that could supply it runs after the gas. A 0 in Pb or
        // Bo stops before Cg is changed.
        const double CGR = CgrRequest();
        dZdP = DZdPRequest();
        const double dBgdP = R.Ask("dBg/dP", [&] {
            return PvtGasDBgdP(R.Dm, Type, "Define", Z, dZdP, R.T, R.P, R.Form.Standard);
        });
        const double PSat = Required(F::Pb, "message3403");
        const double dRvdP = R.Ask("dRv/dP", [&] {
            return PvtGasDRvdP(R.Dm, Type, "Ovalle", R.Get(F::Ro), PSat, CGR, R.T, R.P);
        });
        const double Bo = Required(F::Bo, "message3407");
        R.Show(F::Cg, R.Ask(F::Cg, [&] {
            return PvtGasCgCondensate(R.Dm, Type, "Define", R.P, Bg, dBgdP, Bo, dRvdP);
        }));
    }

    double Required(F f, const char* key) {
        // 0 counts as not entered. The stop ends the gas calculation: a typed Zg of 0.92 is
        // returned and the steps go on, a 0 gives message352 and viscosity, Bg and Cg are left
        // alone.
        if (R.Get(f) == 0) {
            R.Stop(key);
        }
        return R.Get(f);
    }

    // The pseudo-critical values from the composition when "组分" is checked,
    // else from the gravity with the correction for sour gas.
    double PseudoCritical(F field, decltype(&PvtGasPpcComposition) fromComposition,
                          decltype(&PvtGasPpc) fromGravity) {
        // Serves pc and Tc alike: the caller passes the two matching requests, and the Tc requests
        // must keep the signatures of the pc ones, from which the parameter types are taken. The
        // gravity branch needs rg to be set already; the composition branch does not use it.
        return R.Ask(field, [&] {
            const TGasCompositionInput& c = R.Composition;
            return R.Form.Composition ? fromComposition(R.Dm, Type, "Compositionpt", c.yi)
                                      : fromGravity(R.Dm, Type, "Standing", "Wichert-Aziz", c.yCO2,
                                                    c.yH2S, c.yN2, rg);
        });
    }
    double PpcRequest() { return PseudoCritical(F::Pc, PvtGasPpcComposition, PvtGasPpc); }
    double TpcRequest() { return PseudoCritical(F::Tc, PvtGasTpcComposition, PvtGasTpc); }
    // Z and dZ/dP by the same iteration settings.
    double DeviationRequest(const std::string& property, decltype(&PvtGasZ) request) {
        return R.Ask(property, [&] {
            // Tpc is held in degrees Celsius and converted only here, while R.T is in kelvin
            // already. A Tpc of -80 goes out as 193.15.
            return request(R.Dm, Type, "DAK", Ppc, Tpc + CelsiusToKelvin, R.T, R.P, ZMaxIter, ZTol);
        });
    }
    double ZRequest() { return DeviationRequest(R.Name(F::Zg), PvtGasZ); }
    double DZdPRequest() { return DeviationRequest("dZ/dP", PvtGasZDerivative); }
    double BgRequest() {
        return R.Ask(F::Bg,
                     [&] { return PvtGasBg(R.Dm, Type, "Define", Z, R.T, R.P, R.Form.Standard); });
    }
    double MiugRequest() {
        return R.Ask(F::MuG, [&] { return PvtGasMiug(R.Dm, Type, "Lee", Z, rg, R.T, R.P); });
    }
    double CgRequest() {
        return R.Ask(F::Cg, [&] { return PvtGasCg(R.Dm, Type, "Define", R.P, Z, dZdP); });
    }
    double CgrRequest() {
        return R.Ask(F::CGR, [&] {
            const TSeparatorValues& s = R.Form.Separator;
            return PvtGasCgrSeparator(R.Dm, "CondensateGas", "Whitson", R.Get(F::Ro), Mo,
                                      s.GOR_sep1, s.P_sep1, s.T_sep1);
        });
    }

    TRun& R;
    const char* Type = "DryGas";
    double Mo = 0;
    bool HaveMo = false;
    // Each is 0 until its step has run, and the requests read them unchecked, so a new case in Run
    // has to keep the order of the steps.
    double rg = 0, Ppc = 0, Tpc = 0, Z = 0, dZdP = 0, Bg = 0;
};

// ---- Oil

void OilCalculation(TRun& R) {
    // Works on what the form holds after the gas calculation, so Rg may be typed or just
    // calculated. Kinds 0 and 4 use the dead-oil requests for Bo, Co and the viscosity, kinds 1,
    // 2, 6 and 7 calculate Co at most, and kinds 3, 5, 8 and 9 first settle Rso and the saturation
    // pressure.
    const double ro = R.Get(F::Ro);
    if (ro == 0) {
        R.Stop("message3401");
    }
    const int kind = R.Kind();
    if (kind < 0 || kind >= FluidKindCount) {
        return;
    }
    if (R.Get(F::Rg) == 0) {
        R.Stop("message351");
    }
    const double rg = R.Get(F::Rg);
    const TSeparatorValues& s = R.Form.Separator;
    const auto deadCo = [&] {
        R.Show(F::Co, R.Ask(F::Co, [&] {
            return PvtOilCoDead(R.Dm, "DeadOil", "Vasquez-Beggs", ro, rg, s.RsoSat, R.T, R.P,
                                s.T_sep1, s.P_sep1);
        }));
    };
    switch (kind) {
    case 0:
    case 4:
        if (R.Box(B::Bo)) {
            R.Show(F::Bo, R.Ask(F::Bo, [&] {
                return PvtOilBoDead(R.Dm, "DeadOil", "Vasquez-Beggs", ro, rg, s.RsoSat, R.T, R.P,
                                    s.T_sep1, s.P_sep1);
            }));
        }
        if (R.Box(B::Co)) {
            deadCo();
        }
        if (R.Box(B::MuO)) {
            R.Show(F::MuO, R.Ask(F::MuO, [&] {
                return PvtOilMiuoDead(R.Dm, "DeadOil", "Beggs-Robinson", ro, R.T, R.P);
            }));
        }
        return;
    case 1:
    case 2:
    case 6:
    case 7:
        if (R.Box(B::Co)) {
            deadCo();
        }
        return;
    default:
        break;
    }
    // Saturated oil (3, 5) and the oil of a condensate (8, 9), whose Pb field
    // holds the dew point, typed.
    const bool dewPoint = PbIsDewPoint(kind);
    double Rso = R.Box(B::Rso)
                     ? R.Show(F::Rso, R.Ask(F::Rso,
                                            [&] {
                                                return PvtOilRso(R.Dm, "SaturatedOil", "Standing",
                                                                 ro, rg, s.RsoSat, R.T, R.P);
                                            }))
                     : R.Get(F::Rso);
    // Tests the form's field, so a typed and a calculated 0 are treated alike. The stop leaves Pb,
    // Bo, Co and the viscosity as they were.
    if (R.Form[F::Rso] == 0) {
        R.Stop("message348");
    }
    // For a dew point the Pb box is ignored even when checked, because the request below gives a
    // bubble point. The choice also decides which message a 0 produces.
    double PSat = !dewPoint && R.Box(B::Pb)
                      ? R.Show(F::Pb, R.Ask(F::Pb,
                                            [&] {
                                                return PvtOilPb(R.Dm, "SaturatedOil", "Standing",
                                                                ro, rg, s.RsoSat, R.T);
                                            }))
                      : R.Get(F::Pb);
    if (R.Form[F::Pb] == 0) {
        R.Stop(dewPoint ? "message3403" : "message3402");
    }
    // Bo, Co and the viscosity follow their own boxes, and none of them reads another's result;
    // they share only Rso and PSat.
    if (R.Box(B::Bo)) {
        R.Show(F::Bo, R.Ask(F::Bo, [&] {
            return PvtOilBoSaturated(R.Dm, "SaturatedOil", "Standing-Vasquez-Beggs", ro, rg,
                                     s.RsoSat, Rso, R.T, R.P, PSat, s.T_sep1, s.P_sep1);
        }));
    }
    if (R.Box(B::Co)) {
        R.Show(F::Co, R.Ask(F::Co, [&] {
            return PvtOilCoSaturated(R.Dm, "SaturatedOil", "McCain-Vasquez-Beggs", ro, rg, s.RsoSat,
                                     R.T, R.P, PSat, s.T_sep1, s.P_sep1);
        }));
    }
    if (R.Box(B::MuO)) {
        R.Show(F::MuO, R.Ask(F::MuO, [&] {
            return PvtOilMiuoSaturated(R.Dm, "SaturatedOil", "Beggs-Robinson", ro, s.RsoSat, Rso,
                                       R.T, R.P, PSat);
        }));
    }
}

// ---- Water

void WaterCalculation(TRun& R) {
    // The lambdas below are building blocks, and the switch at the end combines them by kind and
    // gas type. Those that use Bg read it from the form when they run, so the gas calculation has
    // to come first.
    constexpr const char* Without = "WaterWithoutGas";
    constexpr const char* With = "WaterWithGas";
    const int kind = R.Kind();
    const double Ws = R.Get(F::Ws);
    const double Pinitial = R.Get(F::pF);
    // Requests the factor without storing it. Kinds 0, 2, 3, 6 and 8 use it only as an input of
    // Cw; bwStep is the variant that shows it.
    const auto bwRequest = [&](const char* type) {
        return R.Ask(F::Bw, [&] { return PvtWaterBw(R.Dm, type, "McCain", R.T, R.P); });
    };
    const auto dbwdp = [&](const char* type) {
        return R.Ask("dBw/dP", [&] { return PvtWaterDBwdP(R.Dm, type, "McCain", R.T, R.P); });
    };
    const auto drswdp = [&] {
        return R.Ask("dRsw/dP", [&] { return PvtWaterDRswdP(R.Dm, With, "McCain", Ws, R.T, R.P); });
    };
    // Bw calculated and shown, or typed; 0 stops.
    const auto bwStep = [&](const char* type) {
        const double Bw = R.Box(B::Bw) ? R.Show(F::Bw, bwRequest(type)) : R.Get(F::Bw);
        if (R.Form[F::Bw] == 0) {
            R.Stop("message349");
        }
        return Bw;
    };
    const auto requireBg = [&] {
        // Bg may be typed or just stored by the gas calculation. A 0 ends the water calculation,
        // including steps that do not use Bg themselves.
        if (R.Get(F::Bg) == 0) {
            R.Stop("message353");
        }
        return R.Get(F::Bg);
    };
    const auto cwWithout = [&](double Bw, double dBwdP) {
        R.Show(F::Cw, R.Ask(F::Cw, [&] {
            return PvtWaterCw(R.Dm, Without, "Define", Bw, dBwdP, R.Get(F::Bg));
        }));
    };
    const auto cwWith = [&](double dRswdP, double Bw, double dBwdP, double Bg) {
        R.Show(F::Cw, R.Ask(F::Cw, [&] {
            return PvtWaterCwWithGas(R.Dm, With, "Define", dRswdP, Bw, dBwdP, Bg);
        }));
    };
    const auto miuw = [&](const char* type) {
        R.Show(F::MuW, R.Ask(F::MuW, [&] {
            return PvtWaterMiuw(R.Dm, type, "McCain", Ws, R.T, R.P, Pinitial);
        }));
    };
    // Water without gas, its factor typed or calculated: Cw and μw by their boxes.
    const auto waterWithoutGas = [&] {
        const double Bw = bwStep(Without);
        // Requested whether Cw is calculated or not, so a failure here ends the run even with the
        // Cw box unchecked.
        const double dBwdP = dbwdp(Without);
        if (R.Box(B::Cw)) {
            cwWithout(Bw, dBwdP);
        }
        if (R.Box(B::MuW)) {
            miuw(Without);
        }
    };
    // Decides the branch for kinds 2, 3, 5, 6 and 7. Kind 9 always takes the branch with gas, and
    // kinds 0, 1, 4 and 8 always the one without.
    const bool wet = !R.Form.DryGas;
    switch (kind) {
    case 0:
    case 8:
        if (R.Box(B::Cw)) {
            const double Bw = bwRequest(Without);
            cwWithout(Bw, dbwdp(Without));
        }
        return;
    case 1:
    case 4:
        waterWithoutGas();
        return;
    case 5:
    case 7:
    case 9:
        if (kind != 9 && !wet) {
            waterWithoutGas();
            if (R.Box(B::RswFw)) {
                R.Show(F::Rsw, R.Ask(F::Rsw, [&] { return PvtWaterRswByType(R.Dm, Without); }));
            }
        } else {
            const double Bw = bwStep(With);
            // Stands after bwStep, so a missing Bg leaves a newly calculated Bw in the form, while
            // Cw, the viscosity and Rsw are skipped.
            const double Bg = requireBg();
            const double dBwdP = dbwdp(With);
            const double dRswdP = drswdp();
            if (R.Box(B::Cw)) {
                cwWith(dRswdP, Bw, dBwdP, Bg);
            }
            if (R.Box(B::MuW)) {
                miuw(With);
            }
            if (R.Box(B::RswFw)) {
                R.Show(F::Rsw, R.Ask(F::Rsw, [&] {
                    return PvtWaterRsw(R.Dm, With, "McCain", Ws, R.T, R.P);
                }));
            }
        }
        return;
    case 2:
    case 3:
    case 6:
        // Cw is the only value these kinds can store; Bw and the derivatives are requested as its
        // inputs, with the Cw box unchecked as well.
        if (!wet) {
            const double Bw = bwRequest(Without);
            const double dBwdP = dbwdp(Without);
            if (R.Box(B::Cw)) {
                cwWithout(Bw, dBwdP);
            }
        } else {
            const double Bg = requireBg();
            const double dBwdP = dbwdp(With);
            const double dRswdP = drswdp();
            const double Bw = bwRequest(Without);
            if (R.Box(B::Cw)) {
                cwWith(dRswdP, Bw, dBwdP, Bg);
            }
        }
        return;
    default:
        return;
    }
}

// ---- The reservoir conditions every property request is made at

// False (with the message) when the temperature, the pressure or the standard
// conditions are missing or unusable; else T and P are set.
bool SetConditions(TRun& run) {
    // Stop is used here for its message, and its exception is turned into a plain false. Each
    // false return has added exactly one message, which TotalCompressibilityInputs relies on when
    // it amends the last one.
    try {
        // 0 counts as not entered. The test comes before the conversion, since an empty field
        // would otherwise become 273.15 and pass.
        if (run.Get(F::Tf) == 0) {
            run.Stop("message345");
        }
        run.T = run.Get(F::Tf) + CelsiusToKelvin;
        if (run.Get(F::pF) == 0) {
            run.Stop("message344");
        }
        run.P = run.Get(F::pF);
    } catch (const TCalcStopped&) {
        return false;
    }
    // Bg needs the standard conditions its volumes are stated at.
    if (std::optional<TFormMessage> m = StandardConditionsRefusal(run.Form.Standard)) {
        run.Messages.push_back(std::move(*m));
        return false;
    }
    return true;
}

// Runs one calculation to its end or to its message.
void RunToItsMessage(const std::function<void()>& calculation) {
    // Catches only TCalcStopped, whose message is already in the list. A failed request or a Stop
    // passes through, which keeps the following phases from starting.
    try {
        calculation();
    } catch (const TCalcStopped&) {
    }
}

// ---- Total compressibility

// What Ct is computed from: the porosity and the reservoir pressure, typed;
// the compressibility of each phase that fills part of the pores and, for a
// fluid with gas, the gas volume factor. A value that is still 0 and whose
// box asks for it to be calculated is calculated first, by its phase's
// calculation (gas, then oil, then water, which may need the gas Bg); a value
// still missing then is named in a message (why it is asked: Ct) and Ct is
// left as it was.
bool TotalCompressibilityInputs(TRun& R) {
    const TFluidFormState& f = R.Form;
    struct TInput {
        F Field;
        bool Needed;
        const char* Key;
    };
    // Needed is fixed when the list is built, but the value is read afresh on each call, so the
    // same list serves before and after the calculations.
    const auto missing = [&](const TInput& in) { return in.Needed && R.Get(in.Field) == 0; };
    // Goes through the whole list instead of returning at the first gap, so one attempt names each
    // missing value.
    const auto say = [&](const std::vector<TInput>& inputs) {
        bool complete = true;
        for (const TInput& in : inputs) {
            if (missing(in)) {
                TFormMessage m{in.Key, "", TFormBox::Plain};
                m.ReasonKey = "message5915";
                m.ReasonWhat = R.Name(F::Ct);
                R.Messages.push_back(std::move(m));
                complete = false;
            }
        }
        return complete;
    };
    // Porosity and pressure are never calculated, so without them no request is made at all.
    if (!say({{F::Phi, true, "message342"}, {F::pF, true, "message344"}})) {
        return false;
    }
    // A phase that fills no pores asks for no compressibility: with So 0.7, Sw 0.3 and Sg 0, Co
    // and Cw are needed and Cg is not. Bg depends on the fluid kind instead of a saturation.
    const std::vector<TInput> calculated = {
        {F::Cg, f[F::Sg] > 0, "message355"},
        {F::Bg, GasVolumeFactorUsed(R.Kind()), "message353"},
        {F::Co, f[F::So] > 0, "message3418"},
        {F::Cw, f[F::Sw] > 0, "message3419"},
    };
    const auto toCalculate = [&](F field) {
        // The box number of the field's info is taken as a TCalcBox, so pass only fields that have
        // a box of their own.
        const B box = static_cast<B>(FieldInfo(field).Box);
        for (const TInput& in : calculated) {
            // A value other than 0 does not start its phase, even with its box checked. It can
            // still be replaced when the phase runs for another reason: a Cg of 0.05 with a
            // checked box is calculated anew when a missing Bg starts the gas calculation.
            if (in.Field == field && missing(in) && BoxShown(f, box) && R.Box(box)) {
                return true;
            }
        }
        return false;
    };
    const bool gas = toCalculate(F::Cg) || toCalculate(F::Bg);
    const bool oil = toCalculate(F::Co);
    const bool water = toCalculate(F::Cw);
    if (gas || oil || water) {
        // Needed only when a phase has to be calculated; with its inputs typed, Ct does not ask
        // for the temperature. The pressure was checked above, so a refusal here concerns the
        // temperature or the standard conditions.
        if (!SetConditions(R)) {
            R.Messages.back().ReasonKey = "message5915";
            R.Messages.back().ReasonWhat = R.Name(F::Ct);
            return false;
        }
        if (gas) {
            RunToItsMessage([&] { TGasCalculation(R).Run(); });
        }
        if (oil) {
            RunToItsMessage([&] { OilCalculation(R); });
        }
        if (water) {
            RunToItsMessage([&] { WaterCalculation(R); });
        }
    }
    // The second look at the same list. A phase that stopped with its own message may have left
    // its value at 0, and then both messages are reported.
    return say(calculated);
}

// False (with the message) when the saturations add up to more than 1 or a
// value Ct is computed from is missing.
bool TotalCompressibility(TRun& R) {
    TFluidFormState& f = R.Form;
    if (SaturationsExceedOne(f)) {
        R.Messages.push_back({"message340", "", TFormBox::Question});
        // Cleared on a refusal because the flag may still be true from an earlier calculation,
        // while Ct itself keeps its old value.
        f.CtCalcOk = false;
        return false;
    }
    if (!TotalCompressibilityInputs(R)) {
        R.Form.CtCalcOk = false;
        return false;
    }
    const double pF = R.Get(F::pF);
    const double V =
        R.Ask("V", [&] { return PvtRockV(R.Dm, "Langmuir", LangmuirVL, LangmuirPL, pF); });
    const double dVdP =
        R.Ask("dV/dP", [&] { return PvtRockDVdP(R.Dm, "Langmuir", LangmuirVL, LangmuirPL, pF); });
    R.Show(F::Ct, R.Ask(F::Ct, [&] {
        // At the initial pressure: the compressibility the analyses take as ct.
        return PvtTotalCompressibility(R.Dm, "Simple form", pF, pF, R.Get(F::Cf), R.Get(F::So),
                                       R.Get(F::Sg), R.Get(F::Sw), R.Get(F::Co), R.Get(F::Cg),
                                       R.Get(F::Cw), R.Get(F::Bg), V, dVdP, V, R.Get(F::Phi));
    }));
    f.CtCalcOk = true;
    return true;
}

// Runs body; a failed request or a Stop gives back the form as it came.
TFluidCalcOutcome Outcome(TRun& run, const TFluidFormState& original,
                          const std::function<void()>& body) {
    TFluidCalcOutcome out;
    try {
        // The working form is taken over only after the body has ended without TRunEnded, so a
        // broken run never returns a half-calculated form. Messages and a newly entered
        // composition are returned either way, so the user's entry survives a later failure.
        body();
        out.Form = run.Form;
    } catch (const TRunEnded& e) {
        out.Status = e.Status;
        out.Form = original;
        // Appended after the messages of the phases, so the reason the run ended is the last one.
        run.Messages.push_back(e.Message);
    }
    out.Messages = std::move(run.Messages);
    out.Composition = std::move(run.NewComposition);
    return out;
}

} // namespace

bool TGasCompositionInput::Empty() const {
    const auto zero = [](const TaryDouble& v) {
        return std::all_of(v.begin(), v.end(), [](double x) { return x == 0; });
    };
    // One list of zeros is enough: fractions without molar masses, or the reverse, cannot be used.
    // A list without elements counts as zero too, because all_of is true for an empty range.
    return zero(yi) || zero(Mi);
}

TGasCompositionInput GasCompositionOf(const TBaseDataManager& base) {
    TGasCompositionInput c;
    // The two lists serve the composition requests; the three single fractions below serve the
    // sour-gas correction when pc and Tc come from the gravity.
    c.yi.assign(base.GasComposition.begin(), base.GasComposition.end());
    c.Mi.assign(base.ComponentMolarMasses.begin(), base.ComponentMolarMasses.end());
    c.yN2 = base.GasBuildup.N2;
    c.yH2S = base.GasBuildup.H2S;
    c.yCO2 = base.GasBuildup.CO2;
    return c;
}

TFluidCalcOutcome RunFluidCalculation(const TFluidFormState& form,
                                      const TGasCompositionInput& composition, TdmModel& dm,
                                      IFluidCalcHost& host, const TCaptionOf& caption) {
    TRun run(form, composition, dm, host, caption);
    return Outcome(run, form, [&] {
        if (!SetConditions(run)) {
            return;
        }
        // Each calculation runs to its end or its message; the next one runs
        // either way.
        RunToItsMessage([&] { TGasCalculation(run).Run(); });
        // Oil and water come after gas because they read Rg and Bg from the form the gas
        // calculation leaves behind.
        RunToItsMessage([&] { OilCalculation(run); });
        RunToItsMessage([&] { WaterCalculation(run); });
    });
}

TFluidCalcOutcome RunTotalCompressibility(const TFluidFormState& form, TdmModel& dm,
                                          IFluidCalcHost& host, const TCaptionOf& caption,
                                          const TGasCompositionInput& composition) {
    TRun run(form, composition, dm, host, caption);
    TFluidCalcOutcome out = Outcome(run, form, [&] { TotalCompressibility(run); });
    if (out.Status != TCalcStatus::Done) {
        // Outcome has put the original form back, whose flag may still be true from an earlier
        // calculation.
        out.Form.CtCalcOk = false;
    }
    return out;
}

TFluidConfirmation PrepareFluidConfirmation(const TFluidFormState& form, int testWellType,
                                            const TParamItems& base, const TaryInteger& storedFlags,
                                            TdmModel& dm, IFluidCalcHost& host,
                                            const TCaptionOf& caption,
                                            const TGasCompositionInput& composition) {
    TFluidConfirmation c;
    c.Form = form;
    // Empties the writes along with setting the refusal, so a refused confirmation never carries a
    // partial list. The lambda returns a copy of c, which the callers pass on as the result.
    const auto refuse = [&](TFormMessage m, std::optional<F> focus) {
        c.Refusal = TFluidRefusal{std::move(m), focus, true};
        c.Writes.clear();
        return c;
    };
    if (SaturationsExceedOne(c.Form)) {
        c.Form.CtCalcOk = false;
        return refuse({"message340", "", TFormBox::Question}, F::Co);
    }
    // Checked here for test-well types 2 and 3 as well, which skip the Ct calculation below.
    if (std::optional<TFormMessage> m = StandardConditionsRefusal(c.Form.Standard)) {
        return refuse(std::move(*m), std::nullopt);
    }
    if (testWellType != 2 && testWellType != 3) {
        if (c.Form.CtRelated) {
            TFluidCalcOutcome ct = RunTotalCompressibility(c.Form, dm, host, caption, composition);
            // Also takes over the phase values calculated on the way to Ct, so validation and
            // writes work on the same form. After a failed request or a Stop this is the form as
            // it came, with CtCalcOk false.
            c.Form = ct.Form;
            if (ct.Status != TCalcStatus::Done || !c.Form.CtCalcOk) {
                c.Stopped = ct.Status == TCalcStatus::Stopped;
                // A refusal holds a single message, so the last one is used: after a failure or a
                // Stop, that is the one Outcome appended.
                TFormMessage m = ct.Messages.empty() ? TFormMessage{} : ct.Messages.back();
                if (ct.Status == TCalcStatus::Failed) {
                    // Only the key changes; the text keeps the property name and the error that
                    // Ask put together.
                    m.Key = "message3415";
                }
                return refuse(m, std::nullopt);
            }
        } else {
            c.Form.CtCalcOk = true;
        }
    }
    if (auto refusal = ValidateFluidForm(c.Form, testWellType, base, caption, c.Writes)) {
        // The refusal arrives complete with its focus, so it is kept as it is and only the writes
        // collected so far are dropped.
        c.Refusal = std::move(refusal);
        c.Writes.clear();
        return c;
    }
    const TFluidFormState& s = c.Form;
    if (s[F::Ro] == 0) {
        return refuse({"message3401", "", TFormBox::Plain}, F::Ro);
    }
    const TSeparatorValues& sep = s.Separator;
    for (const auto& [position, value] :
         std::initializer_list<std::pair<int, double>>{{FieldInfo(F::Ro).Position, s[F::Ro]},
                                                       {147, sep.RsoSat},
                                                       {143, sep.T_sep1},
                                                       {144, sep.P_sep1},
                                                       {145, sep.GOR_sep1},
                                                       {146, sep.rg_sep1},
                                                       {FieldInfo(F::Ws).Position, s[F::Ws]}}) {
        c.Writes.emplace_back(position, value);
    }

    // The liquid volume factor and viscosity from the values as they will be.
    const auto valueAfter = [&](F f) {
        const int position = FieldInfo(f).Position;
        // Searches backwards so that the last write to a position wins: a stored 1.1 with writes
        // of 1.2 and then 1.25 gives 1.25. Without a write the stored value counts, and a position
        // beyond the base gives 0.
        for (auto it = c.Writes.rbegin(); it != c.Writes.rend(); ++it) {
            if (it->first == position) {
                return it->second;
            }
        }
        return position < base.Count() ? base[position].Value : 0.0;
    };
    constexpr int LiquidB = 31;  // "3.2"
    constexpr int LiquidMu = 32; // "3.3"
    const int kind = s.FluidKind;
    // Kinds 0, 1, 2 and 6 set both. Kinds 3, 4, 5, 7, 8 and 9 set only the volume factor, so no
    // write is made for LiquidMu; a kind outside 0 to 9 sets neither.
    std::optional<F> volume;
    std::function<double()> viscosity;
    switch (kind) {
    case 0:
        volume = F::Bo;
        // Only stored here and run further down, so that one stop check and one try block cover
        // the oil, water and gas requests.
        viscosity = [&] { return PvtMiutOil(dm, valueAfter(F::MuO), 1); };
        break;
    case 1:
        volume = F::Bw;
        viscosity = [&] { return PvtMiutWater(dm, valueAfter(F::MuW), 1); };
        break;
    case 2:
    case 6:
        volume = F::Bg;
        viscosity = [&] { return PvtMiutGas(dm, valueAfter(F::MuG), 1); };
        break;
    case 3:
    case 4:
    case 5:
        volume = F::Bo;
        break;
    case 7:
    case 8:
    case 9:
        volume = F::Bg;
        break;
    default:
        break;
    }
    if (volume) {
        c.Writes.emplace_back(LiquidB, valueAfter(*volume));
    }
    if (viscosity) {
        // There is no TRun at this point, so the stop check and the error handling of Ask are done
        // by hand.
        if (host.StopRequested()) {
            c.Stopped = true;
            return refuse({"message3414", "", TFormBox::Plain}, std::nullopt);
        }
        try {
            // The request runs before the pair is appended, so a throw adds no entry.
            c.Writes.emplace_back(LiquidMu, viscosity());
        } catch (const std::exception& e) {
            // The count is tested before the index is used, because the base may be too short to
            // hold this position; the symbol then stands in for the name.
            const std::string name = LiquidMu < base.Count() && !base[LiquidMu].Name.empty()
                                         ? base[LiquidMu].Name
                                         : std::string("μ");
            return refuse({"message3415", name + "\n" + e.what(), TFormBox::Plain}, std::nullopt);
        }
    }
    // Built last, so a refused confirmation returns without new flags.
    c.Flags = StoreCalcFlags(s, CalcFlagsOf(storedFlags));
    return c;
}

} // namespace tavix
