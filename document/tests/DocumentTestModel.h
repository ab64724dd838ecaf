#pragma once
// What the document tests and the crash test both store in their documents: a
// small model with three fit parameters and two flow segments, with the factory
// function that makes it from its code, and a flow history of two rates.

#include "tavix/document/TavixFile.h"
#include "tavix/model/FlowSegmentKinds.h"
#include "tavix/model/Model.h"

#include <memory>
#include <string>

namespace tavix::test {

inline constexpr const char* TestModelCode = "AAAAAAAAAA";

// A model with three fit parameters and two flow segments.
class TDocumentTestModel : public TModel {
protected:
    void DefineIdentity() override {
        ModelCode = TestModelCode;
        ModelName = "test model";
    }
    void DefineParams() override {
        Params = TParamItems();
        Params.Add("17.3").Value = 0.05;
        Params.Add("17.2").Value = 2.0;
        Params.Add("17.1").Value = 0.5;
    }
    void DefineCurveFamily() override {}
    void DefineFlowSegments() override {
        FlowSegments = TFlowSegmentItems();
        FlowSegments.Add(CreateFlowSegment(1, 0));
        FlowSegments.Add(CreateFlowSegment(2, 0));
    }
};

inline std::unique_ptr<TModel> CreateTestModel(const std::string& code,
                                               const TModelCreation& creation) {
    if (code == TestModelCode)
        return NewModelFor<TDocumentTestModel>(creation);
    return nullptr;
}

// The test model as a match leaves it: two parameters set and the second flow
// segment fitted.
inline std::unique_ptr<TModel> CreateMatchedTestModel(const TModelCreation& creation) {
    std::unique_ptr<TModel> m = CreateTestModel(TestModelCode, creation);
    m->Params[0].Value = 0.0123;
    m->Params[1].Value = -1.5;
    TFlowSegment& seg = m->FlowSegments[1];
    seg.StartDot = 1.5;
    seg.StartDotNum = 3;
    seg.EndDot = 9.25;
    seg.EndDotNum = 12;
    seg.Calced = true;
    seg.ChartName = "BDST";
    return m;
}

// A flow history of two rates, every column filled.
inline TFlowHistoryRecord TwoRateHistory() {
    TFlowHistoryRecord h;
    h.Count = 2;
    h.Time = {0, 10, 20};
    h.Q = {0, 5, 0};
    h.P = {0, 27, 29};
    h.GOR = {0, 100, 0};
    h.Fw = {0, 0.1, 0};
    h.FlowType = {0, 1, 2};
    h.Used = {false, true, true};
    h.Qgn = {0, 1, 0};
    h.Vap = {0, 0, 0};
    return h;
}

} // namespace tavix::test
