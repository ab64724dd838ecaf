#pragma once
// Reads matrix_reference.txt (written by make_matrix_reference.py): blocks of
// "<case>/<name> <rows> <cols>" followed by the rows of exact double values.

#include <Eigen/Core>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

namespace tavix::test {

using TReferenceMatrix = Eigen::MatrixXd;

inline std::map<std::string, TReferenceMatrix> ReadMatrixReference() {
    std::map<std::string, TReferenceMatrix> blocks;
    std::ifstream in(std::string(TAVIX_TEST_DATA_DIR) + "/matrix_reference.txt");
    EXPECT_TRUE(in) << "missing matrix_reference.txt";
    std::string name;
    while (in >> name) {
        if (name[0] == '#') {
            std::getline(in, name);
            continue;
        }
        int rows = 0, cols = 0;
        in >> rows >> cols;
        TReferenceMatrix m(rows, cols);
        for (int i = 0; i < rows; ++i) {
            for (int j = 0; j < cols; ++j) {
                std::string value;
                in >> value;
                m(i, j) = std::stod(value);
            }
        }
        EXPECT_TRUE(in) << "truncated block " << name;
        blocks[name] = m;
    }
    return blocks;
}

// The products, inverses and solutions of the reference are NumPy's, in double
// (ours run in extended precision): a product's entries are off by at most
// n u (|A||B|)_ij, under 9.1e-16 of the largest entry for these (n <= 7, u =
// 1.1e-16); an inverse or a solution by LAPACK's LU by about kappa n u, under
// 1.5e-14 with kappa below 22. Another machine's BLAS rounds within the same.
inline constexpr double kNumPyProduct = 1e-15;
inline constexpr double kNumPyInverse = 1e-13;

// The largest difference relative to the largest entry of the reference.
inline double RelativeError(const Eigen::MatrixXd& got, const Eigen::MatrixXd& expected) {
    EXPECT_EQ(got.rows(), expected.rows());
    EXPECT_EQ(got.cols(), expected.cols());
    if (got.rows() != expected.rows() || got.cols() != expected.cols()) {
        return 1e300;
    }
    return (got - expected).cwiseAbs().maxCoeff() / expected.cwiseAbs().maxCoeff();
}

} // namespace tavix::test
