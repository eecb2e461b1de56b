#!/usr/bin/env bash
# kvedit end to end through SYSTEM MENU lines 1, 2 and 16: a new 2K code plug
# in band 12 (806-870) with 30 user modes and 2 option modes; RADIO
# PROGRAMMING sets the home mode to 30 (Left from 1 wraps to the user count),
# MPL PROGRAMMING sets two MPL pairs, OPTION MODE PROGRAMMING gives option
# mode 2 (record 32) a transmit and a receive frequency; OUTPUT SELECTION
# saves the code plug. The saved image carries all three.
# Argument 1: the build's bin directory.

set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init radio_wide_and_option_modes

kvedit=${1:?usage: radio_wide_and_option_modes.sh BIN_DIR}/kvedit
work=$(e2e_workdir) || exit 1

readonly RECORD_WIDTH=24
readonly MODE_TABLE=256
readonly CODE_LIST=0x0700
readonly HOME_MODE=14
readonly MPL_COUNT=26

# Answers the code prompt whose field is at (71, $1) with PL code $2.
enter_mpl_code() {
  local row=$1 code=$2
  e2e_wait_for "Select code type and press ENTER."
  e2e_wait_at 71 "$row" " CSQ "
  e2e_send Right
  e2e_wait_at 71 "$row" " PL  "
  e2e_send Enter
  e2e_wait_for "Enter code and press ENTER."
  e2e_type "$code"
  e2e_send Enter
}

# Gives the current MPL pair ($1) transmit code $2 and receive code $3.
enter_mpl_pair() {
  local pair=$1 tx=$2 rx=$3
  e2e_send Right
  e2e_wait_at 45 10 "Enter new TX MPL  $pair....."
  enter_mpl_code 10 "$tx"
  e2e_wait_at 45 12 "Enter new RX MPL  $pair....."
  enter_mpl_code 12 "$rx"
  e2e_wait_gone "Enter new RX MPL"
  e2e_wait_at 15 $((pair + 5)) " PL $tx"
  e2e_expect_at 29 $((pair + 5)) " PL $rx"
}

# Types frequency $2 into item $1 of the option mode screen (row item + 9).
enter_frequency() {
  local row=$(($1 + 9))
  e2e_send Right
  e2e_wait_at 45 "$row" "        "
  e2e_type "$2"
  e2e_send Enter
  e2e_wait_at 45 "$row" "$2"
}

e2e_start "$work" "$kvedit"
e2e_wait_for "Press Any Key To Continue"
e2e_send Space
e2e_wait_for "to create a 2K radio EEPROM"

# A new 2K code plug: band 806-870, 30 user modes, 2 option modes (items 2
# and 3 of SYSTEM CONFIGURATION, on rows 4 and 5, values at column 59).
e2e_send 2
e2e_wait_at 1 1 "SYSTEM CONFIGURATION"
e2e_send Left
e2e_wait_at 60 3 "806-870"
e2e_send Down
e2e_wait_style 8 4 0 7 0
e2e_send Left
e2e_wait_at 59 4 " 31  "
e2e_send Left
e2e_wait_at 59 4 " 30  "
e2e_send Down
e2e_wait_style 8 5 0 7 0
e2e_send Right
e2e_wait_at 59 5 " 1   "
e2e_send Right
e2e_wait_at 59 5 " 2   "
e2e_kvedit_configure
e2e_wait_at 1 1 "SYSTEM MENU"
e2e_wait_style 9 4 0 7 0

# Line 1, RADIO PROGRAMMING: the cursor starts on HOME MODE (row 6, value
# at column 53); Left from 1 wraps to 30.
e2e_send N
e2e_wait_at 1 1 "RADIO PROGRAMMING"
e2e_wait_style 13 6 0 7 0
e2e_expect_at 53 6 " 1  "
e2e_send Left
e2e_wait_at 53 6 " 30 "
e2e_send N
e2e_wait_at 1 1 "SYSTEM MENU"
e2e_wait_style 9 4 0 7 0

# Line 2, MPL PROGRAMMING: two pairs, PL 1Z / PL 2A and PL 2A / PL 1Z.
e2e_kvedit_menu_move 1 Down 2
e2e_send N
e2e_wait_at 1 1 "OPERATOR SELECTABLE MPL"
e2e_wait_at 1 10 "                NUMBER OF OPERATOR SELECT MPL CODES..... 0 "
e2e_send Right
e2e_wait_at 57 10 " 1 "
e2e_send Right
e2e_wait_at 57 10 " 2 "
e2e_send N
e2e_wait_at 15 5 " TX            RX "
e2e_wait_style 5 6 0 7 0
enter_mpl_pair 1 1Z 2A
e2e_send Down
e2e_wait_style 5 7 0 7 0
enter_mpl_pair 2 2A 1Z
e2e_send N
e2e_wait_at 1 1 "SYSTEM MENU"
e2e_wait_style 9 5 0 7 0

# Line 16, OPTION MODE PROGRAMMING: M to option mode 2, its frequencies.
e2e_kvedit_menu_move 2 Up 16
e2e_send N
e2e_wait_at 30 1 "OPTION MODE : 1"
e2e_expect_at 1 1 "RANGE : 806-870"
e2e_expect_at 10 10 " TRANSMIT FREQUENCY..............."
e2e_expect_style 10 10 0 7
e2e_send M
e2e_wait_at 30 1 "OPTION MODE : 2"
enter_frequency 1 806.0125
e2e_send Down
e2e_wait_style 10 11 0 7 0
enter_frequency 2 851.0125
# N goes on to option mode 1, which has none, and N again back to 2.
e2e_send N
e2e_wait_at 30 1 "OPTION MODE : 1"
e2e_expect_at 45 10 " BLANK"
e2e_send N
e2e_wait_at 30 1 "OPTION MODE : 2"
e2e_expect_at 45 10 "806.0125"
e2e_send Q
e2e_wait_at 1 1 "SYSTEM MENU"
e2e_wait_style 9 19 0 7 0

# Line 17, OUTPUT SELECTION, S: the code plug goes to SETTINGS.KVD.
e2e_kvedit_menu_move 16 Down 17
e2e_kvedit_save settings "radio wide and option modes"
e2e_kvedit_read_saved "$work" settings

record() { echo $((MODE_TABLE + ($1 - 1) * RECORD_WIDTH)); }

((E2E_SAVED[0] == 1)) || e2e_fail "the saved size class is ${E2E_SAVED[0]}, want 1 (2K)"
e2e_expect_image_bytes "the mode counts" 8 30
e2e_expect_image_bytes "the total mode count" 15 32
e2e_expect_image_bytes "the home mode" $HOME_MODE 30
e2e_expect_image_bytes "the MPL count" $MPL_COUNT 2
# A pair: receive word in bytes 0-1, transmit word in bytes 2-3. PL 1Z is
# 97 EB receiving and 86 EB transmitting, PL 2A 9B 75 and 87 F1.
e2e_expect_image_bytes "MPL pair 1" $CODE_LIST 0x9B 0x75 0x86 0xEB
e2e_expect_image_bytes "MPL pair 2" $((CODE_LIST + 4)) 0x97 0xEB 0x87 0xF1
e2e_expect_image_bytes "MPL pair 3" $((CODE_LIST + 8)) 0 0 0 0
# Option mode 2 is record 32: receive 851.0125, transmit 806.0125; option
# mode 1 (record 31) and the last user mode have no frequencies.
e2e_expect_image_bytes "option mode 2" "$(record 32)" 0x19 0x4E 0x99 0xCA 0x52 0xB9
e2e_expect_image_bytes "option mode 1" "$(record 31)" 0 0 0 0 0 0
e2e_expect_image_bytes "user mode 30" "$(record 30)" 0 0 0 0 0 0

# Line 19: exit.
e2e_kvedit_menu_move 17 Down 19
e2e_send N
e2e_wait_for "Are you sure you would like to exit the program?  (Y/N)"
e2e_send Y
e2e_expect_exit 0
e2e_pass "home mode, two MPL pairs and option mode 2's frequencies set and saved"
