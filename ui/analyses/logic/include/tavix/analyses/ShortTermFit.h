#pragma once
// The semi-log straight-line fit of the short-term analysis windows ("短期分析"):
// pressure against the decimal logarithm of the plotted time over a band of the
// current flow period's points, and the radial-flow results of its slope and
// intercept: mobility-thickness kh/mu, permeability k, skin S, the pressure drop
// of the skin and the radius of investigation.
//
// Units are the internal ones (MPa, m3/d, h, m, mPa s, 1/MPa, um2); mD only on
// the note. The results of the semi-log line (m the slope per log cycle, b the
// pressure on the line at 1 h, p0 the pressure at the start of the period):
//   kh/mu = 0.002121 |q| B / |m|          k = (kh/mu) mu / h
//   S     = 1.1513 ((b - p0) / m - lg(k / (phi mu Ct rw^2)) - 0.9077)
//   dps   = 0.8686 |m| S                  ri = 3.795 sqrt(k t / (phi mu Ct))
// with t the elapsed time of the point before the period's last. For a drawdown
// (m < 0, p0 the initial pressure) the skin is the textbook (p0 - b) / |m| form,
// for a buildup (m > 0, p0 the last flowing pressure) the (b - p0) / m form.
// 3.795 = sqrt(14.4) is the radius where tD / rD^2 = 1/4.
//
// A result that cannot be computed (a zero slope or rate, missing well data) is
// not a number, shown "—" and never stored.

#include "tavix/analyses/BandSelection.h"
#include "tavix/core/ArrayTypes.h"
#include "tavix/core/StraightLineWellData.h"

#include <functional>
#include <string>
#include <vector>

namespace tavix {

class TAbstractTavixFile;
struct TData;
class TAnalysisDataManager;

struct TShortTermFit {
    bool Fitted = false;
    std::string Problem; // message key when nothing was fitted
    int FirstPoint = 0;  // record points fitted, from 1
    int LastPoint = 0;
    double Slope = 0;             // m, MPa per log cycle
    double Intercept = 0;         // b = p1h, MPa at 1 h on the line
    double StartPressure = 0;     // p0, MPa
    double EndPressure = 0;       // pL, MPa: the point before the period's last
    double EndTime = 0;           // h, the same point
    double MobilityThickness = 0; // kh/mu, um2 m/(mPa s)
    double Permeability = 0;      // um2
    double Skin = 0;
    double SkinPressureDrop = 0;    // MPa
    double InvestigationRadius = 0; // m
};

// The fit over the band of series points first..last (from 0; series point k is
// record point k + 1) of a period record: the band's last point is not fitted,
// a band over two neighbouring points is widened by one so that both enter.
// x = lg(abscissa) (0 where the abscissa is 0), y = P. The abscissa is what the
// semi-log plot shows (elapsed time, or the equivalent time of a shut-in).
// A band of fewer than two points fits nothing ("message4400").
TShortTermFit FitShortTermBand(const TData& record, const TaryDouble& abscissa,
                               double startPressure, const TWellDataRecord& well, int first,
                               int last);

// The pressure at the start of the current period: the last point of the
// pressure history at or before the period's start, else the period's first
// pressure.
double PeriodStartPressure(const TAnalysisDataManager& data);

// One result of the fit: parameter code, value (internal units), the number shown
// and its unit text.
struct TShortTermRow {
    std::string Key; // message key of the row's caption
    std::string Code;
    double Value = 0;
    double Shown = 0; // k and kh/mu x 1000 (mD)
    int Decimals = 4;
    std::string Unit;
};

// The rows of an analysis kind 1 to 4 (the document's test kind: 1 drawdown,
// 2 buildup, 3 injection, 4 falloff; kind 4 has no intercept row); none for any
// other kind. Decimals of k, kh/mu and S from the parameter symbol table.
std::vector<TShortTermRow> ShortTermRows(const TShortTermFit& fit, int kind);
// The analysis-method code of a kind (11 to 14), 0 for none.
int ShortTermMethodCode(int kind);
// The note on the semi-log plot: the kind's title, then one line per row,
// caption, five blanks, number ("—" for no value) and unit.
// In the internal unit system its own labels; in another, every value in the
// unit of its code (the line's slope and intercept in the pressure unit).
std::string ShortTermNote(const TShortTermFit& fit, int kind, const std::string& language,
                          const std::string& unitSystem = "StandUnit");

// Replaces the stored results of the kind's method (chart 92, coordinates 0) by
// the rows that have a value. Nothing for no kind or no fit.
void FileShortTermResults(TAbstractTavixFile& file, const TShortTermFit& fit, int kind);

} // namespace tavix

namespace tavix {

class TDocumentSession;

// The short-term analysis window without widgets: the current period of the
// document, the band on its log-log points and the fit over it. Each new range
// of the band is fitted at once and, with an analysis kind, the results and the
// range ("42.3" and "42.4", its first and last record point) are filed; the
// range stored by an earlier window is put back when the period is loaded.
class TShortTermPresenter {
public:
    // withProducingTime: the semi-log abscissa of a shut-in is the equivalent
    // time tp dt / (tp + dt) (the elapsed time of any other period).
    TShortTermPresenter(TDocumentSession& session, bool withProducingTime);

    // Reads the current period; false when the document has none (at least two
    // points).
    bool Load();
    const TData& Record() const;
    // The semi-log abscissa by record point (from 1).
    const TaryDouble& Abscissa() const { return Abscissa_; }
    // The analysis kind (the document's test kind, 1 to 4; 0 none).
    int Kind() const { return Kind_; }
    double StartPressure() const { return StartPressure_; }

    // The log-log series' x values and the record point each came from; a stored
    // range is put back on them (without filing it again).
    void SetBandPoints(std::vector<double> x, std::vector<int> recordPoints);
    TBandSelection Band;
    const TShortTermFit& Fit() const { return Fit_; }
    std::string Note(const std::string& language,
                     const std::string& unitSystem = "StandUnit") const;

    // After each fit (the window draws the line and the note).
    std::function<void()> OnFitted;
    // After Restore, which also removes the filed results and range (the window
    // removes the line and the note).
    std::function<void()> OnCleared;

private:
    // The record point a log-log point came from (from 1).
    int RecordPoint(int point) const;
    void Refit(int first, int last);
    void StoreRange();

    TDocumentSession& Session_;
    bool WithProducingTime_;
    TaryDouble Abscissa_;
    double StartPressure_ = 0;
    int Kind_ = 0;
    std::vector<int> RecordPoints_;
    TShortTermFit Fit_;
    bool Restoring_ = false;
};

} // namespace tavix
