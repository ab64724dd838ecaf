#include "tavix/core/PvtRequest.h"

#include "tavix/core/PythonRequests.h"

#include <cmath>
#include <initializer_list>
#include <utility>

namespace tavix {

// Critical values of the components. C7+ takes those of n-heptane (Pc 396.8 psia,
// Tc 512.7 F), the usual stand-in for the heptanes-plus fraction.
const std::array<TPvtComponent, PvtComponentCount> PvtComponents = {{
    {"氮气(N2)", 492.519149840959, -232.5244},
    {"二氧化碳(CO2)", 1069.98690251158, 87.76076},
    {"硫化氢(H2S)", 1305.33963952609, 211.91},
    {"甲烷(C1)", 667.057563304987, -116.6548},
    {"乙烷(C2)", 706.65286579353, 89.9096},
    {"丙烷(C3)", 616.584430604298, 206.132},
    {"异丁烷(iC4)", 526.341950267428, 274.388},
    {"正丁烷(nC4)", 550.56325248301, 305.555},
    {"异戊烷(iC5)", 489.940000060916, 368.96},
    {"正戊烷(nC5)", 488.777176193447, 385.79},
    {"己烷(C6)", 440.044496274488, 454.406},
    {"庚烷以上(C7+)", 396.823250478588, 512.7},
}};

namespace {

// Builds the request object key by key, in the order the keys are set.
class TPar {
public:
    TPar& Text(const char* key, std::string_view value) {
        J[key] = std::string(value);
        return *this;
    }
    TPar& Num(const char* key, double value) {
        J[key] = value;
        return *this;
    }
    TPar& Int(const char* key, int value) {
        J[key] = value;
        return *this;
    }
    // The first count elements of a (an error when a is shorter).
    TPar& List(const char* key, const TaryDouble& a, std::size_t count) {
        if (a.size() < count) {
            throw ETavixError(std::string("The list \"") + key + "\" has " +
                              std::to_string(a.size()) + " elements, " + std::to_string(count) +
                              " are needed.");
        }
        TJson list = TJson::array();
        for (std::size_t i = 0; i < count; ++i) {
            list.push_back(a[i]);
        }
        J[key] = std::move(list);
        return *this;
    }
    TPar& List(const char* key, const TaryDouble& a) { return List(key, a, a.size()); }
    // Per-pressure lists by their keys, as many elements as "P_Table".
    TPar& Tables(const TPvtPressureTables& t, std::initializer_list<const char*> keys);
    TPar& Object(const char* key, const TJson& value) {
        J[key] = value;
        return *this;
    }

    TJson J = TJson::object();
};

const TaryDouble& TableOf(const TPvtPressureTables& t, std::string_view key) {
    static const std::pair<std::string_view, TaryDouble TPvtPressureTables::*> map[] = {
        {"P_Table", &TPvtPressureTables::P},
        {"miuo_Table", &TPvtPressureTables::miuo},
        {"miug_Table", &TPvtPressureTables::miug},
        {"miuw_Table", &TPvtPressureTables::miuw},
        {"Bo_Table", &TPvtPressureTables::Bo},
        {"Bg_Table", &TPvtPressureTables::Bg},
        {"Bw_Table", &TPvtPressureTables::Bw},
        {"dBodP_Table", &TPvtPressureTables::dBodP},
        {"dBgdP_Table", &TPvtPressureTables::dBgdP},
        {"dBwdP_Table", &TPvtPressureTables::dBwdP},
        {"Rso_Table", &TPvtPressureTables::Rso},
        {"Rsw_Table", &TPvtPressureTables::Rsw},
        {"Rv_Table", &TPvtPressureTables::Rv},
        {"dRsodP_Table", &TPvtPressureTables::dRsodP},
        {"dRswdP_Table", &TPvtPressureTables::dRswdP},
        {"dRvdP_Table", &TPvtPressureTables::dRvdP},
        {"dVdP_Table", &TPvtPressureTables::dVdP},
        {"funo_Table", &TPvtPressureTables::funo},
        {"fung_Table", &TPvtPressureTables::fung},
        {"funw_Table", &TPvtPressureTables::funw},
        {"Cf_Cfinitial_Table", &TPvtPressureTables::Cf_Cfinitial},
    };
    for (const auto& [name, member] : map) {
        if (name == key) {
            return t.*member;
        }
    }
    throw ETavixError("Unknown per-pressure list " + std::string(key));
}

TPar& TPar::Tables(const TPvtPressureTables& t, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        List(key, TableOf(t, key), t.P.size());
    }
    return *this;
}

double Number(TdmModel& dm, std::string_view id, const TPar& par) {
    return PvtReadNumber(id, PvtCall(dm, id, par.J));
}

TaryDouble ListReply(TdmModel& dm, std::string_view id, const TPar& par, std::size_t minCount) {
    return PvtReadList(id, PvtCall(dm, id, par.J), minCount);
}

std::string Describe(const std::string& why) {
    return why.empty() ? "no answer" : why;
}

} // namespace

// ---- Sending and reading.

std::string PvtCall(TdmModel& dm, std::string_view IFModelID, const TJson& BasicPar) {
    std::string answer;
    std::string error;
    if (!dm.CallPVT(IFModelID, BasicPar, answer, &error)) {
        throw EPvtRequestError(std::string(IFModelID), Describe(error));
    }
    return answer;
}

namespace {

TJson ReplyR(std::string_view id, std::string_view answer) {
    auto reply = ParseJsonText(answer);
    if (!reply || !reply->is_object()) {
        throw EPvtRequestError(std::string(id), "the answer is not a JSON object");
    }
    auto it = reply->find("R");
    if (it == reply->end()) {
        throw EPvtRequestError(std::string(id), "the answer has no \"R\"");
    }
    return *it;
}

TaryDouble NumbersOf(std::string_view id, const TJson& list) {
    if (!list.is_array()) {
        throw EPvtRequestError(std::string(id), "\"R\" is not a list");
    }
    TaryDouble out;
    out.reserve(list.size());
    for (const auto& v : list) {
        if (!v.is_number()) {
            throw EPvtRequestError(std::string(id), "\"R\" holds an element without a value");
        }
        out.push_back(v.get<double>());
    }
    return out;
}

} // namespace

double PvtReadNumber(std::string_view IFModelID, std::string_view answer) {
    const TJson r = ReplyR(IFModelID, answer);
    if (!r.is_number()) {
        throw EPvtRequestError(std::string(IFModelID), "\"R\" is not a number");
    }
    return r.get<double>();
}

TaryDouble PvtReadList(std::string_view IFModelID, std::string_view answer, std::size_t minCount) {
    TaryDouble out = NumbersOf(IFModelID, ReplyR(IFModelID, answer));
    if (out.size() < minCount) {
        throw EPvtRequestError(std::string(IFModelID),
                               "\"R\" has " + std::to_string(out.size()) + " elements, " +
                                   std::to_string(minCount) + " are needed");
    }
    return out;
}

Tary2Double PvtReadLists(std::string_view IFModelID, std::string_view answer, std::size_t count) {
    const TJson r = ReplyR(IFModelID, answer);
    if (!r.is_array() || r.size() != count) {
        throw EPvtRequestError(std::string(IFModelID),
                               "\"R\" is not a list of " + std::to_string(count) + " lists");
    }
    Tary2Double out;
    for (const auto& inner : r) {
        out.push_back(NumbersOf(IFModelID, inner));
    }
    return out;
}

// ---- Oil.

double PvtOilMo(TdmModel& dm, std::string_view OilType, std::string_view Mo_method, double ro) {
    return Number(dm, "Oil_PVT.Mo",
                  TPar().Text("OilType", OilType).Text("Mo_method", Mo_method).Num("ro", ro));
}

double PvtOilPb(TdmModel& dm, std::string_view OilType, std::string_view Pb_method, double ro,
                double rg, double RsoSat, double T) {
    return Number(dm, "Oil_PVT.Pb",
                  TPar()
                      .Text("OilType", OilType)
                      .Text("Pb_method", Pb_method)
                      .Num("ro", ro)
                      .Num("rg", rg)
                      .Num("RsoSat", RsoSat)
                      .Num("T", T));
}

double PvtOilPbByType(TdmModel& dm, std::string_view OilType) {
    return Number(dm, "Oil_PVT.Pb", TPar().Text("OilType", OilType));
}

namespace {
TPar RsoPar(std::string_view OilType, std::string_view Rso_method, double ro, double rg,
            double RsoSat, double T, double P) {
    TPar p;
    p.Text("OilType", OilType)
        .Text("Rso_method", Rso_method)
        .Num("ro", ro)
        .Num("rg", rg)
        .Num("RsoSat", RsoSat)
        .Num("T", T)
        .Num("P", P);
    return p;
}

TPar DeadOilPar(std::string_view OilType, const char* methodKey, std::string_view method, double ro,
                double rg, double RsoSat, double T, double P, double T_sep1, double P_sep1) {
    TPar p;
    p.Text("OilType", OilType)
        .Text(methodKey, method)
        .Num("ro", ro)
        .Num("rg", rg)
        .Num("RsoSat", RsoSat)
        .Num("T", T)
        .Num("P", P)
        .Num("T_sep1", T_sep1)
        .Num("P_sep1", P_sep1);
    return p;
}
} // namespace

double PvtOilRso(TdmModel& dm, std::string_view OilType, std::string_view Rso_method, double ro,
                 double rg, double RsoSat, double T, double P) {
    return Number(dm, "Oil_PVT.Rso", RsoPar(OilType, Rso_method, ro, rg, RsoSat, T, P));
}

double PvtOilRsoByType(TdmModel& dm, std::string_view OilType) {
    return Number(dm, "Oil_PVT.Rso", TPar().Text("OilType", OilType));
}

double PvtOilDRsodP(TdmModel& dm, std::string_view OilType, std::string_view Rso_method, double ro,
                    double rg, double RsoSat, double T, double P) {
    return Number(dm, "Oil_PVT.dRsodP", RsoPar(OilType, Rso_method, ro, rg, RsoSat, T, P));
}

double PvtOilDRsodPByType(TdmModel& dm, std::string_view OilType) {
    return Number(dm, "Oil_PVT.dRsodP", TPar().Text("OilType", OilType));
}

double PvtOilBoSaturated(TdmModel& dm, std::string_view OilType, std::string_view Bo_method,
                         double ro, double rg, double RsoSat, double Rso, double T, double P,
                         double PSat, double T_sep1, double P_sep1) {
    return Number(dm, "Oil_PVT.Bo",
                  TPar()
                      .Text("OilType", OilType)
                      .Text("Bo_method", Bo_method)
                      .Num("ro", ro)
                      .Num("rg", rg)
                      .Num("RsoSat", RsoSat)
                      .Num("Rso", Rso)
                      .Num("T", T)
                      .Num("P", P)
                      .Num("PSat", PSat)
                      .Num("T_sep1", T_sep1)
                      .Num("P_sep1", P_sep1));
}

double PvtOilBoDead(TdmModel& dm, std::string_view OilType, std::string_view Bo_method, double ro,
                    double rg, double RsoSat, double T, double P, double T_sep1, double P_sep1) {
    return Number(
        dm, "Oil_PVT.Bo",
        DeadOilPar(OilType, "Bo_method", Bo_method, ro, rg, RsoSat, T, P, T_sep1, P_sep1));
}

double PvtOilDBodPSaturated(TdmModel& dm, std::string_view OilType, std::string_view Bo_method,
                            double ro, double rg, double RsoSat, double Rso, double dRsodP,
                            double T, double P, double PSat, double T_sep1, double P_sep1) {
    return Number(dm, "Oil_PVT.dBodP",
                  TPar()
                      .Text("OilType", OilType)
                      .Text("Bo_method", Bo_method)
                      .Num("ro", ro)
                      .Num("rg", rg)
                      .Num("RsoSat", RsoSat)
                      .Num("Rso", Rso)
                      .Num("dRsodP", dRsodP)
                      .Num("T", T)
                      .Num("P", P)
                      .Num("PSat", PSat)
                      .Num("T_sep1", T_sep1)
                      .Num("P_sep1", P_sep1));
}

double PvtOilDBodPDead(TdmModel& dm, std::string_view OilType, std::string_view Bo_method,
                       double ro, double rg, double RsoSat, double T, double P, double T_sep1,
                       double P_sep1) {
    return Number(
        dm, "Oil_PVT.dBodP",
        DeadOilPar(OilType, "Bo_method", Bo_method, ro, rg, RsoSat, T, P, T_sep1, P_sep1));
}

double PvtOilCoSaturated(TdmModel& dm, std::string_view OilType, std::string_view Co_method,
                         double ro, double rg, double RsoSat, double T, double P, double PSat,
                         double T_sep1, double P_sep1) {
    return Number(dm, "Oil_PVT.Co",
                  TPar()
                      .Text("OilType", OilType)
                      .Text("Co_method", Co_method)
                      .Num("ro", ro)
                      .Num("rg", rg)
                      .Num("RsoSat", RsoSat)
                      .Num("T", T)
                      .Num("P", P)
                      .Num("PSat", PSat)
                      .Num("T_sep1", T_sep1)
                      .Num("P_sep1", P_sep1));
}

double PvtOilCoDead(TdmModel& dm, std::string_view OilType, std::string_view Co_method, double ro,
                    double rg, double RsoSat, double T, double P, double T_sep1, double P_sep1) {
    return Number(
        dm, "Oil_PVT.Co",
        DeadOilPar(OilType, "Co_method", Co_method, ro, rg, RsoSat, T, P, T_sep1, P_sep1));
}

double PvtOilMiuoSaturated(TdmModel& dm, std::string_view OilType, std::string_view miuo_method,
                           double ro, double RsoSat, double Rso, double T, double P, double PSat) {
    return Number(dm, "Oil_PVT.miuo",
                  TPar()
                      .Text("OilType", OilType)
                      .Text("miuo_method", miuo_method)
                      .Num("ro", ro)
                      .Num("RsoSat", RsoSat)
                      .Num("Rso", Rso)
                      .Num("T", T)
                      .Num("P", P)
                      .Num("PSat", PSat));
}

double PvtOilMiuoDead(TdmModel& dm, std::string_view OilType, std::string_view miuo_method,
                      double ro, double T, double P) {
    return Number(dm, "Oil_PVT.miuo",
                  TPar()
                      .Text("OilType", OilType)
                      .Text("miuo_method", miuo_method)
                      .Num("ro", ro)
                      .Num("T", T)
                      .Num("P", P));
}

// ---- Gas.

double PvtGasPd(TdmModel& dm, std::string_view GasType, std::string_view Pd_method, double T,
                const TaryDouble& yi, const TaryDouble& Mi) {
    return Number(dm, "Gas_PVT.Pd",
                  TPar()
                      .Text("GasType", GasType)
                      .Text("Pd_method", Pd_method)
                      .Num("T", T)
                      .List("yi", yi)
                      .List("Mi", Mi, yi.size()));
}

double PvtGasRgSeparator(TdmModel& dm, std::string_view GasType, std::string_view rg_method,
                         double ro, double Mo, double GOR_sep1, double rg_sep1, double P_sep1,
                         double T_sep1) {
    return Number(dm, "Gas_PVT.rg",
                  TPar()
                      .Text("GasType", GasType)
                      .Text("rg_method", rg_method)
                      .Num("ro", ro)
                      .Num("Mo", Mo)
                      .Num("GOR_sep1", GOR_sep1)
                      .Num("rg_sep1", rg_sep1)
                      .Num("P_sep1", P_sep1)
                      .Num("T_sep1", T_sep1));
}

double PvtGasRgRecombination(TdmModel& dm, std::string_view GasType, std::string_view rg_method,
                             double ro, double Mo, double GOR_sep1, double rg_sep1) {
    return Number(dm, "Gas_PVT.rg",
                  TPar()
                      .Text("GasType", GasType)
                      .Text("rg_method", rg_method)
                      .Num("ro", ro)
                      .Num("Mo", Mo)
                      .Num("GOR_sep1", GOR_sep1)
                      .Num("rg_sep1", rg_sep1));
}

double PvtGasRgComposition(TdmModel& dm, std::string_view GasType, std::string_view rg_method,
                           const TaryDouble& yi, const TaryDouble& Mi) {
    return Number(dm, "Gas_PVT.rg",
                  TPar()
                      .Text("GasType", GasType)
                      .Text("rg_method", rg_method)
                      .List("yi", yi)
                      .List("Mi", Mi, yi.size()));
}

double PvtGasCgrSeparator(TdmModel& dm, std::string_view GasType, std::string_view rg_method,
                          double ro, double Mo, double GOR_sep1, double P_sep1, double T_sep1) {
    return Number(dm, "Gas_PVT.CGR",
                  TPar()
                      .Text("GasType", GasType)
                      .Text("rg_method", rg_method)
                      .Num("ro", ro)
                      .Num("Mo", Mo)
                      .Num("GOR_sep1", GOR_sep1)
                      .Num("P_sep1", P_sep1)
                      .Num("T_sep1", T_sep1));
}

double PvtGasCgrRecombination(TdmModel& dm, std::string_view GasType, std::string_view rg_method,
                              double GOR_sep1) {
    return Number(
        dm, "Gas_PVT.CGR",
        TPar().Text("GasType", GasType).Text("rg_method", rg_method).Num("GOR_sep1", GOR_sep1));
}

double PvtGasCgrByType(TdmModel& dm, std::string_view GasType) {
    return Number(dm, "Gas_PVT.CGR", TPar().Text("GasType", GasType));
}

namespace {
TPar PseudoCriticalPar(std::string_view GasType, std::string_view PpcTpc_method,
                       std::string_view PCTA_method, double yCO2, double yH2S, double yN2,
                       double rg) {
    TPar p;
    p.Text("GasType", GasType)
        .Text("PpcTpc_method", PpcTpc_method)
        .Text("PCTA_method", PCTA_method)
        .Num("yCO2", yCO2)
        .Num("yH2S", yH2S)
        .Num("yN2", yN2)
        .Num("rg", rg);
    return p;
}

// "Pci" (MPa) or "Tci" (K) of the components named by yi.
TaryDouble ComponentCriticals(const TaryDouble& yi, bool temperature) {
    if (yi.size() > PvtComponents.size()) {
        throw ETavixError("The composition has more than 12 components.");
    }
    TaryDouble out;
    for (std::size_t i = 0; i < yi.size(); ++i) {
        out.push_back(temperature ? (PvtComponents[i].CriticalTemperatureF + 459.67) / 1.8
                                  : PvtComponents[i].CriticalPressurePsia / 145.038);
    }
    return out;
}

TPar ZPar(std::string_view GasType, std::string_view Z_method, double Ppc, double Tpc, double T,
          double P, int MaxIter, double Tol) {
    TPar p;
    p.Text("GasType", GasType)
        .Text("Z_method", Z_method)
        .Num("Ppc", Ppc)
        .Num("Tpc", Tpc)
        .Num("T", T)
        .Num("P", P)
        .Int("MaxIter", MaxIter)
        .Num("Tol", Tol);
    return p;
}

TPar RvPar(std::string_view GasType, std::string_view Rv_method, double ro, double PSat, double CGR,
           double T, double P) {
    TPar p;
    p.Text("GasType", GasType)
        .Text("Rv_method", Rv_method)
        .Num("ro", ro)
        .Num("PSat", PSat)
        .Num("CGR", CGR)
        .Num("T", T)
        .Num("P", P);
    return p;
}
} // namespace

double PvtGasPpc(TdmModel& dm, std::string_view GasType, std::string_view PpcTpc_method,
                 std::string_view PCTA_method, double yCO2, double yH2S, double yN2, double rg) {
    return Number(dm, "Gas_PVT.Ppc",
                  PseudoCriticalPar(GasType, PpcTpc_method, PCTA_method, yCO2, yH2S, yN2, rg));
}

double PvtGasTpc(TdmModel& dm, std::string_view GasType, std::string_view PpcTpc_method,
                 std::string_view PCTA_method, double yCO2, double yH2S, double yN2, double rg) {
    return Number(dm, "Gas_PVT.Tpc",
                  PseudoCriticalPar(GasType, PpcTpc_method, PCTA_method, yCO2, yH2S, yN2, rg)) -
           273.15;
}

double PvtGasPpcComposition(TdmModel& dm, std::string_view GasType, std::string_view PpcTpc_method,
                            const TaryDouble& yi) {
    return Number(dm, "Gas_PVT.Ppc",
                  TPar()
                      .Text("GasType", GasType)
                      .Text("PpcTpc_method", PpcTpc_method)
                      .List("yi", yi)
                      .List("Pci", ComponentCriticals(yi, false)));
}

double PvtGasTpcComposition(TdmModel& dm, std::string_view GasType, std::string_view PpcTpc_method,
                            const TaryDouble& yi) {
    return Number(dm, "Gas_PVT.Tpc",
                  TPar()
                      .Text("GasType", GasType)
                      .Text("PpcTpc_method", PpcTpc_method)
                      .List("yi", yi)
                      .List("Tci", ComponentCriticals(yi, true))) -
           273.15;
}

double PvtGasZ(TdmModel& dm, std::string_view GasType, std::string_view Z_method, double Ppc,
               double Tpc, double T, double P, int MaxIter, double Tol) {
    return Number(dm, "Gas_PVT.Z", ZPar(GasType, Z_method, Ppc, Tpc, T, P, MaxIter, Tol));
}

double PvtGasZDerivative(TdmModel& dm, std::string_view GasType, std::string_view Z_method,
                         double Ppc, double Tpc, double T, double P, int MaxIter, double Tol) {
    return Number(dm, "Gas_PVT.dZdP", ZPar(GasType, Z_method, Ppc, Tpc, T, P, MaxIter, Tol));
}

double PvtGasBg(TdmModel& dm, std::string_view GasType, std::string_view Bg_method, double Z,
                double T, double P, const TStandardConditions& standard) {
    return Number(dm, "Gas_PVT.Bg",
                  TPar()
                      .Text("GasType", GasType)
                      .Text("Bg_method", Bg_method)
                      .Num("Z", Z)
                      .Num("T", T)
                      .Num("P", P)
                      .Num("Tsc", standard.TemperatureK())
                      .Num("Psc", standard.Pressure));
}

double PvtGasDBgdP(TdmModel& dm, std::string_view GasType, std::string_view Bg_method, double Z,
                   double dZdP, double T, double P, const TStandardConditions& standard) {
    return Number(dm, "Gas_PVT.dBgdP",
                  TPar()
                      .Text("GasType", GasType)
                      .Text("Bg_method", Bg_method)
                      .Num("Z", Z)
                      .Num("dZdP", dZdP)
                      .Num("T", T)
                      .Num("P", P)
                      .Num("Tsc", standard.TemperatureK())
                      .Num("Psc", standard.Pressure));
}

double PvtGasMiug(TdmModel& dm, std::string_view GasType, std::string_view miug_method, double Z,
                  double rg, double T, double P) {
    return Number(dm, "Gas_PVT.miug",
                  TPar()
                      .Text("GasType", GasType)
                      .Text("miug_method", miug_method)
                      .Num("Z", Z)
                      .Num("rg", rg)
                      .Num("T", T)
                      .Num("P", P));
}

double PvtGasRv(TdmModel& dm, std::string_view GasType, std::string_view Rv_method, double ro,
                double PSat, double CGR, double T, double P) {
    return Number(dm, "Gas_PVT.Rv", RvPar(GasType, Rv_method, ro, PSat, CGR, T, P));
}

double PvtGasRvByType(TdmModel& dm, std::string_view GasType) {
    return Number(dm, "Gas_PVT.Rv", TPar().Text("GasType", GasType));
}

double PvtGasDRvdP(TdmModel& dm, std::string_view GasType, std::string_view Rv_method, double ro,
                   double PSat, double CGR, double T, double P) {
    return Number(dm, "Gas_PVT.dRvdP", RvPar(GasType, Rv_method, ro, PSat, CGR, T, P));
}

double PvtGasDRvdPByType(TdmModel& dm, std::string_view GasType) {
    return Number(dm, "Gas_PVT.dRvdP", TPar().Text("GasType", GasType));
}

double PvtGasCgCondensate(TdmModel& dm, std::string_view GasType, std::string_view Cg_method,
                          double P, double Bg, double dBgdP, double Bo, double dRvdP) {
    return Number(dm, "Gas_PVT.Cg",
                  TPar()
                      .Text("GasType", GasType)
                      .Text("Cg_method", Cg_method)
                      .Num("P", P)
                      .Num("Bg", Bg)
                      .Num("dBgdP", dBgdP)
                      .Num("Bo", Bo)
                      .Num("dRvdP", dRvdP));
}

double PvtGasCg(TdmModel& dm, std::string_view GasType, std::string_view Cg_method, double P,
                double Z, double dZdP) {
    return Number(dm, "Gas_PVT.Cg",
                  TPar()
                      .Text("GasType", GasType)
                      .Text("Cg_method", Cg_method)
                      .Num("P", P)
                      .Num("Z", Z)
                      .Num("dZdP", dZdP));
}

// ---- Water.

double PvtWaterRw(TdmModel& dm, std::string_view WaterType, std::string_view rw_method, double Ws) {
    return Number(dm, "Water_PVT.rw",
                  TPar().Text("WaterType", WaterType).Text("rw_method", rw_method).Num("Ws", Ws));
}

double PvtWaterBw(TdmModel& dm, std::string_view WaterType, std::string_view Bw_method, double T,
                  double P) {
    return Number(
        dm, "Water_PVT.Bw",
        TPar().Text("WaterType", WaterType).Text("Bw_method", Bw_method).Num("T", T).Num("P", P));
}

double PvtWaterDBwdP(TdmModel& dm, std::string_view WaterType, std::string_view Bw_method, double T,
                     double P) {
    return Number(
        dm, "Water_PVT.dBwdP",
        TPar().Text("WaterType", WaterType).Text("Bw_method", Bw_method).Num("T", T).Num("P", P));
}

double PvtWaterMiuw(TdmModel& dm, std::string_view WaterType, std::string_view miuw_method,
                    double Ws, double T, double P, double Pinitial) {
    return Number(dm, "Water_PVT.miuw",
                  TPar()
                      .Text("WaterType", WaterType)
                      .Text("miuw_method", miuw_method)
                      .Num("Ws", Ws)
                      .Num("T", T)
                      .Num("P", P)
                      .Num("Pinitial", Pinitial));
}

namespace {
// Rsw and dRswdP take the same arguments.
TPar RswPar(std::string_view WaterType, std::string_view Rsw_method, double Ws, double T,
            double P) {
    TPar p;
    p.Text("WaterType", WaterType)
        .Text("Rsw_method", Rsw_method)
        .Num("Ws", Ws)
        .Num("T", T)
        .Num("P", P);
    return p;
}
} // namespace

double PvtWaterRsw(TdmModel& dm, std::string_view WaterType, std::string_view Rsw_method, double Ws,
                   double T, double P) {
    return Number(dm, "Water_PVT.Rsw", RswPar(WaterType, Rsw_method, Ws, T, P));
}

double PvtWaterRswByType(TdmModel& dm, std::string_view WaterType) {
    return Number(dm, "Water_PVT.Rsw", TPar().Text("WaterType", WaterType));
}

double PvtWaterDRswdP(TdmModel& dm, std::string_view WaterType, std::string_view Rsw_method,
                      double Ws, double T, double P) {
    return Number(dm, "Water_PVT.dRswdP", RswPar(WaterType, Rsw_method, Ws, T, P));
}

double PvtWaterDRswdPByType(TdmModel& dm, std::string_view WaterType) {
    return Number(dm, "Water_PVT.dRswdP", TPar().Text("WaterType", WaterType));
}

double PvtWaterCwWithGas(TdmModel& dm, std::string_view WaterType, std::string_view Cw_method,
                         double dRswdP, double Bw, double dBwdP, double Bg) {
    return Number(dm, "Water_PVT.Cw",
                  TPar()
                      .Text("WaterType", WaterType)
                      .Text("Cw_method", Cw_method)
                      .Num("dRswdP", dRswdP)
                      .Num("Bw", Bw)
                      .Num("dBwdP", dBwdP)
                      .Num("Bg", Bg));
}

double PvtWaterCw(TdmModel& dm, std::string_view WaterType, std::string_view Cw_method, double Bw,
                  double dBwdP, double Bg) {
    return Number(dm, "Water_PVT.Cw",
                  TPar()
                      .Text("WaterType", WaterType)
                      .Text("Cw_method", Cw_method)
                      .Num("Bw", Bw)
                      .Num("dBwdP", dBwdP)
                      .Num("Bg", Bg));
}

// ---- Rock, total compressibility, relative permeability.

double PvtRockV(TdmModel& dm, std::string_view V_method, double VL, double PL, double P) {
    return Number(dm, "Rock_PVT.V",
                  TPar().Text("V_method", V_method).Num("VL", VL).Num("PL", PL).Num("P", P));
}

double PvtRockDVdP(TdmModel& dm, std::string_view V_method, double VL, double PL, double P) {
    return Number(dm, "Rock_PVT.dVdP",
                  TPar().Text("V_method", V_method).Num("VL", VL).Num("PL", PL).Num("P", P));
}

double PvtTotalCompressibility(TdmModel& dm, std::string_view Ct_method, double P, double Pinitial,
                               double Cfinitial, double Soinitial, double Sginitial,
                               double Swinitial, double Coinitial, double Cg, double Cwinitial,
                               double Bg, double V, double dVdP, double Vinitial, double fai) {
    return Number(dm, "Ct",
                  TPar()
                      .Text("Ct_method", Ct_method)
                      .Num("P", P)
                      .Num("Pinitial", Pinitial)
                      .Num("Cfinitial", Cfinitial)
                      .Num("Soinitial", Soinitial)
                      .Num("Sginitial", Sginitial)
                      .Num("Swinitial", Swinitial)
                      .Num("Coinitial", Coinitial)
                      .Num("Cg", Cg)
                      .Num("Cwinitial", Cwinitial)
                      .Num("Bg", Bg)
                      .Num("V", V)
                      .Num("dVdP", dVdP)
                      .Num("Vinitial", Vinitial)
                      .Num("fai", fai));
}

namespace {
// One two-phase pair: saturation, the two residual saturations, maxima, the two
// "Power_Law" methods and exponents, extrapolation.
TPar PairPar(const char* sKey, double s, const char* r1Key, double r1, const char* r2Key, double r2,
             const char* a, const char* b, double maxA, double maxB, double expA, double expB) {
    const std::string sa(a);
    const std::string sb(b);
    TPar p;
    p.Num(sKey, s).Num(r1Key, r1).Num(r2Key, r2);
    p.J[sa + "_max"] = maxA;
    p.J[sb + "_max"] = maxB;
    p.J[sa + "_method"] = "Power_Law";
    p.J[sb + "_method"] = "Power_Law";
    p.J[sa + "_exponent"] = expA;
    p.J[sb + "_exponent"] = expB;
    return p;
}

void TwoValues(TdmModel& dm, const char* id, TPar par, double Extrapolation, double& first,
               double& second) {
    par.Num("Extrapolation", Extrapolation);
    const TaryDouble r = ListReply(dm, id, par, 2);
    first = r[0];
    second = r[1];
}
} // namespace

void PvtRockRpOilGas(TdmModel& dm, double Sg, double Sgro, double Sorg, double Krgo_max,
                     double Krog_max, double Krgo_exponent, double Krog_exponent,
                     double Extrapolation, double& Krgo, double& Krog) {
    TwoValues(dm, "Rock_PVT.RP_OilGas",
              PairPar("Sg", Sg, "Sgro", Sgro, "Sorg", Sorg, "Krgo", "Krog", Krgo_max, Krog_max,
                      Krgo_exponent, Krog_exponent),
              Extrapolation, Krgo, Krog);
}

void PvtRockRpGasWater(TdmModel& dm, double Sw, double Swrg, double Sgrw, double Krwg_max,
                       double Krgw_max, double Krwg_exponent, double Krgw_exponent,
                       double Extrapolation, double& Krwg, double& Krgw) {
    TwoValues(dm, "Rock_PVT.RP_GasWater",
              PairPar("Sw", Sw, "Swrg", Swrg, "Sgrw", Sgrw, "Krwg", "Krgw", Krwg_max, Krgw_max,
                      Krwg_exponent, Krgw_exponent),
              Extrapolation, Krwg, Krgw);
}

void PvtRockRpOilWater(TdmModel& dm, double Sw, double Swro, double Sorw, double Krwo_max,
                       double Krow_max, double Krwo_exponent, double Krow_exponent,
                       double Extrapolation, double& Krwo, double& Krow) {
    TwoValues(dm, "Rock_PVT.RP_OilWater",
              PairPar("Sw", Sw, "Swro", Swro, "Sorw", Sorw, "Krwo", "Krow", Krwo_max, Krow_max,
                      Krwo_exponent, Krow_exponent),
              Extrapolation, Krwo, Krow);
}

TPvtRelPerm3 PvtRockRpOilGasWater(TdmModel& dm, double Sg, double Sgro, double Sorg,
                                  double Krgo_max, double Krog_max, double Krgo_exponent,
                                  double Krog_exponent, double Sw, double Swro, double Sorw,
                                  double Krwo_max, double Krow_max, double Krwo_exponent,
                                  double Krow_exponent) {
    TPar p;
    p.Text("Kro_method", "Stone I").Text("Som_method", "Fayers and Mathews II");
    const TPar gas = PairPar("Sg", Sg, "Sgro", Sgro, "Sorg", Sorg, "Krgo", "Krog", Krgo_max,
                             Krog_max, Krgo_exponent, Krog_exponent);
    const TPar water = PairPar("Sw", Sw, "Swro", Swro, "Sorw", Sorw, "Krwo", "Krow", Krwo_max,
                               Krow_max, Krwo_exponent, Krow_exponent);
    for (const auto& [key, value] : gas.J.items()) {
        p.J[key] = value;
    }
    for (const auto& [key, value] : water.J.items()) {
        p.J[key] = value;
    }
    p.Num("Extrapolation", 0);
    const TaryDouble r = ListReply(dm, "Rock_PVT.RP_OilGasWater", p, 5);
    return {r[0], r[1], r[2], r[3], r[4]};
}

// ---- Saturation paths.

namespace {
void PutSaturationLists(TPar& p, const char* sKey, const TaryDouble& s, const char* aKey,
                        const TaryDouble& a, const char* bKey, const TaryDouble& b) {
    p.List(sKey, s).List(aKey, a, s.size()).List(bKey, b, s.size());
}

Tary2Double Lists(TdmModel& dm, const char* id, const TPar& p, std::size_t count) {
    return PvtReadLists(id, PvtCall(dm, id, p.J), count);
}
} // namespace

Tary2Double PvtSaturationOilWater(TdmModel& dm, double Pinitial, double Swinitial,
                                  const TaryDouble& KS_Sw_Table, const TaryDouble& KS_Krwo_Table,
                                  const TaryDouble& KS_Krow_Table, const TaryDouble& WOR_Table,
                                  const TPvtPressureTables& tables, double Cfinitial, double fai,
                                  int MaxIter, double Tol) {
    TPar p;
    p.Text("OilWater_method", "UnsteadyState")
        .Num("Pinitial", Pinitial)
        .Num("Swinitial", Swinitial);
    PutSaturationLists(p, "KS_Sw_Table", KS_Sw_Table, "KS_Krwo_Table", KS_Krwo_Table,
                       "KS_Krow_Table", KS_Krow_Table);
    p.List("WOR_Table", WOR_Table, tables.P.size());
    p.Tables(tables, {"P_Table", "miuo_Table", "miuw_Table", "Bo_Table", "Bw_Table", "dBwdP_Table",
                      "dBodP_Table", "funo_Table", "funw_Table", "Cf_Cfinitial_Table"});
    p.Num("Cfinitial", Cfinitial).Num("fai", fai).Int("MaxIter", MaxIter).Num("Tol", Tol);
    return Lists(dm, "Saturation.OilWater", p, 3);
}

Tary2Double PvtSaturationOilGas(TdmModel& dm, double Pinitial, double Sginitial,
                                const TaryDouble& KS_Sg_Table, const TaryDouble& KS_Krog_Table,
                                const TaryDouble& KS_Krgo_Table, const TaryDouble& GOR_Table,
                                const TPvtPressureTables& tables, double Cfinitial, double fai,
                                int MaxIter, double Tol) {
    TPar p;
    p.Text("OilGas_method", "UnsteadyState").Num("Pinitial", Pinitial).Num("Sginitial", Sginitial);
    PutSaturationLists(p, "KS_Sg_Table", KS_Sg_Table, "KS_Krog_Table", KS_Krog_Table,
                       "KS_Krgo_Table", KS_Krgo_Table);
    p.List("GOR_Table", GOR_Table, tables.P.size());
    p.Tables(tables, {"P_Table", "miuo_Table", "miug_Table", "Bo_Table", "Bg_Table", "dBgdP_Table",
                      "dBodP_Table", "Rso_Table", "dRsodP_Table", "Rv_Table", "dRvdP_Table",
                      "dVdP_Table", "funo_Table", "fung_Table", "Cf_Cfinitial_Table"});
    p.Num("Cfinitial", Cfinitial).Num("fai", fai).Int("MaxIter", MaxIter).Num("Tol", Tol);
    return Lists(dm, "Saturation.OilGas", p, 3);
}

Tary2Double PvtSaturationGasWater(TdmModel& dm, double Pinitial, double Swinitial,
                                  const TaryDouble& KS_Sw_Table, const TaryDouble& KS_Krgw_Table,
                                  const TaryDouble& KS_Krwg_Table, const TaryDouble& GWR_Table,
                                  const TPvtPressureTables& tables, double Cfinitial, double fai,
                                  int MaxIter, double Tol) {
    TPar p;
    p.Text("GasWater_method", "UnsteadyState")
        .Num("Pinitial", Pinitial)
        .Num("Swinitial", Swinitial);
    PutSaturationLists(p, "KS_Sw_Table", KS_Sw_Table, "KS_Krgw_Table", KS_Krgw_Table,
                       "KS_Krwg_Table", KS_Krwg_Table);
    p.List("GWR_Table", GWR_Table, tables.P.size());
    p.Tables(tables, {"P_Table", "miuw_Table", "miug_Table", "Bw_Table", "Bg_Table", "Rsw_Table",
                      "dBwdP_Table", "dBgdP_Table", "dRswdP_Table", "dRvdP_Table", "dVdP_Table",
                      "funw_Table", "fung_Table", "Cf_Cfinitial_Table"});
    p.Num("Cfinitial", Cfinitial).Num("fai", fai).Int("MaxIter", MaxIter).Num("Tol", Tol);
    return Lists(dm, "Saturation.GasWater", p, 3);
}

Tary2Double PvtSaturationOilGasWater(TdmModel& dm, const TPvtSaturationTables3& rp,
                                     const TaryDouble& GOR_Table, const TaryDouble& WOR_Table,
                                     const TaryDouble& GWR_Table, const TPvtPressureTables& tables,
                                     double Pinitial, double Sginitial, double Swinitial,
                                     double Cfinitial, double fai, int MaxIter, double Tol) {
    if (!rp.RP3par.is_object()) {
        throw ETavixError("The relative-permeability settings \"RP3par\" are not an object.");
    }
    const std::size_t ns = rp.KSS_Sg_Table.size();
    TPar p;
    p.Text("OilGasWater_method", "UnsteadyState")
        .List("KSS_Sg_Table", rp.KSS_Sg_Table)
        .List("KSS_Sw_Table", rp.KSS_Sw_Table, ns)
        .List("KSS_Krog_Table", rp.KSS_Krog_Table, ns)
        .List("KSS_Krgo_Table", rp.KSS_Krgo_Table, ns)
        .List("KSS_Krow_Table", rp.KSS_Krow_Table, ns)
        .List("KSS_Krwo_Table", rp.KSS_Krwo_Table, ns);
    TJson kro = TJson::array();
    for (const TaryDouble& row : rp.KSS_Kro_Table) {
        kro.push_back(TJson(row));
    }
    p.Object("KSS_Kro_Table", kro).Object("RP3par", rp.RP3par);
    const std::size_t np = tables.P.size();
    p.List("GOR_Table", GOR_Table, np)
        .List("WOR_Table", WOR_Table, np)
        .List("GWR_Table", GWR_Table, np);
    p.Tables(tables,
             {"P_Table",           "miuw_Table",  "miug_Table",  "miuo_Table",   "Bw_Table",
              "Bg_Table",          "Bo_Table",    "Rsw_Table",   "Rso_Table",    "Rv_Table",
              "dBwdP_Table",       "dBgdP_Table", "dBodP_Table", "dRswdP_Table", "dRsodP_Table",
              "dRvdP_Table",       "dVdP_Table",  "funw_Table",  "fung_Table",   "funo_Table",
              "Cf_Cfinitial_Table"});
    p.Num("Pinitial", Pinitial)
        .Num("Sginitial", Sginitial)
        .Num("Swinitial", Swinitial)
        .Num("Cfinitial", Cfinitial)
        .Num("fai", fai)
        .Int("MaxIter", MaxIter)
        .Num("Tol", Tol);
    return Lists(dm, "Saturation.OilGasWater", p, 5);
}

// ---- Pseudo-pressure and total mobility.

TaryDouble PvtPseudoPressureOil(TdmModel& dm, double Pinitial, const TPvtPressureTables& tables) {
    TPar p;
    p.Num("Pinitial", Pinitial).Tables(tables, {"P_Table", "miuo_Table", "Bo_Table", "funo_Table"});
    return ListReply(dm, "PseudoPressure.Oil", p, 0);
}

TaryDouble PvtPseudoPressureGas(TdmModel& dm, double Pinitial, const TPvtPressureTables& tables) {
    TPar p;
    p.Num("Pinitial", Pinitial).Tables(tables, {"P_Table", "miug_Table", "Bg_Table", "fung_Table"});
    return ListReply(dm, "PseudoPressure.Gas", p, 0);
}

TaryDouble PvtPseudoPressureWater(TdmModel& dm, double Pinitial, const TPvtPressureTables& tables) {
    TPar p;
    p.Num("Pinitial", Pinitial).Tables(tables, {"P_Table", "miuw_Table", "Bw_Table", "funw_Table"});
    return ListReply(dm, "PseudoPressure.Water", p, 0);
}

TaryDouble PvtPseudoPressureOilGas(TdmModel& dm, double Pinitial, const TaryDouble& Krgo_Table,
                                   const TaryDouble& Krog_Table, const TPvtPressureTables& tables,
                                   double rougsc, double rouosc) {
    const std::size_t np = tables.P.size();
    TPar p;
    p.Num("Pinitial", Pinitial)
        .List("Krgo_Table", Krgo_Table, np)
        .List("Krog_Table", Krog_Table, np)
        .Tables(tables, {"miug_Table", "P_Table", "miuo_Table", "Bg_Table", "Bo_Table", "Rso_Table",
                         "Rv_Table", "fung_Table", "funo_Table"});
    p.Num("rougsc", rougsc).Num("rouosc", rouosc);
    return ListReply(dm, "PseudoPressure.OilGas", p, 0);
}

TaryDouble PvtPseudoPressureOilWater(TdmModel& dm, double Pinitial, const TaryDouble& Krow_Table,
                                     const TaryDouble& Krwo_Table, const TPvtPressureTables& tables,
                                     double rouwsc, double rouosc) {
    const std::size_t np = tables.P.size();
    TPar p;
    p.Num("Pinitial", Pinitial)
        .List("Krow_Table", Krow_Table, np)
        .List("Krwo_Table", Krwo_Table, np)
        .Tables(tables, {"P_Table", "miuw_Table", "miuo_Table", "Bw_Table", "Bo_Table",
                         "funw_Table", "funo_Table"});
    p.Num("rouwsc", rouwsc).Num("rouosc", rouosc);
    return ListReply(dm, "PseudoPressure.OilWater", p, 0);
}

TaryDouble PvtPseudoPressureGasWater(TdmModel& dm, double Pinitial, const TaryDouble& Krgw_Table,
                                     const TaryDouble& Krwg_Table, const TPvtPressureTables& tables,
                                     double rouwsc, double rougsc) {
    const std::size_t np = tables.P.size();
    TPar p;
    p.Num("Pinitial", Pinitial)
        .List("Krgw_Table", Krgw_Table, np)
        .List("Krwg_Table", Krwg_Table, np)
        .Tables(tables, {"P_Table", "miuw_Table", "miug_Table", "Bw_Table", "Bg_Table", "Rsw_Table",
                         "funw_Table", "fung_Table"});
    p.Num("rouwsc", rouwsc).Num("rougsc", rougsc);
    return ListReply(dm, "PseudoPressure.GasWater", p, 0);
}

TaryDouble PvtPseudoPressureOilGasWater(TdmModel& dm, const TaryDouble& Krgo_Table,
                                        const TaryDouble& Krwo_Table, const TaryDouble& Kro_Table,
                                        const TPvtPressureTables& tables, double Pinitial) {
    const std::size_t np = tables.P.size();
    TPar p;
    p.List("Krgo_Table", Krgo_Table, np)
        .List("Krwo_Table", Krwo_Table, np)
        .List("Kro_Table", Kro_Table, np)
        .Tables(tables, {"P_Table", "miuw_Table", "miug_Table", "miuo_Table", "Bw_Table",
                         "Bg_Table", "Bo_Table", "Rsw_Table", "Rso_Table", "Rv_Table", "funw_Table",
                         "fung_Table", "funo_Table"});
    p.Num("Pinitial", Pinitial).Num("rouwsc", 1000).Num("rougsc", 0.75).Num("rouosc", 800);
    return ListReply(dm, "PseudoPressure.OilGasWater", p, 0);
}

double PvtMiutOil(TdmModel& dm, double miuo, double funo) {
    return Number(dm, "Miut.Oil", TPar().Num("miuo", miuo).Num("funo", funo));
}

double PvtMiutGas(TdmModel& dm, double miug, double fung) {
    return Number(dm, "Miut.Gas", TPar().Num("miug", miug).Num("fung", fung));
}

double PvtMiutWater(TdmModel& dm, double miuw, double funw) {
    return Number(dm, "Miut.Water", TPar().Num("miuw", miuw).Num("funw", funw));
}

namespace {
// One phase of a mobility request: relative permeability, viscosity, mobility
// factor, volume factor, dissolved ratio and standard density.
void PutPhase(TPar& p, const char* kr, double krv, const char* miu, double miuv, const char* fun,
              double funv, const char* b, double bv, const char* rs, double rsv, const char* rou,
              double rouv) {
    p.Num(kr, krv).Num(miu, miuv).Num(fun, funv).Num(b, bv).Num(rs, rsv).Num(rou, rouv);
}
} // namespace

double PvtMiutOilGas(TdmModel& dm, double Krog, double miuo, double funo, double Bo, double Rso,
                     double rouosc, double Krgo, double miug, double fung, double Bg, double Rv,
                     double rougsc, double Sg) {
    TPar p;
    PutPhase(p, "Krog", Krog, "miuo", miuo, "funo", funo, "Bo", Bo, "Rso", Rso, "rouosc", rouosc);
    PutPhase(p, "Krgo", Krgo, "miug", miug, "fung", fung, "Bg", Bg, "Rv", Rv, "rougsc", rougsc);
    p.Num("Sg", Sg);
    return Number(dm, "Miut.OilGas", p);
}

double PvtMiutOilWater(TdmModel& dm, double Krow, double miuo, double funo, double Bo, double Rso,
                       double rouosc, double Krwo, double miuw, double funw, double Bw, double Rsw,
                       double rouwsc, double Sw) {
    TPar p;
    PutPhase(p, "Krow", Krow, "miuo", miuo, "funo", funo, "Bo", Bo, "Rso", Rso, "rouosc", rouosc);
    PutPhase(p, "Krwo", Krwo, "miuw", miuw, "funw", funw, "Bw", Bw, "Rsw", Rsw, "rouwsc", rouwsc);
    p.Num("Sw", Sw);
    return Number(dm, "Miut.OilWater", p);
}

double PvtMiutGasWater(TdmModel& dm, double Krgw, double miug, double fung, double Bg, double Rv,
                       double rougsc, double Krwg, double miuw, double funw, double Bw, double Rsw,
                       double rouwsc, double Sw) {
    TPar p;
    PutPhase(p, "Krgw", Krgw, "miug", miug, "fung", fung, "Bg", Bg, "Rv", Rv, "rougsc", rougsc);
    PutPhase(p, "Krwg", Krwg, "miuw", miuw, "funw", funw, "Bw", Bw, "Rsw", Rsw, "rouwsc", rouwsc);
    p.Num("Sw", Sw);
    return Number(dm, "Miut.GasWater", p);
}

double PvtMiutOilGasWater(TdmModel& dm, double Kro, double miuo, double funo, double Bo, double Rso,
                          double rouosc, double Krgo, double miug, double fung, double Bg,
                          double Rv, double rougsc, double Krwo, double miuw, double funw,
                          double Bw, double Rsw, double rouwsc, double Sg, double Sw) {
    TPar p;
    PutPhase(p, "Kro", Kro, "miuo", miuo, "funo", funo, "Bo", Bo, "Rso", Rso, "rouosc", rouosc);
    PutPhase(p, "Krgo", Krgo, "miug", miug, "fung", fung, "Bg", Bg, "Rv", Rv, "rougsc", rougsc);
    PutPhase(p, "Krwo", Krwo, "miuw", miuw, "funw", funw, "Bw", Bw, "Rsw", Rsw, "rouwsc", rouwsc);
    p.Num("Sg", Sg).Num("Sw", Sw);
    return Number(dm, "Miut.OilGasWater", p);
}

} // namespace tavix
