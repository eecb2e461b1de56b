#!/usr/bin/env bash
# kvedit's SYSTEM CONFIGURATION in a real terminal: a blank 2K code plug,
# band UHF 450-470, 30 user and 2 option modes, siren / public address and
# DTMF; N answered No keeps everything, N and Y reach the SYSTEM MENU with
# the option lines of those two options open and the others refused. The
# code plug is saved; the file holds the reshaped mode table and the two
# option sections. Loaded again, the screen shows the same choices.
# Usage: kvedit_configuration.sh BINDIR (skipped, exit 77, without tmux).

set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init kvedit_configuration
BIN=$(cd "${1:?usage: kvedit_configuration.sh BINDIR}" && pwd) || e2e_fail "no directory $1"

readonly IMAGE_SIZE=8192
readonly WIDTH=24

# Configuration items are on row item + 2; the highlight starts at column 8.
config_move_down() {
  local to=$1
  e2e_send Down
  e2e_wait_style 8 $((to + 2)) 0 7 0
}

# Steps the value of the current item once and waits for the text shown.
config_step() {
  local key=$1 row=$2 text=$3
  e2e_send "$key"
  e2e_wait_at 59 "$row" "$text"
}


# N on the current menu line: the error a refused line shows, the screen
# it opens (left again with N), or none.
menu_line_opens() {
  local want=$1
  e2e_send N
  if [[ $want == refused ]]; then
    e2e_wait_for "Option not selected on System Menu."
  elif [[ $want == screen ]]; then
    e2e_wait_at 1 1 "$2"
    e2e_send N
    # DTMF has every function selected: its settings screen follows.
    if [[ $2 == DTMF* ]]; then
      e2e_wait_at 15 8 " DECODER MUTING TYPE"
      e2e_send N
    fi
    e2e_wait_at 1 1 "SYSTEM MENU"
  else
    # Nothing shows for a line that opens (its editor comes later): give
    # the program a moment, then the message line must still be empty.
    sleep 0.3
    e2e_capture | grep -q "Option not selected" && e2e_fail "an open line was refused"
  fi
  return 0
}

# The values of items 1 to 17 as the test chose them.
expect_choices() {
  e2e_expect_at 59 3 " UHF 450-470       "
  e2e_expect_at 59 4 " 30  "
  e2e_expect_at 59 5 " 2   "
  local item want
  for ((item = 4; item <= 17; item++)); do
    want=" NO  "
    ((item == 4 || item == 12)) && want=" YES "
    e2e_expect_at 59 $((item + 2)) "$want"
  done
}

work=$(e2e_workdir) || exit 1
e2e_start "$work" "$BIN/kvedit" --printer "$work/printer.out"
e2e_wait_for "Press Any Key To Continue"
e2e_send Space
e2e_wait_for "to create a 2K radio EEPROM"

# 2: a blank 2K code plug and its configuration, no band yet.
e2e_send 2
e2e_wait_at 1 1 "SYSTEM CONFIGURATION"
e2e_expect_at 65 1 "H  for help"
e2e_expect_at 32 1 "Conventional ORLIND K4400"
e2e_expect_at 8 3 " BAND / FREQUENCY RANGE..........................."
e2e_expect_at 8 19 " VRS.............................................."
e2e_expect_at 59 3 " ***********       "
e2e_expect_at 59 4 " 32  "
e2e_expect_at 59 5 " 0   "
e2e_expect_at 30 24 "N - Go to next screen"
e2e_expect_at 11 25 "The frequency range must be selected in order to continue."
e2e_expect_style 11 25 15 0 1
e2e_expect_style 8 3 0 7
# Without a band the cursor stays on item 1.
e2e_send Down
sleep 0.3
e2e_send N
sleep 0.3
e2e_expect_style 8 3 0 7
e2e_expect_style 8 4 7 0
e2e_wait_at 11 25 "The frequency range must be selected in order to continue."

# The band: Right from none goes through the table to UHF 450-470.
bands=("LOWBAND 29.7-50.0" "VHF 136-154" "VHF 148-172" "VHF 148-174" "VHF 150-174"
  "UHF 406-420" "UHF 420-430" "UHF 450-470")
for band in "${bands[@]}"; do config_step Right 3 " $band"; done
e2e_wait_gone "The frequency range must be selected"

# 30 user modes, 2 option modes.
config_move_down 2
config_step Left 4 " 31  "
config_step Left 4 " 30  "
config_move_down 3
config_step Right 5 " 1   "
config_step Right 5 " 2   "
# Siren / public address (item 4) and DTMF (item 12).
config_move_down 4
config_step Right 6 " YES "
# Public address (Q120) is refused beside it.
config_move_down 5
e2e_send Right
e2e_wait_for "Q120 is incompatible with Q110."
e2e_expect_at 59 7 " NO  "
for item in 6 7 8 9 10 11 12; do config_move_down $item; done
e2e_wait_gone "Q120 is incompatible"
config_step Right 14 " YES "

# N, and No: the question goes, every value and the current item stay.
e2e_send N
e2e_wait_at 1 21 "        Are you sure that the information entered is correct ?"
e2e_expect_at 1 22 "        Once this screen is exited, its selections may not be"
e2e_expect_at 1 23 "        changed unless the program is reinitialized.         "
e2e_expect_at 1 24 "                     Press - Y (yes) or N (no)                "
e2e_send N
e2e_wait_gone "Are you sure that the information"
e2e_expect_at 7 21 " - Increment selected value"
e2e_expect_at 30 24 "N - Go to next screen"
e2e_expect_blank_rows 23
e2e_expect_style 8 14 0 7
expect_choices

# N and Y: the SYSTEM MENU.
e2e_send N
e2e_wait_for "Are you sure that the information entered is correct ?"
e2e_send Y
e2e_wait_at 1 1 "SYSTEM MENU"
e2e_wait_style 9 4 0 7 0

# Lines 3 and 4 (siren, public address) and 10 (DTMF) open; 5 and 14 are
# refused; 16 opens with option modes.
e2e_kvedit_menu_move 1 Down 3
menu_line_opens screen "SIREN PROGRAMMING"
e2e_kvedit_menu_move 3 Down 4
menu_line_opens screen "PUBLIC ADDRESS PROGRAMMING"
e2e_kvedit_menu_move 4 Down 5
menu_line_opens refused
e2e_kvedit_menu_move 5 Down 10
menu_line_opens screen "DTMF UNIT CALL / TELEPHONE"
e2e_kvedit_menu_move 10 Down 14
menu_line_opens refused
e2e_kvedit_menu_move 14 Down 16
e2e_send N
e2e_wait_at 30 1 "OPTION MODE : 1"
e2e_send Q
e2e_wait_at 1 1 "SYSTEM MENU"
e2e_wait_style 9 19 0 7 0

# OUTPUT SELECTION, S: the code plug goes to CONFIG.KVD.
e2e_kvedit_menu_move 16 Down 17
e2e_kvedit_save config "configured by e2e"
e2e_kvedit_read_saved "$work" config
file=("${E2E_SAVED[@]}")
((file[0] == 1)) || e2e_fail "the saved size class is ${file[0]}, want 1 (2K)"
image=("${file[@]:1:IMAGE_SIZE}")
band=$((file[1 + IMAGE_SIZE] + file[2 + IMAGE_SIZE] * 256))
((band == 8)) || e2e_fail "the saved band is $band, want 8"

expect_byte() {
  local at=$1 want=$2 what=$3
  ((image[at] == want)) ||
    e2e_fail "$what: byte $(printf '0x%03X' "$at") is $(printf '0x%02X' "${image[at]}"), want $(printf '0x%02X' "$want")"
}
expect_byte 8 30 "user modes"
expect_byte 15 32 "modes in all"
expect_byte 13 0x14 "radio flags (not the low band)"
expect_byte 14 1 "home mode"
# User modes 1 to 30 keep the blank record; the option modes 31 and 32 are
# clear; nothing follows them in the table.
for ((k = 1; k <= 32; k++)); do
  for ((b = 0; b < WIDTH; b++)); do
    want=0
    if ((k <= 30)); then
      ((b == 8)) && want=0xE5
      ((b == 9)) && want=4
    fi
    expect_byte $((256 + (k - 1) * WIDTH + b)) $want "mode $k"
  done
done
# Siren / public address and DTMF have their starting bytes; the other
# option sections are empty.
siren=(0x89 0x0B 0 0 0 0 0 0)
for i in "${!siren[@]}"; do expect_byte $((0x40 + i)) "${siren[i]}" "siren section"; done
dtmf=(0x90 0xB1 0x55 0x55 0xA0 0x00 0x03 0x00 0x0F 0xC0 0x00 0x05 0x44)
for i in "${!dtmf[@]}"; do expect_byte $((0x70 + i)) "${dtmf[i]}" "DTMF section"; done
for at in $(seq $((0x48)) $((0x4B))) $(seq $((0x50)) $((0x5F))) $(seq $((0x68)) $((0x6F))) \
  $(seq $((0x90)) $((0xAF))); do
  expect_byte "$at" 0 "an option section not chosen"
done
sum=0
for ((i = 4; i < 2048; i += 2)); do sum=$((sum + image[i] * 256 + image[i + 1])); done
((image[2] * 256 + image[3] == (sum & 0xFFFF))) || e2e_fail "the saved checksum is wrong"

# Line 18, a new input: L loads the file, and the screen shows the choices.
e2e_kvedit_menu_move 17 Down 18
e2e_send N
e2e_wait_for "input a new data file?"
e2e_send Y
e2e_wait_for "to Load a file from disk"
e2e_send L
e2e_wait_for "Enter input file name"
e2e_type "config"
e2e_send Enter
e2e_wait_for "Is this the correct file?  (Y/N)"
e2e_expect_at 28 8 "TWO K (Standard)"
e2e_send Y
e2e_wait_at 1 1 "SYSTEM CONFIGURATION"
e2e_expect_style 8 3 0 7
e2e_expect_blank_rows 25
expect_choices
e2e_send N
e2e_wait_for "Are you sure that the information entered is correct ?"
e2e_send Y
e2e_wait_at 1 1 "SYSTEM MENU"

e2e_kvedit_menu_move 1 Up 19
e2e_send N
e2e_wait_for "exit the program?"
e2e_send Y
e2e_expect_exit 0
e2e_pass "configured, saved, loaded back with the same choices"
