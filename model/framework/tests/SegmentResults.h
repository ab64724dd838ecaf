#pragma once
// A model's flow segment found by its id, and a result of the segment set as the
// user's straight-line fit leaves it: what the families' analysis tests share.

#include "tavix/model/Model.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace tavix::test {

inline TFlowSegment& Segment(TModel& model, std::string_view id) {
    for (auto& segment : model.FlowSegments) {
        if (segment->SegmentId == id) {
            return *segment;
        }
    }
    throw std::out_of_range(std::string("no segment ") + std::string(id));
}

inline void SetResult(TFlowSegment& segment, std::string_view code, double value) {
    TParam* param = segment.ResultParams->FindByCode(code);
    ASSERT_NE(param, nullptr) << segment.SegmentId << " " << code;
    param->Value = value;
}

// The storage start value of a member whose storage line gives it: nothing
// while the line is not calculated; then its C at fit position 2 with the
// bounds a decade either side (C = 0 leaves the bounds as they were), and the
// first two fit values left alone.
inline void ExpectStorageStartValue(TModel& model, const TWellDataRecord& well) {
    TParam& c = model.Params[2];
    ASSERT_EQ(c.Code, "17.1");
    c.Value = 0.7;
    c.MinValue = 0.02;
    c.MaxValue = 9.0;
    const double first = model.Params[0].Value;
    const double second = model.Params[1].Value;
    TFlowSegment& storage = Segment(model, "1");
    TParam* line = storage.LineParams->FindByCode("17.1");
    ASSERT_NE(line, nullptr);
    line->Value = 0.01;
    model.EstimateFromAnalysis(well);
    EXPECT_EQ(c.Value, 0.7);
    storage.Calced = true;
    line->Value = 0.0;
    model.EstimateFromAnalysis(well);
    EXPECT_EQ(c.Value, 0.0);
    EXPECT_EQ(c.MinValue, 0.02);
    EXPECT_EQ(c.MaxValue, 9.0);
    line->Value = 0.01;
    model.EstimateFromAnalysis(well);
    EXPECT_DOUBLE_EQ(c.Value, 0.01);
    EXPECT_DOUBLE_EQ(c.MaxValue, 0.1);
    EXPECT_DOUBLE_EQ(c.MinValue, 0.001);
    EXPECT_EQ(model.Params[0].Value, first);
    EXPECT_EQ(model.Params[1].Value, second);
}

} // namespace tavix::test
