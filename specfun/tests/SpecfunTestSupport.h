// Test helpers of the special-function libraries: reading the reference tables
// written by make_tables.py, and comparing values within an error budget per
// argument interval.

#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace tavix::test {

inline constexpr double kInf = std::numeric_limits<double>::infinity();

// One CSV table: a header line of column names, then rows of numbers ("nan",
// "inf" allowed). Lines starting with '#' are comments.
class TTable {
public:
    explicit TTable(const std::string& name) {
        const std::string path = std::string(SPECFUN_TABLES_DIR) + "/" + name;
        std::ifstream in(path);
        if (!in) {
            throw std::runtime_error("cannot open " + path);
        }
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') {
                continue;
            }
            std::vector<std::string> cells;
            std::stringstream ss(line);
            std::string cell;
            while (std::getline(ss, cell, ',')) {
                cells.push_back(cell);
            }
            if (FColumns.empty()) {
                FColumns = cells;
                continue;
            }
            if (cells.size() != FColumns.size()) {
                throw std::runtime_error("bad row in " + path + ": " + line);
            }
            std::vector<double> row;
            for (const auto& c : cells) {
                row.push_back(std::strtod(c.c_str(), nullptr));
            }
            FRows.push_back(row);
        }
        if (FRows.empty()) {
            throw std::runtime_error("empty table " + path);
        }
    }

    std::size_t Column(const std::string& name) const {
        for (std::size_t i = 0; i < FColumns.size(); ++i) {
            if (FColumns[i] == name) {
                return i;
            }
        }
        throw std::runtime_error("no column " + name);
    }
    const std::vector<std::vector<double>>& Rows() const { return FRows; }

private:
    std::vector<std::string> FColumns;
    std::vector<std::vector<double>> FRows;
};

// Allowed error on the arguments [Lo, Hi): |got - ref| <= Rel |ref| + Abs.
struct TBudget {
    double Lo;
    double Hi;
    double Rel;
    double Abs = 0.0;
};

// Compares values against references within the budget of the argument's
// interval. Non-finite references must be matched exactly (NaN by NaN, inf by
// the same inf). With SPECFUN_PRINT_ERRORS set, prints the largest relative
// error seen per interval when it goes out of scope (to fill in the error
// figures of the source comments).
class TErrorBudget {
public:
    TErrorBudget(std::string name, std::initializer_list<TBudget> budgets)
        : FName(std::move(name)), FBudgets(budgets), FWorst(FBudgets.size(), 0.0) {}
    ~TErrorBudget() {
        if (std::getenv("SPECFUN_PRINT_ERRORS")) {
            for (std::size_t i = 0; i < FBudgets.size(); ++i) {
                std::printf("%s [%g, %g): max relative error %.2g\n", FName.c_str(), FBudgets[i].Lo,
                            FBudgets[i].Hi, FWorst[i]);
            }
        }
    }

    void Check(double argument, double got, double ref, const std::string& where) {
        if (!std::isfinite(ref)) {
            if (std::isnan(ref)) {
                EXPECT_TRUE(std::isnan(got)) << FName << " at " << where << ": got " << got;
            } else {
                EXPECT_EQ(got, ref) << FName << " at " << where;
            }
            return;
        }
        for (std::size_t i = 0; i < FBudgets.size(); ++i) {
            const TBudget& b = FBudgets[i];
            if (argument >= b.Lo && argument < b.Hi) {
                const double err = std::fabs(got - ref);
                if (ref != 0.0) {
                    FWorst[i] = std::max(FWorst[i], err / std::fabs(ref));
                }
                EXPECT_LE(err, b.Rel * std::fabs(ref) + b.Abs)
                    << FName << " at " << where << ": got " << got << ", reference " << ref
                    << ", relative error " << err / std::fabs(ref);
                return;
            }
        }
        ADD_FAILURE() << FName << ": no error budget covers " << where;
    }

private:
    std::string FName;
    std::vector<TBudget> FBudgets;
    std::vector<double> FWorst;
};

inline std::string Args(std::initializer_list<double> values) {
    std::ostringstream os;
    os.precision(17);
    const char* sep = "";
    os << "(";
    for (double v : values) {
        os << sep << v;
        sep = ", ";
    }
    os << ")";
    return os.str();
}

// Relative difference of two values, for continuity checks.
inline double RelativeJump(double left, double right) {
    return std::fabs(left - right) / std::max(std::fabs(left), std::fabs(right));
}

} // namespace tavix::test
