#include "tavix/families/common/LaplaceTable.h"

#include <numbers>
#include <vector>

namespace tavix::families {

namespace {

// cos(pi j (k + 1/2)/n), the cosines of n Chebyshev points, for each node
// count a table takes (multiples of 4 up to MaxNodes), made once.
using TCosines = std::vector<double>;

const TCosines& Cosines(int n) {
    static const auto tables = [] {
        std::array<TCosines, TLaplaceTable::MaxNodes / 4 + 1> all;
        for (int nodes = 4; nodes <= TLaplaceTable::MaxNodes; nodes += 4) {
            TCosines& c = all[static_cast<std::size_t>(nodes / 4)];
            c.resize(static_cast<std::size_t>(nodes * nodes));
            for (int j = 0; j < nodes; ++j) {
                for (int k = 0; k < nodes; ++k) {
                    c[static_cast<std::size_t>(j * nodes + k)] =
                        std::cos(std::numbers::pi * j * (k + 0.5) / nodes);
                }
            }
        }
        return all;
    }();
    return tables[static_cast<std::size_t>(n / 4)];
}

double Cosine(int nodes, int j, int k) {
    return Cosines(nodes)[static_cast<std::size_t>(j * nodes + k)];
}

} // namespace

void TLaplaceTable::Clear(TPieces pieces, double accuracy) {
    Pieces_.clear();
    Shape_ = pieces;
    Nodes_ = pieces == TPieces::Wide ? MaxNodes : 16;
    Bound_ = SmoothnessBound;
    if (pieces == TPieces::Wide && accuracy > SmoothnessBound) {
        // On a piece of four decades the series' terms fall as about 1.89^-k
        // (g analytic in |Im ln s| < pi): the fewest nodes (a multiple of 4,
        // at least 24) whose last terms are a tenth of the accuracy, and a
        // tenth of it the bound on the tail.
        Nodes_ = 24;
        while (Nodes_ < MaxNodes && std::pow(1.89, -Nodes_) > 0.1 * accuracy) {
            Nodes_ += 4;
        }
        Bound_ = 0.1 * accuracy;
    }
}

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
    // are not below the bound (the kernel has a step or a kink in the piece,
    // or is not smooth to the table's accuracy), the kernel serves the piece.
    const auto last = static_cast<std::size_t>(nodes - 1);
    piece.Usable = std::abs(piece.C[last]) + std::abs(piece.C[last - 1]) <= Bound_;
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
