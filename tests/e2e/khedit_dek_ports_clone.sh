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
e2e_khedit_menu_item 1

# DEK: one unit; STS (choice 1) on button 24, 9 refused, then 5.
e2e_khedit_menu_move 1 Down 3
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
e2e_khedit_menu_item 3

# Ports of DEK unit 1: EMERGENCY SWITCH on input 1, HORN on output 1; the
# warning names DEK unit 1.
e2e_khedit_menu_move 3 Down 5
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
e2e_khedit_menu_item 5

e2e_khedit_menu_move 5 Down 6
e2e_khedit_save front8k "E2E DEK FRONT"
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
e2e_khedit_menu_move 6 Down 7
e2e_send N
e2e_wait_at 23 3 "FRONT/REAR CONTROL HEAD (Q240)"
e2e_expect_at 13 12 "   CLONE the FRONT PROGRAM as a REAR PROGRAM    "
e2e_send Down
e2e_wait_style 13 12 0 7 0
e2e_send N
e2e_wait_at 1 1 "SYSTEM MENU"
e2e_khedit_menu_item 7

# The ports are gone; the SPEAKER POD (Left from NO FUNCTION) on output 2.
e2e_khedit_menu_move 7 Up 5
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
e2e_khedit_menu_item 5

e2e_khedit_menu_move 5 Down 6
e2e_khedit_save rear8k "E2E DEK REAR"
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
# Nothing else of the image differs from the front file but the checksum.
diffs=$(cmp -l -n 6145 "$front" "$rear" | awk '{print $1 - 1}' | tr '\n' ' ')
want="3 4 7 $(($(key_at 1) + 1)) $(($(key_at 1) + 2)) $(($(key_at 1) + 5)) $(($(key_at 1) + 6))"
want="$want $(($(key_at 59) + 1)) $(($(key_at 59) + 2)) $(($(key_at 59) + 5)) $(($(key_at 59) + 6))"
want="$want $(($(lamp_at 13))) $(($(lamp_at 13) + 1)) $(($(lamp_at 13) + 3)) "
[[ $diffs == "$want" ]] || e2e_fail "the rear file differs from the front one at '$diffs', want '$want'"

# Program the simulated rear head, the unit the clone selected.
e2e_khedit_program_read_back "$rear" A readrear
e2e_khedit_exit
e2e_pass "DEK button and ports saved, cloned to rear, programmed into the rear head and read back"
