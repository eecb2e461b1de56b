#!/usr/bin/env bash
# khedit in a real terminal: a blank 8K front image with one DEK unit, STS 5
# on DEK button 24 (after a number out of range) and EMERGENCY SWITCH on
# input 1 and HORN on output 1 of the DEK unit, saved and checked byte for
# byte; then cloned to rear, which erases the ports, with the SPEAKER POD
# put on output 2 afterwards, saved and checked; programmed into the
# simulated rear head, read back from it into a second file with the same
# image.
# Argument 1: the build's bin directory.

set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init khedit_dek_ports_clone

khedit=${1:?usage: khedit_dek_ports_clone.sh BIN_DIR}/khedit
work=$(e2e_workdir) || exit 1
e2e_start "$work" "$khedit" --simulate

# The screens discard keys typed ahead of their reading: every key waits
# for what it brings.
menu_item() {  # the highlighted System Menu row must become $1 + 4
  e2e_wait_style 18 $(($1 + 4)) 0 7 0
}
menu_down() {  # from item $1 down to item $2
  local item
  for ((item = $1 + 1; item <= $2; item++)); do
    e2e_send Down
    menu_item "$item"
  done
}
menu_up() {  # from item $1 up to item $2
  local item
  for ((item = $1 - 1; item >= $2; item--)); do
    e2e_send Up
    menu_item "$item"
  done
}
save_as() {  # from the System Menu on item 6: description $2 ("" keeps it), file $1
  e2e_send N
  e2e_wait_for "S  to Save a data file on disk"
  e2e_send S
  e2e_wait_for "radio description"
  if [[ -n $2 ]]; then
    e2e_wait_for "Enter radio description"
    e2e_type "$2"
    e2e_send Enter
  fi
  e2e_wait_for "Is this description correct?  (Y/N)"
  e2e_send Y
  e2e_wait_for "Enter output file name"
  e2e_type "$1"
  e2e_send Enter
  e2e_wait_at 1 1 "SYSTEM MENU"
  menu_item 6
}

# Image offsets in an 8K image: the key table at 35 (key k at 35 + 7 (k - 1)),
# the lamp table at 1078 with the template's ten records first. A data file
# holds image byte i at file offset i + 1.
key_at() { echo $((1 + 35 + 7 * ($1 - 1))); }
lamp_at() { echo $((1 + 1078 + 5 * ($1 - 1))); }

e2e_wait_for "Press Any Key To Continue"
e2e_send Space
e2e_wait_for "CONTROL HEAD EEPROM PROGRAMMER"
e2e_send 8
e2e_wait_at 1 1 "SYSTEM MENU"
menu_item 1

# DEK: one unit; STS (choice 1) on button 24, 9 refused, then 5.
menu_down 1 3
e2e_send N
e2e_wait_at 1 8 "wish to program? (0,1 or 2)"
e2e_send 1
e2e_wait_at 40 20 "Direct Entry Keyboard Button Choices"
e2e_wait_at 2 7 " 24 "
e2e_send IC
e2e_wait_for "Select Status Number (1-8) Then Press Enter."
e2e_type "9"
e2e_send Enter
e2e_wait_at 15 7 " STS         "
e2e_type "5"
e2e_send Enter
e2e_wait_at 15 7 " STS 5       "
e2e_send N
e2e_wait_at 1 1 "SYSTEM MENU"
menu_item 3

# Ports of DEK unit 1: EMERGENCY SWITCH on input 1, HORN on output 1; the
# warning names DEK unit 1.
menu_down 3 5
e2e_send N
e2e_wait_at 14 4 "DEK UNIT 1          FUNCTION            DEK VIP PIN #"
e2e_wait_at 51 6 "       PIN 15 "
e2e_send Right
e2e_wait_at 33 6 "EMERGENCY SWITCH "
for row in 7 8 9; do
  e2e_send Down
  e2e_wait_style 12 $row 0 7 0
done
e2e_send Right
e2e_wait_at 33 9 "HORN "
e2e_send N
e2e_wait_at 30 24 "Press N to continue"
e2e_expect_at 1 11 "              to DEK Unit 1 prior to the completion of programming. "
e2e_send N
e2e_wait_at 1 1 "SYSTEM MENU"
menu_item 5

menu_down 5 6
save_as front8k "E2E DEK FRONT"
front="$work/FRONT8K.KHD"
[[ -f $front ]] || e2e_fail "no FRONT8K.KHD in the work directory: $(ls "$work")"
# Front head with one DEK unit; key record 1 the front's; STS 5 at key 72
# with its two lamps; EMERGENCY SWITCH at key 59; HORN on lamp code 25.
e2e_expect_file_bytes "$front" 7 "05 01"
e2e_expect_file_bytes "$front" "$(key_at 1)" "00 90 02 00 00 40 31"
e2e_expect_file_bytes "$front" "$(key_at 72)" "0a 0a 02 05 00 00 18"
e2e_expect_file_bytes "$front" "$(key_at 59)" "00 90 04 00 00 40 32"
e2e_expect_file_bytes "$front" "$(lamp_at 11)" \
  "0a 02 05 11 00 0a 12 05 51 00 00 06 01 19 00 00 00 00 00 00"

# Clone to rear: the second option, then N.
menu_down 6 7
e2e_send N
e2e_wait_at 23 3 "FRONT/REAR CONTROL HEAD (Q240)"
e2e_expect_at 13 12 "   CLONE the FRONT PROGRAM as a REAR PROGRAM    "
e2e_send Down
e2e_wait_style 13 12 0 7 0
e2e_send N
e2e_wait_at 1 1 "SYSTEM MENU"
menu_item 7

# The ports are gone; the SPEAKER POD (Left from NO FUNCTION) on output 2.
menu_up 7 5
e2e_send N
e2e_wait_at 14 4 "DEK UNIT 1"
e2e_wait_at 33 6 "NO FUNCTION "
e2e_expect_at 33 9 "NO FUNCTION "
for row in 7 8 9 10; do
  e2e_send Down
  e2e_wait_style 12 $row 0 7 0
done
e2e_send Left
e2e_wait_at 33 10 "SPEAKER POD "
e2e_send N
e2e_wait_at 1 1 "SYSTEM MENU"
menu_item 5

menu_down 5 6
save_as rear8k ""
rear="$work/REAR8K.KHD"
[[ -f $rear ]] || e2e_fail "no REAR8K.KHD in the work directory: $(ls "$work")"
# A rear head still with its DEK unit and button; key record 1 blank; the
# input record blank; HORN gone, the rear's SPEAKER POD (05) on code 26.
e2e_expect_file_bytes "$rear" 7 "06 01"
e2e_expect_file_bytes "$rear" "$(key_at 1)" "00 80 00 00 00 00 37"
e2e_expect_file_bytes "$rear" "$(key_at 72)" "0a 0a 02 05 00 00 18"
e2e_expect_file_bytes "$rear" "$(key_at 59)" "00 80 00 00 00 00 37"
e2e_expect_file_bytes "$rear" "$(lamp_at 11)" \
  "0a 02 05 11 00 0a 12 05 51 00 05 01 01 1a 00 00 00 00 00 00"
# Nothing else differs from the front file but the checksum.
diffs=$(cmp -l "$front" "$rear" | awk '{print $1 - 1}' | tr '\n' ' ')
want="3 4 7 $(($(key_at 1) + 1)) $(($(key_at 1) + 2)) $(($(key_at 1) + 5)) $(($(key_at 1) + 6))"
want="$want $(($(key_at 59) + 1)) $(($(key_at 59) + 2)) $(($(key_at 59) + 5)) $(($(key_at 59) + 6))"
want="$want $(($(lamp_at 13))) $(($(lamp_at 13) + 1)) $(($(lamp_at 13) + 3)) "
[[ $diffs == "$want" ]] || e2e_fail "the rear file differs from the front one at '$diffs', want '$want'"

# Program the simulated rear head, the unit the clone selected.
e2e_send N
e2e_wait_for "CONTROL UNIT EEPROM PROGRAMMER"
e2e_send P
e2e_wait_for "Turn radio on before connecting the radio to the Radio Interface Box"
e2e_send Space
e2e_wait_for "Disconnect radio from Radio Interface Box to prevent EEPROM corruption"
e2e_expect_blank_rows 25
e2e_send Space
e2e_wait_at 1 1 "SYSTEM MENU"
menu_item 6

# A new input: read the rear head and save what it holds.
menu_down 6 8
e2e_send N
e2e_wait_for "Are you sure you would like input a new data file?"
e2e_send Y
e2e_wait_for "CONTROL HEAD EEPROM PROGRAMMER"
e2e_send A
e2e_wait_for "Turn radio on before connecting the radio to the Radio Interface Box"
e2e_send Space
e2e_wait_for "Disconnect radio from Radio Interface Box to prevent EEPROM corruption"
e2e_send Space
e2e_wait_at 1 1 "SYSTEM MENU"
menu_item 1
menu_down 1 6
save_as readrear "READ BACK"
read_back="$work/READREAR.KHD"
[[ -f $read_back ]] || e2e_fail "no READREAR.KHD in the work directory"
cmp -n 6145 "$rear" "$read_back" >/dev/null ||
  e2e_fail "the rear head read back differs from the file programmed: $(cmp -n 6145 "$rear" "$read_back")"

menu_down 6 9
e2e_send N
e2e_wait_at 12 10 "Are you sure you would like to exit the program?  (Y/N)"
e2e_send Y
e2e_expect_exit 0
e2e_expect_terminal_restored
e2e_pass "DEK button and ports saved, cloned to rear, programmed into the rear head and read back"
