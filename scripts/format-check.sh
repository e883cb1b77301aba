#!/usr/bin/env bash
# Fails when a C++ source file of the program, its benchmarks, its fuzz targets or its tests differs
# from the layout .clang-format describes. A test's table of cases is laid out by hand, a row per
# case, which the formatter would pack into paragraphs, so each such table sits between
# "// clang-format off" and "// clang-format on"; the rest of a test is held to the layout.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files 'core/*.h' 'core/*.cpp' 'ui/*.h' 'ui/*.cpp' 'errors/*.h' 'errors/*.cpp' 'analysis/*.h' 'analysis/*.cpp' 'slips/*.h' 'slips/*.cpp' 'cli/*.h' 'cli/*.cpp' 'bench/*.h' 'bench/*.cpp' 'fuzz/*.h' 'fuzz/*.cpp' 'tests/*.h' 'tests/*.cpp')
clang-format --dry-run -Werror "${files[@]}"
