#!/usr/bin/env bash
# W on the input selection screen prints the worksheet of the data drive
# into the --printer file: every line with a DOS line end, ".PAGE" lines as
# form feeds, and one closing form feed. The shipped worksheet is the one
# printed (as the README says to copy it onto a data drive); a data drive
# without a worksheet shows "KVSHEET.DOC not found" and prints only the form
# feed. Usage: worksheet_print.sh BIN_DIR
set -u

bin=${1:?usage: worksheet_print.sh BIN_DIR}
command -v tmux >/dev/null 2>&1 || { echo "SKIP: tmux is not installed"; exit 77; }
[ -x "$bin/kvedit" ] || { echo "SKIP: $bin/kvedit is not built"; exit 77; }
sheet=""
for candidate in "$bin/../share/kvedit/KVSHEET.DOC" "${KV_SOURCE_DIR:-}/assets/KVSHEET.DOC"; do
  if [ -f "$candidate" ]; then sheet=$candidate; break; fi
done
[ -n "$sheet" ] || { echo "SKIP: the shipped KVSHEET.DOC was not found"; exit 77; }

work=$(mktemp -d)
socket=kvsheet$$
cleanup() {
  tmux -L "$socket" kill-server >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT
printf 'set -g status off\n' >"$work/tmux.conf"

fail() {
  echo "FAIL: $*"
  echo "--- screen:"
  tmux -L "$socket" capture-pane -p -t kv 2>/dev/null
  exit 1
}

# Waits up to 10 s for text to appear on the screen.
wait_for() {
  for _ in $(seq 100); do
    tmux -L "$socket" capture-pane -p -t kv 2>/dev/null | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  return 1
}

# Starts kvedit in directory $1 (drive C) printing to $2.
start() {
  tmux -L "$socket" -f "$work/tmux.conf" new-session -d -s kv -x 80 -y 25 -c "$1" \
    "'$bin/kvedit' --printer '$2'; echo \$? >'$work/exit'; sleep 60"
  wait_for "Press Any Key To Continue" || fail "no title screen"
  tmux -L "$socket" send-keys -t kv x
  wait_for "RADIO EEPROM PROGRAMMER" || fail "no input selection screen"
}

# Leaves the program from the input selection screen and checks exit code 0.
finish() {
  tmux -L "$socket" send-keys -t kv X
  wait_for "Are you sure you would like to exit the program ?" || fail "no exit question"
  tmux -L "$socket" send-keys -t kv Y
  for _ in $(seq 100); do [ -s "$work/exit" ] && break; sleep 0.1; done
  [ "$(cat "$work/exit" 2>/dev/null)" = 0 ] || fail "kvedit did not exit with code 0"
  tmux -L "$socket" kill-server >/dev/null 2>&1
  rm -f "$work/exit"
}

# The printer stream a worksheet gives: CR LF lines, .PAGE as form feed,
# then the closing form feed.
expected() {
  awk 'BEGIN { ORS = "" }
       { sub(/\r$/, ""); if ($0 == ".PAGE") print "\f"; else print $0 "\r\n" }
       END { print "\f" }' "$1"
}

# 1. The shipped worksheet, copied onto the data drive (C, the current
#    directory) under a lower-case name.
mkdir "$work/data" "$work/empty"
cp "$sheet" "$work/data/kvsheet.doc"
start "$work/data" "$work/sheet.prn"
tmux -L "$socket" send-keys -t kv w
expected "$sheet" >"$work/want.prn"
want_size=$(wc -c <"$work/want.prn")
for _ in $(seq 100); do
  [ "$(wc -c <"$work/sheet.prn" 2>/dev/null || echo 0)" -ge "$want_size" ] && break
  sleep 0.1
done
wait_for "RADIO EEPROM PROGRAMMER" || fail "input selection not redrawn after printing"
cmp "$work/want.prn" "$work/sheet.prn" || fail "printer output differs from the worksheet"
pages=$(tr -cd '\f' <"$work/sheet.prn" | wc -c)
[ "$pages" -eq 3 ] || fail "expected 3 form feeds, got $pages"
finish

# 2. No worksheet on the data drive.
start "$work/empty" "$work/none.prn"
tmux -L "$socket" send-keys -t kv W
wait_for "KVSHEET.DOC not found" || fail "no missing-worksheet message"
wait_for "RADIO EEPROM PROGRAMMER" || fail "input selection not redrawn"
for _ in $(seq 60); do [ -s "$work/none.prn" ] && break; sleep 0.1; done
[ "$(od -An -c "$work/none.prn" | tr -d ' \n')" = '\f' ] || fail "expected only a form feed"
finish

echo "PASS"
