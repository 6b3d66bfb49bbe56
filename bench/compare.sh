#!/usr/bin/env bash
# Times `tarnbeck-cli analyze` against analog, webalizer and goaccess on one log, in pairs
# (ours, theirs, ours, theirs ...), and prints the median times, the median of the paired ratios and
# the peak memory. Everything runs with public tools: /usr/bin/time, sort, awk.
#
#   bench/compare.sh [--lines N] [--runs R] [--format combined|w3c] [--gzip] [--traffic varied|few-hosts]
#                    [--log FILE] [--no-domain] [--only NAME|analog-default] [-- EXTRA CLI ARGS]
# The log is made by tarnbeck-loggen (varied traffic: many hosts; few-hosts: some 3,000 machines on a
# small site) unless --log names an existing combined log, which all the analyzers then read.
set -euo pipefail
cd "$(dirname "$0")/.."

lines=1000000
runs=5
format=combined
gzip=0
only=""
traffic=varied
given=""
domain=(--domain www.tarnbeck-demo.example)
extra=()
while [ $# -gt 0 ]; do
  case "$1" in
    --lines) lines="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    --format) format="$2"; shift 2 ;;
    --gzip) gzip=1; shift ;;
    --only) only="$2"; shift 2 ;;
    --traffic) traffic="$2"; shift 2 ;;
    --log) given="$(realpath "$2")"; shift 2 ;;
    --no-domain) domain=(); shift ;;
    --) shift; extra=("$@"); break ;;
    *) echo "compare.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done

scripts/install-deps bench
scripts/build build-bench -DTARNBECK_TESTS=OFF -DCMAKE_BUILD_TYPE=Release -- tarnbeck-cli tarnbeck-loggen

work="${TMPDIR:-/tmp}/tarnbeck-bench"
mkdir -p "$work/home" "$work/webalizer"
# Writes the generated log of a format, once.
generated() {
  local file="$work/access-$lines-$traffic-$1.log"
  [ -s "$file" ] || build-bench/bench/tarnbeck-loggen big --lines "$lines" --traffic "$traffic" --format "$1" --out "$file"
  echo "$file"
}
if [ -n "$given" ]; then
  [ -s "$given" ] || { echo "compare.sh: no log $given" >&2; exit 2; }
  plain="$given"
  combined="$given"
else
  plain="$(generated "$format")"
  combined="$(generated combined)"
fi
log="$plain"
if [ "$gzip" = 1 ]; then
  log="$plain.gz"
  [ -s "$log" ] || gzip -c "$plain" > "$log"
fi
echo "log: $log ($(du -h "$log" | cut -f1), $(wc -l < "$plain") lines)"

ours=(env TARNBECK_HOME="$work/home" build-bench/src/tarnbeck-cli analyze "${domain[@]}" "${extra[@]}" "$log")

# The classic analyzers always read the plain combined log: that is their own ground.
cat > "$work/analog.cfg" <<CFG
LOGFILE $combined
LOGFORMAT COMBINED
OUTFILE $work/analog.html
ALL ON
CFG
# analog as it comes: its default reports only.
cat > "$work/analog-default.cfg" <<CFG
LOGFILE $combined
LOGFORMAT COMBINED
OUTFILE $work/analog-default.html
CFG
declare -A theirs=(
  [analog]="analog -G +g$work/analog.cfg"
  [analog-default]="analog -G +g$work/analog-default.cfg"
  [webalizer]="webalizer -c /dev/null -Q -p -o $work/webalizer $combined"
  [goaccess]="goaccess $combined --no-global-config --log-format=COMBINED -o $work/goaccess.html"
)

# Prints "seconds peak-KiB kernel-share" of one run (the kernel's share of the CPU time); the output
# of the command itself is dropped.
measure() {
  local out="$work/time.out"
  rm -f "$work/webalizer/webalizer.current" "$work/webalizer/webalizer.hist"  # always a full run
  /usr/bin/time -f "%e %M %U %S" -o "$out" "$@" >/dev/null 2>&1 || { echo "compare.sh: failed: $*" >&2; exit 1; }
  awk '{ printf "%s %s %.4f\n", $1, $2, ($3 + $4 > 0) ? $4 / ($3 + $4) : 0 }' "$out"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

measure "${ours[@]}" >/dev/null  # warm the page cache
printf '%-14s %8s %8s %12s %14s %14s %10s\n' "vs" "ours s" "theirs s" "ratio (med)" "ours peak MiB" "their peak MiB" "ours sys"
for name in analog analog-default webalizer goaccess; do
  [ -z "$only" ] && [ "$name" = analog-default ] && continue
  [ -n "$only" ] && [ "$only" != "$name" ] && continue
  read -r -a other <<< "${theirs[$name]}"
  : > "$work/ours.txt"; : > "$work/theirs.txt"; : > "$work/ratio.txt"
  for _ in $(seq "$runs"); do
    read -r a am as < <(measure "${ours[@]}")
    read -r b bm _ < <(measure "${other[@]}")
    echo "$a $am $as" >> "$work/ours.txt"
    echo "$b $bm" >> "$work/theirs.txt"
    awk -v a="$a" -v b="$b" 'BEGIN { printf "%.4f\n", (b > 0) ? a / b : 0 }' >> "$work/ratio.txt"
  done
  printf '%-14s %8s %8s %12s %14.1f %14.1f %10s\n' "$name" \
    "$(cut -d' ' -f1 "$work/ours.txt" | median)" "$(cut -d' ' -f1 "$work/theirs.txt" | median)" \
    "$(median < "$work/ratio.txt")" \
    "$(cut -d' ' -f2 "$work/ours.txt" | sort -g | tail -1 | awk '{ print $1 / 1024 }')" \
    "$(cut -d' ' -f2 "$work/theirs.txt" | sort -g | tail -1 | awk '{ print $1 / 1024 }')" \
    "$(cut -d' ' -f3 "$work/ours.txt" | median)"
done
