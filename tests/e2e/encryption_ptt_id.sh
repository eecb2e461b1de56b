#!/usr/bin/env bash
# kvedit end to end through the basic encryption and PTT ID screens: a new
# 2K code plug in band 12 with basic encryption (Q130) and PTT ID /
# emergency (Q180) chosen on the SYSTEM CONFIGURATION screen; SYSTEM MENU
# line 5 switches dual code on and makes it mode slaved, line 9 makes PTT ID
# mode slaved; the user mode editor's option page steps dual code to CODE 1
# in mode 1 and to CODE 2 in mode 2, with PTT ID on in mode 2. The saved
# image holds the allocation byte, both owner bytes and the per-mode bits.
# Argument 1: the build's bin directory (skipped, exit 77, without tmux).

set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init encryption_ptt_id

kvedit=${1:?usage: encryption_ptt_id.sh BIN_DIR}/kvedit
work=$(e2e_workdir) || exit 1

readonly RECORD_WIDTH=24

e2e_start "$work" "$kvedit"
e2e_wait_for "Press Any Key To Continue"
e2e_send Space
e2e_wait_for "to Load a file from disk"

# A new 2K code plug: band 806-870, basic encryption (item 6) and PTT ID /
# emergency (item 9). Configuration items are on row item + 2.
e2e_send 2
e2e_wait_at 1 1 "SYSTEM CONFIGURATION"
e2e_send Left
e2e_wait_at 60 3 "806-870"
for item in 2 3 4 5 6; do e2e_down_to 8 $((item + 2)); done
e2e_send Right
e2e_wait_at 59 8 " YES "
for item in 7 8 9; do e2e_down_to 8 $((item + 2)); done
e2e_send Right
e2e_wait_at 59 11 " YES "
e2e_send N
e2e_wait_for "Are you sure that the information entered is correct ?"
e2e_send Y
e2e_wait_at 1 1 "SYSTEM MENU"
e2e_wait_style 9 4 0 7 0

# Line 5: dual code on (item 2, row 9), its type mode slaved (item 3).
e2e_kvedit_menu_move 1 Down 5
e2e_send N
e2e_wait_at 1 1 "BASIC VOXSHROUD PROGAMMING"
e2e_expect_at 13 9 " DUAL CODE............................."
e2e_expect_at 53 10 " OPERATOR SELECT "
e2e_down_to 13 9
e2e_send Right
e2e_wait_at 53 9 " YES "
e2e_down_to 13 10
e2e_send Right
e2e_wait_at 53 10 " MODE SLAVED     "
e2e_send N
e2e_wait_at 1 1 "SYSTEM MENU"

# Line 9: the alert is on by default; mode slaved PTT ID on the second screen.
e2e_kvedit_menu_move 5 Down 9
e2e_send N
e2e_wait_at 1 1 "PTT ID / EMERGENCY PROGRAMMING"
e2e_send N
e2e_wait_at 1 1 "PTT ID EMERGENCY PROGRAMMING"
e2e_wait_style 16 7 0 7 0
e2e_down_to 16 8
e2e_down_to 16 9
e2e_send Right
e2e_wait_at 56 9 " YES "
e2e_send N
e2e_wait_at 1 1 "SYSTEM MENU"

# Line 15: the option page (screen 3), dual code on row 11, PTT ID on row
# 14. Mode 1: CODE 1; mode 2: CODE 2 and PTT ID on.
e2e_kvedit_menu_move 9 Down 15
e2e_send N
e2e_wait_at 35 1 "USER MODE : 1 "
for mode in 1 2; do
  if ((mode > 1)); then
    e2e_send M
    e2e_wait_at 35 1 "USER MODE : $mode "
  fi
  e2e_send N
  e2e_wait_at 10 10 " SCAN ENABLE"
  e2e_send N
  e2e_wait_at 10 11 " MODE SLAVED DUAL CODE"
  e2e_wait_style 10 11 0 7 0
  e2e_expect_at 10 10 " BASIC VOXSHROUD (Q130)"
  e2e_expect_at 59 11 " OPERATOR SELECT "
  e2e_expect_at 59 12 " N/A "
  e2e_send Right
  e2e_wait_at 59 11 " CODE 1          "
  if ((mode == 2)); then
    e2e_send Right
    e2e_wait_at 59 11 " CODE 2          "
    e2e_down_to 10 12
    e2e_down_to 10 14
    e2e_send Right
    e2e_wait_at 59 14 " ON  "
  fi
done
e2e_send Q
e2e_wait_at 1 1 "SYSTEM MENU"

# OUTPUT SELECTION, S: the code plug goes to CRYPT.KVD.
e2e_kvedit_menu_move 15 Down 17
e2e_kvedit_save crypt "basic encryption and ptt id"
e2e_kvedit_read_saved "$work" crypt

# Dual code owns bits 1-0, PTT ID bit 2 above it.
e2e_expect_image_bytes "slaved allocation" 4 0x07
e2e_expect_image_bytes "encryption (basic, dual code; mode slaved type; owner bits 1-0)" 0x48 \
  0xA0 0x41 0x03
e2e_expect_image_bytes "PTT ID (flags mode slaved; owner bit 2)" 0x69 0x6A 0x04
slaved=(0x02 0x07 0x00)
for mode in 1 2 3; do
  e2e_expect_image_bytes "mode $mode slaved byte" $((256 + (mode - 1) * RECORD_WIDTH + 10)) \
    "${slaved[mode - 1]}"
done

e2e_kvedit_menu_move 17 Down 19
e2e_send N
e2e_wait_for "Are you sure you would like to exit the program?  (Y/N)"
e2e_send Y
e2e_expect_exit 0
e2e_pass "dual code mode slaved with CODE 1 and CODE 2 in modes 1 and 2, PTT ID above it, saved as set"
