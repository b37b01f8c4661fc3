#!/usr/bin/env bash
# End-to-end benchmark: the built tool against peers on the same files, side
# by side and interleaved in one run, each figure the median of E2E_RUNS,
# pinned to one processor (taskset -c) and unpinned, on two generated mixes:
# "plain" (the generator's usual program) and "short" (one statement a line,
# many more names). Prints each ratio with its target:
#   choice 1 / wc -w <= 0.6 and choice 3 / wc -w <= 0.8 (on one processor),
#   choice 2 / cat FILE > OUT <= 3, 64 MB time / 8 MB time <= 9,
#   peak memory <= 4 bytes per reference on the 64 MB programs,
#   a run on a one-line program <= 2 x /bin/true (both run E2E_STARTS times
#   by this shell), each further file of a run < 0.3 ms;
# then the instructions per input byte of each choice where perf or
# valgrind can count them. The machine may be busy: the peers are measured
# between the tool's runs, so that a slow minute slows both.
#
#   bench/run_e2e.sh [BRAMBLER_BINARY [GENERATOR]]
#
# Builds nothing. Always exits 0: it reports figures and never fails a run.
# Environment: E2E_MB (64), E2E_SMALL_MB (8), E2E_SEED (1), E2E_RUNS (5),
# E2E_CPU (the processor to pin to; default the last one allowed),
# E2E_MIXES ("plain short"), E2E_STARTS (200), E2E_FILES (10),
# E2E_TIMEOUT (seconds per run, 900), E2E_KEEP (keep the folder),
# E2E_INSTRUCTIONS (1: count instructions, 0: skip; default 1),
# E2E_BIG_MB (0: skip; else the listing alone of a program this large, whose
# peak memory must equal that of the 64 MB run).

set -u

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
large_mb=${E2E_MB:-64}
small_mb=${E2E_SMALL_MB:-8}
seed=${E2E_SEED:-1}
runs=${E2E_RUNS:-5}
((runs < 5)) && runs=5
limit=${E2E_TIMEOUT:-900}
mixes=${E2E_MIXES:-plain short}
starts=${E2E_STARTS:-200}
files=${E2E_FILES:-10}
((files < 2)) && files=2
count_instructions=${E2E_INSTRUCTIONS:-1}
big_mb=${E2E_BIG_MB:-0}
short_names=60000  # about 1.7 times the symbols of the plain mix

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
median() { tr ' ' '\n' | grep -v '^$' | sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "?"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
verdict() {  # value, limit, "<=" or "<"
  awk -v v="$1" -v l="$2" -v op="${3:-<=}" 'BEGIN {
    if (v == "?" || v == "") { print "?"; exit }
    ok = (op == "<") ? (v + 0 < l + 0) : (v + 0 <= l + 0)
    print ok ? "met" : "MISSED" }'
}
have_timeout=0
command -v timeout >/dev/null 2>&1 && have_timeout=1
have_taskset=0
command -v taskset >/dev/null 2>&1 && have_taskset=1

# The processor to pin to: the last of those this process may use.
cpu=${E2E_CPU:-}
if [[ -z $cpu && $have_taskset == 1 ]]; then
  cpu=$(taskset -cp $$ 2>/dev/null | sed 's/.*: //' | tr ',' '\n' | tail -n 1 | sed 's/.*-//')
fi
pinned_modes="unpinned"
[[ $have_taskset == 1 && -n $cpu ]] && pinned_modes="pinned unpinned"
pin=()  # set per mode

keys() { printf '%s\n\nOUT.TXT\n%s\n' "$1" "$2"; }

# Seconds one command takes; its output is dropped, its input is $stdin_file.
stdin_file=/dev/null
timed() {
  local start end
  local -a limited=()
  ((have_timeout)) && limited=(timeout "$limit")
  start=$(now)
  "${pin[@]}" "${limited[@]}" "$@" <"$stdin_file" >/dev/null 2>&1
  end=$(now)
  calc "%.4f" "$end - $start"
}
tool_time() {  # program, choice
  keys "$1" "$2" >keys.txt
  stdin_file=keys.txt
  timed "$tool"
}
wc_time() { stdin_file=$1; timed wc -w; }
cat_time() {
  local start end
  start=$(now)
  "${pin[@]}" cat "$1" >CAT.OUT
  end=$(now)
  rm -f CAT.OUT
  calc "%.4f" "$end - $start"
}

# Peak resident memory in KB of the tool on one run, and the references the
# report counted.
peak_of() {  # program, choice
  keys "$1" "$2" >keys.txt
  if [[ -x /usr/bin/time ]]; then
    /usr/bin/time -f %M -o peak.txt "$tool" <keys.txt >/dev/null 2>&1
    tail -n 1 peak.txt
  else
    "$tool" <keys.txt >/dev/null 2>&1 &
    local pid=$! peak=0 hwm
    while kill -0 "$pid" 2>/dev/null; do
      hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status" 2>/dev/null)
      [[ -n $hwm && $hwm -gt $peak ]] && peak=$hwm
      sleep 0.01
    done
    echo "$peak"
  fi
}
references_of_report() {
  tr -d '\000\032' <OUT.TXT 2>/dev/null | grep -a 'REFERENCES:' | tail -n 1 | sed 's/.*REFERENCES: *//; s/ .*//'
}

echo "BRAMBLER end-to-end benchmark"
echo "tool:      $tool"
echo "machine:   $(nproc 2>/dev/null || echo '?') processors usable, load $(cut -d' ' -f1-3 /proc/loadavg 2>/dev/null)"
echo "pinned to: ${cpu:-none (no taskset)}; medians of $runs interleaved runs"
echo

declare -A figure  # key "mode mix what" -> median seconds
for mix in $mixes; do
  if [[ $mix == short ]]; then mix_options=(--mix short --names "$short_names"); else mix_options=(--mix plain); fi
  if ! "$generator" --bytes $((large_mb * 1048576)) --seed "$seed" "${mix_options[@]}" --out "L$mix.BAS" ||
    ! "$generator" --bytes $((small_mb * 1048576)) --seed "$seed" "${mix_options[@]}" --out "S$mix.BAS"; then
    echo "run_e2e: the generator failed (disk full?) in $work"
    exit 0
  fi
  cat "L$mix.BAS" "S$mix.BAS" >/dev/null  # in the page cache before any timing
done

for mode in $pinned_modes; do
  if [[ $mode == pinned ]]; then pin=(taskset -c "$cpu"); else pin=(); fi
  for mix in $mixes; do
    declare -A samples=()
    for ((r = 0; r < runs; r++)); do
      samples[wc]+=" $(wc_time "L$mix.BAS")"
      samples[t1]+=" $(tool_time "L$mix.BAS" 1)"
      samples[cat]+=" $(cat_time "L$mix.BAS")"
      samples[t2]+=" $(tool_time "L$mix.BAS" 2)"
      samples[wc]+=" $(wc_time "L$mix.BAS")"
      samples[t3]+=" $(tool_time "L$mix.BAS" 3)"
      samples[s1]+=" $(tool_time "S$mix.BAS" 1)"
      samples[s2]+=" $(tool_time "S$mix.BAS" 2)"
      samples[s3]+=" $(tool_time "S$mix.BAS" 3)"
    done
    for what in wc cat t1 t2 t3 s1 s2 s3; do
      figure["$mode $mix $what"]=$(echo "${samples[$what]}" | median)
    done
    unset samples
  done
done

ratio() { calc "%.2f" "$1 / ($2 > 0 ? $2 : 1e-9)"; }
cell() {  # mode mix numerator denominator limit
  local value
  value=$(ratio "${figure["$1 $2 $3"]:-0}" "${figure["$1 $2 $4"]:-0}")
  if [[ $1 == pinned || $pinned_modes == unpinned ]]; then
    printf '%s (<= %s %s)' "$value" "$5" "$(verdict "$value" "$5")"
  else
    printf '%s' "$value"
  fi
}

for mix in $mixes; do
  echo "== mix $mix: ${large_mb} MB and ${small_mb} MB programs, seed $seed"
  for mode in $pinned_modes; do
    printf '   %-9s wc -w %s s, cat > file %s s; tool: choice 1 %s s, 2 %s s, 3 %s s (%s MB: %s, %s, %s s)\n' \
      "$mode" "${figure["$mode $mix wc"]}" "${figure["$mode $mix cat"]}" "${figure["$mode $mix t1"]}" \
      "${figure["$mode $mix t2"]}" "${figure["$mode $mix t3"]}" "$small_mb" "${figure["$mode $mix s1"]}" \
      "${figure["$mode $mix s2"]}" "${figure["$mode $mix s3"]}"
  done
  printf '   %-26s' ""
  for mode in $pinned_modes; do printf '%-26s' "$mode"; done
  echo
  for row in "choice 1 / wc -w:t1:wc:0.6" "choice 3 / wc -w:t3:wc:0.8" "choice 2 / cat > file:t2:cat:3" \
    "choice 1 ${large_mb} MB / ${small_mb} MB:t1:s1:9" "choice 2 ${large_mb} MB / ${small_mb} MB:t2:s2:9" \
    "choice 3 ${large_mb} MB / ${small_mb} MB:t3:s3:9"; do
    IFS=: read -r label num den target <<<"$row"
    printf '   %-26s' "$label"
    for mode in $pinned_modes; do printf '%-26s' "$(cell "$mode" "$mix" "$num" "$den" "$target")"; done
    echo
  done
  for choice in 1 3; do
    peak_kb=$(peak_of "L$mix.BAS" "$choice")
    refs=$(references_of_report)
    per_ref=$(calc "%.2f" "$peak_kb * 1024 / (${refs:-0} > 0 ? ${refs:-0} : 1e-9)")
    printf '   peak memory, choice %s: %s KB for %s references: %s bytes per reference (<= 4 %s)\n' \
      "$choice" "$peak_kb" "${refs:-?}" "$per_ref" "$(verdict "$per_ref" 4)"
  done
  echo
done

# Start-up: a one-line program to a disk file, against /bin/true, each run
# E2E_STARTS times by this shell; then a run of E2E_FILES one-line files
# against a run of one.
echo "== small work (unpinned)"
pin=()
for ((i = 0; i < files; i++)); do printf '10 PRINT X\r\n' >"F$i.BAS"; done
keys F0.BAS 1 >one.txt
{
  for ((i = 0; i < files; i++)); do echo "F$i.BAS"; done
  printf '\nOUT.TXT\n1\n'
} >many.txt
loop_time() {  # keys file or "true"; number of runs
  local start end i
  start=$(now)
  if [[ $1 == true ]]; then
    for ((i = 0; i < $2; i++)); do /bin/true; done
  else
    for ((i = 0; i < $2; i++)); do "$tool" <"$1" >/dev/null 2>&1; done
  fi
  end=$(now)
  calc "%.6f" "$end - $start"
}
true_samples="" one_samples="" many_samples=""
for ((r = 0; r < runs; r++)); do
  true_samples+=" $(loop_time true "$starts")"
  one_samples+=" $(loop_time one.txt "$starts")"
  many_samples+=" $(loop_time many.txt "$starts")"
done
true_s=$(echo "$true_samples" | median)
one_s=$(echo "$one_samples" | median)
many_s=$(echo "$many_samples" | median)
start_ratio=$(ratio "$one_s" "$true_s")
further_ms=$(calc "%.3f" "($many_s - $one_s) / $starts / ($files - 1) * 1000")
printf '   %s runs: /bin/true %s s, a one-line program %s s: %s times (<= 2 %s); %.3f ms a run\n' \
  "$starts" "$true_s" "$one_s" "$start_ratio" "$(verdict "$start_ratio" 2)" \
  "$(calc "%.6f" "$one_s / $starts * 1000")"
printf '   %s one-line files in a run: %s ms for each file after the first (< 0.3 %s)\n' \
  "$files" "$further_ms" "$(verdict "$further_ms" 0.3 "<")"
echo

if [[ $count_instructions == 1 ]]; then
  echo "== instructions per input byte (${small_mb} MB programs)"
  counter=""
  if perf stat -x, -e instructions true 2>&1 | grep -q '^[0-9]'; then
    counter=perf
  elif command -v valgrind >/dev/null 2>&1; then
    counter=callgrind
  fi
  if [[ -z $counter ]]; then
    echo "   neither perf (with the instructions counter) nor valgrind: skipped"
  fi
  for mix in $mixes; do
    [[ -z $counter ]] && break
    bytes=$(stat -c %s "S$mix.BAS")
    line="   mix $mix ($counter):"
    for choice in 1 2 3; do
      keys "S$mix.BAS" "$choice" >keys.txt
      if [[ $counter == perf ]]; then
        count=$(perf stat -x, -e instructions "$tool" <keys.txt 2>&1 >/dev/null | awk -F, '/instructions/ { print $1 }')
      else
        count=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "$tool" <keys.txt 2>&1 >/dev/null |
          awk '/Collected/ { print $NF }')
      fi
      line+=" choice $choice $(calc "%.1f" "${count:-0} / $bytes")"
    done
    echo "$line"
  done
  echo
fi

if ((big_mb > 0)); then
  echo "== constant memory of the listing"
  if "$generator" --bytes $((big_mb * 1048576)) --seed "$seed" --out BIG.BAS; then
    big_kb=$(peak_of BIG.BAS 2)
    rm -f BIG.BAS OUT.TXT
    first_mix=${mixes%% *}
    listing_kb=$(peak_of "L$first_mix.BAS" 2)
    echo "   choice 2 on ${big_mb} MB: peak ${big_kb} KB (${large_mb} MB: ${listing_kb} KB;" \
      "constant memory: $(verdict "$(calc "%.2f" "$big_kb / $listing_kb")" 1.1))"
  else
    echo "   choice 2 on ${big_mb} MB: the generator failed (disk full?); skipped"
  fi
fi
exit 0
