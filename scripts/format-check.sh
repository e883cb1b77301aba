#!/usr/bin/env bash
# Fails when a source file of the program, its benchmarks or its fuzz targets differs from the
# layout .clang-format describes. Tests are left out: their case tables are laid out by hand, a
# row per case, which the formatter would pack into paragraphs.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files 'core/*.h' 'core/*.cpp' 'ui/*.h' 'ui/*.cpp' 'errors/*.h' 'errors/*.cpp' 'analysis/*.h' 'analysis/*.cpp' 'slips/*.h' 'slips/*.cpp' 'cli/*.h' 'cli/*.cpp' 'bench/*.h' 'bench/*.cpp' 'fuzz/*.h' 'fuzz/*.cpp')
clang-format --dry-run -Werror "${files[@]}"
