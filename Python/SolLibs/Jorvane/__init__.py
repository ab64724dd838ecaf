"""Jorvane: axis scale and tick step selection.

Filled in by a later change; the package exists so that callers can already
import it.
"""
