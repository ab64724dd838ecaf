#include "tavix/core/PvtRequest.h"

#include "tavix/core/PythonRequests.h"

#include <cmath>
#include <initializer_list>
#include <utility>
#include <variant>
#include <vector>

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

// ---- The single-value requests as data.
//
// Every request below sends the same shape: an identifier and named inputs, and
// reads the number "R". Each is one row: its identifier and its inputs in the
// order they are sent, each a key and what it holds (a text, a number, an
// integer, a list, or a list cut to the length of an earlier input); requests
// that take the same inputs share their list. The functions give their
// arguments in the row's order; Ask checks the count and the kinds.

namespace {

struct TPvtInput {
    enum TKind { Text, Number, Integer, List, ListAsLongAs } Kind;
    const char* Key;
    int LengthOf = -1; // ListAsLongAs: the index of the input whose length it takes
};
using TPvtInputs = std::vector<TPvtInput>;
struct TPvtRow {
    const char* Id;
    const TPvtInputs& Inputs;
};
using TPvtArg = std::variant<std::string_view, double, int, const TaryDouble*>;

TPvtInput Tx(const char* key) {
    return {TPvtInput::Text, key};
}
TPvtInput Nu(const char* key) {
    return {TPvtInput::Number, key};
}
TPvtInput In(const char* key) {
    return {TPvtInput::Integer, key};
}
TPvtInput Li(const char* key) {
    return {TPvtInput::List, key};
}
TPvtInput LiAsLongAs(const char* key, int of) {
    return {TPvtInput::ListAsLongAs, key, of};
}

TPar Fill(const TPvtRow& row, std::initializer_list<TPvtArg> args) {
    if (args.size() != row.Inputs.size()) {
        throw ETavixError(std::string("The request ") + row.Id + " takes " +
                          std::to_string(row.Inputs.size()) + " inputs, not " +
                          std::to_string(args.size()) + ".");
    }
    const std::vector<TPvtArg> values(args);
    TPar par;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const TPvtInput& input = row.Inputs[i];
        const TPvtArg& v = values[i];
        const auto wrong = [&] {
            return ETavixError(std::string("The request ") + row.Id + " got the wrong kind of \"" +
                               input.Key + "\".");
        };
        switch (input.Kind) {
        case TPvtInput::Text:
            if (!std::holds_alternative<std::string_view>(v)) {
                throw wrong();
            }
            par.Text(input.Key, std::get<std::string_view>(v));
            break;
        case TPvtInput::Number:
            if (!std::holds_alternative<double>(v)) {
                throw wrong();
            }
            par.Num(input.Key, std::get<double>(v));
            break;
        case TPvtInput::Integer:
            if (!std::holds_alternative<int>(v)) {
                throw wrong();
            }
            par.Int(input.Key, std::get<int>(v));
            break;
        case TPvtInput::List:
        case TPvtInput::ListAsLongAs: {
            if (!std::holds_alternative<const TaryDouble*>(v)) {
                throw wrong();
            }
            const TaryDouble& list = *std::get<const TaryDouble*>(v);
            if (input.Kind == TPvtInput::List) {
                par.List(input.Key, list);
            } else {
                const auto& other = values.at(static_cast<std::size_t>(input.LengthOf));
                par.List(input.Key, list, std::get<const TaryDouble*>(other)->size());
            }
            break;
        }
        }
    }
    return par;
}

double Ask(TdmModel& dm, const TPvtRow& row, std::initializer_list<TPvtArg> args) {
    return Number(dm, row.Id, Fill(row, args));
}

// The inputs, by the shapes the requests share.
const TPvtInputs OilByType = {Tx("OilType")};
const TPvtInputs GasByType = {Tx("GasType")};
const TPvtInputs WaterByType = {Tx("WaterType")};
const TPvtInputs OilMoInputs = {Tx("OilType"), Tx("Mo_method"), Nu("ro")};
const TPvtInputs OilPbInputs = {Tx("OilType"), Tx("Pb_method"), Nu("ro"),
                                Nu("rg"),      Nu("RsoSat"),    Nu("T")};
const TPvtInputs OilRsoInputs = {Tx("OilType"), Tx("Rso_method"), Nu("ro"), Nu("rg"),
                                 Nu("RsoSat"),  Nu("T"),          Nu("P")};
const TPvtInputs OilBoSaturatedInputs = {Tx("OilType"), Tx("Bo_method"), Nu("ro"),    Nu("rg"),
                                         Nu("RsoSat"),  Nu("Rso"),       Nu("T"),     Nu("P"),
                                         Nu("PSat"),    Nu("T_sep1"),    Nu("P_sep1")};
const TPvtInputs OilDBodPSaturatedInputs = {
    Tx("OilType"), Tx("Bo_method"), Nu("ro"), Nu("rg"),   Nu("RsoSat"), Nu("Rso"),
    Nu("dRsodP"),  Nu("T"),         Nu("P"),  Nu("PSat"), Nu("T_sep1"), Nu("P_sep1")};
const TPvtInputs OilBoDeadInputs = {Tx("OilType"), Tx("Bo_method"), Nu("ro"),
                                    Nu("rg"),      Nu("RsoSat"),    Nu("T"),
                                    Nu("P"),       Nu("T_sep1"),    Nu("P_sep1")};
const TPvtInputs OilCoSaturatedInputs = {Tx("OilType"), Tx("Co_method"), Nu("ro"), Nu("rg"),
                                         Nu("RsoSat"),  Nu("T"),         Nu("P"),  Nu("PSat"),
                                         Nu("T_sep1"),  Nu("P_sep1")};
const TPvtInputs OilCoDeadInputs = {Tx("OilType"), Tx("Co_method"), Nu("ro"),
                                    Nu("rg"),      Nu("RsoSat"),    Nu("T"),
                                    Nu("P"),       Nu("T_sep1"),    Nu("P_sep1")};
const TPvtInputs OilMiuoSaturatedInputs = {Tx("OilType"), Tx("miuo_method"), Nu("ro"), Nu("RsoSat"),
                                           Nu("Rso"),     Nu("T"),           Nu("P"),  Nu("PSat")};
const TPvtInputs OilMiuoDeadInputs = {Tx("OilType"), Tx("miuo_method"), Nu("ro"), Nu("T"), Nu("P")};
const TPvtInputs GasPdInputs = {Tx("GasType"), Tx("Pd_method"), Nu("T"), Li("yi"),
                                LiAsLongAs("Mi", 3)};
const TPvtInputs GasRgSeparatorInputs = {Tx("GasType"), Tx("rg_method"), Nu("ro"),
                                         Nu("Mo"),      Nu("GOR_sep1"),  Nu("rg_sep1"),
                                         Nu("P_sep1"),  Nu("T_sep1")};
const TPvtInputs GasRgRecombinationInputs = {Tx("GasType"), Tx("rg_method"), Nu("ro"),
                                             Nu("Mo"),      Nu("GOR_sep1"),  Nu("rg_sep1")};
const TPvtInputs GasRgCompositionInputs = {Tx("GasType"), Tx("rg_method"), Li("yi"),
                                           LiAsLongAs("Mi", 2)};
const TPvtInputs GasCgrSeparatorInputs = {Tx("GasType"),  Tx("rg_method"), Nu("ro"),    Nu("Mo"),
                                          Nu("GOR_sep1"), Nu("P_sep1"),    Nu("T_sep1")};
const TPvtInputs GasCgrRecombinationInputs = {Tx("GasType"), Tx("rg_method"), Nu("GOR_sep1")};
const TPvtInputs GasPseudoCriticalInputs = {Tx("GasType"), Tx("PpcTpc_method"), Tx("PCTA_method"),
                                            Nu("yCO2"),    Nu("yH2S"),          Nu("yN2"),
                                            Nu("rg")};
const TPvtInputs GasPpcCompositionInputs = {Tx("GasType"), Tx("PpcTpc_method"), Li("yi"),
                                            Li("Pci")};
const TPvtInputs GasTpcCompositionInputs = {Tx("GasType"), Tx("PpcTpc_method"), Li("yi"),
                                            Li("Tci")};
const TPvtInputs GasZInputs = {Tx("GasType"), Tx("Z_method"), Nu("Ppc"),     Nu("Tpc"),
                               Nu("T"),       Nu("P"),        In("MaxIter"), Nu("Tol")};
const TPvtInputs GasBgInputs = {Tx("GasType"), Tx("Bg_method"), Nu("Z"),  Nu("T"),
                                Nu("P"),       Nu("Tsc"),       Nu("Psc")};
const TPvtInputs GasDBgdPInputs = {Tx("GasType"), Tx("Bg_method"), Nu("Z"),   Nu("dZdP"),
                                   Nu("T"),       Nu("P"),         Nu("Tsc"), Nu("Psc")};
const TPvtInputs GasMiugInputs = {Tx("GasType"), Tx("miug_method"), Nu("Z"),
                                  Nu("rg"),      Nu("T"),           Nu("P")};
const TPvtInputs GasRvInputs = {Tx("GasType"), Tx("Rv_method"), Nu("ro"), Nu("PSat"),
                                Nu("CGR"),     Nu("T"),         Nu("P")};
const TPvtInputs GasCgCondensateInputs = {Tx("GasType"), Tx("Cg_method"), Nu("P"),    Nu("Bg"),
                                          Nu("dBgdP"),   Nu("Bo"),        Nu("dRvdP")};
const TPvtInputs GasCgInputs = {Tx("GasType"), Tx("Cg_method"), Nu("P"), Nu("Z"), Nu("dZdP")};
const TPvtInputs WaterRwInputs = {Tx("WaterType"), Tx("rw_method"), Nu("Ws")};
const TPvtInputs WaterBwInputs = {Tx("WaterType"), Tx("Bw_method"), Nu("T"), Nu("P")};
const TPvtInputs WaterMiuwInputs = {Tx("WaterType"), Tx("miuw_method"), Nu("Ws"),
                                    Nu("T"),         Nu("P"),           Nu("Pinitial")};
const TPvtInputs WaterRswInputs = {Tx("WaterType"), Tx("Rsw_method"), Nu("Ws"), Nu("T"), Nu("P")};
const TPvtInputs WaterCwWithGasInputs = {Tx("WaterType"), Tx("Cw_method"), Nu("dRswdP"),
                                         Nu("Bw"),        Nu("dBwdP"),     Nu("Bg")};
const TPvtInputs WaterCwInputs = {Tx("WaterType"), Tx("Cw_method"), Nu("Bw"), Nu("dBwdP"),
                                  Nu("Bg")};
const TPvtInputs RockVInputs = {Tx("V_method"), Nu("VL"), Nu("PL"), Nu("P")};
const TPvtInputs TotalCompressibilityInputs = {
    Tx("Ct_method"), Nu("P"),         Nu("Pinitial"),  Nu("Cfinitial"), Nu("Soinitial"),
    Nu("Sginitial"), Nu("Swinitial"), Nu("Coinitial"), Nu("Cg"),        Nu("Cwinitial"),
    Nu("Bg"),        Nu("V"),         Nu("dVdP"),      Nu("Vinitial"),  Nu("fai")};

// The requests: identifier and inputs.
const TPvtRow OilMo{"Oil_PVT.Mo", OilMoInputs};
const TPvtRow OilPb{"Oil_PVT.Pb", OilPbInputs};
const TPvtRow OilPbByType{"Oil_PVT.Pb", OilByType};
const TPvtRow OilRso{"Oil_PVT.Rso", OilRsoInputs};
const TPvtRow OilRsoByType{"Oil_PVT.Rso", OilByType};
const TPvtRow OilDRsodP{"Oil_PVT.dRsodP", OilRsoInputs};
const TPvtRow OilDRsodPByType{"Oil_PVT.dRsodP", OilByType};
const TPvtRow OilBoSaturated{"Oil_PVT.Bo", OilBoSaturatedInputs};
const TPvtRow OilBoDead{"Oil_PVT.Bo", OilBoDeadInputs};
const TPvtRow OilDBodPSaturated{"Oil_PVT.dBodP", OilDBodPSaturatedInputs};
const TPvtRow OilDBodPDead{"Oil_PVT.dBodP", OilBoDeadInputs};
const TPvtRow OilCoSaturated{"Oil_PVT.Co", OilCoSaturatedInputs};
const TPvtRow OilCoDead{"Oil_PVT.Co", OilCoDeadInputs};
const TPvtRow OilMiuoSaturated{"Oil_PVT.miuo", OilMiuoSaturatedInputs};
const TPvtRow OilMiuoDead{"Oil_PVT.miuo", OilMiuoDeadInputs};
const TPvtRow GasPd{"Gas_PVT.Pd", GasPdInputs};
const TPvtRow GasRgSeparator{"Gas_PVT.rg", GasRgSeparatorInputs};
const TPvtRow GasRgRecombination{"Gas_PVT.rg", GasRgRecombinationInputs};
const TPvtRow GasRgComposition{"Gas_PVT.rg", GasRgCompositionInputs};
const TPvtRow GasCgrSeparator{"Gas_PVT.CGR", GasCgrSeparatorInputs};
const TPvtRow GasCgrRecombination{"Gas_PVT.CGR", GasCgrRecombinationInputs};
const TPvtRow GasCgrByType{"Gas_PVT.CGR", GasByType};
const TPvtRow GasPpc{"Gas_PVT.Ppc", GasPseudoCriticalInputs};
const TPvtRow GasTpc{"Gas_PVT.Tpc", GasPseudoCriticalInputs};
const TPvtRow GasPpcComposition{"Gas_PVT.Ppc", GasPpcCompositionInputs};
const TPvtRow GasTpcComposition{"Gas_PVT.Tpc", GasTpcCompositionInputs};
const TPvtRow GasZ{"Gas_PVT.Z", GasZInputs};
const TPvtRow GasZDerivative{"Gas_PVT.dZdP", GasZInputs};
const TPvtRow GasBg{"Gas_PVT.Bg", GasBgInputs};
const TPvtRow GasDBgdP{"Gas_PVT.dBgdP", GasDBgdPInputs};
const TPvtRow GasMiug{"Gas_PVT.miug", GasMiugInputs};
const TPvtRow GasRv{"Gas_PVT.Rv", GasRvInputs};
const TPvtRow GasRvByType{"Gas_PVT.Rv", GasByType};
const TPvtRow GasDRvdP{"Gas_PVT.dRvdP", GasRvInputs};
const TPvtRow GasDRvdPByType{"Gas_PVT.dRvdP", GasByType};
const TPvtRow GasCgCondensate{"Gas_PVT.Cg", GasCgCondensateInputs};
const TPvtRow GasCg{"Gas_PVT.Cg", GasCgInputs};
const TPvtRow WaterRw{"Water_PVT.rw", WaterRwInputs};
const TPvtRow WaterBw{"Water_PVT.Bw", WaterBwInputs};
const TPvtRow WaterDBwdP{"Water_PVT.dBwdP", WaterBwInputs};
const TPvtRow WaterMiuw{"Water_PVT.miuw", WaterMiuwInputs};
const TPvtRow WaterRsw{"Water_PVT.Rsw", WaterRswInputs};
const TPvtRow WaterRswByType{"Water_PVT.Rsw", WaterByType};
const TPvtRow WaterDRswdP{"Water_PVT.dRswdP", WaterRswInputs};
const TPvtRow WaterDRswdPByType{"Water_PVT.dRswdP", WaterByType};
const TPvtRow WaterCwWithGas{"Water_PVT.Cw", WaterCwWithGasInputs};
const TPvtRow WaterCw{"Water_PVT.Cw", WaterCwInputs};
const TPvtRow RockV{"Rock_PVT.V", RockVInputs};
const TPvtRow RockDVdP{"Rock_PVT.dVdP", RockVInputs};
const TPvtRow TotalCompressibility{"Ct", TotalCompressibilityInputs};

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

} // namespace

// ---- Oil.

double PvtOilMo(TdmModel& dm, std::string_view OilType, std::string_view Mo_method, double ro) {
    return Ask(dm, OilMo, {OilType, Mo_method, ro});
}

double PvtOilPb(TdmModel& dm, std::string_view OilType, std::string_view Pb_method, double ro,
                double rg, double RsoSat, double T) {
    return Ask(dm, OilPb, {OilType, Pb_method, ro, rg, RsoSat, T});
}

double PvtOilPbByType(TdmModel& dm, std::string_view OilType) {
    return Ask(dm, OilPbByType, {OilType});
}

double PvtOilRso(TdmModel& dm, std::string_view OilType, std::string_view Rso_method, double ro,
                 double rg, double RsoSat, double T, double P) {
    return Ask(dm, OilRso, {OilType, Rso_method, ro, rg, RsoSat, T, P});
}

double PvtOilRsoByType(TdmModel& dm, std::string_view OilType) {
    return Ask(dm, OilRsoByType, {OilType});
}

double PvtOilDRsodP(TdmModel& dm, std::string_view OilType, std::string_view Rso_method, double ro,
                    double rg, double RsoSat, double T, double P) {
    return Ask(dm, OilDRsodP, {OilType, Rso_method, ro, rg, RsoSat, T, P});
}

double PvtOilDRsodPByType(TdmModel& dm, std::string_view OilType) {
    return Ask(dm, OilDRsodPByType, {OilType});
}

double PvtOilBoSaturated(TdmModel& dm, std::string_view OilType, std::string_view Bo_method,
                         double ro, double rg, double RsoSat, double Rso, double T, double P,
                         double PSat, double T_sep1, double P_sep1) {
    return Ask(dm, OilBoSaturated,
               {OilType, Bo_method, ro, rg, RsoSat, Rso, T, P, PSat, T_sep1, P_sep1});
}

double PvtOilBoDead(TdmModel& dm, std::string_view OilType, std::string_view Bo_method, double ro,
                    double rg, double RsoSat, double T, double P, double T_sep1, double P_sep1) {
    return Ask(dm, OilBoDead, {OilType, Bo_method, ro, rg, RsoSat, T, P, T_sep1, P_sep1});
}

double PvtOilDBodPSaturated(TdmModel& dm, std::string_view OilType, std::string_view Bo_method,
                            double ro, double rg, double RsoSat, double Rso, double dRsodP,
                            double T, double P, double PSat, double T_sep1, double P_sep1) {
    return Ask(dm, OilDBodPSaturated,
               {OilType, Bo_method, ro, rg, RsoSat, Rso, dRsodP, T, P, PSat, T_sep1, P_sep1});
}

double PvtOilDBodPDead(TdmModel& dm, std::string_view OilType, std::string_view Bo_method,
                       double ro, double rg, double RsoSat, double T, double P, double T_sep1,
                       double P_sep1) {
    return Ask(dm, OilDBodPDead, {OilType, Bo_method, ro, rg, RsoSat, T, P, T_sep1, P_sep1});
}

double PvtOilCoSaturated(TdmModel& dm, std::string_view OilType, std::string_view Co_method,
                         double ro, double rg, double RsoSat, double T, double P, double PSat,
                         double T_sep1, double P_sep1) {
    return Ask(dm, OilCoSaturated,
               {OilType, Co_method, ro, rg, RsoSat, T, P, PSat, T_sep1, P_sep1});
}

double PvtOilCoDead(TdmModel& dm, std::string_view OilType, std::string_view Co_method, double ro,
                    double rg, double RsoSat, double T, double P, double T_sep1, double P_sep1) {
    return Ask(dm, OilCoDead, {OilType, Co_method, ro, rg, RsoSat, T, P, T_sep1, P_sep1});
}

double PvtOilMiuoSaturated(TdmModel& dm, std::string_view OilType, std::string_view miuo_method,
                           double ro, double RsoSat, double Rso, double T, double P, double PSat) {
    return Ask(dm, OilMiuoSaturated, {OilType, miuo_method, ro, RsoSat, Rso, T, P, PSat});
}

double PvtOilMiuoDead(TdmModel& dm, std::string_view OilType, std::string_view miuo_method,
                      double ro, double T, double P) {
    return Ask(dm, OilMiuoDead, {OilType, miuo_method, ro, T, P});
}

// ---- Gas.

double PvtGasPd(TdmModel& dm, std::string_view GasType, std::string_view Pd_method, double T,
                const TaryDouble& yi, const TaryDouble& Mi) {
    return Ask(dm, GasPd, {GasType, Pd_method, T, &yi, &Mi});
}

double PvtGasRgSeparator(TdmModel& dm, std::string_view GasType, std::string_view rg_method,
                         double ro, double Mo, double GOR_sep1, double rg_sep1, double P_sep1,
                         double T_sep1) {
    return Ask(dm, GasRgSeparator, {GasType, rg_method, ro, Mo, GOR_sep1, rg_sep1, P_sep1, T_sep1});
}

double PvtGasRgRecombination(TdmModel& dm, std::string_view GasType, std::string_view rg_method,
                             double ro, double Mo, double GOR_sep1, double rg_sep1) {
    return Ask(dm, GasRgRecombination, {GasType, rg_method, ro, Mo, GOR_sep1, rg_sep1});
}

double PvtGasRgComposition(TdmModel& dm, std::string_view GasType, std::string_view rg_method,
                           const TaryDouble& yi, const TaryDouble& Mi) {
    return Ask(dm, GasRgComposition, {GasType, rg_method, &yi, &Mi});
}

double PvtGasCgrSeparator(TdmModel& dm, std::string_view GasType, std::string_view rg_method,
                          double ro, double Mo, double GOR_sep1, double P_sep1, double T_sep1) {
    return Ask(dm, GasCgrSeparator, {GasType, rg_method, ro, Mo, GOR_sep1, P_sep1, T_sep1});
}

double PvtGasCgrRecombination(TdmModel& dm, std::string_view GasType, std::string_view rg_method,
                              double GOR_sep1) {
    return Ask(dm, GasCgrRecombination, {GasType, rg_method, GOR_sep1});
}

double PvtGasCgrByType(TdmModel& dm, std::string_view GasType) {
    return Ask(dm, GasCgrByType, {GasType});
}

double PvtGasPpc(TdmModel& dm, std::string_view GasType, std::string_view PpcTpc_method,
                 std::string_view PCTA_method, double yCO2, double yH2S, double yN2, double rg) {
    return Ask(dm, GasPpc, {GasType, PpcTpc_method, PCTA_method, yCO2, yH2S, yN2, rg});
}

double PvtGasTpc(TdmModel& dm, std::string_view GasType, std::string_view PpcTpc_method,
                 std::string_view PCTA_method, double yCO2, double yH2S, double yN2, double rg) {
    return Ask(dm, GasTpc, {GasType, PpcTpc_method, PCTA_method, yCO2, yH2S, yN2, rg}) - 273.15;
}

double PvtGasPpcComposition(TdmModel& dm, std::string_view GasType, std::string_view PpcTpc_method,
                            const TaryDouble& yi) {
    const TaryDouble Pci = ComponentCriticals(yi, false);
    return Ask(dm, GasPpcComposition, {GasType, PpcTpc_method, &yi, &Pci});
}

double PvtGasTpcComposition(TdmModel& dm, std::string_view GasType, std::string_view PpcTpc_method,
                            const TaryDouble& yi) {
    const TaryDouble Tci = ComponentCriticals(yi, true);
    return Ask(dm, GasTpcComposition, {GasType, PpcTpc_method, &yi, &Tci}) - 273.15;
}

double PvtGasZ(TdmModel& dm, std::string_view GasType, std::string_view Z_method, double Ppc,
               double Tpc, double T, double P, int MaxIter, double Tol) {
    return Ask(dm, GasZ, {GasType, Z_method, Ppc, Tpc, T, P, MaxIter, Tol});
}

double PvtGasZDerivative(TdmModel& dm, std::string_view GasType, std::string_view Z_method,
                         double Ppc, double Tpc, double T, double P, int MaxIter, double Tol) {
    return Ask(dm, GasZDerivative, {GasType, Z_method, Ppc, Tpc, T, P, MaxIter, Tol});
}

double PvtGasBg(TdmModel& dm, std::string_view GasType, std::string_view Bg_method, double Z,
                double T, double P, const TStandardConditions& standard) {
    return Ask(dm, GasBg,
               {GasType, Bg_method, Z, T, P, standard.TemperatureK(), standard.Pressure});
}

double PvtGasDBgdP(TdmModel& dm, std::string_view GasType, std::string_view Bg_method, double Z,
                   double dZdP, double T, double P, const TStandardConditions& standard) {
    return Ask(dm, GasDBgdP,
               {GasType, Bg_method, Z, dZdP, T, P, standard.TemperatureK(), standard.Pressure});
}

double PvtGasMiug(TdmModel& dm, std::string_view GasType, std::string_view miug_method, double Z,
                  double rg, double T, double P) {
    return Ask(dm, GasMiug, {GasType, miug_method, Z, rg, T, P});
}

double PvtGasRv(TdmModel& dm, std::string_view GasType, std::string_view Rv_method, double ro,
                double PSat, double CGR, double T, double P) {
    return Ask(dm, GasRv, {GasType, Rv_method, ro, PSat, CGR, T, P});
}

double PvtGasRvByType(TdmModel& dm, std::string_view GasType) {
    return Ask(dm, GasRvByType, {GasType});
}

double PvtGasDRvdP(TdmModel& dm, std::string_view GasType, std::string_view Rv_method, double ro,
                   double PSat, double CGR, double T, double P) {
    return Ask(dm, GasDRvdP, {GasType, Rv_method, ro, PSat, CGR, T, P});
}

double PvtGasDRvdPByType(TdmModel& dm, std::string_view GasType) {
    return Ask(dm, GasDRvdPByType, {GasType});
}

double PvtGasCgCondensate(TdmModel& dm, std::string_view GasType, std::string_view Cg_method,
                          double P, double Bg, double dBgdP, double Bo, double dRvdP) {
    return Ask(dm, GasCgCondensate, {GasType, Cg_method, P, Bg, dBgdP, Bo, dRvdP});
}

double PvtGasCg(TdmModel& dm, std::string_view GasType, std::string_view Cg_method, double P,
                double Z, double dZdP) {
    return Ask(dm, GasCg, {GasType, Cg_method, P, Z, dZdP});
}

// ---- Water.

double PvtWaterRw(TdmModel& dm, std::string_view WaterType, std::string_view rw_method, double Ws) {
    return Ask(dm, WaterRw, {WaterType, rw_method, Ws});
}

double PvtWaterBw(TdmModel& dm, std::string_view WaterType, std::string_view Bw_method, double T,
                  double P) {
    return Ask(dm, WaterBw, {WaterType, Bw_method, T, P});
}

double PvtWaterDBwdP(TdmModel& dm, std::string_view WaterType, std::string_view Bw_method, double T,
                     double P) {
    return Ask(dm, WaterDBwdP, {WaterType, Bw_method, T, P});
}

double PvtWaterMiuw(TdmModel& dm, std::string_view WaterType, std::string_view miuw_method,
                    double Ws, double T, double P, double Pinitial) {
    return Ask(dm, WaterMiuw, {WaterType, miuw_method, Ws, T, P, Pinitial});
}

double PvtWaterRsw(TdmModel& dm, std::string_view WaterType, std::string_view Rsw_method, double Ws,
                   double T, double P) {
    return Ask(dm, WaterRsw, {WaterType, Rsw_method, Ws, T, P});
}

double PvtWaterRswByType(TdmModel& dm, std::string_view WaterType) {
    return Ask(dm, WaterRswByType, {WaterType});
}

double PvtWaterDRswdP(TdmModel& dm, std::string_view WaterType, std::string_view Rsw_method,
                      double Ws, double T, double P) {
    return Ask(dm, WaterDRswdP, {WaterType, Rsw_method, Ws, T, P});
}

double PvtWaterDRswdPByType(TdmModel& dm, std::string_view WaterType) {
    return Ask(dm, WaterDRswdPByType, {WaterType});
}

double PvtWaterCwWithGas(TdmModel& dm, std::string_view WaterType, std::string_view Cw_method,
                         double dRswdP, double Bw, double dBwdP, double Bg) {
    return Ask(dm, WaterCwWithGas, {WaterType, Cw_method, dRswdP, Bw, dBwdP, Bg});
}

double PvtWaterCw(TdmModel& dm, std::string_view WaterType, std::string_view Cw_method, double Bw,
                  double dBwdP, double Bg) {
    return Ask(dm, WaterCw, {WaterType, Cw_method, Bw, dBwdP, Bg});
}

// ---- Rock, total compressibility, relative permeability.

double PvtRockV(TdmModel& dm, std::string_view V_method, double VL, double PL, double P) {
    return Ask(dm, RockV, {V_method, VL, PL, P});
}

double PvtRockDVdP(TdmModel& dm, std::string_view V_method, double VL, double PL, double P) {
    return Ask(dm, RockDVdP, {V_method, VL, PL, P});
}

double PvtTotalCompressibility(TdmModel& dm, std::string_view Ct_method, double P, double Pinitial,
                               double Cfinitial, double Soinitial, double Sginitial,
                               double Swinitial, double Coinitial, double Cg, double Cwinitial,
                               double Bg, double V, double dVdP, double Vinitial, double fai) {
    return Ask(dm, TotalCompressibility,
               {Ct_method, P, Pinitial, Cfinitial, Soinitial, Sginitial, Swinitial, Coinitial, Cg,
                Cwinitial, Bg, V, dVdP, Vinitial, fai});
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
