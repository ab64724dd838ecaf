"""Gastrel: numerical well-test models (class V___ and its solvers).

Filled in by a later change; the package exists so that callers can already
import it.
"""
