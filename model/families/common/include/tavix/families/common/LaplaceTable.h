#pragma once
// A member's Laplace value over ln s, for the rows whose kernel is costly and
// smooth (TKernelSpec::Tabulated): the inversion's points of a curve come from
// one table in place of a kernel call each.
//
// The table holds g(v) = ln(s F(s)) at v = ln s on pieces of four decades
// (10^4j <= s < 10^(4j + 4)), each the Chebyshev series through g at the
// piece's 48 Chebyshev points, made when a point first falls in it. F(s) is
// the transform of a pressure whose rise slows (its derivative a sum of
// decaying exponentials), so s F(s) is a Stieltjes function: analytic and
// without zeros off the negative axis, and g is analytic in the strip
// |Im v| < pi. The nearest singularity lying pi away whatever the piece's
// width, wide pieces need the fewest nodes a decade: on a piece of half-width
// 2 ln(10) the series' terms fall as about 1.9^-k, and with 48 nodes (twelve
// a decade, against sixteen on pieces of one decade) the series gives F to
// some 1e-14 of itself (a homogeneous well with storage and skin over fourteen
// decades: below 3e-13 at worst), which the inversion's weights turn into
// about 1e-10 of pD with eight terms and 1e-8 with the twelve of the open
// wedges. The pieces start at whole multiples of their width, so that a value
// does not depend on which points were asked first; a type curve from tD 1e-3
// to 1e7 (s 7e-8 to 5.5e3) takes three.
//
// A kernel whose value steps slightly with s at some inputs (a quadrature
// whose panels follow s) takes pieces of one decade with 16 nodes there
// (TPieces::Decade), so that a step leaves only its own decade to the kernel.
//
// A kernel whose own error is far above 1e-13 of its value may declare the
// accuracy its table needs (TKernelSpec::TableAccuracy): its wide pieces then
// take fewer nodes, the fewest of 24, 32 and 40 whose series' terms have
// fallen (as 1.89^-k) to a tenth of that accuracy, and a piece is refused only
// where its last two coefficients pass the accuracy itself. A kernel smooth at
// that accuracy but not at its rounding (a ripple far below its own error) so
// keeps its table.
//
// A piece where a node has no value, or a value that is not above 0, or whose
// last two coefficients add up to more than the bound (SmoothnessBound, or
// the declared accuracy: a step or a kink in the kernel, which the series
// would smear), is not made: every point in it takes the kernel itself. A point outside the pieces'
// range (s not positive or not finite) also takes the kernel.

#include <array>
#include <cmath>
#include <map>
#include <vector>

namespace tavix::families {

class TLaplaceTable {
public:
    // The pieces' width: four decades with 48 nodes, or one with 16.
    enum class TPieces { Wide, Decade };
    static constexpr int MaxNodes = 48;
    // The most the last two coefficients of a usable piece may add up to: g
    // to about 1e-13, F to 1e-13 of itself.
    static constexpr double SmoothnessBound = 1e-11;

    // Drops every piece (the member's values changed), the next ones of the
    // given width, good to the given accuracy of F (0: to about 1e-13; only
    // the wide pieces take a declared accuracy).
    void Clear(TPieces pieces = TPieces::Wide, double accuracy = 0.0);
    // The pieces made (the kernel was called Nodes() times for each).
    std::size_t PieceCount() const;
    // The nodes of a piece of the current width and accuracy.
    int Nodes() const { return Nodes_; }

    // F(s) from the table, kernel(x) at the nodes of the piece holding s when it
    // is first needed; kernel(s) itself where the piece cannot be made.
    template <class TKernel>
    double At(double s, TKernel&& kernel) {
        if (!(s > 0.0) || !std::isfinite(s)) {
            return kernel(s);
        }
        const int index = static_cast<int>(std::floor(std::log10(s) / Decades()));
        TPiece& piece = Pieces_[index];
        if (!piece.Tried) {
            piece.Tried = true;
            Make(piece, index, kernel);
        }
        if (!piece.Usable) {
            return kernel(s);
        }
        return Value(piece, index, s);
    }

private:
    struct TPiece {
        bool Tried = false;
        bool Usable = false;
        std::array<double, MaxNodes> C{}; // the Chebyshev coefficients, the first halved
    };

    int Decades() const { return Shape_ == TPieces::Wide ? 4 : 1; }
    // The node k (its ln s) of the piece index j, 10^(jw) <= s < 10^(jw + w)
    // for pieces of w decades.
    double Node(int index, int k) const;
    template <class TKernel>
    void Make(TPiece& piece, int index, TKernel& kernel) {
        std::array<double, MaxNodes> g{};
        for (int k = 0; k < Nodes(); ++k) {
            const double x = std::exp(Node(index, k));
            const double value = kernel(x) * x;
            if (!(value > 0.0) || !std::isfinite(value)) {
                return;
            }
            g[static_cast<std::size_t>(k)] = std::log(value);
        }
        Fit(piece, g);
    }
    void Fit(TPiece& piece, const std::array<double, MaxNodes>& g) const;
    double Value(const TPiece& piece, int index, double s) const;

    TPieces Shape_ = TPieces::Wide;
    int Nodes_ = MaxNodes;
    double Bound_ = SmoothnessBound;
    std::map<int, TPiece> Pieces_;
};

} // namespace tavix::families
