#pragma once
// The interference extremum window without widgets: two clicks on the
// observation well's pressure samples (the start of the analysis and the
// extremum; either order), the rate changes at or before each, the diffusivity
// of Extremum.h and k = eta mu phi Ct of the base data; a dragged band computes
// again. Results and the state ("TITEAJson") are stored only when the analysis
// gives a diffusivity; a refusal leaves both as they were and names its reason.

#include "tavix/core/ArrayTypes.h"
#include "tavix/interference/Extremum.h"

#include <array>
#include <optional>
#include <string>

namespace tavix {

class TDocumentSession;

// What "TITEAJson" keeps.
struct TExtremumState {
    double WellSpacing = 200;       // m
    double StartPE = 0, EndPE = 0;  // h, to 4 decimals
    std::array<double, 8> Params{}; // eta, k, t1, t2, ts, te, dq1, dq2
    bool operator==(const TExtremumState&) const = default;
};

std::string ExtremumStateToJson(const TExtremumState& state);
// Nothing when the text is no object of the saved form (three numbers, eight results).
std::optional<TExtremumState> ExtremumStateFromJson(const std::string& text);

class TExtremumPresenter {
public:
    explicit TExtremumPresenter(TDocumentSession& session);

    TExtremumState State;
    bool HasResults = false;
    const TTestDataRecord& Rates() const { return Rates_; }
    const TTestDataRecord& Pressures() const { return Pressures_; }

    // Restores "TITEAJson": the band complete between StartPE and EndPE; false with
    // the notice "message4504" for a text that is no valid state (a fresh window).
    bool Load();
    const std::string& Notice() const { return Notice_; }

    // A left click on pressure sample i (from 1): -1 -> 1 -> 2, then nothing.
    // Returns whether the results were computed (after the second click).
    bool Click(int sample);
    // The band's edges after a drag (state 2): computes again.
    bool Drag(double start, double end);
    int ClickState() const { return ClickState_; }
    // Why the last computation gave no results ("message4500" ...), else empty.
    const std::string& MessageKey() const { return MessageKey_; }

private:
    bool Compute(double ts, double te);

    TDocumentSession& Session_;
    TTestDataRecord Rates_, Pressures_;
    std::string Notice_, MessageKey_;
    int ClickState_ = -1;
    double FirstTime_ = 0;
};

} // namespace tavix
