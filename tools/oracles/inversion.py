"""Laplace inversion at high precision.

Talbot's and de Hoog's methods need the kernel at complex s; the H-type
(erfcx) kernels are evaluated on the real axis only (Talbot's contour runs
where exp(z^2) erfc(z) loses every digit), with mpmath's Stehfest at the
working precision.

over_times(f, times) evaluates f at every time of a curve, three at once.
"""
import multiprocessing

import mpmath as mp


def invert(laplace, t, method="talbot", dps=30, degree=None):
    """mpmath's inversion at t. Without degree mpmath picks the number of terms
    from the working precision (Stehfest: 2.93 dps terms at as many digits);
    with it, that many terms at the precision they need (Stehfest: 1.38
    digits a term)."""
    with mp.workdps(dps):
        if degree is None:
            return mp.invertlaplace(laplace, mp.mpf(t), method=method)
        return mp.invertlaplace(laplace, mp.mpf(t), method=method, degree=degree)


_TASK = None


def _task_at(t):
    return _TASK(t)


def over_times(f, times, processes=3):
    """[f(t) for t in times], computed by a pool of forked processes (so f may
    be a closure); in order in a pool's own worker or for a few times."""
    times = list(times)
    if len(times) < 2 * processes or multiprocessing.current_process().daemon:
        return [f(t) for t in times]
    global _TASK
    _TASK = f
    try:
        with multiprocessing.get_context("fork").Pool(processes) as pool:
            return pool.map(_task_at, times, chunksize=1)
    finally:
        _TASK = None
