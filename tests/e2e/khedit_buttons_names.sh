#!/usr/bin/env bash
# khedit in a real terminal: a blank 8K front image, WAIL and YELP on keypad
# buttons 1 and 2, EMER on indicator 18, two mode names, a save whose KHD
# file must carry those key records, lamp records, directory record and
# names byte for byte, then programming into the simulated front head and a
# read of it back into a second file with the same image.
# Argument 1: the build's bin directory.

set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init khedit_buttons_names

khedit=${1:?usage: khedit_buttons_names.sh BIN_DIR}/khedit
work=$(e2e_workdir) || exit 1
e2e_start "$work" "$khedit" --simulate

# The screens discard keys typed ahead of their reading: every key waits
# for what it brings.

e2e_wait_for "Press Any Key To Continue"
e2e_send Space
e2e_wait_for "CONTROL HEAD EEPROM PROGRAMMER"
e2e_send 8
e2e_wait_at 1 1 "SYSTEM MENU"
e2e_khedit_menu_item 1

# Keypad: WAIL (choice 1) on button 1, YELP (choice 2) on button 2.
e2e_send N
e2e_wait_at 1 1 "KEYPAD BUTTON PROGRAMMING"
e2e_wait_at 30 20 "Keypad Button Choices"
e2e_send IC
e2e_wait_at 15 7 " WAIL        "
e2e_send Down
e2e_wait_style 15 8 0 7 0
e2e_send Right
e2e_wait_style 20 22 0 7 0
e2e_send IC
e2e_wait_at 15 8 " YELP        "
e2e_send N
e2e_wait_at 1 1 "SYSTEM MENU"

# Indicator: EMER (choice 1) on button 18.
e2e_khedit_menu_move 1 Down 2
e2e_send N
e2e_wait_at 1 1 "INDICATOR BUTTON PROGRAMMING"
e2e_send IC
e2e_wait_at 15 7 " EMER        "
e2e_send N
e2e_wait_at 1 1 "SYSTEM MENU"

# Display names: two mode names, ALPHA and BRAVO.
e2e_khedit_menu_move 2 Down 4
e2e_send N
e2e_wait_at 1 1 "DISPLAY NAME PROGRAMMING"
e2e_wait_at 17 6 " NUMBER OF MODE NAMES"
e2e_send Right
e2e_wait_at 60 6 " 1 "
e2e_send Right
e2e_wait_at 60 6 " 2 "
e2e_send N
e2e_wait_at 25 6 " EXIT  DISPLAY NAME SELECTION "
e2e_send Down
e2e_wait_style 25 7 0 7 0
e2e_send N
e2e_wait_at 1 1 "MODE NAME ENTRY"
e2e_send Right
e2e_wait_at 30 10 "Enter new mode name"
e2e_type "alpha"
e2e_wait_at 62 10 "ALPHA"
e2e_send Enter
e2e_wait_at 10 14 "ALPHA      "
e2e_send Down
e2e_wait_at 10 13 "ALPHA      "
e2e_send Right
e2e_wait_at 30 10 "Enter new mode name"
e2e_type "bravo"
e2e_wait_at 62 10 "BRAVO"
e2e_send Enter
e2e_wait_at 10 14 "BRAVO      "
e2e_send N
e2e_wait_style 25 7 0 7 0
e2e_send Up
e2e_wait_style 25 6 0 7 0
e2e_send N
e2e_wait_at 1 1 "SYSTEM MENU"
e2e_khedit_menu_item 4

# Output selection: save as HEAD8K.KHD with a description.
e2e_khedit_menu_move 4 Down 6
e2e_khedit_save head8k "E2E FRONT HEAD"

saved="$work/HEAD8K.KHD"
[[ -f $saved ]] || e2e_fail "no HEAD8K.KHD in the work directory: $(ls "$work")"
[[ $(stat -c %s "$saved") == 6225 ]] || e2e_fail "HEAD8K.KHD has $(stat -c %s "$saved") bytes"
# File offset = image offset + 1. Size flag 0 (8K); key records 23 (button
# 1), 40 (button 2) and 20 (indicator 18) of the table at 35; the two EMER
# lamp records after the template's ten in the table at 1078; the mode name
# directory record at 910 and the names at 1588; the description.
e2e_expect_file_bytes "$saved" 0 "00"
e2e_expect_file_bytes "$saved" $((1 + 35 + 7 * 22)) "08 0a 01 00 00 00 01"
e2e_expect_file_bytes "$saved" $((1 + 35 + 7 * 39)) "08 0a 01 01 00 00 02"
e2e_expect_file_bytes "$saved" $((1 + 35 + 7 * 19)) "00 0a 04 01 00 00 12"
e2e_expect_file_bytes "$saved" $((1 + 1078 + 5 * 10)) "0a 13 01 c6 00 0a 13 02 46 00 00 00 00 00 00"
e2e_expect_file_bytes "$saved" $((1 + 910)) "01 01 0b 01 02 86 29 02 01 0b 01 02 86 29 01 0c 0b 01 02 86 29 00"
[[ $(dd if="$saved" bs=1 skip=$((1 + 1588)) count=22 2>/dev/null) == "ALPHA      BRAVO      " ]] ||
  e2e_fail "the mode names are not at the start of the name memory"
e2e_expect_file_bytes "$saved" $((1 + 1588 + 22)) "00 00 00 00"
[[ $(dd if="$saved" bs=1 skip=6146 count=14 2>/dev/null) == "E2E FRONT HEAD" ]] ||
  e2e_fail "the description is not in the file"

# Program it into the simulated front head; verification reads it back.
e2e_khedit_program_read_back "$saved" R readback
e2e_khedit_exit
e2e_pass "keypad, indicator and mode names saved byte for byte, programmed and read back"
