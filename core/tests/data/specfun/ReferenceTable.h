#pragma once
// Reading the reference tables written by generate_tables.py, and checking a routine
// against one column with a relative-error budget per argument interval.
//
// Set TAVIX_SPECFUN_ERRORS=1 to print the largest error measured in every interval
// (the figures quoted in the comments of the special-function sources).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace tavix::specfun_test {

// Rows of numbers; lines starting with '#' are comments (the first names the columns).
inline std::vector<std::vector<double>> ReadTable(const std::string& name) {
    const std::string path = std::string(TAVIX_TEST_DATA_DIR) + "/specfun/" + name;
    std::ifstream in(path);
    std::vector<std::vector<double>> rows;
    if (!in) {
        ADD_FAILURE() << "cannot open " << path;
        return rows;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::vector<double> row;
        std::stringstream fields(line);
        std::string field;
        while (std::getline(fields, field, ',')) {
            row.push_back(std::strtod(field.c_str(), nullptr));
        }
        rows.push_back(std::move(row));
    }
    if (rows.empty()) {
        ADD_FAILURE() << "no rows in " << path;
    }
    return rows;
}

// Relative error of value against reference; exact agreement (both 0, or the same
// infinity) is 0.
inline double RelativeError(double value, double reference) {
    if (value == reference) {
        return 0.0;
    }
    if (reference == 0.0 || !std::isfinite(value)) {
        return std::numeric_limits<double>::infinity();
    }
    return std::fabs(value - reference) / std::fabs(reference);
}

// The budget for arguments lo <= x < hi.
struct TBudget {
    double Lo;
    double Hi;
    double Rel;
};

// Checks f(row) against row[column] for every row whose argument row[argColumn] lies
// in one of the budgets' intervals. Rows outside every interval are not checked.
inline void CheckAgainstTable(const std::string& what, const std::vector<std::vector<double>>& rows,
                              std::size_t argColumn, std::size_t column,
                              const std::function<double(const std::vector<double>&)>& f,
                              const std::vector<TBudget>& budgets) {
    const bool report = std::getenv("TAVIX_SPECFUN_ERRORS") != nullptr;
    std::vector<double> worst(budgets.size(), 0.0);
    std::vector<double> worstAt(budgets.size(), 0.0);
    std::vector<int> counts(budgets.size(), 0);
    int failures = 0;
    for (const auto& row : rows) {
        const double x = row[argColumn];
        for (std::size_t b = 0; b < budgets.size(); ++b) {
            if (!(x >= budgets[b].Lo && x < budgets[b].Hi)) {
                continue;
            }
            const double value = f(row);
            const double err = RelativeError(value, row[column]);
            ++counts[b];
            if (err > worst[b]) {
                worst[b] = err;
                worstAt[b] = x;
            }
            if (err > budgets[b].Rel && ++failures <= 5) {
                ADD_FAILURE() << what << " at " << x << (row.size() > 2 ? " (row starts " : "")
                              << (row.size() > 2 ? std::to_string(row[0]) + ")" : "") << ": "
                              << value << " vs " << row[column] << ", relative error " << err
                              << " > " << budgets[b].Rel;
            }
            break;
        }
    }
    for (std::size_t b = 0; b < budgets.size(); ++b) {
        EXPECT_GT(counts[b], 0) << what << ": no reference point in [" << budgets[b].Lo << ", "
                                << budgets[b].Hi << ")";
        if (report) {
            std::printf(
                "[ measured ] %-28s [%-9g, %-9g) %3d points  max %.2e at %-12g budget %.0e\n",
                what.c_str(), budgets[b].Lo, budgets[b].Hi, counts[b], worst[b], worstAt[b],
                budgets[b].Rel);
        }
    }
    EXPECT_EQ(failures, 0) << what << ": " << failures << " points over budget";
}

// The same for a one-argument routine over a table of (x, value...) rows.
inline void CheckFunction(const std::string& what, const std::vector<std::vector<double>>& rows,
                          std::size_t column, const std::function<double(double)>& f,
                          const std::vector<TBudget>& budgets) {
    CheckAgainstTable(
        what, rows, 0, column, [&f](const std::vector<double>& row) { return f(row[0]); }, budgets);
}

} // namespace tavix::specfun_test
