#pragma once
// A member's Laplace value over ln s, for the rows whose kernel is costly and
// smooth (TKernelSpec::Tabulated): the inversion's points of a curve come from
// one table in place of a kernel call each.
//
// The table holds g(v) = ln(s F(s)) at v = ln s on pieces of one decade
// (10^j <= s < 10^(j + 1)), each the Chebyshev series through g at the piece's
// Nodes Chebyshev points, made when a point first falls in it. F(s) is the
// transform of a pressure whose rise slows (its derivative a sum of decaying
// exponentials), so s F(s) is a Stieltjes function: analytic and without zeros
// off the negative axis, and g is analytic in the strip |Im v| < pi. On a piece
// of half-width ln(10)/2 its series' terms then fall as about 11^-k, and with
// Nodes = 16 the series gives F to some 1e-14 of itself (a homogeneous well
// with storage and skin over fourteen decades: 1.2e-13 at worst), which the
// inversion's weights turn into about 1e-10 of pD with eight terms.
//
// A piece where a node has no value, or a value that is not above 0, or whose
// last two coefficients add up to more than SmoothnessBound (a step or a kink
// in the kernel, which the series would smear), is not made: every point in
// it takes the kernel itself. A point outside the pieces'
// range (s not positive or not finite) also takes the kernel.

#include <array>
#include <cmath>
#include <map>
#include <vector>

namespace tavix::families {

class TLaplaceTable {
public:
    static constexpr int Nodes = 16;
    // The most the last two coefficients of a usable piece may add up to: g
    // to about 1e-13, F to 1e-13 of itself.
    static constexpr double SmoothnessBound = 1e-11;

    // Drops every piece (the member's values changed).
    void Clear() { Pieces_.clear(); }
    // The pieces made (the kernel was called Nodes times for each).
    std::size_t PieceCount() const;

    // F(s) from the table, kernel(x) at the nodes of the piece holding s when it
    // is first needed; kernel(s) itself where the piece cannot be made.
    template <class TKernel>
    double At(double s, TKernel&& kernel) {
        if (!(s > 0.0) || !std::isfinite(s)) {
            return kernel(s);
        }
        const int decade = static_cast<int>(std::floor(std::log10(s)));
        TPiece& piece = Pieces_[decade];
        if (!piece.Tried) {
            piece.Tried = true;
            Make(piece, decade, kernel);
        }
        if (!piece.Usable) {
            return kernel(s);
        }
        return Value(piece, decade, s);
    }

private:
    struct TPiece {
        bool Tried = false;
        bool Usable = false;
        std::array<double, Nodes> C{}; // the Chebyshev coefficients, the first halved
    };

    // The piece's node v of index k (ln s).
    static double Node(int decade, int k);
    template <class TKernel>
    void Make(TPiece& piece, int decade, TKernel& kernel) {
        std::array<double, Nodes> g{};
        for (int k = 0; k < Nodes; ++k) {
            const double x = std::exp(Node(decade, k));
            const double value = kernel(x) * x;
            if (!(value > 0.0) || !std::isfinite(value)) {
                return;
            }
            g[static_cast<std::size_t>(k)] = std::log(value);
        }
        Fit(piece, g);
    }
    static void Fit(TPiece& piece, const std::array<double, Nodes>& g);
    static double Value(const TPiece& piece, int decade, double s);

    std::map<int, TPiece> Pieces_;
};

} // namespace tavix::families
