#pragma once
// A small model with three fit parameters and two flow segments, which the
// document tests and the crash test store in their documents, and the factory
// function that makes it from its code.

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

} // namespace tavix::test
