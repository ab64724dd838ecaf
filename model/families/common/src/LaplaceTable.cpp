#include "tavix/families/common/LaplaceTable.h"

#include <numbers>

namespace tavix::families {

namespace {

// cos(pi j (k + 1/2)/n), the cosines of n Chebyshev points, n = 16 or 48.
template <int N>
const std::array<std::array<double, N>, N>& Cosines() {
    static const auto table = [] {
        std::array<std::array<double, N>, N> c{};
        for (int j = 0; j < N; ++j) {
            for (int k = 0; k < N; ++k) {
                c[static_cast<std::size_t>(j)][static_cast<std::size_t>(k)] =
                    std::cos(std::numbers::pi * j * (k + 0.5) / N);
            }
        }
        return c;
    }();
    return table;
}

double Cosine(int nodes, int j, int k) {
    const auto row = static_cast<std::size_t>(j);
    const auto column = static_cast<std::size_t>(k);
    return nodes == 48 ? Cosines<48>()[row][column] : Cosines<16>()[row][column];
}

} // namespace

std::size_t TLaplaceTable::PieceCount() const {
    std::size_t n = 0;
    for (const auto& [index, piece] : Pieces_) {
        n += piece.Usable ? 1 : 0;
    }
    return n;
}

double TLaplaceTable::Node(int index, int k) const {
    const double half = 0.5 * Decades() * std::numbers::ln10;
    return (2 * index + 1) * half + half * Cosine(Nodes(), 1, k);
}

void TLaplaceTable::Fit(TPiece& piece, const std::array<double, MaxNodes>& g) const {
    const int nodes = Nodes();
    for (int j = 0; j < nodes; ++j) {
        double sum = 0.0;
        for (int k = 0; k < nodes; ++k) {
            sum += g[static_cast<std::size_t>(k)] * Cosine(nodes, j, k);
        }
        piece.C[static_cast<std::size_t>(j)] = (j == 0 ? 1.0 : 2.0) * sum / nodes;
    }
    // The last two coefficients measure what the series leaves out: where they
    // are not below SmoothnessBound (the kernel has a step or a kink in the
    // piece, or is not smooth to its rounding), the kernel serves the piece.
    const auto last = static_cast<std::size_t>(nodes - 1);
    piece.Usable = std::abs(piece.C[last]) + std::abs(piece.C[last - 1]) <= SmoothnessBound;
}

double TLaplaceTable::Value(const TPiece& piece, int index, double s) const {
    const double half = 0.5 * Decades() * std::numbers::ln10;
    const double t = (std::log(s) - (2 * index + 1) * half) / half;
    double b1 = 0.0;
    double b2 = 0.0;
    for (int j = Nodes() - 1; j >= 1; --j) {
        const double b0 = 2.0 * t * b1 - b2 + piece.C[static_cast<std::size_t>(j)];
        b2 = b1;
        b1 = b0;
    }
    return std::exp(t * b1 - b2 + piece.C[0]) / s;
}

} // namespace tavix::families
