/*
 * Sends fluid-property requests through TdmModel::CallPVT and reads the "R" of the JSON answer as
 * a number, a list or a list of lists. A request is a constant TPvtRow; a public Pvt function
 * passes its arguments to Ask, AskList or AskLists in that row's order. SendRow has Fill check
 * their count and kinds and build the object, PvtCall sends it, and a PvtRead function checks the
 * answer's shape. Arguments are borrowed until Fill has copied them. Numbers are matched by
 * position alone, so a row's inputs and its function's argument list must change together.
 */
#include "tavix/core/PvtRequest.h"

#include "tavix/core/PythonRequests.h"

#include <algorithm>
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
    // The view is copied into a string, so the object does not depend on the caller's text.
    // Setting a key a second time replaces the first value, hence keys must be unique within a
    // row.
    TPar& Text(const char* key, std::string_view value) {
        J[key] = std::string(value);
        return *this;
    }
    TPar& Num(const char* key, double value) {
        J[key] = value;
        return *this;
    }
    TPar& Int(const char* key, int value) {
        // Kept as an integer in the JSON object, which is why iteration limits do not go through
        // Num.
        J[key] = value;
        return *this;
    }
    // The first count elements of a (an error when a is shorter).
    TPar& List(const char* key, const TaryDouble& a, std::size_t count) {
        // A longer list is cut without notice, a shorter one is refused. With count 3, twelve
        // elements send the first three and two elements throw.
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
    TPar& Tables(const TPvtPressureTables& t, const std::vector<const char*>& keys);
    TPar& Object(const char* key, const TJson& value) {
        // The value is copied whole and its shape is not examined here; PvtSaturationOilGasWater
        // checks the settings it passes before it comes this far.
        J[key] = value;
        return *this;
    }

    // Public so that SendRow can take the finished object. It starts as an object, so a request
    // without inputs would still be {} and not null.
    TJson J = TJson::object();
};

// Finds a per-pressure list by its JSON key. The result refers into t, so t must outlive its use.
const TaryDouble& TableOf(const TPvtPressureTables& t, std::string_view key) {
    // The table is built once and holds member pointers, so it serves any record. A list newly
    // named in a row must be entered here too.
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
    // A misspelt key in a row shows up here, when the request is first filled, before anything has
    // been sent.
    throw ETavixError("Unknown per-pressure list " + std::string(key));
}

TPar& TPar::Tables(const TPvtPressureTables& t, const std::vector<const char*>& keys) {
    for (const char* key : keys) {
        // The length of P rules: a list shorter than P is refused by List, a longer one loses its
        // tail. "P_Table" itself is sent only if the row names it.
        List(key, TableOf(t, key), t.P.size());
    }
    return *this;
}

} // namespace

// ---- Sending and reading.

std::string PvtCall(TdmModel& dm, std::string_view IFModelID, const TJson& BasicPar) {
    std::string answer;
    std::string error;
    // A false return is the one failure signal tested here. The text in error is preferred, and
    // the general failure text stands in when it is empty.
    if (!dm.CallPVT(IFModelID, BasicPar, answer, &error)) {
        // The bridge has logged the reason and tells the program's message.
        throw EPvtRequestError(std::string(IFModelID),
                               error.empty() ? PythonFailureText(TPythonFailure::Failed) : error);
    }
    // This is the raw JSON text; the PvtRead functions below parse it and judge its shape.
    return answer;
}

EPvtRequestError EPvtRequestError::Unreadable(std::string IFModelID, const std::string& why) {
    // The message must be made before the return, because the identifier it contains is moved into
    // the exception there.
    const std::string told = TellPythonFailure(
        TPythonFailure::Unreadable, "The fluid-property request " + IFModelID + " failed", why);
    return EPvtRequestError(std::move(IFModelID), told);
}

namespace {

TJson ReplyR(std::string_view id, std::string_view answer) {
    auto reply = ParseJsonText(answer);
    // Text that does not parse and JSON that is not an object, such as a bare 5, are refused
    // alike, so find below works on an object.
    if (!reply || !reply->is_object()) {
        throw EPvtRequestError::Unreadable(std::string(id), "the answer is not a JSON object");
    }
    auto it = reply->find("R");
    if (it == reply->end()) {
        throw EPvtRequestError::Unreadable(std::string(id), "the answer has no \"R\"");
    }
    // Returned by value, since the parsed document ends with this function. What "R" holds is left
    // for the caller to check.
    return *it;
}

TaryDouble NumbersOf(std::string_view id, const TJson& list) {
    // An empty list passes and gives an empty result; a minimum length is the business of
    // PvtReadList.
    if (!list.is_array()) {
        throw EPvtRequestError::Unreadable(std::string(id), "\"R\" is not a list");
    }
    TaryDouble out;
    out.reserve(list.size());
    for (const auto& v : list) {
        // Refusing a null or a text here keeps positions intact; skipping it would shift the later
        // values to the wrong pressures.
        if (!v.is_number()) {
            throw EPvtRequestError::Unreadable(std::string(id),
                                               "\"R\" holds an element without a value");
        }
        out.push_back(v.get<double>());
    }
    return out;
}

} // namespace

double PvtReadNumber(std::string_view IFModelID, std::string_view answer) {
    const TJson r = ReplyR(IFModelID, answer);
    // A list with a single number is refused too; nothing is unwrapped.
    if (!r.is_number()) {
        throw EPvtRequestError::Unreadable(std::string(IFModelID), "\"R\" is not a number");
    }
    return r.get<double>();
}

TaryDouble PvtReadList(std::string_view IFModelID, std::string_view answer, std::size_t minCount) {
    TaryDouble out = NumbersOf(IFModelID, ReplyR(IFModelID, answer));
    // Only too few elements are an error. Extra ones are kept and returned, so callers that index
    // the list may rely on the first minCount entries only.
    if (out.size() < minCount) {
        throw EPvtRequestError::Unreadable(
            std::string(IFModelID), "\"R\" has " + std::to_string(out.size()) + " elements, " +
                                        std::to_string(minCount) + " are needed");
    }
    return out;
}

Tary2Double PvtReadLists(std::string_view IFModelID, std::string_view answer, std::size_t count) {
    const TJson r = ReplyR(IFModelID, answer);
    // The number of lists must match exactly, unlike the minimum in PvtReadList. The inner lists
    // may differ in length or be empty, as no check compares them.
    if (!r.is_array() || r.size() != count) {
        throw EPvtRequestError::Unreadable(
            std::string(IFModelID), "\"R\" is not a list of " + std::to_string(count) + " lists");
    }
    Tary2Double out;
    for (const auto& inner : r) {
        out.push_back(NumbersOf(IFModelID, inner));
    }
    return out;
}

// ---- The requests as data.
//
// Every request sends the same shape: an identifier and named inputs, and reads
// "R". Each is one row: its identifier, its inputs in the order they are sent,
// what it reads back (one number, a list of at least so many numbers, or so many
// lists) and the unit the number is returned in. An input is a key and what it
// holds: a text, a number or an integer; a list, whole or cut to the length of
// an earlier list or of the pressure list "P_Table"; per-pressure lists by their
// keys; a JSON value; or a fixed text or number the caller never gives. Rows that
// take the same inputs share their list. The functions give their arguments in
// the row's order, fixed inputs left out; Fill checks the count and the kinds.

namespace {

// One input of a request. Kind decides which of the other fields count: Of only for ListAsLongAs,
// Keys only for Tables, and the two fixed values only for their own kinds.
struct TPvtInput {
    enum TKind {
        Text,
        Number,
        Integer,
        List,
        ListAsLongAs,       // cut to the length of the list input named by Of
        ListAsLongAsTables, // cut to the length of the per-pressure "P_Table"
        Tables,             // the per-pressure lists named by Keys
        Json,
        FixedText,
        FixedNumber,
    } Kind;
    // An owned string, because RelPermPair puts keys together at run time, for example "Krgo" +
    // "_max".
    std::string Key = {};
    std::string Of = {};                // ListAsLongAs: the key of the list it takes the length of
    std::vector<const char*> Keys = {}; // Tables
    // Only the pointer is stored, and rows last as long as the program, so this must be a string
    // literal or equally lasting text.
    const char* FixedValue = nullptr;   // FixedText
    double FixedNumberValue = 0;        // FixedNumber

    // Fixed inputs take no argument. MatchArgs relies on this both to count the arguments and to
    // place them.
    bool Given() const { return Kind != FixedText && Kind != FixedNumber; }
};
using TPvtInputs = std::vector<TPvtInput>;

// What a request reads back in "R".
struct TPvtReply {
    // The default is a single number, so rows that leave Reply out are for Ask.
    enum TKind { Number, List, Lists } Kind = Number;
    std::size_t Count = 0; // List: at least this many numbers; Lists: exactly this many lists
};

// The unit a number answer is returned in.
enum class TPvtUnit {
    AsAnswered,
    KelvinToCelsius, // the pseudo-critical temperatures come back in kelvin
};

// One request in one form. Several rows may carry the same Id with different Inputs; the function
// called decides which form is sent.
struct TPvtRow {
    const char* Id;
    TPvtInputs Inputs;
    TPvtReply Reply = {};
    TPvtUnit Unit = TPvtUnit::AsAnswered;
};
using TPvtArg = std::variant<std::string_view, double, int, const TaryDouble*,
                             const TPvtPressureTables*, const TJson*>;

// These short builders keep the rows readable. The braces fill TPvtInput by position, so moving
// Kind, Key or Of within the struct would break them.
TPvtInput Tx(std::string key) {
    return {TPvtInput::Text, std::move(key)};
}
TPvtInput Nu(std::string key) {
    return {TPvtInput::Number, std::move(key)};
}
TPvtInput In(std::string key) {
    return {TPvtInput::Integer, std::move(key)};
}
TPvtInput Li(std::string key) {
    return {TPvtInput::List, std::move(key)};
}
// of must be the key of a List input in the same row, otherwise LengthFor finds no length and
// throws.
TPvtInput LiAsLongAs(std::string key, std::string of) {
    return {TPvtInput::ListAsLongAs, std::move(key), std::move(of)};
}
TPvtInput LiPerPressure(std::string key) {
    // Takes its length from the row's Tables input, which may stand before or after it.
    return {TPvtInput::ListAsLongAsTables, std::move(key)};
}
TPvtInput Pt(std::vector<const char*> keys) {
    // The key here appears only in error messages; the request itself carries the names in keys.
    return {.Kind = TPvtInput::Tables, .Key = "per-pressure lists", .Keys = std::move(keys)};
}
TPvtInput Js(std::string key) {
    return {TPvtInput::Json, std::move(key)};
}
TPvtInput FixedTx(std::string key, const char* value) {
    return {.Kind = TPvtInput::FixedText, .Key = std::move(key), .FixedValue = value};
}
TPvtInput FixedNu(std::string key, double value) {
    return {.Kind = TPvtInput::FixedNumber, .Key = std::move(key), .FixedNumberValue = value};
}
TPvtInputs Join(std::initializer_list<TPvtInputs> parts) {
    TPvtInputs out;
    // The parts are copied one after another and their order is the argument order.
    // Join({RpOilGasPair, Extrapolation}) has 10 inputs, 2 of them fixed, so it takes 8 arguments.
    for (const TPvtInputs& part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// The row's given inputs, one argument each, in order.
std::vector<const TPvtArg*> MatchArgs(const TPvtRow& row, const std::vector<TPvtArg>& values) {
    const auto given = static_cast<std::size_t>(std::count_if(
        row.Inputs.begin(), row.Inputs.end(), [](const TPvtInput& i) { return i.Given(); }));
    // The exact count is checked before anything is indexed, so next below cannot run past values,
    // and a forgotten or extra argument stops the request.
    if (values.size() != given) {
        throw ETavixError(std::string("The request ") + row.Id + " takes " + std::to_string(given) +
                          " inputs, not " + std::to_string(values.size()) + ".");
    }
    std::vector<const TPvtArg*> out;
    std::size_t next = 0;
    for (const TPvtInput& input : row.Inputs) {
        // The result runs parallel to row.Inputs, with a null pointer at fixed inputs. The others
        // point into values, which must stay alive and unchanged while they are used.
        out.push_back(input.Given() ? &values[next++] : nullptr);
    }
    return out;
}

// The length a cut list takes: that of the list named by Of, or of "P_Table".
std::size_t LengthFor(const TPvtRow& row, const std::vector<const TPvtArg*>& args,
                      const TPvtInput& input) {
    // The whole row is searched, so the list or tables that set the length may come later in it:
    // "WOR_Table" is sent before the per-pressure lists whose "P_Table" limits it.
    for (std::size_t i = 0; i < row.Inputs.size(); ++i) {
        const TPvtInput& other = row.Inputs[i];
        if (input.Kind == TPvtInput::ListAsLongAs && other.Key == input.Of) {
            return std::get<const TaryDouble*>(*args[i])->size();
        }
        if (input.Kind == TPvtInput::ListAsLongAsTables && other.Kind == TPvtInput::Tables) {
            return std::get<const TPvtPressureTables*>(*args[i])->P.size();
        }
    }
    // Reached when a row asks for a length but has no matching list or no Tables input, which is a
    // mistake in the row and not in the caller's data.
    throw ETavixError(std::string("The request ") + row.Id + " has no length for \"" + input.Key +
                      "\".");
}

// The argument given for input, of the kind T the input holds.
template <class T>
const T& ArgOf(const TPvtRow& row, const TPvtInput& input, const TPvtArg& arg) {
    // The kind must match exactly and nothing is converted: an int given for a Number input is
    // refused, so a whole number has to be passed as a double.
    if (!std::holds_alternative<T>(arg)) {
        throw ETavixError(std::string("The request ") + row.Id + " got the wrong kind of \"" +
                          input.Key + "\".");
    }
    return std::get<T>(arg);
}

TPar Fill(const TPvtRow& row, std::initializer_list<TPvtArg> list) {
    // An initializer list has no index access, so its elements are copied into a vector. Texts,
    // lists and tables inside are still only borrowed from the caller.
    const std::vector<TPvtArg> values(list);
    const std::vector<const TPvtArg*> args = MatchArgs(row, values);
    TPar par;
    // Filling follows the row, so the keys are set in the order in which its inputs are written.
    for (std::size_t i = 0; i < row.Inputs.size(); ++i) {
        const TPvtInput& input = row.Inputs[i];
        const char* key = input.Key.c_str();
        // args[i] is null for the two fixed kinds, and their cases do not touch it.
        switch (input.Kind) {
        case TPvtInput::Text:
            par.Text(key, ArgOf<std::string_view>(row, input, *args[i]));
            break;
        case TPvtInput::Number:
            par.Num(key, ArgOf<double>(row, input, *args[i]));
            break;
        case TPvtInput::Integer:
            par.Int(key, ArgOf<int>(row, input, *args[i]));
            break;
        case TPvtInput::List:
            par.List(key, *ArgOf<const TaryDouble*>(row, input, *args[i]));
            break;
        case TPvtInput::ListAsLongAs:
        // Both cut kinds share this step; LengthFor tells them apart by the input's Kind.
        case TPvtInput::ListAsLongAsTables:
            par.List(key, *ArgOf<const TaryDouble*>(row, input, *args[i]),
                     LengthFor(row, args, input));
            break;
        case TPvtInput::Tables:
            par.Tables(*ArgOf<const TPvtPressureTables*>(row, input, *args[i]), input.Keys);
            break;
        case TPvtInput::Json:
            par.Object(key, *ArgOf<const TJson*>(row, input, *args[i]));
            break;
        case TPvtInput::FixedText:
            par.Text(key, input.FixedValue);
            break;
        case TPvtInput::FixedNumber:
            par.Num(key, input.FixedNumberValue);
            break;
        }
    }
    return par;
}

std::string SendRow(TdmModel& dm, const TPvtRow& row, TPvtReply::TKind kind,
                    std::initializer_list<TPvtArg> args) {
    // Stops a function that pairs a row with the wrong reader, for example a TwoValues row with
    // Ask, before the request is sent.
    if (row.Reply.Kind != kind) {
        throw ETavixError(std::string("The request ") + row.Id + " is read another way.");
    }
    return PvtCall(dm, row.Id, Fill(row, args).J);
}

double Ask(TdmModel& dm, const TPvtRow& row, std::initializer_list<TPvtArg> args) {
    const double r = PvtReadNumber(row.Id, SendRow(dm, row, TPvtReply::Number, args));
    // Only the two "Gas_PVT.Tpc" rows ask for this: an answer of 190.56 becomes -82.59.
    return row.Unit == TPvtUnit::KelvinToCelsius ? r - 273.15 : r;
}

TaryDouble AskList(TdmModel& dm, const TPvtRow& row, std::initializer_list<TPvtArg> args) {
    // Reply.Count is the minimum length, so a caller may index up to the count its row states.
    return PvtReadList(row.Id, SendRow(dm, row, TPvtReply::List, args), row.Reply.Count);
}

Tary2Double AskLists(TdmModel& dm, const TPvtRow& row, std::initializer_list<TPvtArg> args) {
    // For Lists the same field is an exact number of lists.
    return PvtReadLists(row.Id, SendRow(dm, row, TPvtReply::Lists, args), row.Reply.Count);
}

// ---- The inputs, by the shapes the requests share.

const TPvtInputs OilByType = {Tx("OilType")};
const TPvtInputs GasByType = {Tx("GasType")};
const TPvtInputs WaterByType = {Tx("WaterType")};
const TPvtInputs OilMoInputs = {Tx("OilType"), Tx("Mo_method"), Nu("ro")};
// From here on a list may be shared by rows that differ in their identifier, so adding an input
// changes each request that uses the list.
const TPvtInputs OilPbInputs = {Tx("OilType"), Tx("Pb_method"), Nu("ro"),
                                Nu("rg"),      Nu("RsoSat"),    Nu("T")};
const TPvtInputs OilRsoInputs = {Tx("OilType"), Tx("Rso_method"), Nu("ro"), Nu("rg"),
                                 Nu("RsoSat"),  Nu("T"),          Nu("P")};
const TPvtInputs OilBoSaturatedInputs = {Tx("OilType"), Tx("Bo_method"), Nu("ro"),    Nu("rg"),
                                         Nu("RsoSat"),  Nu("Rso"),       Nu("T"),     Nu("P"),
                                         Nu("PSat"),    Nu("T_sep1"),    Nu("P_sep1")};
// Differs from OilBoSaturatedInputs by dRsodP between Rso and T. The kind check cannot notice two
// numbers in the wrong order, so this place matters.
const TPvtInputs OilDBodPSaturatedInputs = {
    Tx("OilType"), Tx("Bo_method"), Nu("ro"), Nu("rg"),   Nu("RsoSat"), Nu("Rso"),
    Nu("dRsodP"),  Nu("T"),         Nu("P"),  Nu("PSat"), Nu("T_sep1"), Nu("P_sep1")};
// Has neither Rso nor PSat, and serves both the "Oil_PVT.Bo" and the "Oil_PVT.dBodP" request of
// the dead form.
const TPvtInputs OilBoDeadInputs = {Tx("OilType"), Tx("Bo_method"), Nu("ro"),
                                    Nu("rg"),      Nu("RsoSat"),    Nu("T"),
                                    Nu("P"),       Nu("T_sep1"),    Nu("P_sep1")};
// Takes PSat but no Rso, unlike the saturated input lists for Bo and miuo.
const TPvtInputs OilCoSaturatedInputs = {Tx("OilType"), Tx("Co_method"), Nu("ro"), Nu("rg"),
                                         Nu("RsoSat"),  Nu("T"),         Nu("P"),  Nu("PSat"),
                                         Nu("T_sep1"),  Nu("P_sep1")};
const TPvtInputs OilCoDeadInputs = {Tx("OilType"), Tx("Co_method"), Nu("ro"),
                                    Nu("rg"),      Nu("RsoSat"),    Nu("T"),
                                    Nu("P"),       Nu("T_sep1"),    Nu("P_sep1")};
const TPvtInputs OilMiuoSaturatedInputs = {Tx("OilType"), Tx("miuo_method"), Nu("ro"), Nu("RsoSat"),
                                           Nu("Rso"),     Nu("T"),           Nu("P"),  Nu("PSat")};
const TPvtInputs OilMiuoDeadInputs = {Tx("OilType"), Tx("miuo_method"), Nu("ro"), Nu("T"), Nu("P")};
// Mi is cut to yi: three fractions with a list of twelve Mi send the first three, while a shorter
// Mi is refused.
const TPvtInputs GasPdInputs = {Tx("GasType"), Tx("Pd_method"), Nu("T"), Li("yi"),
                                LiAsLongAs("Mi", "yi")};
// Here P_sep1 comes before T_sep1, the reverse of the oil lists above.
const TPvtInputs GasRgSeparatorInputs = {Tx("GasType"), Tx("rg_method"), Nu("ro"),
                                         Nu("Mo"),      Nu("GOR_sep1"),  Nu("rg_sep1"),
                                         Nu("P_sep1"),  Nu("T_sep1")};
const TPvtInputs GasRgRecombinationInputs = {Tx("GasType"), Tx("rg_method"), Nu("ro"),
                                             Nu("Mo"),      Nu("GOR_sep1"),  Nu("rg_sep1")};
const TPvtInputs GasRgCompositionInputs = {Tx("GasType"), Tx("rg_method"), Li("yi"),
                                           LiAsLongAs("Mi", "yi")};
// The method is sent under "rg_method" in the CGR requests too, and rg_sep1 is not among the
// inputs.
const TPvtInputs GasCgrSeparatorInputs = {Tx("GasType"),  Tx("rg_method"), Nu("ro"),    Nu("Mo"),
                                          Nu("GOR_sep1"), Nu("P_sep1"),    Nu("T_sep1")};
const TPvtInputs GasCgrRecombinationInputs = {Tx("GasType"), Tx("rg_method"), Nu("GOR_sep1")};
// One list for both "Gas_PVT.Ppc" and "Gas_PVT.Tpc", so the two requests differ only in identifier
// and in the unit step of the answer.
const TPvtInputs GasPseudoCriticalInputs = {Tx("GasType"), Tx("PpcTpc_method"), Tx("PCTA_method"),
                                            Nu("yCO2"),    Nu("yH2S"),          Nu("yN2"),
                                            Nu("rg")};
// Pci is sent whole and needs no length rule, because ComponentCriticals makes it exactly as long
// as yi. The same holds for Tci below.
const TPvtInputs GasPpcCompositionInputs = {Tx("GasType"), Tx("PpcTpc_method"), Li("yi"),
                                            Li("Pci")};
const TPvtInputs GasTpcCompositionInputs = {Tx("GasType"), Tx("PpcTpc_method"), Li("yi"),
                                            Li("Tci")};
// MaxIter is an Integer and Tol a Number. Swapping the two in a call is caught by ArgOf, unlike a
// swap of T and P.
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
// The condensate form sends volume factors and derivatives in place of Z and dZdP; both forms go
// out as "Gas_PVT.Cg".
const TPvtInputs GasCgCondensateInputs = {Tx("GasType"), Tx("Cg_method"), Nu("P"),    Nu("Bg"),
                                          Nu("dBgdP"),   Nu("Bo"),        Nu("dRvdP")};
const TPvtInputs GasCgInputs = {Tx("GasType"), Tx("Cg_method"), Nu("P"), Nu("Z"), Nu("dZdP")};
const TPvtInputs WaterRwInputs = {Tx("WaterType"), Tx("rw_method"), Nu("Ws")};
const TPvtInputs WaterBwInputs = {Tx("WaterType"), Tx("Bw_method"), Nu("T"), Nu("P")};
const TPvtInputs WaterMiuwInputs = {Tx("WaterType"), Tx("miuw_method"), Nu("Ws"),
                                    Nu("T"),         Nu("P"),           Nu("Pinitial")};
const TPvtInputs WaterRswInputs = {Tx("WaterType"), Tx("Rsw_method"), Nu("Ws"), Nu("T"), Nu("P")};
// The same as WaterCwInputs with dRswdP put in front of Bw, so the two argument lists are not
// interchangeable: one takes six, the other five.
const TPvtInputs WaterCwWithGasInputs = {Tx("WaterType"), Tx("Cw_method"), Nu("dRswdP"),
                                         Nu("Bw"),        Nu("dBwdP"),     Nu("Bg")};
const TPvtInputs WaterCwInputs = {Tx("WaterType"), Tx("Cw_method"), Nu("Bw"), Nu("dBwdP"),
                                  Nu("Bg")};
const TPvtInputs RockVInputs = {Tx("V_method"), Nu("VL"), Nu("PL"), Nu("P")};
// One text followed by fourteen numbers. Leaving one out is caught by the count, but two exchanged
// ones are not, so compare any edit with PvtTotalCompressibility.
const TPvtInputs TotalCompressibilityInputs = {
    Tx("Ct_method"), Nu("P"),         Nu("Pinitial"),  Nu("Cfinitial"), Nu("Soinitial"),
    Nu("Sginitial"), Nu("Swinitial"), Nu("Coinitial"), Nu("Cg"),        Nu("Cwinitial"),
    Nu("Bg"),        Nu("V"),         Nu("dVdP"),      Nu("Vinitial"),  Nu("fai")};

// One two-phase pair of a relative-permeability request: saturation, the two
// residual saturations, the maxima, the two "Power_Law" methods and exponents of
// phases a and b.
TPvtInputs RelPermPair(const char* s, const char* r1, const char* r2, const std::string& a,
                       const std::string& b) {
    // RelPermPair("Sg", "Sgro", "Sorg", "Krgo", "Krog") yields keys such as "Krgo_max" and
    // "Krog_exponent". Nine inputs result, of which the two methods are fixed, leaving seven
    // arguments.
    return {Nu(s),
            Nu(r1),
            Nu(r2),
            Nu(a + "_max"),
            Nu(b + "_max"),
            FixedTx(a + "_method", "Power_Law"),
            FixedTx(b + "_method", "Power_Law"),
            Nu(a + "_exponent"),
            Nu(b + "_exponent")};
}
const TPvtInputs RpOilGasPair = RelPermPair("Sg", "Sgro", "Sorg", "Krgo", "Krog");
const TPvtInputs RpGasWaterPair = RelPermPair("Sw", "Swrg", "Sgrw", "Krwg", "Krgw");
// Shares no key with RpOilGasPair, so the three-phase row can join the two. It could not be joined
// with RpGasWaterPair, as both use "Sw" and the later value would replace the earlier.
const TPvtInputs RpOilWaterPair = RelPermPair("Sw", "Swro", "Sorw", "Krwo", "Krow");
// A list with one input, so that Join can append it. The three-phase row sends the same key with a
// fixed 0 instead.
const TPvtInputs Extrapolation = {Nu("Extrapolation")};

// A two-phase saturation path: its method (always "UnsteadyState"), the initial
// pressure and saturation, the relative-permeability table (the saturations and
// the two phases' values at them), the produced ratio at each pressure, the
// per-pressure lists, and the solver's settings.
TPvtInputs TwoPhasePath(const char* method, const char* initial, const char* s, const char* kr1,
                        const char* kr2, const char* ratio, std::vector<const char*> tables) {
    // Twelve inputs, eleven of them given. s serves twice: as the key of the saturation list and
    // as the name by which the two curves find their length.
    return {FixedTx(method, "UnsteadyState"),
            Nu("Pinitial"),
            Nu(initial),
            Li(s),
            LiAsLongAs(kr1, s),
            LiAsLongAs(kr2, s),
            LiPerPressure(ratio),
            Pt(std::move(tables)),
            Nu("Cfinitial"),
            Nu("fai"),
            In("MaxIter"),
            Nu("Tol")};
}

// One phase of a mobility request: relative permeability, viscosity, mobility
// factor, volume factor, dissolved ratio and standard density.
TPvtInputs Phase(const char* kr, const char* miu, const char* fun, const char* b, const char* rs,
                 const char* rou) {
    // Six numbers in a fixed order, so the mobility requests are made of blocks and their
    // functions take arguments in the same blocks.
    return {Nu(kr), Nu(miu), Nu(fun), Nu(b), Nu(rs), Nu(rou)};
}

// ---- The requests.

const TPvtReply OneList{TPvtReply::List, 0};
// The minimum of two lets the callers read r[0] and r[1] without a test of their own. OneList
// above sets a minimum of 0 and so accepts an empty answer.
const TPvtReply TwoValues{TPvtReply::List, 2};
const TPvtReply ThreeLists{TPvtReply::Lists, 3};

// Rows without a reply read a single number and return it as answered.
const TPvtRow OilMo{"Oil_PVT.Mo", OilMoInputs};
const TPvtRow OilPb{"Oil_PVT.Pb", OilPbInputs};
// The same identifier as the row above with the type as the only input, for callers that have no
// correlation data to send.
const TPvtRow OilPbByType{"Oil_PVT.Pb", OilByType};
const TPvtRow OilRso{"Oil_PVT.Rso", OilRsoInputs};
const TPvtRow OilRsoByType{"Oil_PVT.Rso", OilByType};
const TPvtRow OilDRsodP{"Oil_PVT.dRsodP", OilRsoInputs};
const TPvtRow OilDRsodPByType{"Oil_PVT.dRsodP", OilByType};
const TPvtRow OilBoSaturated{"Oil_PVT.Bo", OilBoSaturatedInputs};
const TPvtRow OilBoDead{"Oil_PVT.Bo", OilBoDeadInputs};
const TPvtRow OilDBodPSaturated{"Oil_PVT.dBodP", OilDBodPSaturatedInputs};
// Uses the Bo inputs unchanged, so the dead derivative needs no dRsodP, in contrast to the
// saturated row above.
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
// The empty braces keep the default reply of one number and are there to reach the unit, the
// fourth member.
const TPvtRow GasTpc{"Gas_PVT.Tpc", GasPseudoCriticalInputs, {}, TPvtUnit::KelvinToCelsius};
const TPvtRow GasPpcComposition{"Gas_PVT.Ppc", GasPpcCompositionInputs};
const TPvtRow GasTpcComposition{
    "Gas_PVT.Tpc", GasTpcCompositionInputs, {}, TPvtUnit::KelvinToCelsius};
const TPvtRow GasZ{"Gas_PVT.Z", GasZInputs};
// Takes the same inputs as "Gas_PVT.Z", including the iteration settings.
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

// The two answers follow the order in which RelPermPair got its phases: "Krgo" first, then "Krog".
const TPvtRow RockRpOilGas{"Rock_PVT.RP_OilGas", Join({RpOilGasPair, Extrapolation}), TwoValues};
const TPvtRow RockRpGasWater{"Rock_PVT.RP_GasWater", Join({RpGasWaterPair, Extrapolation}),
                             TwoValues};
const TPvtRow RockRpOilWater{"Rock_PVT.RP_OilWater", Join({RpOilWaterPair, Extrapolation}),
                             TwoValues};
// 21 inputs, 7 of them fixed: the two methods in front, the "Power_Law" entries of both pairs and
// the closing Extrapolation. Fourteen arguments remain, and at least five numbers must come back.
const TPvtRow RockRpOilGasWater{
    "Rock_PVT.RP_OilGasWater",
    Join({{FixedTx("Kro_method", "Stone I"), FixedTx("Som_method", "Fayers and Mathews II")},
          RpOilGasPair,
          RpOilWaterPair,
          {FixedNu("Extrapolation", 0)}}),
    {TPvtReply::List, 5}};

// The curves go out as Krwo, then Krow, and PvtSaturationOilWater has to pass them in that order;
// both are lists, so an exchange would pass the kind check.
const TPvtRow SaturationOilWater{
    "Saturation.OilWater",
    TwoPhasePath("OilWater_method", "Swinitial", "KS_Sw_Table", "KS_Krwo_Table", "KS_Krow_Table",
                 "WOR_Table",
                 {"P_Table", "miuo_Table", "miuw_Table", "Bo_Table", "Bw_Table", "dBwdP_Table",
                  "dBodP_Table", "funo_Table", "funw_Table", "Cf_Cfinitial_Table"}),
    ThreeLists};
// Here Krog precedes Krgo, the opposite of RpOilGasPair.
const TPvtRow SaturationOilGas{
    "Saturation.OilGas",
    TwoPhasePath("OilGas_method", "Sginitial", "KS_Sg_Table", "KS_Krog_Table", "KS_Krgo_Table",
                 "GOR_Table",
                 {"P_Table", "miuo_Table", "miug_Table", "Bo_Table", "Bg_Table", "dBgdP_Table",
                  "dBodP_Table", "Rso_Table", "dRsodP_Table", "Rv_Table", "dRvdP_Table",
                  "dVdP_Table", "funo_Table", "fung_Table", "Cf_Cfinitial_Table"}),
    ThreeLists};
// Krgw precedes Krwg, again the reverse of the matching relative-permeability pair.
const TPvtRow SaturationGasWater{
    "Saturation.GasWater",
    TwoPhasePath("GasWater_method", "Swinitial", "KS_Sw_Table", "KS_Krgw_Table", "KS_Krwg_Table",
                 "GWR_Table",
                 {"P_Table", "miuw_Table", "miug_Table", "Bw_Table", "Bg_Table", "Rsw_Table",
                  "dBwdP_Table", "dBgdP_Table", "dRswdP_Table", "dRvdP_Table", "dVdP_Table",
                  "funw_Table", "fung_Table", "Cf_Cfinitial_Table"}),
    ThreeLists};
// The five curve lists after "KSS_Sg_Table" are cut to its length. Pinitial and the other starting
// values come after the tables here, while the two-phase rows put them first.
const TPvtRow SaturationOilGasWater{
    "Saturation.OilGasWater",
    {FixedTx("OilGasWater_method", "UnsteadyState"),
     Li("KSS_Sg_Table"),
     LiAsLongAs("KSS_Sw_Table", "KSS_Sg_Table"),
     LiAsLongAs("KSS_Krog_Table", "KSS_Sg_Table"),
     LiAsLongAs("KSS_Krgo_Table", "KSS_Sg_Table"),
     LiAsLongAs("KSS_Krow_Table", "KSS_Sg_Table"),
     LiAsLongAs("KSS_Krwo_Table", "KSS_Sg_Table"),
     Js("KSS_Kro_Table"),
     Js("RP3par"),
     LiPerPressure("GOR_Table"),
     LiPerPressure("WOR_Table"),
     LiPerPressure("GWR_Table"),
     Pt({"P_Table",           "miuw_Table",  "miug_Table",  "miuo_Table",   "Bw_Table",
         "Bg_Table",          "Bo_Table",    "Rsw_Table",   "Rso_Table",    "Rv_Table",
         "dBwdP_Table",       "dBgdP_Table", "dBodP_Table", "dRswdP_Table", "dRsodP_Table",
         "dRvdP_Table",       "dVdP_Table",  "funw_Table",  "fung_Table",   "funo_Table",
         "Cf_Cfinitial_Table"}),
     Nu("Pinitial"),
     Nu("Sginitial"),
     Nu("Swinitial"),
     Nu("Cfinitial"),
     Nu("fai"),
     In("MaxIter"),
     Nu("Tol")},
    {TPvtReply::Lists, 5}};

// Nu before Pt means that Pinitial is the first argument and the tables the second. P_Table is
// among the keys, so the pressures travel with the other lists.
const TPvtRow PseudoPressureOil{
    "PseudoPressure.Oil",
    {Nu("Pinitial"), Pt({"P_Table", "miuo_Table", "Bo_Table", "funo_Table"})},
    OneList};
const TPvtRow PseudoPressureGas{
    "PseudoPressure.Gas",
    {Nu("Pinitial"), Pt({"P_Table", "miug_Table", "Bg_Table", "fung_Table"})},
    OneList};
const TPvtRow PseudoPressureWater{
    "PseudoPressure.Water",
    {Nu("Pinitial"), Pt({"P_Table", "miuw_Table", "Bw_Table", "funw_Table"})},
    OneList};
// The two relative permeabilities are per-pressure lists, cut to "P_Table", not curves over
// saturation as in the rows above.
const TPvtRow PseudoPressureOilGas{
    "PseudoPressure.OilGas",
    {Nu("Pinitial"), LiPerPressure("Krgo_Table"), LiPerPressure("Krog_Table"),
     Pt({"miug_Table", "P_Table", "miuo_Table", "Bg_Table", "Bo_Table", "Rso_Table", "Rv_Table",
         "fung_Table", "funo_Table"}),
     Nu("rougsc"), Nu("rouosc")},
    OneList};
// The oil curve comes first here, whereas the oil-gas row above starts with the gas curve.
const TPvtRow PseudoPressureOilWater{"PseudoPressure.OilWater",
                                     {Nu("Pinitial"), LiPerPressure("Krow_Table"),
                                      LiPerPressure("Krwo_Table"),
                                      Pt({"P_Table", "miuw_Table", "miuo_Table", "Bw_Table",
                                          "Bo_Table", "funw_Table", "funo_Table"}),
                                      Nu("rouwsc"), Nu("rouosc")},
                                     OneList};
const TPvtRow PseudoPressureGasWater{"PseudoPressure.GasWater",
                                     {Nu("Pinitial"), LiPerPressure("Krgw_Table"),
                                      LiPerPressure("Krwg_Table"),
                                      Pt({"P_Table", "miuw_Table", "miug_Table", "Bw_Table",
                                          "Bg_Table", "Rsw_Table", "funw_Table", "fung_Table"}),
                                      Nu("rouwsc"), Nu("rougsc")},
                                     OneList};
// The three-phase pseudo-pressure sends standard densities of its own.
const TPvtRow PseudoPressureOilGasWater{
    "PseudoPressure.OilGasWater",
    {LiPerPressure("Krgo_Table"), LiPerPressure("Krwo_Table"), LiPerPressure("Kro_Table"),
     Pt({"P_Table", "miuw_Table", "miug_Table", "miuo_Table", "Bw_Table", "Bg_Table", "Bo_Table",
         "Rsw_Table", "Rso_Table", "Rv_Table", "funw_Table", "fung_Table", "funo_Table"}),
     Nu("Pinitial"), FixedNu("rouwsc", 1000), FixedNu("rougsc", 0.75), FixedNu("rouosc", 800)},
    OneList};

// The single-phase rows take two numbers and leave out relative permeability, volume factor and
// density.
const TPvtRow MiutOil{"Miut.Oil", {Nu("miuo"), Nu("funo")}};
const TPvtRow MiutGas{"Miut.Gas", {Nu("miug"), Nu("fung")}};
const TPvtRow MiutWater{"Miut.Water", {Nu("miuw"), Nu("funw")}};
// This list and the next two differ only in the relative-permeability key, since the oil value is
// sent under another name for each partner.
const TPvtInputs OilPhaseWithGas = Phase("Krog", "miuo", "funo", "Bo", "Rso", "rouosc");
const TPvtInputs OilPhaseWithWater = Phase("Krow", "miuo", "funo", "Bo", "Rso", "rouosc");
const TPvtInputs OilPhaseOfThree = Phase("Kro", "miuo", "funo", "Bo", "Rso", "rouosc");
const TPvtInputs GasPhaseWithOil = Phase("Krgo", "miug", "fung", "Bg", "Rv", "rougsc");
const TPvtInputs GasPhaseWithWater = Phase("Krgw", "miug", "fung", "Bg", "Rv", "rougsc");
const TPvtInputs WaterPhaseWithOil = Phase("Krwo", "miuw", "funw", "Bw", "Rsw", "rouwsc");
const TPvtInputs WaterPhaseWithGas = Phase("Krwg", "miuw", "funw", "Bw", "Rsw", "rouwsc");
// Thirteen numbers: six for oil, six for gas, then the saturation.
const TPvtRow MiutOilGas{"Miut.OilGas", Join({OilPhaseWithGas, GasPhaseWithOil, {Nu("Sg")}})};
const TPvtRow MiutOilWater{"Miut.OilWater",
                           Join({OilPhaseWithWater, WaterPhaseWithOil, {Nu("Sw")}})};
const TPvtRow MiutGasWater{"Miut.GasWater",
                           Join({GasPhaseWithWater, WaterPhaseWithGas, {Nu("Sw")}})};
// Twenty numbers in the order oil, gas, water, Sg, Sw. The gas and water blocks are those of the
// pairs with oil, so only the oil key changes to "Kro".
const TPvtRow MiutOilGasWater{
    "Miut.OilGasWater",
    Join({OilPhaseOfThree, GasPhaseWithOil, WaterPhaseWithOil, {Nu("Sg"), Nu("Sw")}})};

// "Pci" (MPa) or "Tci" (K) of the components named by yi.
TaryDouble ComponentCriticals(const TaryDouble& yi, bool temperature) {
    // The bound keeps the index below inside PvtComponents. Fewer fractions are allowed and belong
    // to the leading components, so yi must follow the order of that table and hold zeros for
    // absent ones in between.
    if (yi.size() > PvtComponents.size()) {
        throw ETavixError("The composition has more than 12 components.");
    }
    TaryDouble out;
    for (std::size_t i = 0; i < yi.size(); ++i) {
        // Fahrenheit becomes kelvin and psia becomes MPa. The fourth entry, at -116.6548 F and
        // 667.0576 psia, gives 343.0152 / 1.8 = 190.56 K and about 4.599 MPa.
        out.push_back(temperature ? (PvtComponents[i].CriticalTemperatureF + 459.67) / 1.8
                                  : PvtComponents[i].CriticalPressurePsia / 145.038);
    }
    return out;
}

} // namespace

// ---- Oil.

double PvtOilMo(TdmModel& dm, std::string_view OilType, std::string_view Mo_method, double ro) {
    // The braces become a temporary argument list that lives until Ask returns, long enough for
    // the borrowed texts to be copied into the request.
    return Ask(dm, OilMo, {OilType, Mo_method, ro});
}

double PvtOilPb(TdmModel& dm, std::string_view OilType, std::string_view Pb_method, double ro,
                double rg, double RsoSat, double T) {
    return Ask(dm, OilPb, {OilType, Pb_method, ro, rg, RsoSat, T});
}

double PvtOilPbByType(TdmModel& dm, std::string_view OilType) {
    // Sends the type alone. With PvtOilPb it shares the identifier, so the inputs present are what
    // tells the two forms apart.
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
    // The same arguments as PvtOilRso, answered with the derivative; both calls must get the same
    // values if the pair is to belong together.
    return Ask(dm, OilDRsodP, {OilType, Rso_method, ro, rg, RsoSat, T, P});
}

double PvtOilDRsodPByType(TdmModel& dm, std::string_view OilType) {
    return Ask(dm, OilDRsodPByType, {OilType});
}

double PvtOilBoSaturated(TdmModel& dm, std::string_view OilType, std::string_view Bo_method,
                         double ro, double rg, double RsoSat, double Rso, double T, double P,
                         double PSat, double T_sep1, double P_sep1) {
    // Rso follows RsoSat, and PSat follows P. These pairs are easy to exchange and look alike to
    // the kind check.
    return Ask(dm, OilBoSaturated,
               {OilType, Bo_method, ro, rg, RsoSat, Rso, T, P, PSat, T_sep1, P_sep1});
}

double PvtOilBoDead(TdmModel& dm, std::string_view OilType, std::string_view Bo_method, double ro,
                    double rg, double RsoSat, double T, double P, double T_sep1, double P_sep1) {
    // Sends neither Rso nor PSat. The caller chooses between this and the saturated form, as no
    // pressure comparison is made here.
    return Ask(dm, OilBoDead, {OilType, Bo_method, ro, rg, RsoSat, T, P, T_sep1, P_sep1});
}

double PvtOilDBodPSaturated(TdmModel& dm, std::string_view OilType, std::string_view Bo_method,
                            double ro, double rg, double RsoSat, double Rso, double dRsodP,
                            double T, double P, double PSat, double T_sep1, double P_sep1) {
    // dRsodP is an input, not computed here, so the caller has to obtain it first, for instance
    // from PvtOilDRsodP.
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
    // RsoSat comes before Rso, and neither rg nor separator conditions are part of this request.
    return Ask(dm, OilMiuoSaturated, {OilType, miuo_method, ro, RsoSat, Rso, T, P, PSat});
}

double PvtOilMiuoDead(TdmModel& dm, std::string_view OilType, std::string_view miuo_method,
                      double ro, double T, double P) {
    return Ask(dm, OilMiuoDead, {OilType, miuo_method, ro, T, P});
}

// ---- Gas.

double PvtGasPd(TdmModel& dm, std::string_view GasType, std::string_view Pd_method, double T,
                const TaryDouble& yi, const TaryDouble& Mi) {
    // The lists are passed by address and copied when the request is filled. If Mi is shorter than
    // yi, that step throws and nothing is sent.
    return Ask(dm, GasPd, {GasType, Pd_method, T, &yi, &Mi});
}

double PvtGasRgSeparator(TdmModel& dm, std::string_view GasType, std::string_view rg_method,
                         double ro, double Mo, double GOR_sep1, double rg_sep1, double P_sep1,
                         double T_sep1) {
    // The pressure of the separator precedes its temperature here, while the oil functions take
    // T_sep1 first.
    return Ask(dm, GasRgSeparator, {GasType, rg_method, ro, Mo, GOR_sep1, rg_sep1, P_sep1, T_sep1});
}

double PvtGasRgRecombination(TdmModel& dm, std::string_view GasType, std::string_view rg_method,
                             double ro, double Mo, double GOR_sep1, double rg_sep1) {
    // The first six arguments of the separator form without the separator's pressure and
    // temperature. Both forms use one identifier.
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
    // GOR_sep1 is the only number sent; the separator form above also needs ro, Mo and the
    // separator conditions.
    return Ask(dm, GasCgrRecombination, {GasType, rg_method, GOR_sep1});
}

double PvtGasCgrByType(TdmModel& dm, std::string_view GasType) {
    return Ask(dm, GasCgrByType, {GasType});
}

double PvtGasPpc(TdmModel& dm, std::string_view GasType, std::string_view PpcTpc_method,
                 std::string_view PCTA_method, double yCO2, double yH2S, double yN2, double rg) {
    // The impurities go in the order yCO2, yH2S, yN2, whereas GasPseudoCritical in the table code
    // takes yN2 first.
    return Ask(dm, GasPpc, {GasType, PpcTpc_method, PCTA_method, yCO2, yH2S, yN2, rg});
}

double PvtGasTpc(TdmModel& dm, std::string_view GasType, std::string_view PpcTpc_method,
                 std::string_view PCTA_method, double yCO2, double yH2S, double yN2, double rg) {
    // Ask has already taken 273.15 off the answer, so the caller must not convert it again.
    return Ask(dm, GasTpc, {GasType, PpcTpc_method, PCTA_method, yCO2, yH2S, yN2, rg});
}

double PvtGasPpcComposition(TdmModel& dm, std::string_view GasType, std::string_view PpcTpc_method,
                            const TaryDouble& yi) {
    // The local list has to be named: its address is in the argument list and must stay valid
    // until Ask returns.
    const TaryDouble Pci = ComponentCriticals(yi, false);
    return Ask(dm, GasPpcComposition, {GasType, PpcTpc_method, &yi, &Pci});
}

double PvtGasTpcComposition(TdmModel& dm, std::string_view GasType, std::string_view PpcTpc_method,
                            const TaryDouble& yi) {
    // true selects the temperatures. They are sent in kelvin, and the pseudo-critical temperature
    // comes back to the caller in Celsius.
    const TaryDouble Tci = ComponentCriticals(yi, true);
    return Ask(dm, GasTpcComposition, {GasType, PpcTpc_method, &yi, &Tci});
}

double PvtGasZ(TdmModel& dm, std::string_view GasType, std::string_view Z_method, double Ppc,
               double Tpc, double T, double P, int MaxIter, double Tol) {
    // Ppc and Tpc are sent just as given, without the unit step that Ask applies to the answers of
    // the Tpc requests.
    return Ask(dm, GasZ, {GasType, Z_method, Ppc, Tpc, T, P, MaxIter, Tol});
}

double PvtGasZDerivative(TdmModel& dm, std::string_view GasType, std::string_view Z_method,
                         double Ppc, double Tpc, double T, double P, int MaxIter, double Tol) {
    return Ask(dm, GasZDerivative, {GasType, Z_method, Ppc, Tpc, T, P, MaxIter, Tol});
}

double PvtGasBg(TdmModel& dm, std::string_view GasType, std::string_view Bg_method, double Z,
                double T, double P, const TStandardConditions& standard) {
    // The standard temperature is taken through TemperatureK(), while T goes out as the caller
    // gave it.
    return Ask(dm, GasBg,
               {GasType, Bg_method, Z, T, P, standard.TemperatureK(), standard.Pressure});
}

double PvtGasDBgdP(TdmModel& dm, std::string_view GasType, std::string_view Bg_method, double Z,
                   double dZdP, double T, double P, const TStandardConditions& standard) {
    // Z and dZdP should be taken at the same T and P that are passed here, since the request
    // carries no means to compare them.
    return Ask(dm, GasDBgdP,
               {GasType, Bg_method, Z, dZdP, T, P, standard.TemperatureK(), standard.Pressure});
}

double PvtGasMiug(TdmModel& dm, std::string_view GasType, std::string_view miug_method, double Z,
                  double rg, double T, double P) {
    return Ask(dm, GasMiug, {GasType, miug_method, Z, rg, T, P});
}

double PvtGasRv(TdmModel& dm, std::string_view GasType, std::string_view Rv_method, double ro,
                double PSat, double CGR, double T, double P) {
    // PSat and CGR come before T and P, so the order differs from the usual run of state values at
    // the front.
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
    // Bo and dRvdP are inputs as well, so the oil volume factor and the derivative of Rv have to
    // be known before this call.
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
    // Takes the initial pressure as a last number besides P; the other water requests do not have
    // it.
    return Ask(dm, WaterMiuw, {WaterType, miuw_method, Ws, T, P, Pinitial});
}

double PvtWaterRsw(TdmModel& dm, std::string_view WaterType, std::string_view Rsw_method, double Ws,
                   double T, double P) {
    return Ask(dm, WaterRsw, {WaterType, Rsw_method, Ws, T, P});
}

double PvtWaterRswByType(TdmModel& dm, std::string_view WaterType) {
    // Needs no salinity, temperature or pressure. PvtWaterDRswdPByType is the matching short form
    // for the derivative.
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
    // dRswdP leads the numbers, in front of Bw; PvtWaterCw is the form without it.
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
    // Shares its input list with PvtRockV, so value and derivative are asked for with the same
    // four arguments.
    return Ask(dm, RockDVdP, {V_method, VL, PL, P});
}

double PvtTotalCompressibility(TdmModel& dm, std::string_view Ct_method, double P, double Pinitial,
                               double Cfinitial, double Soinitial, double Sginitial,
                               double Swinitial, double Coinitial, double Cg, double Cwinitial,
                               double Bg, double V, double dVdP, double Vinitial, double fai) {
    // The three saturations go as oil, gas, water. They are not checked to add up to 1, and no
    // other range is tested here either.
    return Ask(dm, TotalCompressibility,
               {Ct_method, P, Pinitial, Cfinitial, Soinitial, Sginitial, Swinitial, Coinitial, Cg,
                Cwinitial, Bg, V, dVdP, Vinitial, fai});
}

void PvtRockRpOilGas(TdmModel& dm, double Sg, double Sgro, double Sorg, double Krgo_max,
                     double Krog_max, double Krgo_exponent, double Krog_exponent,
                     double Extrapolation, double& Krgo, double& Krog) {
    // The references are written only after the whole answer has been read, so an exception leaves
    // the caller's two values as they were.
    const TaryDouble r =
        AskList(dm, RockRpOilGas,
                {Sg, Sgro, Sorg, Krgo_max, Krog_max, Krgo_exponent, Krog_exponent, Extrapolation});
    Krgo = r[0];
    Krog = r[1];
}

void PvtRockRpGasWater(TdmModel& dm, double Sw, double Swrg, double Sgrw, double Krwg_max,
                       double Krgw_max, double Krwg_exponent, double Krgw_exponent,
                       double Extrapolation, double& Krwg, double& Krgw) {
    const TaryDouble r =
        AskList(dm, RockRpGasWater,
                {Sw, Swrg, Sgrw, Krwg_max, Krgw_max, Krwg_exponent, Krgw_exponent, Extrapolation});
    // The water value comes first because the row was built with "Krwg" as its first phase.
    Krwg = r[0];
    Krgw = r[1];
}

void PvtRockRpOilWater(TdmModel& dm, double Sw, double Swro, double Sorw, double Krwo_max,
                       double Krow_max, double Krwo_exponent, double Krow_exponent,
                       double Extrapolation, double& Krwo, double& Krow) {
    const TaryDouble r =
        AskList(dm, RockRpOilWater,
                {Sw, Swro, Sorw, Krwo_max, Krow_max, Krwo_exponent, Krow_exponent, Extrapolation});
    // Reading two elements is covered by the row's minimum of two; a row with a smaller count
    // would need a test here.
    Krwo = r[0];
    Krow = r[1];
}

TPvtRelPerm3 PvtRockRpOilGasWater(TdmModel& dm, double Sg, double Sgro, double Sorg,
                                  double Krgo_max, double Krog_max, double Krgo_exponent,
                                  double Krog_exponent, double Sw, double Swro, double Sorw,
                                  double Krwo_max, double Krow_max, double Krwo_exponent,
                                  double Krow_exponent) {
    const TaryDouble r =
        AskList(dm, RockRpOilGasWater,
                {Sg, Sgro, Sorg, Krgo_max, Krog_max, Krgo_exponent, Krog_exponent, Sw, Swro, Sorw,
                 Krwo_max, Krow_max, Krwo_exponent, Krow_exponent});
    // The five numbers fill the members of TPvtRelPerm3 in the order they are declared, so that
    // order and the order of the answer belong together.
    return {r[0], r[1], r[2], r[3], r[4]};
}

// ---- Saturation paths.

Tary2Double PvtSaturationOilWater(TdmModel& dm, double Pinitial, double Swinitial,
                                  const TaryDouble& KS_Sw_Table, const TaryDouble& KS_Krwo_Table,
                                  const TaryDouble& KS_Krow_Table, const TaryDouble& WOR_Table,
                                  const TPvtPressureTables& tables, double Cfinitial, double fai,
                                  int MaxIter, double Tol) {
    // The saturation list sets the length of both curves, and the pressures in tables set that of
    // WOR_Table. The four may be longer lists than needed on the caller's side only where a length
    // rule cuts them.
    return AskLists(dm, SaturationOilWater,
                    {Pinitial, Swinitial, &KS_Sw_Table, &KS_Krwo_Table, &KS_Krow_Table, &WOR_Table,
                     &tables, Cfinitial, fai, MaxIter, Tol});
}

Tary2Double PvtSaturationOilGas(TdmModel& dm, double Pinitial, double Sginitial,
                                const TaryDouble& KS_Sg_Table, const TaryDouble& KS_Krog_Table,
                                const TaryDouble& KS_Krgo_Table, const TaryDouble& GOR_Table,
                                const TPvtPressureTables& tables, double Cfinitial, double fai,
                                int MaxIter, double Tol) {
    // GOR_Table needs at least as many elements as there are pressures, otherwise the request is
    // refused before it is sent.
    return AskLists(dm, SaturationOilGas,
                    {Pinitial, Sginitial, &KS_Sg_Table, &KS_Krog_Table, &KS_Krgo_Table, &GOR_Table,
                     &tables, Cfinitial, fai, MaxIter, Tol});
}

Tary2Double PvtSaturationGasWater(TdmModel& dm, double Pinitial, double Swinitial,
                                  const TaryDouble& KS_Sw_Table, const TaryDouble& KS_Krgw_Table,
                                  const TaryDouble& KS_Krwg_Table, const TaryDouble& GWR_Table,
                                  const TPvtPressureTables& tables, double Cfinitial, double fai,
                                  int MaxIter, double Tol) {
    // The starting value is a water saturation, in line with the "Sw" list that follows, and the
    // gas curve is passed ahead of the water curve.
    return AskLists(dm, SaturationGasWater,
                    {Pinitial, Swinitial, &KS_Sw_Table, &KS_Krgw_Table, &KS_Krwg_Table, &GWR_Table,
                     &tables, Cfinitial, fai, MaxIter, Tol});
}

Tary2Double PvtSaturationOilGasWater(TdmModel& dm, const TPvtSaturationTables3& rp,
                                     const TaryDouble& GOR_Table, const TaryDouble& WOR_Table,
                                     const TaryDouble& GWR_Table, const TPvtPressureTables& tables,
                                     double Pinitial, double Sginitial, double Swinitial,
                                     double Cfinitial, double fai, int MaxIter, double Tol) {
    // Checked here because Fill sees only a pointer to some JSON value and would send a list or a
    // null just as readily.
    if (!rp.RP3par.is_object()) {
        throw ETavixError("The relative-permeability settings \"RP3par\" are not an object.");
    }
    // The nested table is rebuilt as a JSON array of rows. Its rows are sent in full, with no
    // length rule, and may differ in length.
    TJson kro = TJson::array();
    for (const TaryDouble& row : rp.KSS_Kro_Table) {
        kro.push_back(TJson(row));
    }
    // kro is a local whose address is passed, which is fine because the request object holds its
    // own copy before this call returns.
    return AskLists(dm, SaturationOilGasWater,
                    {&rp.KSS_Sg_Table, &rp.KSS_Sw_Table, &rp.KSS_Krog_Table, &rp.KSS_Krgo_Table,
                     &rp.KSS_Krow_Table, &rp.KSS_Krwo_Table, &kro, &rp.RP3par, &GOR_Table,
                     &WOR_Table, &GWR_Table, &tables, Pinitial, Sginitial, Swinitial, Cfinitial,
                     fai, MaxIter, Tol});
}

// ---- Pseudo-pressure and total mobility.

TaryDouble PvtPseudoPressureOil(TdmModel& dm, double Pinitial, const TPvtPressureTables& tables) {
    // The answer is returned as it came: its length is not compared with the pressure list, so a
    // caller that pairs the two has to do that.
    return AskList(dm, PseudoPressureOil, {Pinitial, &tables});
}

TaryDouble PvtPseudoPressureGas(TdmModel& dm, double Pinitial, const TPvtPressureTables& tables) {
    return AskList(dm, PseudoPressureGas, {Pinitial, &tables});
}

TaryDouble PvtPseudoPressureWater(TdmModel& dm, double Pinitial, const TPvtPressureTables& tables) {
    return AskList(dm, PseudoPressureWater, {Pinitial, &tables});
}

TaryDouble PvtPseudoPressureOilGas(TdmModel& dm, double Pinitial, const TaryDouble& Krgo_Table,
                                   const TaryDouble& Krog_Table, const TPvtPressureTables& tables,
                                   double rougsc, double rouosc) {
    // The gas density comes before the oil density, matching the gas curve in front of the oil
    // curve.
    return AskList(dm, PseudoPressureOilGas,
                   {Pinitial, &Krgo_Table, &Krog_Table, &tables, rougsc, rouosc});
}

TaryDouble PvtPseudoPressureOilWater(TdmModel& dm, double Pinitial, const TaryDouble& Krow_Table,
                                     const TaryDouble& Krwo_Table, const TPvtPressureTables& tables,
                                     double rouwsc, double rouosc) {
    // The curves start with oil but the densities with water, so the two orders do not run
    // parallel here.
    return AskList(dm, PseudoPressureOilWater,
                   {Pinitial, &Krow_Table, &Krwo_Table, &tables, rouwsc, rouosc});
}

TaryDouble PvtPseudoPressureGasWater(TdmModel& dm, double Pinitial, const TaryDouble& Krgw_Table,
                                     const TaryDouble& Krwg_Table, const TPvtPressureTables& tables,
                                     double rouwsc, double rougsc) {
    return AskList(dm, PseudoPressureGasWater,
                   {Pinitial, &Krgw_Table, &Krwg_Table, &tables, rouwsc, rougsc});
}

TaryDouble PvtPseudoPressureOilGasWater(TdmModel& dm, const TaryDouble& Krgo_Table,
                                        const TaryDouble& Krwo_Table, const TaryDouble& Kro_Table,
                                        const TPvtPressureTables& tables, double Pinitial) {
    // Pinitial is last, while the other pseudo-pressure functions take it first. There is no
    // density argument because the row sends fixed ones.
    return AskList(dm, PseudoPressureOilGasWater,
                   {&Krgo_Table, &Krwo_Table, &Kro_Table, &tables, Pinitial});
}

double PvtMiutOil(TdmModel& dm, double miuo, double funo) {
    return Ask(dm, MiutOil, {miuo, funo});
}

double PvtMiutGas(TdmModel& dm, double miug, double fung) {
    return Ask(dm, MiutGas, {miug, fung});
}

double PvtMiutWater(TdmModel& dm, double miuw, double funw) {
    return Ask(dm, MiutWater, {miuw, funw});
}

double PvtMiutOilGas(TdmModel& dm, double Krog, double miuo, double funo, double Bo, double Rso,
                     double rouosc, double Krgo, double miug, double fung, double Bg, double Rv,
                     double rougsc, double Sg) {
    // The oil block is complete before the gas block starts, and each closes with its standard
    // density. Sg stands alone at the end.
    return Ask(dm, MiutOilGas,
               {Krog, miuo, funo, Bo, Rso, rouosc, Krgo, miug, fung, Bg, Rv, rougsc, Sg});
}

double PvtMiutOilWater(TdmModel& dm, double Krow, double miuo, double funo, double Bo, double Rso,
                       double rouosc, double Krwo, double miuw, double funw, double Bw, double Rsw,
                       double rouwsc, double Sw) {
    // The same layout as the oil-gas call, with Krow in the oil block and Sw as the closing
    // saturation.
    return Ask(dm, MiutOilWater,
               {Krow, miuo, funo, Bo, Rso, rouosc, Krwo, miuw, funw, Bw, Rsw, rouwsc, Sw});
}

double PvtMiutGasWater(TdmModel& dm, double Krgw, double miug, double fung, double Bg, double Rv,
                       double rougsc, double Krwg, double miuw, double funw, double Bw, double Rsw,
                       double rouwsc, double Sw) {
    // Gas takes the first block here, and its relative permeability is Krgw, not the Krgo of the
    // calls that include oil.
    return Ask(dm, MiutGasWater,
               {Krgw, miug, fung, Bg, Rv, rougsc, Krwg, miuw, funw, Bw, Rsw, rouwsc, Sw});
}

double PvtMiutOilGasWater(TdmModel& dm, double Kro, double miuo, double funo, double Bo, double Rso,
                          double rouosc, double Krgo, double miug, double fung, double Bg,
                          double Rv, double rougsc, double Krwo, double miuw, double funw,
                          double Bw, double Rsw, double rouwsc, double Sg, double Sw) {
    // With twenty plain numbers only the count is protected. Any change to a Phase block has to be
    // repeated in this list and in the parameters above.
    return Ask(dm, MiutOilGasWater,
               {Kro, miuo,   funo, Bo,   Rso,  rouosc, Krgo, miug,   fung, Bg,
                Rv,  rougsc, Krwo, miuw, funw, Bw,     Rsw,  rouwsc, Sg,   Sw});
}

} // namespace tavix
