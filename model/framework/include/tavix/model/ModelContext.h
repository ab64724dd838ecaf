#pragma once
// TModelContext: what the models read of the open document beyond its fluid
// kind and analysis method, as one read-only value snapshot. The document layer
// takes it when a window builds or refreshes a model; the model keeps its own
// copy, so a worker thread evaluates the model while the user edits the
// document, and no kernel, factor or conversion reads the live document.
//
// The snapshot holds the document's entries as the document holds them (the
// text columns of its tables stay texts). ReadModelContext turns the entries a
// member reads into numbers once, when the model is made, and refuses a
// malformed entry with an error naming its table, row and field; a member that
// reads none of an entry never looks at it.
//
// One JSON form of the snapshot, with the document's names, serves the tools,
// the benchmarks and the Python road (ModelContextFromJson / ModelContextToJson):
//
//   {"BaseParams": {"41.8": 3, "1.1": 25},          base values by code, internal units
//    "LayerInfo_Oil": [{"LayerName": "1", "Yxhd": "5", "Kxd": "0.2", "Zhysxs": "1e-3",
//                       "Czll": "10"}, ...],        the layer table, texts
//    "On_WellInfo": [{"WellName": "W2", "X_Pos": "100", "Y_Pos": "0", "Q_Pos": "20",
//                     "Tp_Pos": "100"}, ...],       offset and neighbour wells, texts
//    "FractureSpacings": [50, 60], "FractureHalfLengths": [40, 40],
//    "GasBuildup": {"C1": 0.9, ..., "N2": 0.02, "H2S": 0, "CO2": 0.03},
//    "BlockShapeSetting": "1", "ResponseSelector": 0,
//    "CurrentWellData": [Ct, q, tp, phi, h, ...],   the record's fields by index, the rest 0
//    "TestDataTimes": [0.01, 0.02, ...]}            the times (h) of the test data's points
//
// Every key is optional; an unknown key, a value of the wrong JSON type or a
// number that is not finite is refused (EModelContextError) with its name.

#include "tavix/core/StandardConditions.h"
#include "tavix/core/StraightLineWellData.h"

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

class IDocumentView;

// A malformed snapshot: what() names the table, row and field, or the key.
class EModelContextError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One row of the oil layer table, the columns the models read (texts as stored).
struct TContextLayerRow {
    std::string LayerName, Yxhd, Kxd, Zhysxs, Czll;
    bool operator==(const TContextLayerRow&) const = default;
};

// One row of the offset-well (neighbour-well) table (texts as stored).
struct TContextWellRow {
    std::string WellName, X_Pos, Y_Pos, Q_Pos, Tp_Pos;
    bool operator==(const TContextWellRow&) const = default;
};

// The gas composition, mole fractions, in the order of the document's table:
// C1, C2, C3, iC4, nC4, iC5, nC5, C6, C7, N2, H2S, CO2.
inline constexpr std::array<std::string_view, 12> GasComponentNames = {
    "C1", "C2", "C3", "iC4", "nC4", "iC5", "nC5", "C6", "C7", "N2", "H2S", "CO2"};
using TContextGasComposition = std::array<double, 12>;

struct TModelContext {
    // The 150 base values by position in BaseParamCodes (internal units): the
    // fracture count "41.8", the branch lengths "51.9" and "52.0", the gas data
    // "6.1" to "6.6" among them. Empty: made without a document.
    std::vector<double> BaseValues;
    std::vector<TContextLayerRow> LayerInfo_Oil;
    std::vector<TContextWellRow> On_WellInfo;
    std::vector<double> FractureSpacings;    // field length units, as typed
    std::vector<double> FractureHalfLengths; // one per fracture
    std::optional<TContextGasComposition> GasBuildup;
    // The standard conditions of the document's gas volumes (rates, Bg).
    TStandardConditions Standard;
    // The transient dual-porosity block shape: "1" spheres, "2" slabs, "-1" or
    // empty for none.
    std::string BlockShapeSetting;
    // Which response the vertical interference model gives (0 or 1); the
    // interference window sets it on the model's own copy.
    int ResponseSelector = 0;
    // The current well record; empty when the snapshot has none.
    std::optional<TWellDataRecord> CurrentWellData;
    // The times (h) of the points of the test data (the selected pressure data),
    // in their order.
    std::vector<double> TestDataTimes;

    bool operator==(const TModelContext&) const = default;

    // The base value of that code; 0 without base values (std::out_of_range for
    // a code that is not a base parameter).
    double BaseValueOf(std::string_view code) const;
    // Sets the base value of that code, sizing BaseValues to 150 when empty.
    void SetBaseValue(std::string_view code, double value);
};

// The base values of a document view, by position (a position the view does not
// hold reads as 0).
std::vector<double> BaseValuesOf(const IDocumentView& document);

// ---- What a member reads ---------------------------------------------------------

// The entries of the snapshot, as bits of a member's needs.
enum TContextEntry : unsigned {
    ceLayers = 1u << 0,              // the layer table
    ceWells = 1u << 1,               // the offset-well (neighbour-well) table
    ceFractureCount = 1u << 2,       // base "41.8"
    ceFractureSpacings = 1u << 3,    // FractureSpacings
    ceFractureHalfLengths = 1u << 4, // FractureHalfLengths
    ceBranchLengths = 1u << 5,       // base "51.9", "52.0"
    ceGasData = 1u << 6,             // base "6.1" to "6.6"
    ceGasComposition = 1u << 7,      // GasBuildup
    ceBlockShape = 1u << 8,          // BlockShapeSetting
    ceResponseSelector = 1u << 9,    // ResponseSelector
    ceWellRecord = 1u << 10,         // CurrentWellData
    ceTestData = 1u << 11,           // TestDataTimes
    ceThermalData = 1u << 12,        // base "45.0" and "45.3" to "45.9"
};

// The base codes of the thermal data, in the order of TContextValues::ThermalData.
inline constexpr std::array<std::string_view, 8> ThermalDataCodes = {
    "45.0", "45.3", "45.4", "45.5", "45.6", "45.7", "45.8", "45.9"};

struct TContextNeeds {
    unsigned Entries = 0; // TContextEntry bits
    int MaxLayers = 0;    // rows of the layer table a member can hold; 0: any
    int MaxWells = 0;     // rows of the well table; 0: any
    int MaxFractures = 0; // fractures; 0: any
    constexpr bool Reads(TContextEntry entry) const { return (Entries & entry) != 0; }
};

struct TContextLayer {
    double Thickness = 0;       // Yxhd, m
    double Porosity = 0;        // Kxd, fraction, as stored
    double Compressibility = 0; // Zhysxs, 1/MPa
    double Rate = 0;            // Czll, m3/d
    bool operator==(const TContextLayer&) const = default;
};

struct TContextWell {
    double X = 0, Y = 0; // X_Pos, Y_Pos, m from the tested well
    double Rate = 0;     // Q_Pos, m3/d; negative: an injector
    double Time = 0;     // Tp_Pos, h
    bool operator==(const TContextWell&) const = default;
};

// A needed entry the document does not have yet: the key of the text the user
// is told ("请先输入裂缝条数!") and a plain description when the text is not found.
struct TContextMissing {
    std::string Key;
    std::string Text;
};

// The entries a member reads, as numbers.
struct TContextValues {
    std::vector<TContextLayer> Layers;
    std::vector<TContextWell> Wells;
    int FractureCount = 0;
    std::vector<double> FractureSpacings, FractureHalfLengths;
    std::array<double, 2> BranchLengths{}; // "51.9", "52.0"
    std::array<double, 6> GasData{};       // "6.1" to "6.6"
    std::array<double, 8> ThermalData{};   // "45.0", "45.3" to "45.9" (ThermalDataCodes)
    TContextGasComposition GasComposition{};
    int BlockShape = 0;
    int ResponseSelector = 0;
    std::optional<TWellDataRecord> Well;
    std::vector<double> TestDataTimes; // h
    // The needed entries the document does not have yet; a model built so
    // reports them and gives no value.
    std::vector<TContextMissing> Missing;
    // The needed entries the document holds in no usable form and that were
    // replaced by a default (the block shape); a model built so reports them
    // once and computes with the default.
    std::vector<TContextMissing> Defaulted;
};

// Reads the entries Needs names. A text that is not a number, a negative or zero
// count where one is needed, a value outside its range or a table longer than
// the member holds throws EModelContextError naming the table, row and field; an
// empty needed table is not an error but a Missing entry (no spacings for a
// count of one fracture are none missing), and a block-shape
// setting that names no shape gives spheres and a Defaulted entry.
TContextValues ReadModelContext(const TModelContext& context, const TContextNeeds& needs);

// The entries the snapshot holds, read as if a member read them all (the tools
// check a file given to them whole): the tables and lists that are not empty,
// the gas composition and block shape when given, the selector and the well
// record; of the base values the fracture count and branch lengths.
TContextNeeds EntriesHeldBy(const TModelContext& context);

// Tells the user, through the notifier, of each missing entry of a model made
// with that code: once per code and entry in the process, not once per model
// made or per evaluation. The text of the entry in the language (its plain
// description when the message file has none) is what MissingContextText gives.
void ReportMissingContext(std::string_view modelCode, const std::vector<TContextMissing>& missing,
                          std::string_view language);
std::string MissingContextText(const TContextMissing& missing, std::string_view language);
// Forgets which were reported (tests).
void ResetContextReports();

// The JSON form (see above). FromJson throws EModelContextError for a text that
// is no JSON object or a malformed key.
TModelContext ModelContextFromJson(std::string_view text);
std::string ModelContextToJson(const TModelContext& context);
// Only the entries Needs names (of the base values only the codes they read):
// what BasicPar of a Python-road request carries for a member.
std::string ModelContextToJson(const TModelContext& context, const TContextNeeds& needs);

// The keys of the JSON form, in its order.
inline constexpr std::array<std::string_view, 10> ModelContextKeys = {
    "BaseParams",          "LayerInfo_Oil", "On_WellInfo",       "FractureSpacings",
    "FractureHalfLengths", "GasBuildup",    "BlockShapeSetting", "ResponseSelector",
    "CurrentWellData",     "TestDataTimes"};

} // namespace tavix
