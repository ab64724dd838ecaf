#include "tavix/matrix/Matrix.h"

#include "ReferenceData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace tavix {
namespace {

using test::kNumPyInverse;
using test::kNumPyProduct;
using test::ReadMatrixReference;
using test::RelativeError;

std::unique_ptr<TMatrix> FromReference(const Eigen::MatrixXd& m) {
    auto result = GetMatrix(static_cast<int>(m.rows()), static_cast<int>(m.cols()));
    for (int i = 1; i <= result->Rows(); ++i) {
        for (int j = 1; j <= result->Cols(); ++j) {
            result->Set(i, j, m(i - 1, j - 1));
        }
    }
    return result;
}

Eigen::MatrixXd ToDouble(const TMatrix& m) {
    return m.Cells().cast<double>();
}

std::string MatrixError(const std::function<void()>& action) {
    try {
        action();
    } catch (const EMatrixException& e) {
        return e.what();
    }
    return {};
}

const std::string kRow(kMatrixRowOutOfRange);
const std::string kCol(kMatrixColOutOfRange);
const std::string kNoInverse(kMatrixNoInverse);
const std::string kBadProduct(kMatrixBadFactorMatrix);

TEST(Matrix, NewMatrixIsZeroFilledAndOneBased) {
    const auto m = GetMatrix(2, 3);
    EXPECT_EQ(m->Rows(), 2);
    EXPECT_EQ(m->Cols(), 3);
    for (int i = 1; i <= 2; ++i) {
        for (int j = 1; j <= 3; ++j) {
            EXPECT_EQ(m->GetCell(i, j), 0.0L);
        }
    }
    m->SetCell(2, 3, 1.0L / 3.0L);
    EXPECT_EQ(m->Get(2, 3), 1.0L / 3.0L); // kept in extended precision
    EXPECT_EQ(m->Cells()(1, 2), 1.0L / 3.0L);
}

TEST(Matrix, RangeAndShapeErrors) {
    EXPECT_EQ(MatrixError([] { GetMatrix(0, 2); }), kRow);
    EXPECT_EQ(MatrixError([] { GetMatrix(2, -1); }), kCol);
    const auto m = GetMatrix(2, 3);
    EXPECT_EQ(MatrixError([&] { m->Get(0, 1); }), kRow);
    EXPECT_EQ(MatrixError([&] { m->Get(3, 4); }), kRow);
    EXPECT_EQ(MatrixError([&] { m->Set(1, 4, 1); }), kCol);
    EXPECT_EQ(MatrixError([&] { m->SetAt(3, 1); }), kRow);
    EXPECT_EQ(MatrixError([&] { m->Multiply(*GetMatrix(2, 3)); }), kBadProduct);
    EXPECT_EQ(MatrixError([&] { m->Product(*GetMatrix(2, 1)); }), kBadProduct);
    EXPECT_EQ(MatrixError([&] { m->Inverse(); }), kNoInverse);
    EXPECT_EQ(MatrixError([&] { m->Solve(*GetMatrix(2, 1)); }), kNoInverse);
    EXPECT_EQ(MatrixError([] { GetMatrix(3, 3)->Solve(*GetMatrix(2, 1)); }), kBadProduct);
}

TEST(Matrix, SingularOrNonFiniteSystemsAreRefused) {
    const auto cases = {
        Eigen::MatrixXd{{1, 2}, {2, 4}},                  // dependent rows
        Eigen::MatrixXd{{1, 0, 2}, {0, 0, 0}, {3, 1, 4}}, // zero row
        Eigen::MatrixXd{{1, 0}, {5, 0}},                  // zero column
        Eigen::MatrixXd{{0}},
        Eigen::MatrixXd{{1, std::numeric_limits<double>::quiet_NaN()}, {0, 1}},
        Eigen::MatrixXd{{1, std::numeric_limits<double>::infinity()}, {0, 1}},
    };
    for (const auto& a : cases) {
        const auto m = FromReference(a);
        EXPECT_EQ(MatrixError([&] { m->Inverse(); }), kNoInverse) << a;
        EXPECT_EQ(MatrixError([&] { m->Solve(*GetMatrix(m->Rows(), 1)); }), kNoInverse) << a;
        // The matrix is left as it was.
        const Eigen::ArrayXXd cells = ToDouble(*m).array();
        EXPECT_TRUE((cells == a.array() || (cells.isNaN() && a.array().isNaN())).all()) << a;
    }
}

TEST(Matrix, InPlaceOperations) {
    auto m = FromReference(Eigen::MatrixXd{{1, -2}, {3, 4}});
    m->Scale(-1);
    EXPECT_EQ(ToDouble(*m), (Eigen::MatrixXd{{-1, 2}, {-3, -4}}));
    m->Scale(0.01L);
    EXPECT_NEAR(static_cast<double>(m->Get(2, 2)), -0.04, 1e-17);
    m->SetAt(2, 1e-4L);
    EXPECT_EQ(m->Get(2, 2), 1e-4L);
    const auto other = GetMatrix(1, 3);
    other->Set(1, 2, 7);
    m->Assign(*other);
    EXPECT_EQ(m->Rows(), 1);
    EXPECT_EQ(m->Cols(), 3);
    EXPECT_EQ(m->Get(1, 2), 7.0L);
}

TEST(Matrix, AgreesWithNumPy) {
    const auto ref = ReadMatrixReference();
    for (const std::string c : {"random3", "random4", "random7"}) {
        const auto a = FromReference(ref.at(c + "/A"));
        const auto b = FromReference(ref.at(c + "/B"));
        EXPECT_LT(RelativeError(ToDouble(*a->Multiply(*b)), ref.at(c + "/AB")), kNumPyProduct) << c;
        EXPECT_LT(RelativeError(ToDouble(*a->Product(*b)), ref.at(c + "/AB")), kNumPyProduct) << c;
        EXPECT_EQ(ToDouble(*a->Transpose()), ref.at(c + "/At")) << c;
        EXPECT_LT(RelativeError(ToDouble(*a->Inverse()), ref.at(c + "/Ainv")), kNumPyInverse) << c;
        EXPECT_LT(RelativeError(ToDouble(*a->Solve(*b)), ref.at(c + "/X")), kNumPyInverse) << c;
        // The inverse times the matrix is the identity to extended precision.
        const auto identity = a->Inverse()->Multiply(*a);
        const auto n = identity->Rows();
        EXPECT_LT((identity->Cells() - TMatrix::TStorage::Identity(n, n)).cwiseAbs().maxCoeff(),
                  1e-16L)
            << c;
    }
    const auto p = FromReference(ref.at("rect/P"));
    const auto pq = p->Multiply(*FromReference(ref.at("rect/Q")));
    EXPECT_EQ(pq->Rows(), 2);
    EXPECT_EQ(pq->Cols(), 4);
    EXPECT_LT(RelativeError(ToDouble(*pq), ref.at("rect/PQ")), kNumPyProduct);
}

TEST(Matrix, BadlyScaledSystemsAsTheCompositeKernelsSolveThem) {
    // scaled7: rows and columns spread over 120 decades; pivot7: a first row scaled
    // so that its small first entry is the largest of its column. Both solved with
    // the kernels' call sequence: zero-filled matrices from GetMatrix, SetCell,
    // Inverse, Multiply, GetCell; and directly with Solve.
    const auto ref = ReadMatrixReference();
    for (const std::string c : {"scaled7", "pivot7"}) {
        const Eigen::MatrixXd& a = ref.at(c + "/A");
        const Eigen::MatrixXd& b = ref.at(c + "/b");
        const Eigen::MatrixXd& x = ref.at(c + "/X");
        const auto A = GetMatrix(7, 7);
        const auto y = GetMatrix(7, 1);
        for (int i = 1; i <= 7; ++i) {
            for (int j = 1; j <= 7; ++j) {
                A->SetCell(i, j, a(i - 1, j - 1));
            }
            y->SetCell(i, 1, b(i - 1, 0));
        }
        const auto viaInverse = A->Inverse()->Multiply(*y);
        const auto direct = A->Solve(*y);
        for (int i = 1; i <= 7; ++i) {
            const double expected = x(i - 1, 0);
            EXPECT_NEAR(static_cast<double>(viaInverse->GetCell(i, 1)), expected,
                        1e-14 * std::fabs(expected))
                << c << " " << i;
            EXPECT_NEAR(static_cast<double>(direct->GetCell(i, 1)), expected,
                        1e-15 * std::fabs(expected))
                << c << " " << i;
        }
    }
}

TEST(Matrix, DampedGaussNewtonStepAsTheMatchingFormsIt) {
    // delta = -(J'J + lam I)^-1 J'r with the matching's operations: Transpose,
    // Multiply, SetAt on the diagonal, Inverse, Product with a column, Scale(-1).
    const auto ref = ReadMatrixReference();
    const auto J = FromReference(ref.at("lm/J"));
    const auto r = FromReference(ref.at("lm/r"));
    const long double lambda = ref.at("lm/lam")(0, 0);
    const auto Jt = J->Transpose();
    const auto normal = Jt->Multiply(*J);
    const auto damped = GetMatrix(normal->Rows(), normal->Cols());
    damped->Assign(*normal);
    for (int k = 1; k <= damped->Rows(); ++k) {
        damped->SetAt(k, normal->Get(k, k) + lambda);
    }
    const auto gradient = Jt->Product(*r);
    const auto delta = damped->Inverse()->Product(*gradient);
    delta->Scale(-1);
    EXPECT_LT(RelativeError(ToDouble(*delta), ref.at("lm/delta")), 1e-14);
}

} // namespace
} // namespace tavix
