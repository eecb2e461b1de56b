#!/usr/bin/env bash
# kvedit end to end through the user mode editor: a new 2K code plug in band
# 12 (806-870), SYSTEM MENU line 15, mode 1 gets a transmit and a receive
# frequency and PL 1Z both ways, C copies it to all user modes (L), J shows
# the last mode carrying it, OUTPUT SELECTION saves the code plug. Every
# mode record of the saved image holds both frequencies and points to the
# one code list entry left.
# Argument 1: the build's bin directory.

set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init user_mode_copy

kvedit=${1:?usage: user_mode_copy.sh BIN_DIR}/kvedit
work=$(e2e_workdir) || exit 1

readonly USER_MODES=32
readonly RECORD_WIDTH=24
readonly CODE_LIST=0x0700

# ---- getting a code plug with a band ------------------------------------

# From the input selection to the SYSTEM MENU with a new 2K code plug in
# band 12, chosen and confirmed on the SYSTEM CONFIGURATION screen.
to_system_menu_in_band_12() {
  e2e_send 2
  e2e_kvedit_configure
  e2e_wait_at 1 1 "SYSTEM MENU"
  e2e_wait_style 9 4 0 7 0
}


# ---- the user mode editor -----------------------------------------------

# Row of item $1 on a user mode screen.
row_of() { echo $(($1 + 9)); }

# Moves the highlight down from item $1 to item $2 (screen 1).
item_move() {
  local item=$1 target=$2
  while ((item != target)); do
    e2e_send Down
    item=$((item + 1))
    e2e_wait_style 10 "$(row_of "$item")" 0 7 0
  done
}

# Types frequency $2 into item $1 of screen 1.
enter_frequency() {
  local row
  row=$(row_of "$1")
  e2e_send Right
  e2e_wait_at 45 "$row" "        "
  e2e_type "$2"
  e2e_send Enter
  e2e_wait_at 45 "$row" "$2"
}

# Gives item $1 of screen 1 (a squelch type) PL code $2.
enter_pl_code() {
  local row
  row=$(row_of "$1")
  e2e_send Right
  e2e_wait_for "Select code type and press ENTER."
  e2e_wait_at 45 "$row" " CSQ "
  e2e_send Right
  e2e_wait_at 45 "$row" " PL  "
  e2e_send Enter
  e2e_wait_for "Enter code and press ENTER."
  e2e_type "$2"
  e2e_send Enter
  e2e_wait_at 45 "$row" " PL $2"
}

e2e_start "$work" "$kvedit"
e2e_wait_for "Press Any Key To Continue"
e2e_send Space
e2e_wait_for "to Load a file from disk"
to_system_menu_in_band_12

# Line 15 opens mode 1, screen 1.
e2e_kvedit_menu_move 1 Up 15
e2e_send N
e2e_wait_at 1 1 "RANGE : 806-870          "
e2e_expect_at 35 1 "USER MODE : 1 "
e2e_expect_at 10 10 " TRANSMIT FREQUENCY..............."
e2e_expect_style 10 10 0 7

enter_frequency 1 806.0125
item_move 1 2
enter_frequency 2 851.0125
item_move 2 6
enter_pl_code 6 1Z
item_move 6 7
enter_pl_code 7 1Z

# C, L, Y: mode 1 over every user mode; back on screen 1 of mode 1.
e2e_send C
e2e_wait_for "Enter user mode you want to copy the current user mode information"
e2e_type "L"
e2e_send Enter
e2e_wait_at 30 14 "Are you sure?  (Y/N)"
e2e_send Y
e2e_wait_at 10 10 " TRANSMIT FREQUENCY..............."
e2e_expect_at 35 1 "USER MODE : 1 "

# J to the last mode: it carries the copy.
e2e_send J
e2e_wait_for "Enter mode number you wish to jump to"
e2e_type "32"
e2e_send Enter
e2e_wait_at 35 1 "USER MODE : 32"
e2e_expect_at 45 10 "806.0125"
e2e_expect_at 45 11 "851.0125"
e2e_expect_at 45 15 " PL 1Z"
e2e_expect_at 45 16 " PL 1Z"

# Q back to the SYSTEM MENU, line 17 OUTPUT SELECTION, S.
e2e_send Q
e2e_wait_at 1 1 "SYSTEM MENU"
e2e_wait_style 9 18 0 7 0
e2e_kvedit_menu_move 15 Down 17
e2e_kvedit_save copied "user mode copy"
e2e_kvedit_read_saved "$work" copied

((E2E_SAVED[0] == 1)) || e2e_fail "the saved size class is ${E2E_SAVED[0]}, want 1 (2K)"
for ((m = 1; m <= USER_MODES; m++)); do
  record=$((256 + (m - 1) * RECORD_WIDTH))
  # Receive 851.0125, transmit 806.0125, code list entry 17.
  e2e_expect_image_bytes "mode $m" "$record" 0x19 0x4E 0x99 0xCA 0x52 0xB9 17
done
# One entry: receive PL 1Z (97 EB), transmit PL 1Z (86 EB); nothing after it.
e2e_expect_image_bytes "the code list count" 31 1
e2e_expect_image_bytes "code list entry 17" $((CODE_LIST + 16 * 4)) 0x97 0xEB 0x86 0xEB
e2e_expect_image_bytes "code list entry 18" $((CODE_LIST + 17 * 4)) 0 0 0 0

# Line 19: exit.
e2e_kvedit_menu_move 17 Down 19
e2e_send N
e2e_wait_for "Are you sure you would like to exit the program?  (Y/N)"
e2e_send Y
e2e_expect_exit 0
e2e_pass "mode 1 set and copied to all $USER_MODES user modes; the saved image carries it"
