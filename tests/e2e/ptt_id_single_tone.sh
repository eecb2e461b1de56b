#!/usr/bin/env bash
# kvedit end to end through two option screens: a new 2K code plug in band
# 12 with PTT ID / emergency (Q180) and single tone (Q210) chosen on the
# SYSTEM CONFIGURATION screen; SYSTEM MENU line 9 sets the unit ID and
# switches PTT ID to mode slaved; the user mode editor's option page turns
# PTT ID on in modes 1 and 3; line 11 gives tone 2 3000 Hz. The saved image
# holds the allocated slaved bit, its owner bit, the per-mode bits, the unit
# ID in packed BCD and the packed tones.
# Argument 1: the build's bin directory (skipped, exit 77, without tmux).

set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init ptt_id_single_tone

kvedit=${1:?usage: ptt_id_single_tone.sh BIN_DIR}/kvedit
work=$(e2e_workdir) || exit 1

readonly DATA_FILE_SIZE=8908
readonly RECORD_WIDTH=24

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
for item in 2 3 4 5 6 7 8 9; do e2e_down_to 8 $((item + 2)); done
e2e_send Right
e2e_wait_at 59 11 " YES "
for item in 10 11 12 13; do e2e_down_to 8 $((item + 2)); done
e2e_send Right
e2e_wait_at 59 15 " YES "
e2e_send N
e2e_wait_for "Are you sure that the information entered is correct ?"
e2e_send Y
e2e_wait_at 1 1 "SYSTEM MENU"
e2e_wait_style 9 4 0 7 0

# Line 9: unit ID 1234 on the first screen, mode slaved PTT ID on the second.
e2e_kvedit_menu_move 1 Down 9
e2e_send N
e2e_wait_at 1 1 "PTT ID / EMERGENCY PROGRAMMING"
e2e_expect_at 16 8 " UNIT ID..............................."
e2e_expect_at 56 10 " YES "
e2e_down_to 16 7
e2e_down_to 16 8
e2e_send Right
e2e_wait_style 57 8 0 7 0
e2e_type "1234"
e2e_send Enter
e2e_wait_at 56 8 " 1234 "
e2e_send N
e2e_wait_at 1 1 "PTT ID EMERGENCY PROGRAMMING"
e2e_expect_at 12 11 "EMERGENCY DATA CHANNEL"
e2e_wait_style 16 7 0 7 0
e2e_down_to 16 8
e2e_down_to 16 9
e2e_send Right
e2e_wait_at 56 9 " YES "
e2e_send N
e2e_wait_at 1 1 "SYSTEM MENU"

# Line 15: the option page (screen 3) of modes 1 and 3, PTT ID row on row
# 14, turned ON; mode 2 keeps OFF.
e2e_kvedit_menu_move 9 Down 15
e2e_send N
e2e_wait_at 35 1 "USER MODE : 1 "
for mode in 1 2 3; do
  if ((mode > 1)); then
    e2e_send M
    e2e_wait_at 35 1 "USER MODE : $mode "
  fi
  e2e_send N
  e2e_wait_at 10 10 " SCAN ENABLE"
  e2e_send N
  e2e_wait_at 10 13 " PTT ID (Q180 or Q192)"
  e2e_wait_style 10 11 0 7 0
  e2e_down_to 10 12
  e2e_down_to 10 14
  e2e_expect_at 59 14 " OFF "
  if ((mode != 2)); then
    e2e_send Right
    e2e_wait_at 59 14 " ON  "
  fi
done
e2e_send Q
e2e_wait_at 1 1 "SYSTEM MENU"

# Line 11: tone 2 (row 8) one step down from no tone, 3000 Hz.
e2e_kvedit_menu_move 15 Up 11
e2e_send N
e2e_wait_at 1 1 "SINGLE TONE OPTION"
e2e_expect_at 45 3 "  500 mSec "
e2e_expect_at 20 7 " ST 1  ................. 1000 Hz "
for row in 4 7 8; do e2e_down_to 20 "$row"; done
e2e_send Left
e2e_wait_at 26 8 " ................. 3000 Hz "
e2e_send N
e2e_wait_at 1 1 "SYSTEM MENU"

# OUTPUT SELECTION, S: the code plug goes to PTTID.KVD.
e2e_kvedit_menu_move 11 Down 17
e2e_send N
e2e_wait_for "S  to Save a data file on disk"
e2e_send S
e2e_wait_for "radio description"
if e2e_capture | grep -qF "Is this description correct?"; then
  e2e_send N
fi
e2e_wait_for "Enter radio description (Customer name, Date , Order #, etc...)"
e2e_type "ptt id and single tone"
e2e_send Enter
e2e_wait_for "Is this description correct?  (Y/N)"
e2e_send Y
e2e_wait_for "Enter output file name"
e2e_type "pttid"
e2e_send Enter
e2e_wait_at 1 1 "SYSTEM MENU"

saved=$(find "$work" -maxdepth 1 -iname pttid.kvd -print -quit)
[[ -n $saved ]] || e2e_fail "no PTTID.KVD in the working directory: $(ls "$work")"
size=$(stat -c %s "$saved")
((size == DATA_FILE_SIZE)) || e2e_fail "the saved data file has $size bytes, want $DATA_FILE_SIZE"
declare -a file
read -r -d '' -a file < <(od -An -v -tu1 "$saved")

expect_byte() {
  local what=$1 at=$2 want=$3 got=${file[$2 + 1]}
  ((got == want)) ||
    e2e_fail "$what: image byte $(printf '0x%04X' "$at") is $(printf '0x%02X' "$got"), want $(printf '0x%02X' "$want")"
}

expect_byte "slaved allocation" 4 0x01
expect_byte "PTT ID first byte (500 mS, on begin)" 0x68 0xA5
expect_byte "PTT ID flags (mode slaved, sidetone, alert, Q180)" 0x69 0x6A
expect_byte "PTT ID owner byte" 0x6A 0x01
expect_byte "unit ID high" 0x6E 0x12
expect_byte "unit ID low" 0x6F 0x34
slaved=(1 0 1 0)
for mode in 1 2 3 4; do
  expect_byte "mode $mode slaved byte" $((256 + (mode - 1) * RECORD_WIDTH + 10)) "${slaved[mode - 1]}"
done
expect_byte "single tone duration" 0xA0 0x85
expect_byte "tone 1 (1000 Hz)" 0xA1 0x0A
expect_byte "tone 2 (3000 Hz)" 0xA2 0xAA
expect_byte "alert byte" 0xAF 0x00

e2e_kvedit_menu_move 17 Down 19
e2e_send N
e2e_wait_for "Are you sure you would like to exit the program?  (Y/N)"
e2e_send Y
e2e_expect_exit 0
e2e_pass "PTT ID mode slaved on modes 1 and 3, unit ID and tone 2 saved as set"
