"""The long-record oracle of the high-velocity model (highvelocity_long.py)
against the other transcription and against textbook limits: its double
precision scheme is highvelocity.py's 30-digit one on the short record, its
Laplace well inverts the same by Talbot's and de Hoog's methods and has the
unit slope of storage and the semi-log line of radial flow."""
import math
import os
import sys

import mpmath as mp
import numpy as np
import pytest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

from oracles import highvelocity, highvelocity_long  # noqa: E402


@pytest.mark.parametrize("case", highvelocity.CASES)
def test_the_scheme_is_the_30_digit_transcription(case):
    nodes = [highvelocity.TIME_FACTOR * h for h in highvelocity.record()]
    ours = highvelocity_long.scheme(nodes, *case)
    theirs = np.array([float(p) for p in highvelocity.nodes_curve(nodes, *case)])
    assert np.allclose(ours, theirs, rtol=1e-9, atol=0)


def test_talbot_and_de_hoog_agree_on_the_laplace_well():
    for td in (5e2, 6e4, 1.8e6):
        talbot = highvelocity_long.invert(500.0, 2.0, td)
        dehoog = highvelocity_long.invert(500.0, 2.0, td, method="dehoog")
        assert abs(talbot - dehoog) < mp.mpf(10) ** -12 * abs(talbot)


def test_the_laplace_well_has_the_storage_line_and_the_semilog_line():
    cd, skin = 500.0, 2.0
    # Pure storage while the well unloads: pwD = tD / CD.
    assert float(highvelocity_long.invert(cd, skin, 1e-3 * cd)) == pytest.approx(1e-3, rel=0.01)
    # Long after: (ln tD + 0.80907) / 2 + S, less the storage's tail of about
    # CD ln(tD) / (2 tD) (0.1 % here).
    td = 1e4 * cd
    line = 0.5 * (math.log(td) + 0.80907) + skin
    assert float(highvelocity_long.invert(cd, skin, td)) == pytest.approx(line, rel=2e-3)

