#include "tavix/families/common/LaplaceTable.h"

#include <numbers>

namespace tavix::families {

namespace {

constexpr double Half = 0.5 * std::numbers::ln10; // a piece's half-width in ln s

double Middle(int decade) {
    return (decade + 0.5) * std::numbers::ln10;
}

// cos(pi j (k + 1/2)/Nodes), the Chebyshev points' cosines.
const std::array<std::array<double, TLaplaceTable::Nodes>, TLaplaceTable::Nodes>& Cosines() {
    static const auto table = [] {
        std::array<std::array<double, TLaplaceTable::Nodes>, TLaplaceTable::Nodes> c{};
        for (int j = 0; j < TLaplaceTable::Nodes; ++j) {
            for (int k = 0; k < TLaplaceTable::Nodes; ++k) {
                c[static_cast<std::size_t>(j)][static_cast<std::size_t>(k)] =
                    std::cos(std::numbers::pi * j * (k + 0.5) / TLaplaceTable::Nodes);
            }
        }
        return c;
    }();
    return table;
}

} // namespace

std::size_t TLaplaceTable::PieceCount() const {
    std::size_t n = 0;
    for (const auto& [decade, piece] : Pieces_) {
        n += piece.Usable ? 1 : 0;
    }
    return n;
}

double TLaplaceTable::Node(int decade, int k) {
    return Middle(decade) + Half * Cosines()[1][static_cast<std::size_t>(k)];
}

void TLaplaceTable::Fit(TPiece& piece, const std::array<double, Nodes>& g) {
    const auto& cosines = Cosines();
    for (std::size_t j = 0; j < static_cast<std::size_t>(Nodes); ++j) {
        double sum = 0.0;
        for (std::size_t k = 0; k < static_cast<std::size_t>(Nodes); ++k) {
            sum += g[k] * cosines[j][k];
        }
        piece.C[j] = (j == 0 ? 1.0 : 2.0) * sum / Nodes;
    }
    // The last two coefficients measure what the series leaves out: where they
    // are not below SmoothnessBound (the kernel has a step or a kink in the
    // piece, or is not smooth to its rounding), the kernel serves the piece.
    piece.Usable = std::abs(piece.C[Nodes - 1]) + std::abs(piece.C[Nodes - 2]) <= SmoothnessBound;
}

double TLaplaceTable::Value(const TPiece& piece, int decade, double s) {
    const double t = (std::log(s) - Middle(decade)) / Half;
    double b1 = 0.0;
    double b2 = 0.0;
    for (int j = Nodes - 1; j >= 1; --j) {
        const double b0 = 2.0 * t * b1 - b2 + piece.C[static_cast<std::size_t>(j)];
        b2 = b1;
        b1 = b0;
    }
    return std::exp(t * b1 - b2 + piece.C[0]) / s;
}

} // namespace tavix::families
