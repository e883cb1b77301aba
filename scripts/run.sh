#!/usr/bin/env bash
# Installs what the program needs and is missing, builds the optimised program alone (no tests,
# no benchmarks, in build/run) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --run
cmake --preset run
cmake --build --preset run
exec build/run/ui/sorvanta
