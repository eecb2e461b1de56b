#!/usr/bin/env bash
# Runs the fuzz targets of a KV_FUZZ build, each for a fixed time, from its
# seed corpus in tests/fuzz/corpus/<target>/. New inputs the fuzzer finds
# go to BUILD/fuzz/<target>/corpus (kept between runs, never into the
# source tree); an input that crashes a target is kept as
# BUILD/fuzz/<target>/crash-... and the script fails naming it.
#
# Usage: run_fuzzers.sh BUILD [SECONDS] [TARGET...]
#   SECONDS  time per target (default 25)
#   TARGET   radio_data_file control_head_data_file install_file
#            text_files bus_replies (default: all); they run side by side,
#            as many at a time as there are cores.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: run_fuzzers.sh BUILD [SECONDS] [TARGET...]}" && pwd)
seconds=${2:-25}
shift $(($# >= 2 ? 2 : 1))
targets=("$@")
if ((${#targets[@]} == 0)); then
  targets=(radio_data_file control_head_data_file install_file text_files bus_replies)
fi

# The longest input worth trying: past the longest form a file has, every
# length is refused alike.
max_len() {
  case $1 in
    radio_data_file) echo 9000 ;;
    control_head_data_file) echo 6300 ;;
    install_file) echo 64 ;;
    text_files) echo 16384 ;;
    *) echo 4096 ;;
  esac
}

run_one() {
  local target=$1 dir=$build/fuzz/$1
  mkdir -p "$dir/corpus"
  local binary=$build/bin/fuzz_$target
  [[ -x $binary ]] || { echo "$target: no $binary (build the fuzzers target first)"; return 1; }
  # The scratch folders of the file targets go to memory where there is one.
  local tmp=${TMPDIR:-/tmp}
  [[ -d /dev/shm && -w /dev/shm ]] && tmp=/dev/shm
  if TMPDIR=$tmp LSAN_OPTIONS="suppressions=$here/../sanitizers/lsan.supp:print_suppressions=0" \
    "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len="$(max_len "$target")" -print_final_stats=1 \
    -artifact_prefix="$dir/" "$dir/corpus" "$here/corpus/$target" >"$dir/log" 2>&1; then
    echo "$target: $(grep -Eo 'stat::number_of_executed_units: *[0-9]+' "$dir/log" |
      grep -Eo '[0-9]+$') runs in ${seconds}s, no crash"
  else
    echo "$target: FAILED; the end of $dir/log:"
    tail -n 40 "$dir/log"
    ls "$dir"/crash-* "$dir"/leak-* "$dir"/timeout-* "$dir"/oom-* 2>/dev/null || true
    return 1
  fi
}
export -f run_one max_len
export build seconds here

printf '%s\n' "${targets[@]}" | xargs -P "$(nproc)" -I{} bash -c 'run_one "$@"' _ {}
