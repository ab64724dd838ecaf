"""Hollyn: well-test process for the numerical models (class ZOZI).

Filled in by a later change; the package exists so that callers can already
import it.
"""
