#!/usr/bin/env bash
# End-to-end benchmark: the built tool on a generated 64 MB program (and an
# 8 MB one for the linearity check), for report choices 1, 2 and 3, timed
# against `wc -w` on the same file in the same run.
#
#   bench/run_e2e.sh [BRAMBLER_BINARY [GENERATOR]]
#
# Builds nothing. Always exits 0: it reports figures and never fails a run.
# Environment: E2E_MB (64), E2E_SMALL_MB (8), E2E_SEED (1), E2E_REPEAT (1,
# best of), E2E_TIMEOUT (seconds per run, 900), E2E_KEEP (keep the folder),
# E2E_PROC_PEAK (read the peak from /proc even where /usr/bin/time exists),
# E2E_BIG_MB (1024: the listing alone of a program this large, whose peak
# memory must equal that of the 64 MB run; 0 skips it).

set -u

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
large_mb=${E2E_MB:-64}
small_mb=${E2E_SMALL_MB:-8}
seed=${E2E_SEED:-1}
repeat=${E2E_REPEAT:-1}
limit=${E2E_TIMEOUT:-900}

first_existing() {
  local candidate
  for candidate in "$@"; do
    if [[ -x $candidate && ! -d $candidate ]]; then
      echo "$candidate"
      return 0
    fi
  done
  return 1
}

tool=${1:-$(first_existing "$root/build-bench/brambler" "$root/build/brambler" || true)}
generator=${2:-$(first_existing "$root/build-bench/bench/generate_program" \
  "$root/build/bench/generate_program" || true)}
if [[ -z $tool || ! -x $tool ]]; then
  echo "run_e2e: no brambler binary (looked in build-bench/ and build/); build it first:"
  echo "  cmake --build build-bench --target brambler"
  exit 0
fi
if [[ -z $generator || ! -x $generator ]]; then
  echo "run_e2e: no generate_program binary; build it first:"
  echo "  cmake -S . -B build-bench -DBRAMBLER_BENCHMARKS=ON && cmake --build build-bench --target generate_program"
  exit 0
fi
# Both are run from a temporary folder: relative paths are made absolute first.
tool=$(cd "$(dirname "$tool")" && pwd)/$(basename "$tool")
generator=$(cd "$(dirname "$generator")" && pwd)/$(basename "$generator")

work=$(mktemp -d "${TMPDIR:-/tmp}/brambler-e2e.XXXXXX") || { echo "run_e2e: no temporary folder"; exit 0; }
if [[ -z ${E2E_KEEP:-} ]]; then
  trap 'rm -rf "$work"' EXIT
else
  echo "run_e2e: keeping $work"
fi
cd "$work" || exit 0

now() { echo "${EPOCHREALTIME/,/.}"; }
calc() { awk "BEGIN { printf \"$1\", $2 }" 2>/dev/null || echo "?"; }
have_time=0
[[ -x /usr/bin/time && -z ${E2E_PROC_PEAK:-} ]] && have_time=1
have_timeout=0
command -v timeout >/dev/null 2>&1 && have_timeout=1

# Peak resident memory in KB of a process, read from /proc until it ends;
# the process is stopped once it has run for the time limit.
watch_peak() {
  local pid=$1 peak=0 hwm start=$SECONDS
  while kill -0 "$pid" 2>/dev/null; do
    hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status" 2>/dev/null)
    [[ -n $hwm && $hwm -gt $peak ]] && peak=$hwm
    if ((SECONDS - start > limit)); then kill "$pid" 2>/dev/null; fi
    sleep 0.02
  done
  echo "$peak"
}

# One run of the tool, keys piped as the dialogue asks them: the file name,
# an empty answer to end the list, the destination, the menu number. Sets
# run_seconds, run_peak_kb, run_status.
run_tool() {
  local program=$1 choice=$2 start end
  local -a limited=("$tool")
  ((have_timeout)) && limited=(timeout "$limit" "$tool")
  rm -f OUT.TXT peak.txt
  start=$(now)
  if ((have_time)); then
    # time outside timeout: its figure covers the tool, and a stopped tool is reaped.
    printf '%s\n\nOUT.TXT\n%s\n' "$program" "$choice" |
      /usr/bin/time -f %M -o peak.txt "${limited[@]}" >/dev/null 2>&1
    run_status=$?
    end=$(now)
    run_peak_kb=$(tail -n 1 peak.txt 2>/dev/null)
    [[ $run_peak_kb =~ ^[0-9]+$ ]] || run_peak_kb="?"
  else
    printf '%s\n\nOUT.TXT\n%s\n' "$program" "$choice" | "$tool" >/dev/null 2>&1 &
    local pid=$!
    run_peak_kb=$(watch_peak "$pid")
    wait "$pid"
    run_status=$?
    end=$(now)
  fi
  run_seconds=$(calc "%.3f" "$end - $start")
}

# Best wall time of E2E_REPEAT runs; the peak and status of the last.
best_tool() {
  local program=$1 choice=$2 i best=""
  for ((i = 0; i < repeat; i++)); do
    run_tool "$program" "$choice"
    if [[ -z $best ]] || awk "BEGIN { exit !($run_seconds < $best) }"; then best=$run_seconds; fi
  done
  best_seconds=$best
}

best_wc() {
  local file=$1 i start end t best=""
  wc -w <"$file" >/dev/null  # the page cache holds the file before any timing
  for ((i = 0; i < repeat + 2; i++)); do
    start=$(now)
    wc -w <"$file" >/dev/null
    end=$(now)
    t=$(calc "%.4f" "$end - $start")
    if [[ -z $best ]] || awk "BEGIN { exit !($t < $best) }"; then best=$t; fi
  done
  echo "$best"
}

verdict() {  # value, limit, whether the run completed
  if (($3 == 0)); then
    echo "void"
    return
  fi
  awk "BEGIN { v = \"$1\"; if (v == \"?\" || v == \"\") print \"?\"; else print (v + 0 <= $2) ? \"met\" : \"MISSED\" }"
}

large_bytes=$((large_mb * 1048576))
small_bytes=$((small_mb * 1048576))
if ! "$generator" --bytes "$large_bytes" --seed "$seed" --out PROG.BAS ||
  ! "$generator" --bytes "$small_bytes" --seed "$seed" --out PROG8.BAS; then
  echo "run_e2e: the generator failed (disk full?) in $work"
  exit 0
fi

wc_large=$(best_wc PROG.BAS)
wc_small=$(best_wc PROG8.BAS)
echo "BRAMBLER end-to-end benchmark"
echo "tool:    $tool"
echo "cores:   $(nproc 2>/dev/null || echo '?') usable by the tool"
echo "program: ${large_mb} MB and ${small_mb} MB, seed $seed, best of $repeat run(s)"
echo "wc -w:   ${wc_large} s on ${large_mb} MB, ${wc_small} s on ${small_mb} MB"
if ((!have_time)); then echo "memory:  /usr/bin/time missing; peak read from /proc (VmHWM)"; fi
echo
printf '%-6s %8s %9s %9s  %-22s %10s  %-22s %12s  %s\n' choice MB/s "time s" "small s" \
  "tool/wc (target)" "peak KB" "linearity (target)" "report bytes" status

targets=([1]=1.0 [2]="" [3]=1.5)
for choice in 1 2 3; do
  best_tool PROG8.BAS "$choice"
  small_seconds=$best_seconds
  small_status=$run_status
  best_tool PROG.BAS "$choice"
  large_seconds=$best_seconds
  report_bytes=$(stat -c %s OUT.TXT 2>/dev/null || echo "none")
  status="exit $run_status"
  if ((run_status == 124 || run_status == 143)); then status="stopped after ${limit} s"; fi
  if [[ $report_bytes == none ]]; then
    status="$status, no report written"
  elif ((choice != 2)) && ! grep -q "REFERENCES:" OUT.TXT; then
    status="$status, no totals line: ended early?"
  elif ((choice == 2 && report_bytes < large_bytes)); then
    status="$status, listing shorter than the program: ended early?"
  fi
  ((small_status != 0)) && status="$status; ${small_mb} MB run: exit $small_status"
  # Figures of a run that did not finish its report say nothing about the targets.
  complete=0
  [[ $status == "exit 0" ]] && complete=1
  mbs=$(calc "%.1f" "$large_mb / ($large_seconds > 0 ? $large_seconds : 1e-9)")
  ratio=$(calc "%.2f" "$large_seconds / ($wc_large > 0 ? $wc_large : 1e-9)")
  linear=$(calc "%.2f" "$large_seconds / ($small_seconds > 0 ? $small_seconds : 1e-9)")
  if [[ -n ${targets[$choice]} ]]; then
    ratio_text="$ratio (<= ${targets[$choice]} $(verdict "$ratio" "${targets[$choice]}" "$complete"))"
  else
    ratio_text="$ratio"
  fi
  linear_text="$linear (<= 9 $(verdict "$linear" 9 "$complete"))"
  printf '%-6s %8s %9s %9s  %-22s %10s  %-22s %12s  %s\n' "$choice" "$mbs" "$large_seconds" \
    "$small_seconds" "$ratio_text" "$run_peak_kb" "$linear_text" "$report_bytes" "$status"
  ((choice == 2)) && listing_peak_kb=$run_peak_kb
done

# The listing keeps nothing per line, so its memory must not grow with the input.
big_mb=${E2E_BIG_MB:-1024}
if ((big_mb > 0)); then
  echo
  if "$generator" --bytes $((big_mb * 1048576)) --seed "$seed" --out BIG.BAS; then
    run_tool BIG.BAS 2
    rm -f BIG.BAS OUT.TXT
    echo "choice 2 on ${big_mb} MB: exit $run_status, ${run_seconds} s, peak ${run_peak_kb} KB" \
      "(${large_mb} MB: ${listing_peak_kb} KB; constant memory:" \
      "$(verdict "$(calc "%.2f" "$run_peak_kb / $listing_peak_kb")" 1.1 $((run_status == 0))))"
  else
    echo "choice 2 on ${big_mb} MB: the generator failed (disk full?); skipped"
  fi
fi
exit 0
