#pragma once
// What the double-permeability families' analysis tests share: a well record,
// the fitted lines as the user's fits leave them (each with its permeability,
// skin, kh/mu and multiphase entry), the layer table's thicknesses, a document
// of a fluid kind, a notifier that records its messages, and a least-squares
// line through a synthetic drawdown's rows.

#include "LeastSquaresLine.h"
#include "Model10Checks.h"
#include "SegmentResults.h"
#include "tavix/core/Notifier.h"
#include "tavix/model/DocumentView.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tavix::test {

inline TWellDataRecord Well() {
    TWellDataRecord well;
    well.phi() = 0.1;
    well.mu() = 1.0;
    well.Ct() = 0.01;
    well.rw() = 0.1;
    well.h() = 10.0;
    well.q() = 10.0;
    well.B() = 1.0;
    return well;
}

// A fitted semilog line p = b + m lg t with its permeability and skin.
inline void Line(TModel& model, std::string_view id, double m, double b, double k,
                 double skin = 1.0) {
    TFlowSegment& segment = Segment(model, id);
    segment.Calced = true;
    SetResult(segment, "17.15", m);
    SetResult(segment, "17.14", b);
    SetResult(segment, "17.3", k);
    SetResult(segment, "17.2", skin);
    SetResult(segment, "17.5", 3.0 * k);
    SetResult(segment, "32.12", 2.0 * k);
}

inline double Result(TModel& model, std::string_view code) {
    return model.ResultParams.FindByCode(code)->Value;
}
inline bool Selected(TModel& model, std::string_view code) {
    return model.ResultParams.FindByCode(code)->Selected;
}
inline TParam& Fit(TModel& model, std::string_view code) {
    TParam* param = model.Params.FindByCode(code);
    EXPECT_NE(param, nullptr) << model.ModelCode << " " << code;
    return *param;
}

// A layer-table row with its name and thickness (the other columns empty).
inline TContextLayerRow Layer(const char* name, const char* thickness) {
    TContextLayerRow row;
    row.LayerName = name;
    row.Yxhd = thickness;
    return row;
}

inline void TwoLayers(TModel& model, const char* h1, const char* h2) {
    model.Context.LayerInfo_Oil = {Layer("1", h1), Layer("2", h2)};
}

// A document of a fluid kind and analysis method (1 plain pressure, 0
// pseudo-pressure), its base values 0.
class TDocument : public IDocumentView {
public:
    explicit TDocument(int fluidKind, int method = 1) : Fluid_(fluidKind), Method_(method) {}
    int FluidKind() const override { return Fluid_; }
    int AnalysisMethod() const override { return Method_; }
    double BaseValue(int) const override { return 0.0; }
    double RateHistoryWaterCut(int) const override { return 0.0; }
    double RateHistoryGasOilRatio(int) const override { return 0.0; }

private:
    int Fluid_;
    int Method_;
};

class TRecorder : public INotifier {
public:
    bool ShowMessageBox(std::string_view, std::string_view text, TMessageKind) override {
        Texts.emplace_back(text);
        return true;
    }
    std::vector<std::string> Texts;
};

} // namespace tavix::test
