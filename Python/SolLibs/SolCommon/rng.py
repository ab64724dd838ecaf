"""Random generators for the population-based minimisers.

A minimiser draws through an object with two methods, the ones NumPy's
numpy.random module, RandomState and Generator all offer:

- random(size): uniform numbers in [0, 1); size an int or a shape tuple
  (an array of that shape), or None (one float);
- uniform(low, high): one uniform number in [low, high).

resolve_rng() turns a caller's setting into such an object; ScriptedRandom
returns a fixed sequence so that a test can follow one generation by hand.
"""

import numbers

import numpy


def resolve_rng(setting=None):
    """The generator for a setting.

    None: NumPy's global generator (unseeded unless the caller seeded it);
    an int: a new generator seeded with it, so that runs repeat;
    an object with random() and uniform(): that object itself."""
    if setting is None:
        return numpy.random
    if isinstance(setting, (bool, numpy.bool_)):
        raise TypeError("a random generator or an integer seed is required")
    if isinstance(setting, (numbers.Integral, numpy.integer)):
        return numpy.random.default_rng(int(setting))
    if callable(getattr(setting, "random", None)) and callable(
            getattr(setting, "uniform", None)):
        return setting
    raise TypeError("a random generator or an integer seed is required")


class ScriptedRandom:
    """A generator that hands out a given sequence of numbers in order.

    random(size) fills its result from the sequence in C order; uniform(low,
    high) takes the next number v and returns low + (high - low) * v. With
    cycle=True the sequence repeats; otherwise running out raises
    RuntimeError. ``calls`` records each call as (name, size)."""

    def __init__(self, values, cycle=False):
        self._values = [float(v) for v in values]
        if not self._values:
            raise ValueError("ScriptedRandom needs at least one value")
        self._pos = 0
        self._cycle = cycle
        self.calls = []

    def _next(self):
        if self._pos >= len(self._values):
            if not self._cycle:
                raise RuntimeError("scripted random sequence exhausted")
            self._pos = 0
        v = self._values[self._pos]
        self._pos += 1
        return v

    @property
    def used(self):
        """How many numbers have been handed out."""
        return self._pos

    def random(self, size=None):
        self.calls.append(("random", size))
        if size is None:
            return self._next()
        shape = (size,) if isinstance(size, numbers.Integral) else tuple(size)
        count = int(numpy.prod(shape, dtype=numpy.int64))
        return numpy.array([self._next() for _ in range(count)],
                           dtype=numpy.float64).reshape(shape)

    def uniform(self, low=0.0, high=1.0, size=None):
        self.calls.append(("uniform", size))
        if size is not None:
            raise TypeError("ScriptedRandom.uniform draws one number")
        return low + (high - low) * self._next()
