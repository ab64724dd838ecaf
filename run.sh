#!/usr/bin/env bash
# Installs what is missing, builds the Release program and starts it; arguments
# are handed to the program (an optional document to open).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps
cmake --preset default >/dev/null
cmake --build --preset default --target tavix tavix_share
exec build/bin/tavix "$@"
