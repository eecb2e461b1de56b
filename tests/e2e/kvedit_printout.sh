#!/usr/bin/env bash
# kvedit's data printout end to end: a new 2K code plug in band 806-870
# with PTT ID / emergency (Q180) and single tone (Q210) chosen on the
# SYSTEM CONFIGURATION screen, a user mode with its frequencies, then O on
# the OUTPUT SELECTION with the description typed. The printer file
# LPT1.PRN in the working directory holds the report: CR LF lines, the
# system information, the MPL count, the 32 user modes two to a page, the
# PTT ID and single tone sections each on a page of its own, in that order,
# and the closing form feed.
# Argument 1: the build's bin directory (skipped, exit 77, without tmux).

set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init kvedit_printout

kvedit=${1:?usage: kvedit_printout.sh BIN_DIR}/kvedit
work=$(e2e_workdir) || exit 1
report=$work/LPT1.PRN

# Moves a screen's highlight down one line to row $2, column $1.
down_to() {
  e2e_send Down
  e2e_wait_style "$1" "$2" 0 7 0
}

e2e_start "$work" "$kvedit"
e2e_wait_for "Press Any Key To Continue"
e2e_send Space
e2e_wait_for "to Load a file from disk"

# A new 2K code plug: band 806-870, PTT ID / emergency (item 9) and single
# tone (item 13). Configuration items are on row item + 2.
e2e_send 2
e2e_wait_at 1 1 "SYSTEM CONFIGURATION"
e2e_send Left
e2e_wait_at 60 3 "806-870"
for item in 2 3 4 5 6 7 8 9; do down_to 8 $((item + 2)); done
e2e_send Right
e2e_wait_at 59 11 " YES "
for item in 10 11 12 13; do down_to 8 $((item + 2)); done
e2e_send Right
e2e_wait_at 59 15 " YES "
e2e_send N
e2e_wait_for "Are you sure that the information entered is correct ?"
e2e_send Y
e2e_wait_at 1 1 "SYSTEM MENU"
e2e_wait_style 9 4 0 7 0

# Line 15: user mode 1 transmits on 851.0125 MHz.
e2e_kvedit_menu_move 1 Down 15
e2e_send N
e2e_wait_at 35 1 "USER MODE : 1 "
e2e_send Right
e2e_wait_style 45 10 0 7 0
e2e_type "851.0125"
e2e_send Enter
e2e_wait_at 45 10 "851.0125"
e2e_send Q
e2e_wait_at 1 1 "SYSTEM MENU"

# OUTPUT SELECTION, O: the description, then the report.
e2e_kvedit_menu_move 15 Down 17
e2e_send N
e2e_wait_for "O  for a printOut"
e2e_send O
e2e_wait_for "Enter radio description (Customer name, Date , Order #, etc...)"
e2e_type "e2e printout"
e2e_send Enter
e2e_wait_for "Is this description correct?  (Y/N)"
e2e_send Y
e2e_wait_at 1 1 "SYSTEM MENU" 20

ends_with_form_feed() { [[ -s $report && $(tail -c 1 "$report" | od -An -tx1 | tr -d ' ') == 0c ]]; }
e2e_wait_until 10 "the closing form feed in LPT1.PRN" ends_with_form_feed

# Every line ends with CR LF.
if LC_ALL=C grep -c $'[^\r]$' <(tr '\f' '\n' <"$report" | sed '/^$/d') | grep -qv '^0$'; then
  e2e_fail "a line of the report does not end with CR LF"
fi
text=$(tr -d '\r' <"$report")

# The sections in order, each found once.
line_of() {
  local found
  found=$(grep -nxF -- "$1" <<<"$text" | cut -d: -f1)
  [[ -n $found && $(wc -l <<<"$found") -eq 1 ]] || e2e_fail "\"$1\" printed $(grep -cxF -- "$1" <<<"$text") times"
  echo "$found"
}
[[ $(head -n 1 <<<"$text") == "ORLIND K4400 RADIO PROGRAMMING" ]] ||
  e2e_fail "the report does not start with its title: $(head -n 1 <<<"$text")"
previous=0
for heading in "E2E PRINTOUT" "SYSTEM INFORMATION" \
  "  BAND / FREQUENCY RANGE            |    806-870          " \
  "NUMBER OF OPERATOR SELECT MPL CODES - 0" "USER MODE INFORMATION |    MODE 1" \
  "TX FREQUENCY (MHz)    |   851.0125" "USER MODE INFORMATION |    MODE 32" \
  "VKD-600 (Q180)" "SINGLE TONE PROGRAMMING (Q210)  " "  ST 16  |   No Tone"; do
  at=$(line_of "$heading") || exit 1
  ((at > previous)) || e2e_fail "\"$heading\" (line $at) does not follow line $previous"
  previous=$at
done

# Form feeds: 16 pages of user modes (each form feed with its own line end
# and the title), the two option pages (the title on the form feed's
# line), the closing one.
feeds=$(tr -cd '\f' <"$report" | wc -c)
((feeds == 19)) || e2e_fail "expected 19 form feeds, got $feeds"
# The mode pages' form feeds and the closing one stand alone on a line.
alone=$(grep -c $'^\f$' <<<"$text")
((alone == 17)) || e2e_fail "expected 17 form feeds alone on a line, got $alone"
[[ $(tail -c 3 "$report" | od -An -tx1 | tr -d ' \n') == 0d0a0c ]] ||
  e2e_fail "the report does not end with a line end and the form feed"
option_pages=$(grep -cxF $'\fORLIND K4400 RADIO PROGRAMMING' <<<"$text")
((option_pages == 2)) || e2e_fail "expected 2 option pages, got $option_pages"

e2e_kvedit_menu_move 17 Down 19
e2e_send N
e2e_wait_for "Are you sure you would like to exit the program"
e2e_send Y
e2e_expect_exit 0
e2e_pass
