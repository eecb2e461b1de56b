#!/usr/bin/env bash
# W on the input selection screen prints the worksheet of the data drive
# into the --printer file: every line with a DOS line end, ".PAGE" lines as
# form feeds, and one closing form feed. The shipped worksheet is the one
# printed (as the README says to copy it onto a data drive); a data drive
# without a worksheet shows "KVSHEET.DOC not found" and prints only the form
# feed.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init worksheet_print
bin=${1:?usage: worksheet_print.sh BIN_DIR}

sheet=""
for candidate in "$bin/../share/kvedit/KVSHEET.DOC" "${KV_SOURCE_DIR:-}/assets/KVSHEET.DOC"; do
  if [[ -f $candidate ]]; then
    sheet=$candidate
    break
  fi
done
[[ -n $sheet ]] || e2e_skip "the shipped KVSHEET.DOC was not found"

# Starts kvedit in directory $1 (drive C, the data drive) printing to $2 and
# passes the title screen.
start() {
  e2e_start "$1" "$bin/kvedit" --printer "$2"
  e2e_wait_for "Press Any Key To Continue"
  e2e_send Space
  e2e_wait_for "RADIO EEPROM PROGRAMMER"
}

# Leaves the program from the input selection screen.
finish() {
  e2e_send X
  e2e_wait_for "Are you sure you would like to exit the program ?"
  e2e_send Y
  e2e_expect_exit 0
  _e2e_tmux kill-server >/dev/null 2>&1
}

size_of() { wc -c <"$1" 2>/dev/null || echo 0; }
file_has_size() { (($(size_of "$1") >= $2)); }

# 1. The shipped worksheet, copied onto the data drive under a lower-case
#    name. The printer stream it gives: CR LF lines, .PAGE as a form feed,
#    then the closing form feed.
data=$(e2e_workdir)
cp "$sheet" "$data/kvsheet.doc"
awk 'BEGIN { ORS = "" }
     { sub(/\r$/, ""); if ($0 == ".PAGE") print "\f"; else print $0 "\r\n" }
     END { print "\f" }' "$sheet" >"$E2E_DIR/want.prn"
start "$data" "$E2E_DIR/sheet.prn"
e2e_send w
e2e_wait_until 10 "the whole worksheet on the printer" \
  file_has_size "$E2E_DIR/sheet.prn" "$(size_of "$E2E_DIR/want.prn")"
e2e_wait_for "RADIO EEPROM PROGRAMMER"
cmp "$E2E_DIR/want.prn" "$E2E_DIR/sheet.prn" || e2e_fail "printer output differs from the worksheet"
pages=$(tr -cd '\f' <"$E2E_DIR/sheet.prn" | wc -c)
((pages == 3)) || e2e_fail "expected 3 form feeds, got $pages"
finish

# 2. No worksheet on the data drive.
empty=$(e2e_workdir)
start "$empty" "$E2E_DIR/none.prn"
e2e_send W
e2e_wait_for "KVSHEET.DOC not found"
e2e_wait_for "RADIO EEPROM PROGRAMMER"
e2e_wait_until 10 "the closing form feed" file_has_size "$E2E_DIR/none.prn" 1
[[ $(od -An -c "$E2E_DIR/none.prn" | tr -d ' \n') == '\f' ]] ||
  e2e_fail "expected only a form feed, got: $(od -An -c "$E2E_DIR/none.prn")"
finish

e2e_pass
