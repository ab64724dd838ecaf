"""Independent high-precision transcriptions of the model kernels (mpmath).

Each module transcribes one group of kernels straight from the physics, in
mpmath, complex-safe (no absolute values and no tests on s, so that Talbot's
and de Hoog's contours may pass complex s), and written independently of the
C++: a different formulation wherever there is one (a full linear system where
the C++ carries coefficients inward, unscaled Bessel functions at 30 digits
where the C++ scales them).

    media        transfer functions f(s), well terms, line sources, circles
    doubleperm   the two-layer cross-flow system
    crossflow    the double-permeability families: the well, circles and bounded
                 members with their images mode by mode (fixed Talbot)
    twoskin      the double-permeability families with two skins: the same well
                 under their codes, the early/late storage law, their circles
    composite    radial composites of N zones
    twozone_modes  the two-zone composite with a fault or a closed wedge: the
                 unfolded plane's interface modes by collocation (fixed Talbot)
    storage      erfcx and the changing-storage laws and closures
    homogeneous  the homogeneous family: its well, circles and bounded members
    images       the reflection generator of image wells, the lattices by their
                 strip modes, the exact wedge's series, and wells of any medium
                 with their images inside storage and skin (fixed Talbot)
    fractures    the fractured-well families: the uniform-flux fracture and its
                 boundaries, the finite-conductivity fracture on a graded mesh
    inversion    Laplace inversion (Talbot, de Hoog, high-precision Stehfest)
    gauges       the gauge generator: a well's record from physics of its own
                 (other skin forms, the fault's image as a line source, the
                 fracture by its source integral), any rate history, a gauge's
                 noise; the synthetic matching suite's and several scenario
                 gauges come from it (a command line: gauges.py CASE.json)
    dense        the random systems of the dense-solve test, solved by NumPy
    curves       curve(code, values, times): a member's curve for the benches

`python3 -m oracles.tables` and `python3 -m oracles.images` (run from tools/)
write the CSV tables that the C++ tests read; CI reads the committed tables and
never runs mpmath.
"""

from .curves import NoTranscription, curve, tolerance  # noqa: F401
