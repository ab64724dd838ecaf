#pragma once
// What the families' member tests share: members made by class or
// code, dimensionless values set by code, the log derivative, values parsed
// from the tables' "CODE=VALUE ..." cells.

#include "tavix/model/ModelFactory.h"
#include "tavix/model/ModelTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

namespace tavix::test {

inline std::unique_ptr<TModel> Make(std::string_view classOrCode) {
    const TModelTableEntry* entry = FindModelTableClass(classOrCode);
    const std::string code = entry != nullptr ? std::string(entry->Code) : std::string(classOrCode);
    auto model = TModelFactory().CreateModel(code);
    EXPECT_NE(model, nullptr) << classOrCode;
    return model;
}

inline void Set(TModel& model, std::string_view code, double value) {
    TParam* param = model.DimensionlessParams.FindByCode(code);
    ASSERT_NE(param, nullptr) << model.ModelCode << " " << code;
    param->Value = value;
}

// tD dpD/dtD by a central difference in ln tD.
inline double LogDerivative(TModel& model, double t) {
    const double h = 0.05;
    return (model.DimensionlessPressure(t * std::exp(h)) -
            model.DimensionlessPressure(t * std::exp(-h))) /
           (2.0 * h);
}

// "9.1=100 17.2=2 ..." as code -> value.
inline std::map<std::string, double> ParseValues(const std::string& text) {
    std::map<std::string, double> values;
    std::stringstream stream(text);
    std::string item;
    while (stream >> item) {
        const auto eq = item.find('=');
        values[item.substr(0, eq)] = std::stod(item.substr(eq + 1));
    }
    return values;
}

inline void SetAll(TModel& model, const std::map<std::string, double>& values) {
    for (const auto& [code, value] : values) {
        Set(model, code, value);
    }
}

} // namespace tavix::test
