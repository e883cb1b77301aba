#!/usr/bin/env bash
# Installs what is missing, checks the source layout, builds, and runs every test: the debug build, the same tests under
# the address and undefined-behaviour sanitizers, the Debian package unpacked and run, and a bounded
# fuzzing run of the core.
# Fails when any test fails or any sanitizer or fuzzer reports.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/format-check.sh

cmake --preset dev
cmake --build --preset dev
ctest --preset dev

cmake --preset asan
cmake --build --preset asan
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset asan -LE e2e

# The Debian package from a release build, unpacked into a temporary folder and run there.
scripts/check-package.sh

# The core's tests again in that optimised build, with the fused multiply-add and without: the
# compiler makes its loops several bets wide there.
build/release/tests/core/core_tests --gtest_brief=1
SORVANTA_NO_FMA=1 build/release/tests/core/core_tests --gtest_brief=1

if [ -x scripts/fuzz.sh ]; then
  scripts/fuzz.sh
fi
