"""Keswin: dispatcher of JSON requests by MID (function Run).

Filled in by a later change; the package exists so that callers can already
import it.
"""
