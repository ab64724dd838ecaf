#include "tavix/report/ReportData.h"

#include "tavix/core/Errors.h"
#include "tavix/core/IniFile.h"
#include "tavix/document/BaseDataManager.h"
#include "tavix/document/TavixFile.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <stdexcept>

namespace tavix {
namespace {

// ---- Values ---------------------------------------------------------------------------------

[[noreturn]] void NotConvertible(const TReportValue& value, std::string_view what) {
    throw EConvertError("'" + ValueText(value) + "' " + std::string(what));
}

int TextToInteger(const std::string& text) {
    std::string_view s = TrimBlanks(text);
    size_t i = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
    if (i == s.size()) {
        NotConvertible(text, "is not an integer");
    }
    long long v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') {
            NotConvertible(text, "is not an integer");
        }
        v = v * 10 + (s[i] - '0');
        if (v > std::numeric_limits<int>::max() + 1LL) {
            NotConvertible(text, "is not an integer");
        }
    }
    if (s[0] == '-') {
        v = -v;
    }
    if (v > std::numeric_limits<int>::max()) {
        NotConvertible(text, "is not an integer");
    }
    return static_cast<int>(v);
}

int RealToInteger(double x) {
    if (!std::isfinite(x) || x != std::nearbyint(x) || x < std::numeric_limits<int>::min() ||
        x > std::numeric_limits<int>::max()) {
        NotConvertible(x, "is not an integer");
    }
    return static_cast<int>(x);
}

bool TextToBoolean(const std::string& text) {
    std::string_view s = TrimBlanks(text);
    if (SameTextAscii(s, "True")) {
        return true;
    }
    if (SameTextAscii(s, "False")) {
        return false;
    }
    try {
        return ParseStoredFloat(s) != 0;
    } catch (const EConvertError&) {
        NotConvertible(text, "is not a Boolean");
    }
}

// The value a key names, in its own kind: at most one pointer is set.
struct TSlot {
    std::string* Text = nullptr;
    int* Integer = nullptr;
    bool* Boolean = nullptr;
    double* Real = nullptr;

    TSlot() = default;
    TSlot(std::string* p) : Text(p) {}
    TSlot(int* p) : Integer(p) {}
    TSlot(bool* p) : Boolean(p) {}
    TSlot(double* p) : Real(p) {}
    bool Empty() const { return !Text && !Integer && !Boolean && !Real; }
};

template <class R>
using TMember = std::variant<std::string R::*, int R::*, bool R::*, double R::*>;

template <class R>
struct TField {
    std::string_view Name;
    TMember<R> Member;
};

template <class R>
TSlot SlotOf(R& record, const std::vector<TField<R>>& fields, std::string_view name) {
    for (const TField<R>& f : fields) {
        if (f.Name == name) {
            return std::visit([&](auto member) -> TSlot { return &(record.*member); }, f.Member);
        }
    }
    return {};
}

template <class R>
TSlot ListSlot(std::vector<R>& list, int row, const std::vector<TField<R>>& fields,
               std::string_view name) {
    if (row < 0 || static_cast<size_t>(row) >= list.size()) {
        return {};
    }
    return SlotOf(list[static_cast<size_t>(row)], fields, name);
}

#define TAVIX_FIELD(R, name)                                                                       \
    TField<R> {                                                                                    \
#name, &R::name                                                                            \
    }

const std::vector<TField<TWellBaseInfoRecord>>& WellFields() {
    using R = TWellBaseInfoRecord;
    static const std::vector<TField<R>> f = {
        TAVIX_FIELD(R, WellName),       TAVIX_FIELD(R, WellType),
        TAVIX_FIELD(R, LiquidType),     TAVIX_FIELD(R, WellSort),
        TAVIX_FIELD(R, WellOfOilField), TAVIX_FIELD(R, WellOfMineSort),
        TAVIX_FIELD(R, WellOfTeam),     TAVIX_FIELD(R, AreaName),
        TAVIX_FIELD(R, LayerName),      TAVIX_FIELD(R, Orientation),
        TAVIX_FIELD(R, Position),       TAVIX_FIELD(R, RGJD),
        TAVIX_FIELD(R, FinishedDate),   TAVIX_FIELD(R, StartDate),
        TAVIX_FIELD(R, TurnDate),       TAVIX_FIELD(R, YLSH_Instance),
        TAVIX_FIELD(R, SKBK_Instance),  TAVIX_FIELD(R, Memo),
    };
    return f;
}

const std::vector<TField<TTestInfosRecord>>& TestFields() {
    using R = TTestInfosRecord;
    static const std::vector<TField<R>> f = {
        TAVIX_FIELD(R, TestWellType),      TAVIX_FIELD(R, TestDate),
        TAVIX_FIELD(R, StartTime),         TAVIX_FIELD(R, Cs_Company),
        TAVIX_FIELD(R, Jc_Code),           TAVIX_FIELD(R, Zl_Opinion),
        TAVIX_FIELD(R, LiquidAMethod),     TAVIX_FIELD(R, IsMultiWellModel),
        TAVIX_FIELD(R, IsMultiLayerModel), TAVIX_FIELD(R, IsMultiOpenModel),
        TAVIX_FIELD(R, IsUseFinishedInfo), TAVIX_FIELD(R, IsMultiFlowRate),
        TAVIX_FIELD(R, IsCalc_Ct),         TAVIX_FIELD(R, ActivePressIndex),
    };
    return f;
}

const std::vector<TField<TOthersRecord>>& OthersFields() {
    using R = TOthersRecord;
    static const std::vector<TField<R>> f = {
        TAVIX_FIELD(R, ReportID),   TAVIX_FIELD(R, WellCode), TAVIX_FIELD(R, WellSort),
        TAVIX_FIELD(R, Block),      TAVIX_FIELD(R, JsDate),   TAVIX_FIELD(R, JsRen),
        TAVIX_FIELD(R, JdRen),      TAVIX_FIELD(R, ShRen),    TAVIX_FIELD(R, SdRen),
        TAVIX_FIELD(R, JsDanwei),   TAVIX_FIELD(R, SgDanwei), TAVIX_FIELD(R, Intention),
        TAVIX_FIELD(R, Explain),    TAVIX_FIELD(R, FlowType), TAVIX_FIELD(R, ModelType),
        TAVIX_FIELD(R, AdviceMemo),
    };
    return f;
}

const std::vector<TField<TInstrumentInfoRecord>>& InstrumentFields() {
    using R = TInstrumentInfoRecord;
    static const std::vector<TField<R>> f = {
        TAVIX_FIELD(R, Yq_Name), TAVIX_FIELD(R, Yq_Type), TAVIX_FIELD(R, Yq_Num),
        TAVIX_FIELD(R, Yq_Sccj), TAVIX_FIELD(R, Yq_Yllc), TAVIX_FIELD(R, Yq_Yljd),
        TAVIX_FIELD(R, Yq_Wdlc), TAVIX_FIELD(R, Yq_Wdjd),
    };
    return f;
}

const std::vector<TField<TGasBuildupRecord>>& GasFields() {
    using R = TGasBuildupRecord;
    static const std::vector<TField<R>> f = {
        TAVIX_FIELD(R, C1),  TAVIX_FIELD(R, C2),  TAVIX_FIELD(R, C3),  TAVIX_FIELD(R, iC4),
        TAVIX_FIELD(R, nC4), TAVIX_FIELD(R, iC5), TAVIX_FIELD(R, nC5), TAVIX_FIELD(R, C6),
        TAVIX_FIELD(R, C7),  TAVIX_FIELD(R, N2),  TAVIX_FIELD(R, H2S), TAVIX_FIELD(R, CO2),
    };
    return f;
}

// The text columns of a list record, in column order.
template <class R>
std::vector<TField<R>>
TextFields(std::initializer_list<std::pair<std::string_view, std::string R::*>> columns) {
    std::vector<TField<R>> fields;
    for (const auto& [name, member] : columns) {
        fields.push_back({name, member});
    }
    return fields;
}

#define TAVIX_COLUMN(R, name)                                                                      \
    std::pair<std::string_view, std::string R::*> {                                                \
#name, &R::name                                                                            \
    }

template <class R>
const std::vector<TField<R>>& ListFields();

template <>
const std::vector<TField<TOn_WellInfoRecord>>& ListFields() {
    using R = TOn_WellInfoRecord;
    static const auto f =
        TextFields<R>({TAVIX_COLUMN(R, WellName), TAVIX_COLUMN(R, X_Pos), TAVIX_COLUMN(R, Y_Pos),
                       TAVIX_COLUMN(R, Q_Pos), TAVIX_COLUMN(R, Tp_Pos)});
    return f;
}
template <>
const std::vector<TField<TLJ_ProduceInfoRecord>>& ListFields() {
    using R = TLJ_ProduceInfoRecord;
    static const auto f =
        TextFields<R>({TAVIX_COLUMN(R, LWellName), TAVIX_COLUMN(R, No), TAVIX_COLUMN(R, Time),
                       TAVIX_COLUMN(R, Pression), TAVIX_COLUMN(R, Flux)});
    return f;
}
template <>
const std::vector<TField<TProduceInfo_1_Record>>& ListFields() {
    using R = TProduceInfo_1_Record;
    static const auto f =
        TextFields<R>({TAVIX_COLUMN(R, No), TAVIX_COLUMN(R, Time), TAVIX_COLUMN(R, Jdyl),
                       TAVIX_COLUMN(R, Cyl), TAVIX_COLUMN(R, Cql), TAVIX_COLUMN(R, Cyol),
                       TAVIX_COLUMN(R, Csl), TAVIX_COLUMN(R, LdqType)});
    return f;
}
template <>
const std::vector<TField<TProduceInfo_2_Record>>& ListFields() {
    using R = TProduceInfo_2_Record;
    static const auto f =
        TextFields<R>({TAVIX_COLUMN(R, No), TAVIX_COLUMN(R, Time), TAVIX_COLUMN(R, Jdyl),
                       TAVIX_COLUMN(R, Zsl), TAVIX_COLUMN(R, LdqType)});
    return f;
}
template <>
const std::vector<TField<TProduceInfo_3_Record>>& ListFields() {
    using R = TProduceInfo_3_Record;
    static const auto f = TextFields<R>(
        {TAVIX_COLUMN(R, No), TAVIX_COLUMN(R, Time), TAVIX_COLUMN(R, Jdyl), TAVIX_COLUMN(R, Cql),
         TAVIX_COLUMN(R, Cyol), TAVIX_COLUMN(R, Csl), TAVIX_COLUMN(R, LdqType)});
    return f;
}
template <>
const std::vector<TField<TCourseRecord>>& ListFields() {
    using R = TCourseRecord;
    static const auto f =
        TextFields<R>({TAVIX_COLUMN(R, Date), TAVIX_COLUMN(R, Time), TAVIX_COLUMN(R, Infomation)});
    return f;
}
template <>
const std::vector<TField<TYYMCsDataRecord>>& ListFields() {
    using R = TYYMCsDataRecord;
    static const auto f = TextFields<R>({TAVIX_COLUMN(R, Date), TAVIX_COLUMN(R, Time),
                                         TAVIX_COLUMN(R, LjTime), TAVIX_COLUMN(R, Kind),
                                         TAVIX_COLUMN(R, YmDepth), TAVIX_COLUMN(R, T_Pression)});
    return f;
}
template <>
const std::vector<TField<TOilAndWaterRecord>>& ListFields() {
    using R = TOilAndWaterRecord;
    static const auto f =
        TextFields<R>({TAVIX_COLUMN(R, Sw), TAVIX_COLUMN(R, Krw), TAVIX_COLUMN(R, Kro)});
    return f;
}
template <>
const std::vector<TField<TOilAndGasRecord>>& ListFields() {
    using R = TOilAndGasRecord;
    static const auto f =
        TextFields<R>({TAVIX_COLUMN(R, Sg), TAVIX_COLUMN(R, Krg), TAVIX_COLUMN(R, Kro)});
    return f;
}
template <>
const std::vector<TField<TGasAndWaterRecord>>& ListFields() {
    using R = TGasAndWaterRecord;
    static const auto f =
        TextFields<R>({TAVIX_COLUMN(R, Sg), TAVIX_COLUMN(R, Krg), TAVIX_COLUMN(R, Krw)});
    return f;
}
template <>
const std::vector<TField<TLayerInfo_OilRecord>>& ListFields() {
    using R = TLayerInfo_OilRecord;
    static const auto f =
        TextFields<R>({TAVIX_COLUMN(R, LayerName), TAVIX_COLUMN(R, LayerNo), TAVIX_COLUMN(R, Skjd),
                       TAVIX_COLUMN(R, Yxhd), TAVIX_COLUMN(R, Skhd), TAVIX_COLUMN(R, Dcstl),
                       TAVIX_COLUMN(R, Kxd), TAVIX_COLUMN(R, Zhysxs), TAVIX_COLUMN(R, Bpyz),
                       TAVIX_COLUMN(R, Ytnd), TAVIX_COLUMN(R, Hybhd), TAVIX_COLUMN(R, Result),
                       TAVIX_COLUMN(R, Czll), TAVIX_COLUMN(R, Gd)});
    return f;
}
template <>
const std::vector<TField<TLayerInfo_GasRecord>>& ListFields() {
    using R = TLayerInfo_GasRecord;
    static const auto f =
        TextFields<R>({TAVIX_COLUMN(R, LayerName), TAVIX_COLUMN(R, LayerNo), TAVIX_COLUMN(R, Skjd),
                       TAVIX_COLUMN(R, Yxhd), TAVIX_COLUMN(R, Skhd), TAVIX_COLUMN(R, Dcstl),
                       TAVIX_COLUMN(R, Kxd), TAVIX_COLUMN(R, Zhysxs), TAVIX_COLUMN(R, Bpyz),
                       TAVIX_COLUMN(R, Ytnd), TAVIX_COLUMN(R, Hqbhd), TAVIX_COLUMN(R, Result),
                       TAVIX_COLUMN(R, Czll), TAVIX_COLUMN(R, Gd)});
    return f;
}
// The two gradient surveys and the two gauge records share their columns.
template <>
const std::vector<TField<TLYLWTDRecord>>& ListFields() {
    using R = TLYLWTDRecord;
    static const auto f =
        TextFields<R>({TAVIX_COLUMN(R, Depth), TAVIX_COLUMN(R, Pression), TAVIX_COLUMN(R, LyTd),
                       TAVIX_COLUMN(R, Temperature), TAVIX_COLUMN(R, LwTd)});
    return f;
}
template <>
const std::vector<TField<TJYJWTDRecord>>& ListFields() {
    using R = TJYJWTDRecord;
    static const auto f =
        TextFields<R>({TAVIX_COLUMN(R, Depth), TAVIX_COLUMN(R, Pression), TAVIX_COLUMN(R, LyTd),
                       TAVIX_COLUMN(R, Temperature), TAVIX_COLUMN(R, LwTd)});
    return f;
}
template <>
const std::vector<TField<TGJQLYLWRecord>>& ListFields() {
    using R = TGJQLYLWRecord;
    static const auto f =
        TextFields<R>({TAVIX_COLUMN(R, Date), TAVIX_COLUMN(R, Name), TAVIX_COLUMN(R, Depth),
                       TAVIX_COLUMN(R, LPression), TAVIX_COLUMN(R, LTemperature)});
    return f;
}
template <>
const std::vector<TField<TGJJYJWRecord>>& ListFields() {
    using R = TGJJYJWRecord;
    static const auto f =
        TextFields<R>({TAVIX_COLUMN(R, Date), TAVIX_COLUMN(R, Name), TAVIX_COLUMN(R, Depth),
                       TAVIX_COLUMN(R, LPression), TAVIX_COLUMN(R, LTemperature)});
    return f;
}

template <class R>
TSlot InList(std::vector<R>& list, const TDocKey& key) {
    return ListSlot(list, key.Row, ListFields<R>(), key.Field);
}

TSlot Resolve(TReportDocument& doc, const TDocKey& key) {
    if (key.Table == TDocTable::ReportTexts) {
        if (key.Field == "SoftwareText") {
            return &doc.SoftwareText;
        }
        if (key.Field == "FlowPeriodTypeText") {
            return &doc.FlowPeriodTypeText;
        }
        if (key.Field == "ModelDisplayName") {
            return &doc.ModelDisplayName;
        }
        return {};
    }
    TBaseDataManager* b = doc.Base();
    if (b == nullptr) {
        return {};
    }
    const bool single = key.Row == -1;
    switch (key.Table) {
    case TDocTable::None:
    case TDocTable::ReportTexts:
        return {};
    case TDocTable::WellBaseInfo:
        return single ? SlotOf(b->WellBaseInfo, WellFields(), key.Field) : TSlot{};
    case TDocTable::TestInfos:
        return single ? SlotOf(b->TestInfos, TestFields(), key.Field) : TSlot{};
    case TDocTable::Others:
        return single ? SlotOf(b->OthersInfo, OthersFields(), key.Field) : TSlot{};
    case TDocTable::InstrumentInfo:
        return single ? SlotOf(b->InstrumentInfo, InstrumentFields(), key.Field) : TSlot{};
    case TDocTable::GasBuildup:
        return single ? SlotOf(b->GasBuildup, GasFields(), key.Field) : TSlot{};
    case TDocTable::BaseParam: {
        TParam* p = single ? b->BaseParams.FindByCode(key.Field) : nullptr;
        return p == nullptr ? TSlot{} : TSlot{&p->Value};
    }
    case TDocTable::OnWellInfo:
        return InList(b->OnWellInfo, key);
    case TDocTable::LJProduceInfo:
        return InList(b->LJProduceInfo, key);
    case TDocTable::ProduceInfo1:
        return InList(b->ProduceInfo1, key);
    case TDocTable::ProduceInfo2:
        return InList(b->ProduceInfo2, key);
    case TDocTable::ProduceInfo3:
        return InList(b->ProduceInfo3, key);
    case TDocTable::Course:
        return InList(b->Course, key);
    case TDocTable::YYMCsData:
        return InList(b->YYMCsData, key);
    case TDocTable::OilAndWater:
        return InList(b->OilAndWater, key);
    case TDocTable::OilAndGas:
        return InList(b->OilAndGas, key);
    case TDocTable::GasAndWater:
        return InList(b->GasAndWater, key);
    case TDocTable::LayerInfoOil:
        return InList(b->LayerInfoOil, key);
    case TDocTable::LayerInfoGas:
        return InList(b->LayerInfoGas, key);
    case TDocTable::LYLWTD:
        return InList(b->LYLWTD, key);
    case TDocTable::GJQLYLW:
        return InList(b->GJQLYLW, key);
    case TDocTable::JYJWTD:
        return InList(b->JYJWTD, key);
    case TDocTable::GJJYJW:
        return InList(b->GJJYJW, key);
    }
    return {};
}

} // namespace

// ---- Values ---------------------------------------------------------------------------------

TValueKind ValueKindOfDataType(int dataType) {
    switch (dataType) {
    case 1:
    case 5:
        return TValueKind::Text;
    case 2:
        return TValueKind::Integer;
    case 3:
        return TValueKind::Boolean;
    case 6:
        return TValueKind::Double;
    default:
        return TValueKind::Variant;
    }
}

std::string ValueText(const TReportValue& value) {
    struct {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(bool b) const { return b ? "True" : "False"; }
        // A real that holds no value (NaN) shows nothing, never a number.
        std::string operator()(double x) const {
            return std::isnan(x) ? std::string() : FormatStoredFloat(x);
        }
    } text;
    return std::visit(text, value);
}

TReportValue ConvertValue(const TReportValue& value, TValueKind kind) {
    switch (kind) {
    case TValueKind::Variant:
        return value;
    case TValueKind::Text:
        return ValueText(value);
    case TValueKind::Integer:
        if (const int* i = std::get_if<int>(&value)) {
            return *i;
        }
        if (const bool* b = std::get_if<bool>(&value)) {
            return *b ? -1 : 0;
        }
        if (const double* x = std::get_if<double>(&value)) {
            return RealToInteger(*x);
        }
        if (const std::string* s = std::get_if<std::string>(&value)) {
            return TextToInteger(*s);
        }
        break;
    case TValueKind::Boolean:
        if (const bool* b = std::get_if<bool>(&value)) {
            return *b;
        }
        if (const int* i = std::get_if<int>(&value)) {
            return *i != 0;
        }
        if (const double* x = std::get_if<double>(&value)) {
            return *x != 0;
        }
        if (const std::string* s = std::get_if<std::string>(&value)) {
            return TextToBoolean(*s);
        }
        break;
    case TValueKind::Double:
        if (const double* x = std::get_if<double>(&value)) {
            return *x;
        }
        if (const int* i = std::get_if<int>(&value)) {
            return static_cast<double>(*i);
        }
        if (const bool* b = std::get_if<bool>(&value)) {
            return *b ? -1.0 : 0.0;
        }
        if (const std::string* s = std::get_if<std::string>(&value)) {
            return ParseStoredFloat(*s);
        }
        break;
    }
    throw EConvertError("no value to convert");
}

// ---- Document bindings ----------------------------------------------------------------------

std::string_view DocTableName(TDocTable table) {
    switch (table) {
    case TDocTable::None:
        return "";
    case TDocTable::WellBaseInfo:
        return "WellBaseInfoTable";
    case TDocTable::TestInfos:
        return "TestInfosTable";
    case TDocTable::Others:
        return "OthersDataTable";
    case TDocTable::InstrumentInfo:
        return "InstrumentInfoTable";
    case TDocTable::GasBuildup:
        return "GasBuildupTable";
    case TDocTable::BaseParam:
        return "ParamTable";
    case TDocTable::ReportTexts:
        return "ReportTexts";
    case TDocTable::OnWellInfo:
        return "On_WellInfoTable";
    case TDocTable::LJProduceInfo:
        return "LJ_ProduceInfoTable";
    case TDocTable::ProduceInfo1:
        return "ProduceInfo_1Table";
    case TDocTable::ProduceInfo2:
        return "ProduceInfo_2Table";
    case TDocTable::ProduceInfo3:
        return "ProduceInfo_3Table";
    case TDocTable::Course:
        return "CourseTable";
    case TDocTable::YYMCsData:
        return "YYMCsDataTable";
    case TDocTable::OilAndWater:
        return "OilAndWaterTable";
    case TDocTable::OilAndGas:
        return "OilAndGasTable";
    case TDocTable::GasAndWater:
        return "GasAndWaterTable";
    case TDocTable::LayerInfoOil:
        return "LayerInfo_OilTable";
    case TDocTable::LayerInfoGas:
        return "LayerInfo_GasTable";
    case TDocTable::LYLWTD:
        return "LYLWTDTable";
    case TDocTable::GJQLYLW:
        return "GJQLYLWTable";
    case TDocTable::JYJWTD:
        return "JYJWTDTable";
    case TDocTable::GJJYJW:
        return "GJJYJWTable";
    }
    return "";
}

bool TReportDocument::Exists(const TDocKey& key) const {
    return !Resolve(const_cast<TReportDocument&>(*this), key).Empty();
}

TReportValue TReportDocument::Read(const TDocKey& key) const {
    const TSlot slot = Resolve(const_cast<TReportDocument&>(*this), key);
    if (slot.Text) {
        return *slot.Text;
    }
    if (slot.Integer) {
        return *slot.Integer;
    }
    if (slot.Boolean) {
        return *slot.Boolean;
    }
    if (slot.Real) {
        return *slot.Real;
    }
    return {};
}

bool TReportDocument::Write(const TDocKey& key, const TReportValue& value) {
    const TSlot slot = Resolve(*this, key);
    // Converted before anything is stored, so that a failed conversion changes nothing.
    if (slot.Text) {
        *slot.Text = std::get<std::string>(ConvertValue(value, TValueKind::Text));
    } else if (slot.Integer) {
        *slot.Integer = std::get<int>(ConvertValue(value, TValueKind::Integer));
    } else if (slot.Boolean) {
        *slot.Boolean = std::get<bool>(ConvertValue(value, TValueKind::Boolean));
    } else if (slot.Real) {
        *slot.Real = std::get<double>(ConvertValue(value, TValueKind::Double));
        // The PVT windows' copy of the composition, in the order N2, CO2, H2S, C1 ...,
        // follows the document's column of the same component.
        const int k = key.Table == TDocTable::GasBuildup ? GasComponentPosition(key.Field) : -1;
        if (k >= 0) {
            Base_->GasComposition[static_cast<size_t>(k)] = *slot.Real;
        }
    } else {
        return false;
    }
    return true;
}

std::string ReportDocumentKey(const std::string& documentFile) {
    if (documentFile.empty()) {
        return {};
    }
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(documentFile, ec);
    return (ec ? std::filesystem::path(documentFile) : p).lexically_normal().string();
}

// ---- Items ----------------------------------------------------------------------------------

void TReportData::Bind(TReportDocument* document, TDocKey key) {
    Document_ = document;
    Key_ = std::move(key);
}

void TReportData::Unbind() {
    Document_ = nullptr;
    Key_ = {};
}

TReportValue TReportData::GetValue() const {
    if (!HasValueRef()) {
        return {};
    }
    TReportValue v = Document_->Read(Key_);
    if (std::holds_alternative<std::monostate>(v)) {
        return v;
    }
    return ConvertValue(v, ValueKindOfDataType(DataType_));
}

void TReportData::SetValue(const TReportValue& value) {
    if (!HasValueRef()) {
        return;
    }
    Document_->Write(Key_, ConvertValue(value, ValueKindOfDataType(DataType_)));
}

std::string TReportData::GetText() const {
    return ValueText(GetValue());
}

TReportData* TReportTable::FindRecord(std::string_view recordId) const {
    for (const auto& item : Items_) {
        if (item->RecordID == recordId) {
            return item.get();
        }
    }
    return nullptr;
}

// ---- Record rows ----------------------------------------------------------------------------

void TReportRecData::RefOwnCell(int column, int cell) {
    TCellRef& r = Refs_.at(static_cast<size_t>(column));
    if (cell < 0 || cell >= ColCount()) {
        throw std::out_of_range("no own cell " + std::to_string(cell));
    }
    r = TCellRef{};
    r.Kind = TCellRef::TKind::Own;
    r.OwnCell = cell;
}

void TReportRecData::RefDocument(int column, TReportDocument* document, TDocKey key) {
    TCellRef& r = Refs_.at(static_cast<size_t>(column));
    r = TCellRef{};
    r.Kind = document != nullptr ? TCellRef::TKind::Document : TCellRef::TKind::None;
    r.Document = document;
    r.Key = std::move(key);
}

void TReportRecData::ClearRef(int column) {
    Refs_.at(static_cast<size_t>(column)) = TCellRef{};
}

std::string TReportRecData::Text(int column) const {
    const TCellRef& r = Ref(column);
    switch (r.Kind) {
    case TCellRef::TKind::Own:
        return Cells[static_cast<size_t>(r.OwnCell)];
    case TCellRef::TKind::Document:
        return ValueText(r.Document->Read(r.Key));
    case TCellRef::TKind::None:
        break;
    }
    return Cells[static_cast<size_t>(column)];
}

bool TReportRecData::SetText(int column, const std::string& text) {
    const TCellRef& r = Ref(column);
    switch (r.Kind) {
    case TCellRef::TKind::Own:
        Cells[static_cast<size_t>(r.OwnCell)] = text;
        return true;
    case TCellRef::TKind::Document:
        return r.Document->Write(r.Key, text);
    case TCellRef::TKind::None:
        break;
    }
    Cells[static_cast<size_t>(column)] = text;
    return true;
}

bool TReportRecData::CellMatches(int column, std::string_view text) const {
    if (column < 0 || column >= ColCount()) {
        return false;
    }
    if (HasRef(column) && Text(column) == text) {
        return true;
    }
    return Cells[static_cast<size_t>(column)] == text;
}

int TRecReportTable::Add(std::unique_ptr<TReportRecData> row) {
    const int order = row->Order;
    for (size_t i = 0; i < Items_.size(); ++i) {
        if (Items_[i]->Order > order) {
            Items_.insert(Items_.begin() + static_cast<std::ptrdiff_t>(i), std::move(row));
            return static_cast<int>(i);
        }
    }
    Items_.push_back(std::move(row));
    return Count() - 1;
}

int TRecReportTable::IndexOf(int column, std::string_view text) const {
    for (size_t i = 0; i < Items_.size(); ++i) {
        if (Items_[i]->CellMatches(column, text)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// ---- Pictures -------------------------------------------------------------------------------

std::string TReportPicData::PictureKey() const {
    return std::to_string(CoorTypeId) + "," + std::to_string(AnalMethTypeId) + "," + ChartName;
}

void TPicDataList::Assign(const std::vector<TChartPictureRecord>& pictures) {
    Clear();
    for (const TChartPictureRecord& r : pictures) {
        auto p = std::make_unique<TReportPicData>();
        p->ChartTypeId = r.ChartTypeId;
        p->CoorTypeId = r.CoorTypeId;
        p->AnalMethTypeId = r.AnalMethTypeId;
        p->ChartName = r.ChartName;
        p->ChartTitle = r.ChartTitle;
        p->Picture = r.Picture;
        Add(std::move(p));
    }
}

void TPicDataList::Refresh(const std::vector<TChartPictureRecord>& pictures) {
    for (int i = 0; i < Count(); ++i) {
        TReportPicData& listed = GetItem(i);
        const auto stored = std::find_if(pictures.begin(), pictures.end(), [&](const auto& r) {
            return r.ChartTypeId == listed.ChartTypeId && r.CoorTypeId == listed.CoorTypeId &&
                   r.AnalMethTypeId == listed.AnalMethTypeId && r.ChartTitle == listed.ChartTitle;
        });
        if (stored != pictures.end())
            listed.Picture = stored->Picture;
    }
}

// ---- The window's tables --------------------------------------------------------------------

const std::array<TReportTables::TSlot, TReportTables::kCount>& TReportTables::Layout() {
    using K = TKind;
    static const std::array<TSlot, kCount> layout = {{
        {K::Item, 0},      {K::Item, 1},      {K::Item, 21},     {K::Record, 22},
        {K::Item, 231},    {K::Record, 232},  {K::Record, 233},  {K::Item, 24},
        {K::Record, 25},   {K::Record, 26},   {K::Item, 31},     {K::Item, 32},
        {K::Record, 33},   {K::Item, 341},    {K::Record, 342},  {K::Record, 343},
        {K::Record, 344},  {K::Record, 345},  {K::Record, 35},   {K::Item, 41},
        {K::Item, 42},     {K::Item, 43},     {K::Record, 44},   {K::Record, 45},
        {K::Item, 5},      {K::Pictures, -1}, {K::TestData, -1}, {K::Record, 6157},
        {K::Record, 6161}, {K::Record, 6175}, {K::Record, 6182}, {K::Record, 6193},
        {K::Record, 6158}, {K::Record, 6159}, {K::Record, 6160},
    }};
    return layout;
}

int TReportTables::PositionOf(int id) {
    const auto& layout = Layout();
    for (int i = 0; i < kCount; ++i) {
        if (layout[static_cast<size_t>(i)].Id == id && id >= 0) {
            return i;
        }
    }
    return -1;
}

TReportTables::TReportTables() : ItemTables_(kCount), RecTables_(kCount) {
    for (size_t i = 0; i < Layout().size(); ++i) {
        const TSlot& s = Layout()[i];
        if (s.Kind == TKind::Item) {
            ItemTables_[i] = std::make_unique<TReportTable>();
        } else if (s.Kind == TKind::Record) {
            RecTables_[i] = std::make_unique<TRecReportTable>();
        }
    }
}

TReportTable* TReportTables::ItemTable(int id) {
    const int p = PositionOf(id);
    return p < 0 ? nullptr : ItemTables_[static_cast<size_t>(p)].get();
}

const TReportTable* TReportTables::ItemTable(int id) const {
    return const_cast<TReportTables*>(this)->ItemTable(id);
}

TRecReportTable* TReportTables::RecordTable(int id) {
    const int p = PositionOf(id);
    return p < 0 ? nullptr : RecTables_[static_cast<size_t>(p)].get();
}

const TRecReportTable* TReportTables::RecordTable(int id) const {
    return const_cast<TReportTables*>(this)->RecordTable(id);
}

void TReportTables::ClearAll() {
    for (auto& t : ItemTables_) {
        if (t) {
            t->Clear();
            t->IsOut = false;
        }
    }
    for (auto& t : RecTables_) {
        if (t) {
            t->Clear();
            t->IsOut = false;
        }
    }
}

int RecordDecimals(const TaryDouble& values, int count) {
    const int last = std::min(count, static_cast<int>(values.size()) - 1);
    double step = 0;
    for (int i = 2; i <= last; ++i) {
        const double d =
            std::fabs(values[static_cast<size_t>(i)] - values[static_cast<size_t>(i - 1)]);
        if (d > 0 && std::isfinite(d) && (step == 0 || d < step)) {
            step = d;
        }
    }
    if (!(step > 0)) {
        return 4;
    }
    // The decimal of the step's leading digit, with a little slack for the
    // roundoff of a stored decimal (0.00001 stored as 0.0000099999...).
    const int needed = static_cast<int>(std::ceil(-std::log10(step) - 1e-6));
    return std::clamp(needed, 4, 6);
}

} // namespace tavix
