#pragma once
// The logic of the productivity window (TfmProductivityEvaluation) without
// widgets: the request "Productivity_Evaluation" with its parameter record and
// the gas pseudo-pressure it carries, its reply, and the presenter that holds
// the cascade of choices from Capacity.ini, the test points of the data page
// and the parameters, builds the request from them and keeps the answer.
//
// Units: pressures MPa, rates m3/d, viscosities mPa s, lengths m,
// permeability um2, temperature degrees Celsius.

#include "tavix/analyses/CapacityOptions.h"
#include "tavix/core/ArrayTypes.h"
#include "tavix/core/PythonBridge.h"

#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

class TdmModel;

// The parameter record of the request, in the order of its fields. Answer
// receives the answer text. testtype and pwsdata are our additions (the test
// type of the choices and the shut-in pressure before each test point, NaN
// where there is none).
struct TProductivityParams {
    std::string Answer;
    TaryDouble qdata, pdata;
    double miug = 0, Z = 0;
    TaryDouble miug0, Z0, P0;
    double T = 0;
    int PreFun = 2; // 1 gas properties from the table, 2 constant gas properties
    double miuw = 0, Bw = 0, miuo = 0, Bo = 0;
    int c0method = 0;
    double D = 0, pwfpre = std::nan(""), Pavg = 0, xf = 0, d = 0, K = 0, h = 0, rw = 0;
    int n = 41;
    std::string fluidtype; // "oil", "water" or "gas"
    std::string testtype = "FAF";
    TaryDouble pwsdata;
};

// "oil", "water" or "gas" for a fluid kind of the base data (0..9): the kinds
// with oil as the producing phase are oil wells, water single phase a water
// well, the rest gas wells.
std::string FluidTypeOfKind(int fluidKind);

// The real-gas pseudo-pressure of a table by trapezoids: Pp0[0] = 0 and
// Pp0[i+1] = Pp0[i] + (P0[i+1]/(miug0[i+1] Z0[i+1]) + P0[i]/(miug0[i] Z0[i]))
// (P0[i+1] - P0[i]), over the length the three arrays share.
TaryDouble PseudoPressureTable(const TaryDouble& P0, const TaryDouble& Z0, const TaryDouble& miug0);

// The gas a PVT table is computed for, from the base data: relative density
// (air 1), temperature, the N2, CO2 and H2S mole fractions, and the
// pseudo-critical values when entered (0: from the density).
struct TGasOfWell {
    double Gravity = 0;
    double Temperature = 0; // degrees Celsius
    double yN2 = 0, yCO2 = 0, yH2S = 0;
    bool Condensate = false;
    double EnteredPpc = 0, EnteredTpc = 0; // MPa, degrees Celsius
};

// P0 (count pressures evenly from the standard pressure to top), Z0 by
// Dranchuk-Purvis-Robinson and miug0 by Carr-Kobayashi-Burrows, into params.
// False (params unchanged) without a positive gravity, a temperature above
// -273.15 degrees Celsius or a top above the standard pressure.
bool FillGasTable(const TGasOfWell& gas, double top, int count, TProductivityParams& params);

// The request object ("par") of RunProductivityEvaluation: "method",
// "ProInj", "fluidtype", "n", the numbers of the well, "c0method", the fluid's
// keys ("PreFun" and "T" for gas with the table and "Pp0" or "Z" and "miug"),
// "pdata" and "qdata" as they are, "testtype" and "pwsdata" (NaN as null).
// Arrays go as they are; the module refuses arrays of unequal length.
TJson ProductivityEvaluationPar(std::string_view method, int proInj,
                                const TProductivityParams& params);

// Sends the request. True when an answer came: its text is in params.Answer.
// Otherwise params.Answer is cleared (no stale answer survives a failure) and
// the reason is in *error.
bool RunProductivityEvaluation(TdmModel& dm, std::string_view method, int proInj,
                               TProductivityParams& params, std::string* error = nullptr);

// The reply codes of the module.
enum class TProductivityCode {
    Done = 0,
    BadRequest = 1,
    NotProvided = 2,
    TooFewPoints = 3,
    BadPoint = 4,
    NoSolution = 5,
};

// A message of the window: keys of MessageName.ini and a detail shown after the
// text (the module's own words, or the file and sections of a notice).
struct TProductivityMessage {
    std::string CaptionKey;
    std::string TextKey;
    std::string Detail;
    std::vector<std::string> Marks; // the words of the text's "%1", "%2" ...
};
TProductivityMessage ProductivityFailureMessage(std::optional<long long> code, std::string detail);

// One answer: the IPR curve (from p down), the constants of the method and the
// open flow (AOF of a gas method, qmax of an oil one).
struct TProductivityResult {
    std::string Method, TestType;
    bool Gas = false;
    double OpenFlow = std::nan(""); // m3/d
    std::optional<double> C, n, a, b, Qpre;
    std::vector<double> Pwf, Q, Delta;
    bool Empty() const { return Q.empty(); }
};

// Reads a reply: true for a success with a curve of equal-length arrays of two
// points or more and a finite open flow; otherwise result is left as it was and
// message says why.
bool ReadProductivityReply(std::string_view answer, TProductivityResult& result,
                           TProductivityMessage& message);

// The methods the results of each equation are filed under in the document
// (and listed under in the report's productivity table): Vogel 93, Fetkovich
// 94, back-pressure 95, LIT 96; 0 for another method.
int ProductivityMethodId(std::string_view method);
// The result's values by their codes, in internal units: the open flow (81.1
// qmax of an oil method, 81.2 AOF of a gas one), C and n (81.3, 81.4), a and
// b (81.5, 81.6).
std::vector<std::pair<std::string, double>> ProductivityResultValues(const TProductivityResult& r);

// A test point of the data page; an empty cell holds nothing. Pws is the
// pressure at the end of the shut-in before the flow (isochronal tests).
struct TTestPoint {
    std::optional<double> Pwf, Q, Pws;
};

// The drop-down rows of the category "条件选择", in this order.
enum class TCapacityRow { WellType, IPRMethod, ProductionMode, TestType, Boundary };
inline constexpr int CapacityRowCount = 5;

struct TComboRow {
    std::vector<std::string> Items;
    std::string Value;
    bool Visible = true;
};

// What the window reads of the document for the request.
struct TProductivityDocument {
    int WellTypeIndex = 0;
    int FluidKind = 0;
    double InitialPressure = 0;  // "2.8", MPa; 0 when not entered
    TTestDataRecord FlowPeriods; // boundary times (h) and rates (m3/d), from index 1
    TTestDataRecord Pressures;   // the pressure history (h, MPa), from index 1
};

class TProductivityPresenter {
public:
    explicit TProductivityPresenter(std::filesystem::path capacityFile);

    TCapacityDM Capacity;
    std::array<TComboRow, CapacityRowCount> Rows;
    TComboRow& Row(TCapacityRow row) { return Rows[static_cast<std::size_t>(row)]; }
    const TComboRow& Row(TCapacityRow row) const { return Rows[static_cast<std::size_t>(row)]; }
    // The two selector texts, taken when shown.
    std::string WellTypeText, FluidKindText;

    // FormShow: the selector texts, the well types, the IPR methods of the first
    // well type and the three dependent rows of the first IPR method.
    void Show(int wellTypeIndex, int fluidKind);
    // Reads the choices again from another file (the texts of another language)
    // and chooses the same well type, method, production mode, test type and
    // boundary by their keys where the file has them.
    void Reload(std::filesystem::path capacityFile);
    // The row "井型" took a new text; the row "IPR类型" took a new text.
    void WellTypeChanged(const std::string& text);
    void IPRMethodChanged(const std::string& text);
    // The keys of the rows' current texts (empty when none).
    std::string WellTypeKey() const;
    std::string IPRKey() const;
    std::string ProductionModeKey() const;
    std::string TestTypeKey() const;
    std::string BoundaryKey() const;
    // A missing Capacity.ini or section ("message3326" and the file and sections).
    std::optional<TProductivityMessage> CapacityNotice() const;

    // The data page and the parameters.
    std::vector<TTestPoint> Points;
    std::optional<double> Pavg;         // average reservoir pressure
    std::optional<double> PwfPredicted; // the flowing pressure whose rate is wanted
    int PreFun = 1;                     // gas wells: 1 pseudo-pressure, 2 squared pressure
    std::filesystem::path LogFile;      // where failures are logged; empty: PythonLogFileName()
    // The test points of the document's flow periods: per producing period its
    // rate, the last pressure within it and, after a shut-in, the last pressure
    // of the shut-in; p from the initial pressure, else the history's first.
    void FillPoints(const TProductivityDocument& document);
    std::string FluidType() const { return FluidTypeOfKind(FluidKind_); }

    // What keeps a run from starting: no IPR method ("message3320"), no
    // reservoir pressure ("message3310", setting 0), an empty cell of a point
    // ("message3311", the row and column of the cell), or a value beyond its
    // physics (PhysicalRangeOf): the reservoir pressure ("message5135") or a
    // point's pressure or rate ("message5136", its row and column), the value
    // in the detail; fewer points than the method needs ("message7370": the
    // method, the points it needs, the points there are) or two points whose
    // rates do not grow as their pressure difference does ("message7371": the
    // two rows, the second's cell marked). An isochronal test's stabilised
    // (last) point is measured on its own footing and compared with none.
    struct TInputProblem {
        TProductivityMessage Message;
        int Row = -1, Column = -1; // a cell of the data page
        bool ReservoirPressure = false;
    };
    std::optional<TInputProblem> CheckInputs() const;
    // The request's method, production kind and boundary from the choices, and
    // the record's keys the presenter holds (points, pressures, test type,
    // pressure function, boundary); the well's and fluid's values are the caller's.
    void FillParams(TProductivityParams& params) const;
    // FillParams, then for a gas well on pseudo-pressure (PreFun 1) the PVT table
    // of its gas up to the highest pressure the request holds; "message3327"
    // when the gas gives none.
    std::optional<TProductivityMessage> BuildParams(const TGasOfWell& gas,
                                                    TProductivityParams& params) const;
    int ProInj() const;

    // Takes the outcome of a request: the result on success; otherwise the
    // result is cleared, the message says why (the reply's reason, or what was
    // wrong with the reply), and the failure is written to the log with the
    // inputs it had.
    std::optional<TProductivityMessage> TakeAnswer(bool answered, const std::string& answer,
                                                   const std::string& error);
    TProductivityResult Result;
    // The lines of "分析结果" for the result; text(key, fallback) gives the
    // window's text of a key.
    std::vector<std::string> ResultLines(
        const std::function<std::string(const std::string&, const std::string&)>& text) const;

private:
    void ShowIPRMethods(const std::string& wellTypeKey);
    void ShowDependentRows(const std::string& iprKey);
    static void Fill(TComboRow& row, const TCapacityList& list, bool hideEmpty);
    int WellTypeIndex_ = 0;
    int FluidKind_ = 0;
};

} // namespace tavix
