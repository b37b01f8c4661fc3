#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time.
#   fuzz/run.sh [seconds-per-target]      (default 60)
# Environment: BUILD (build folder, default build-fuzz-targets beside fuzz/),
# WORK (corpora and findings, default $BUILD/work), CORPUS (the example
# programs that seed the pipeline, default ../shared/corpus), JOBS,
# BRAMBLER_WERROR (ON: compiler warnings fail the build).
# Exits non-zero when a target finds a crash, a leak, a sanitizer report, a
# broken invariant, a time-out or runs out of memory.
set -euo pipefail

seconds=${1:-60}
here=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$here")
build=${BUILD:-$repo/build-fuzz-targets}
work=${WORK:-$build/work}
corpus=${CORPUS:-$repo/../shared/corpus}
jobs=${JOBS:-4}
targets=(fuzz_pipeline fuzz_names fuzz_console_number fuzz_keyboard_line fuzz_reading)

CXX=${CXX:-clang++} cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBRAMBLER_WERROR="${BRAMBLER_WERROR:-OFF}" >/dev/null
cmake --build "$build" -j "$jobs"

# The pipeline's seeds: every example program once per report choice, behind
# the two option bytes the target reads first.
seeds=$work/seeds/fuzz_pipeline
mkdir -p "$seeds"
if [[ -d $corpus ]]; then
  for program in "$corpus"/*; do
    [[ -f $program ]] || continue
    for choice in 0 1 2; do
      { printf "\\x0${choice}\\x00"; cat "$program"; } >"$seeds/$choice-$(basename "$program")"
    done
  done
fi
# The reading's seeds: the example programs as they are.
mkdir -p "$work/seeds/fuzz_reading"
if [[ -d $corpus ]]; then
  for program in "$corpus"/*.BAS; do
    [[ -f $program ]] && cp "$program" "$work/seeds/fuzz_reading/"
  done
fi

failed=0
for target in "${targets[@]}"; do
  mkdir -p "$work/corpus/$target" "$work/seeds/$target" "$work/findings/$target"
  echo "== $target: ${seconds}s"
  # A fault stops the target: its input is kept in findings/ and the run fails.
  if ! "$build/$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
      -max_len=16384 -print_final_stats=1 \
      -artifact_prefix="$work/findings/$target/" \
      "$work/corpus/$target" "$work/seeds/$target"; then
    echo "== $target FAILED; inputs in $work/findings/$target/" >&2
    failed=1
  fi
done
exit "$failed"
