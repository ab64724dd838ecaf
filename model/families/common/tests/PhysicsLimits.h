#pragma once
// The families' members at the limits where the reservoir they describe has a
// solution written from its physics alone (tools/oracles/familylimits.py, each
// family's physics_limits.csv): pD within 0.5 % and the log derivative within
// 3 % + 0.003 of that solution at every row.

#include "MemberChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <string>

namespace tavix::test {

// Rows: class, "CODE=VALUE ..." of the dimensionless list, tD, pD, t dpD/dt,
// the limit's name. The member's derivative by LogDerivative's central
// difference (its step of 5 % in ln t is far inside the bounds).
inline void ExpectPhysicsLimitsOfTable(const std::string& file, std::size_t rowCount) {
    const auto rows = ReadCsvRows(file);
    ASSERT_EQ(rows.size(), rowCount);
    std::unique_ptr<TModel> model;
    std::string curve;
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 6u);
        if (row[0] + "," + row[1] != curve) {
            curve = row[0] + "," + row[1];
            // The snapshot's lengths (model38's middle lengths) go to the context.
            auto values = ParseValues(row[1]);
            model = MakeWith(row[0], TakeContext(values));
            ASSERT_NE(model, nullptr) << row[0];
            SetAll(*model, values);
        }
        const double t = std::stod(row[2]);
        const double p = std::stod(row[3]);
        const double d = std::stod(row[4]);
        const std::string where = row[0] + " " + row[1] + " (" + row[5] + ") at tD " + row[2];
        EXPECT_NEAR(model->DimensionlessPressure(t), p, 5e-3 * std::abs(p))
            << where << ": " << model->Status;
        EXPECT_NEAR(LogDerivative(*model, t), d, 0.03 * std::abs(d) + 3e-3) << where;
    }
}

} // namespace tavix::test
