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

} // namespace tavix::test
