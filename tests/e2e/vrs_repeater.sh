#!/usr/bin/env bash
# kvedit end to end through SYSTEM MENU line 14: a new 2K code plug in band
# 12 with the vehicular repeater (VRS) chosen on the SYSTEM CONFIGURATION
# screen. VRS PROGRAMMING enables the base repeater and mobile PL decode
# (the repeater note comes up) and raises the single tone to 850.0 Hz. VRS
# PL PROGRAMMING refuses N while no repeater access PL is programmed, then
# gets TX only mode steering with two entries (XZ to user mode 2, 1A to
# user mode 1) and transmit code PL ZZ, and lets N through. The saved image
# carries the repeater section as set.
# Argument 1: the build's bin directory (skipped, exit 77, without tmux).

set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init vrs_repeater

kvedit=${1:?usage: vrs_repeater.sh BIN_DIR}/kvedit
work=$(e2e_workdir) || exit 1

readonly SECTION=0x90

# Moves a screen's highlight down (or with $3 = Up, up) one line to row $2,
# column $1.
move_to() {
  e2e_send "${3:-Down}"
  e2e_wait_style "$1" "$2" 0 7 0
}

# Types PL code $1 into the field that is asking for one.
enter_code() {
  e2e_wait_for "Enter PL code and press ENTER."
  e2e_type "$1"
  e2e_send Enter
}

e2e_start "$work" "$kvedit"
e2e_wait_for "Press Any Key To Continue"
e2e_send Space
e2e_wait_for "to Load a file from disk"

# A new 2K code plug: band 806-870 and VRS (item 17, row 19).
e2e_send 2
e2e_wait_at 1 1 "SYSTEM CONFIGURATION"
e2e_send Left
e2e_wait_at 60 3 "806-870"
for ((item = 2; item <= 17; item++)); do move_to 8 $((item + 2)); done
e2e_send Right
e2e_wait_at 59 19 " YES "
e2e_send N
e2e_wait_for "Are you sure that the information entered is correct ?"
e2e_send Y
e2e_wait_at 1 1 "SYSTEM MENU"
e2e_wait_style 9 4 0 7 0

# Line 14, VRS PROGRAMMING: item k on row k + 7, values at column 54.
e2e_kvedit_menu_move 1 Down 14
e2e_send N
e2e_wait_at 1 1 "VRS PROGRAMMING"
e2e_expect_at 65 1 "H for Help"
e2e_expect_at 54 16 " 847.5Hz"
e2e_send Right
e2e_wait_at 54 8 " ENABLED "
move_to 15 9
move_to 15 10
e2e_send Right
e2e_wait_at 54 10 " ENABLED "
e2e_wait_at 36 23 "NOTE"
e2e_expect_at 13 24 "The VRS will not repeat base-to-portable on user modes"
e2e_expect_at 21 25 "that do not have PL or DPL programmed."
# Mobile audio repeat is refused beside it; the key took the note away.
move_to 15 11
e2e_wait_gone "NOTE"
e2e_send Right
e2e_wait_for "Cannot enable both Mobile PL Decode and Mobile Audio Repeat!"
e2e_expect_at 54 11 " DISABLED"
for row in 12 13 14 15 16; do move_to 15 $row; done
e2e_send Right
e2e_wait_at 54 16 " 850.0Hz"
e2e_send N

# VRS PL PROGRAMMING: items 1 to 4 on rows 8 to 11, mode steering #1 to #4
# on rows 14 to 17; values at column 53.
e2e_wait_at 1 1 "VRS PL PROGRAMMING"
e2e_expect_at 40 13 "PL CODE   DESTINATION"
e2e_expect_at 53 11 " ** "
e2e_send N
e2e_wait_for "Repeater Access PL code must be programmed!"
e2e_expect_at 1 1 "VRS PL PROGRAMMING"
move_to 19 9
e2e_send Right
e2e_wait_at 53 9 " TX ONLY STEERING       "
e2e_expect_at 53 11 " N/A"
move_to 19 10
e2e_send Right
e2e_wait_at 53 10 "  2 "
e2e_expect_at 37 15 "     **      CURRENT MODE"
move_to 19 11
move_to 19 14
e2e_send Right
enter_code XZ
e2e_wait_for "Select mode using"
e2e_send Right
e2e_wait_at 50 14 "USR MODE  1 "
e2e_send Right
e2e_wait_at 50 14 "USR MODE  2 "
e2e_send Enter
e2e_wait_gone "Select mode using"
e2e_wait_at 37 14 "     XZ      USR MODE  2 "
move_to 19 15
e2e_send Right
enter_code 1A
e2e_wait_for "Select mode using"
e2e_send Right
e2e_wait_at 50 15 "USR MODE  1 "
e2e_send Enter
e2e_wait_gone "Select mode using"
e2e_wait_at 37 15 "     1A      USR MODE  1 "
# Up from mode steering #2 to the transmit code type: PL, code ZZ.
for row in 14 11 10 9 8; do move_to 19 $row Up; done
e2e_send Right
e2e_wait_for "Select code type and press ENTER."
e2e_send Right
e2e_wait_at 53 8 " PL "
e2e_send Enter
enter_code ZZ
e2e_wait_at 53 8 " ZZ "
e2e_send N
e2e_wait_at 1 1 "SYSTEM MENU"

# OUTPUT SELECTION, S: the code plug goes to VRS.KVD.
e2e_kvedit_menu_move 14 Down 17
e2e_kvedit_save vrs "vehicular repeater"
e2e_kvedit_read_saved "$work" vrs

# Installed, mobile PL decode, transmit code type PL; base repeater and TX
# only steering; timer 2 minutes; transmit code ZZ; slots XZ and 1A with
# their marker, 3 and 4 not in use; 850.0 Hz (B, A, W); destinations user
# modes 2 and 1, then the current mode.
e2e_expect_image_bytes "the repeater section" $SECTION \
  0x83 0x41 0x08 0x37 0x7F 0x4E 0x03 0x03 0x04 0x8E 0x91 0x08 0x02 0x01 0xFF 0xFF

e2e_kvedit_menu_move 17 Down 19
e2e_send N
e2e_wait_for "Are you sure you would like to exit the program?  (Y/N)"
e2e_send Y
e2e_expect_exit 0
e2e_pass "VRS settings, mode steering and the transmit code saved as set"
