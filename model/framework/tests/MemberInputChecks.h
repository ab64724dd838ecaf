#pragma once
// What the families' member tests check of a member's inputs: conversions that
// go back to the fit values they came from, and values outside their domains
// that give no value with a status.

#include "MemberChecks.h"
#include "tavix/core/StraightLineWellData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <string>
#include <string_view>

namespace tavix::test {

// A fit value by code.
struct TFitValue {
    const char* Code;
    double Value;
};

// ToDimensionless, then FromDimensionless with the values forgotten, gives back
// each of values the fit list holds (the codes in kept, which the conversions
// read, are not forgotten).
inline void ExpectConversionsBothWays(TModel& model, const TWellDataRecord& well,
                                      std::span<const TFitValue> values,
                                      std::string_view kept = {}) {
    for (const TFitValue& v : values) {
        if (TParam* p = model.Params.FindByCode(v.Code)) {
            p->Value = v.Value;
        }
    }
    model.ToDimensionless(well);
    for (const TFitValue& v : values) {
        if (TParam* p = model.Params.FindByCode(v.Code); p != nullptr && kept != v.Code) {
            p->Value = -1.0;
        }
    }
    model.FromDimensionless(well);
    for (const TFitValue& v : values) {
        if (const TParam* p = model.Params.FindByCode(v.Code)) {
            EXPECT_NEAR(p->Value, v.Value, 1e-12 * std::abs(v.Value)) << v.Code;
        }
    }
}

// The member with the dimensionless value of code set to value has no value,
// and its status says which parameter is out of range.
inline void ExpectOutOfRange(std::string_view member, std::string_view code, double value) {
    SCOPED_TRACE(std::string(member) + " " + std::string(code));
    auto model = Make(member);
    ASSERT_TRUE(model);
    Set(*model, code, value);
    EXPECT_TRUE(std::isnan(model->DimensionlessPressure(10.0)));
    EXPECT_NE(model->Status.find("parameters out of range"), std::string::npos) << model->Status;
}

// The same, the status beginning with `status` ("parameters out of range: FCD").
inline void ExpectOutOfRange(std::string_view member, std::string_view code, double value,
                             std::string_view status) {
    SCOPED_TRACE(std::string(member) + " " + std::string(code));
    auto model = Make(member);
    ASSERT_TRUE(model);
    Set(*model, code, value);
    EXPECT_TRUE(std::isnan(model->DimensionlessPressure(10.0)));
    EXPECT_EQ(model->Status.rfind(status, 0), 0u) << model->Status;
}

// A member with dimensionless values outside its domain ("CODE=VALUE ..."), and
// a word its status must hold.
struct TNoValueCase {
    const char* Class;
    const char* Values;
    const char* Says;
};

// Each case's member has no value at tD 100, and its status says why.
inline void ExpectNoValueAndWhy(std::span<const TNoValueCase> cases) {
    for (const TNoValueCase& c : cases) {
        auto model = Make(c.Class);
        ASSERT_TRUE(model) << c.Class;
        SetAll(*model, ParseValues(c.Values));
        EXPECT_TRUE(std::isnan(model->DimensionlessPressure(100.0))) << c.Class << " " << c.Values;
        EXPECT_NE(model->Status.find(c.Says), std::string::npos)
            << c.Class << " " << c.Values << ": " << model->Status;
    }
}

} // namespace tavix::test
