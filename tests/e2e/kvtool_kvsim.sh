#!/usr/bin/env bash
# End to end over a real pseudo-terminal: kvsim serves the demo radio, its
# boards and both heads; the real kvtool reads the radio into a data file,
# then programs the demo data file into it (with its verification). The
# read file's image must equal the radio memory kvsim writes back
# when it stops.
# Usage: kvtool_kvsim.sh BINDIR (skipped, exit 77, without tmux).

set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init kvtool_kvsim
BIN=$(cd "${1:?usage: kvtool_kvsim.sh BINDIR}" && pwd) || e2e_fail "no directory $1"
[[ -x $BIN/kvsim && -x $BIN/kvtool ]] || e2e_fail "no kvsim or kvtool in $BIN (build them first)"
demo=${KV_SOURCE_DIR:?KV_SOURCE_DIR names the source tree}/demo/DEMO.KVD

work=$(e2e_workdir) || exit 1
kvsim_pid=
stop_kvsim() {
  [[ -n $kvsim_pid ]] || return 0
  kill -TERM "$kvsim_pid" 2>/dev/null
  wait "$kvsim_pid"
  kvsim_pid=
}
on_exit() {
  local code=$?
  stop_kvsim
  if ((code != 0)) && [[ -s $work/kvsim.out ]]; then
    echo "---- kvsim's output ----" >&2
    cat "$work/kvsim.out" >&2
  fi
  _e2e_cleanup
}
trap on_exit EXIT

# kvsim answers at once and kvtool counts in 20 us units (see
# kvsim_transfer.sh): every byte still crosses the tty.
"$BIN/kvsim" --fast --radio "$work/radio.bin" --link "$work/com1" >"$work/kvsim.out" 2>&1 &
kvsim_pid=$!
kvsim_serving() { [[ -L $work/com1 ]] && grep -q "serving on" "$work/kvsim.out"; }
e2e_wait_until 10 "kvsim to serve its tty" kvsim_serving

kvtool() {
  timeout 120 "$BIN/kvtool" "$@" --port "$work/com1" --bus-unit-us 20 --bus-latency-ms 50 \
    --no-config --quiet
}

out=$(kvtool read -o "$work/READ.KVD") || e2e_fail "kvtool read: exit $?: $out"
[[ $out == *"wrote $work/READ.KVD: 8K radio, VKD1200 and Adv. Voxshroud boards"* ]] ||
  e2e_fail "kvtool read said: $out"
[[ $(stat -c %s "$work/READ.KVD") == 8908 ]] || e2e_fail "READ.KVD is not 8908 bytes"

out=$(kvtool program "$demo" --json) || e2e_fail "kvtool program: exit $?: $out"
[[ $out == *'"result":"done"'*'"bytes_written":8808'* ]] || e2e_fail "kvtool program said: $out"

stop_kvsim
[[ -s $work/radio.bin ]] || e2e_fail "kvsim wrote no radio memory back"
cmp -s -n 8192 "$work/radio.bin" <(tail -c +2 "$work/READ.KVD") ||
  e2e_fail "the read file's image differs from the radio's memory"
echo "PASSED"
