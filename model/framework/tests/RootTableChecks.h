#pragma once
// What the families' tests share to hold a member to its oracle table and to
// the textbook values: the member made by its code, its dimensionless values
// set by code, the log derivative of its curve, and the check of a root against
// the oracle package's table root_inversion.csv (columns CD, S, two more
// dimensionless values named by their codes in the header, tD, pD, tD dpD/dtD).

#include "CsvRows.h"
#include "tavix/model/Model.h"
#include "tavix/model/ModelFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

namespace tavix::test {

inline std::unique_ptr<TModel> MakeByCode(std::string_view code) {
    auto model = TModelFactory().CreateModel(std::string(code));
    EXPECT_NE(model, nullptr) << code;
    return model;
}

inline void SetDimensionless(TModel& model, std::string_view code, double value) {
    TParam* param = model.DimensionlessParams.FindByCode(code);
    ASSERT_NE(param, nullptr) << code;
    param->Value = value;
}

// tD dpD/dtD by a central difference in ln tD.
inline double LogDerivative(TModel& model, double t) {
    const double h = 0.05;
    return (model.DimensionlessPressure(t * std::exp(h)) -
            model.DimensionlessPressure(t * std::exp(-h))) /
           (2.0 * h);
}

// pD within pTolerance (relative) and its log derivative within dTolerance
// relative plus dFloor, at every row of the table.
inline void ExpectRootMatchesTable(std::string_view code, double pTolerance, double dTolerance,
                                   double dFloor) {
    std::ifstream in(std::string(TAVIX_TEST_DATA_DIR) + "/root_inversion.csv");
    std::string header;
    std::getline(in, header);
    std::stringstream cells(header);
    std::string column[4];
    for (auto& c : column) {
        std::getline(cells, c, ',');
    }
    column[0] = "9.1";
    column[1] = "17.2";
    const auto rows = ReadCsvRows("root_inversion.csv");
    ASSERT_GT(rows.size(), 20u);
    auto model = MakeByCode(code);
    ASSERT_NE(model, nullptr);
    for (const auto& row : rows) {
        for (int i = 0; i < 4; ++i) {
            SetDimensionless(*model, column[i], std::stod(row[i]));
        }
        const double t = std::stod(row[4]);
        const double p = std::stod(row[5]);
        const double dp = std::stod(row[6]);
        SCOPED_TRACE(row[0] + " " + row[1] + " " + row[2] + " " + row[3] + " tD " + row[4]);
        EXPECT_NEAR(model->DimensionlessPressure(t), p, pTolerance * std::abs(p));
        EXPECT_NEAR(LogDerivative(*model, t), dp, dTolerance * std::abs(dp) + dFloor);
    }
}

} // namespace tavix::test
