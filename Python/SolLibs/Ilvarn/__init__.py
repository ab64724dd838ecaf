"""Ilvarn: fluid, rock and multiphase property correlations.

Filled in by a later change; the package exists so that callers can already
import it.
"""
