#!/usr/bin/env bash
# Builds the fuzz targets of the calculation core (fuzz/, with clang) and runs each for
# FUZZ_SECONDS seconds (default 30) on a copy of its seed corpus; fails on any finding.
# Findings are kept in build/fuzz/findings/<target>/; rerun one with build/fuzz/<target> <file>.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/fuzz"
seconds="${FUZZ_SECONDS:-30}"
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "FUZZ_SECONDS must be a positive whole number of seconds, not '$seconds'" >&2
  exit 2
fi

if ! command -v clang++ >/dev/null; then
  echo "clang++ is missing: scripts/install-deps.sh installs clang and libclang-rt-14-dev" >&2
  exit 2
fi

cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++
cmake --build "$build"

targets=(fuzz_number_entry fuzz_text_forms fuzz_set_odds fuzz_odds_entry fuzz_returns fuzz_number_edit_text fuzz_analysis fuzz_extended_steps
  fuzz_soft_extended fuzz_decimal_to_extended fuzz_slip_reader)
failed=()
for target in "${targets[@]}"; do
  # The run adds what it learns to a copy, so the committed seeds stay as they are.
  corpus="$build/corpus/$target"
  findings="$build/findings/$target"
  log="$build/$target.log"
  rm -rf "$corpus" "$findings"
  mkdir -p "$corpus" "$findings"
  cp "$root/fuzz/corpus/$target"/* "$corpus"/

  options=(-max_total_time="$seconds" -print_final_stats=1 -timeout=10 -artifact_prefix="$findings/")
  if [ -f "$root/fuzz/$target.dict" ]; then
    options+=(-dict="$root/fuzz/$target.dict")
  fi

  echo "== $target: fuzzing for ${seconds}s"
  status=0
  "$build/$target" "${options[@]}" "$corpus" >"$log" 2>&1 || status=$?
  executions="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
  echo "$target: ${executions:-unknown} executions"
  if [ "$status" -ne 0 ] || [ -n "$(ls -A "$findings")" ]; then
    echo "$target: FAILED (exit status $status); log $log" >&2
    grep -E -A4 'property broken|ERROR:|runtime error|Test unit written' "$log" >&2 || tail -n 40 "$log" >&2
    failed+=("$target")
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "Findings in: ${failed[*]}" >&2
  exit 1
fi
echo "All fuzz targets passed."
