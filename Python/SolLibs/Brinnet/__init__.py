"""Brinnet: type-curve matching engine and well-test process interface (class WTM).

Filled in by a later change; the package exists so that callers can already
import it.
"""
