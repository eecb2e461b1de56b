#!/usr/bin/env bash
# kvedit end to end through DTMF UNIT CALL / TELEPHONE INTERCONNECT and VRS
# PROGRAMMING: a new 2K code plug with VKD-600 (Q171), DTMF (Q200) and the
# vehicular repeater chosen on the SYSTEM CONFIGURATION screen. Line 8
# switches the VKD-600 sel call decode on (its muting stays AND); line 10
# deselects telephone decode, finds AND muting refused beside the VKD-600
# decoder, sets the unit ID and the auto connect code "12*", makes unit call
# and telephone mode slaved and switches horn and lights on with a longer
# horn; line 14 enables the base repeater and programs the repeater access
# PL; the user mode editor's option page turns unit call ON and telephone TX
# in mode 1. The saved image carries the DTMF and repeater sections, the
# allocation, the DTMF owner bits and the per-mode bits.
# Argument 1: the build's bin directory (skipped, exit 77, without tmux).

set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init dtmf_vrs

kvedit=${1:?usage: dtmf_vrs.sh BIN_DIR}/kvedit
work=$(e2e_workdir) || exit 1

readonly RECORD_WIDTH=24

# Moves a screen's highlight down one line to row $2, column $1.
down_to() {
  e2e_send Down
  e2e_wait_style "$1" "$2" 0 7 0
}

e2e_start "$work" "$kvedit"
e2e_wait_for "Press Any Key To Continue"
e2e_send Space
e2e_wait_for "to Load a file from disk"

# A new 2K code plug: band 806-870, VKD-600 (item 10), DTMF (item 12) and
# VRS (item 17); configuration items are on row item + 2.
e2e_send 2
e2e_wait_at 1 1 "SYSTEM CONFIGURATION"
e2e_send Left
e2e_wait_at 60 3 "806-870"
for ((item = 2; item <= 17; item++)); do
  down_to 8 $((item + 2))
  if ((item == 10 || item == 12 || item == 17)); then
    e2e_send Right
    e2e_wait_at 59 $((item + 2)) " YES "
  fi
done
e2e_send N
e2e_wait_for "Are you sure that the information entered is correct ?"
e2e_send Y
e2e_wait_at 1 1 "SYSTEM MENU"
e2e_wait_style 9 4 0 7 0

# Line 8: sel call decode on (item 5, row 9); the sel call screen follows
# with the muting AND.
e2e_kvedit_menu_move 1 Down 8
e2e_send N
e2e_wait_at 1 1 "VKD-600 PROGRAMMING"
for row in 6 7 8 9; do down_to 16 "$row"; done
e2e_send Right
e2e_wait_at 56 9 " YES "
e2e_send N
e2e_wait_at 8 5 " SEL CALL DECODE"
e2e_expect_at 56 6 " AND  "
e2e_send N
e2e_wait_at 1 1 "SYSTEM MENU"

# Line 10, the function screen: every function selected; telephone decode
# (row 13) switched off.
e2e_kvedit_menu_move 8 Down 10
e2e_send N
e2e_wait_at 1 1 "DTMF UNIT CALL / TELEPHONE"
e2e_expect_at 1 2 "INTERCONNECT PROGRAMMING"
e2e_expect_at 33 1 "Conventional ORLIND K 4400"
e2e_expect_at 65 1 "H for Help"
e2e_expect_at 11 8 "  DTMF UNIT CALL"
e2e_expect_at 22 9 " ENCODE & DECODE................. YES "
e2e_expect_at 11 11 "  TELEPHONE INTERCONNECT"
e2e_wait_style 22 9 0 7 0
down_to 22 12
down_to 22 13
e2e_send Right
e2e_wait_at 22 13 " DECODE ......................... NO  "

# The settings screen: item k on row k + 7, values at column 52.
e2e_send N
e2e_wait_at 15 8 " DECODER MUTING TYPE................"
e2e_expect_at 52 8 "  NO MUTING "
e2e_expect_at 52 9 " N/A   "
e2e_expect_at 52 11 " 950 mS    "
e2e_wait_style 15 8 0 7 0
e2e_send Right
e2e_wait_for "AND Muting is not allowed with VKD-600 or VKD1200 Decoder AND or DATA Muting"
e2e_expect_at 52 8 "  NO MUTING "
# The unit ID (row 10): 4321.
down_to 15 9
down_to 15 10
e2e_send Right
e2e_type "4321"
e2e_send Enter
e2e_wait_at 52 10 " 4321 "
# Unit call and telephone mode slaved (rows 13 and 14).
for row in 11 12 13; do down_to 15 "$row"; done
e2e_send Right
e2e_wait_at 52 13 " YES "
down_to 15 14
e2e_send Right
e2e_wait_at 52 14 " YES  (Encode Only)     "
# The auto connect code (row 15): 12*.
down_to 15 15
e2e_send Right
e2e_type "12*"
e2e_send Enter
e2e_wait_at 52 15 " 12*   "
# Horn and lights (row 18) on: the durations appear on rows 20 and 21; the
# horn one step longer.
for row in 16 17 18; do down_to 15 "$row"; done
e2e_expect_blank_rows 20 21
e2e_send Right
e2e_wait_at 52 18 " ON  "
e2e_wait_at 20 20 " HORN DURATION................."
e2e_expect_at 52 20 " 14 seconds  "
e2e_expect_at 52 21 " 64 seconds  "
down_to 20 20
e2e_send Right
e2e_wait_at 52 20 " 18 seconds  "
e2e_send N
e2e_wait_at 1 1 "SYSTEM MENU"

# Line 14: the base repeater (row 8) enabled; on the PL screen the
# repeater access PL (row 11) XZ.
e2e_kvedit_menu_move 10 Down 14
e2e_send N
e2e_wait_at 1 1 "VRS PROGRAMMING"
e2e_send Right
e2e_wait_at 54 8 " ENABLED "
e2e_send N
e2e_wait_at 1 1 "VRS PL PROGRAMMING"
for row in 9 10 11; do down_to 19 "$row"; done
e2e_send Right
e2e_wait_for "Enter PL code and press ENTER."
e2e_type "XZ"
e2e_send Enter
e2e_wait_at 53 11 " XZ "
e2e_send N
e2e_wait_at 1 1 "SYSTEM MENU"

# Line 15: mode 1's option page; unit call (row 18) ON, telephone (row 19)
# from OFF to TX (encode only).
e2e_kvedit_menu_move 14 Down 15
e2e_send N
e2e_wait_at 35 1 "USER MODE : 1 "
e2e_send N
e2e_wait_at 10 10 " SCAN ENABLE"
e2e_send N
e2e_wait_at 10 17 " DTMF CALL / TELEPHONE INTERCONNECT (Q200)"
e2e_wait_style 10 11 0 7 0
for row in 12 14 16 18; do down_to 10 "$row"; done
e2e_expect_at 10 18 " MODE SLAVED DTMF UNIT CALL................."
e2e_expect_at 59 18 " OFF "
e2e_send Right
e2e_wait_at 59 18 " ON  "
down_to 10 19
e2e_expect_at 10 19 " MODE SLAVED TELEPHONE INTERCONNECT........."
e2e_expect_at 59 19 " OFF       "
e2e_send Right
e2e_wait_at 59 19 " TX        "
e2e_send Q
e2e_wait_at 1 1 "SYSTEM MENU"

# OUTPUT SELECTION, S: the code plug goes to DTMFVRS.KVD.
e2e_kvedit_menu_move 15 Down 17
e2e_kvedit_save dtmfvrs "dtmf and repeater"
e2e_kvedit_read_saved "$work" dtmfvrs

# Telephone took bits 1-0, unit call bit 2 above it.
e2e_expect_image_bytes "slaved allocation" 4 0x07
# Installed, horn and lights on, the decoder mirror clear (the VKD-600
# decodes), both mode slaved; group 01, unit ID 4321, connect code 12*
# with digit time 120 mS, owner bits 2-0, unit call and telephone encode
# with no muting, disconnect code # with 950 mS, horn 18 s and lights 64 s.
e2e_expect_image_bytes "DTMF section" 0x70 \
  0xA3 0xB1 0x43 0x21 0x12 0xA0 0x03 0x07 0x0D 0xC0 0x00 0x05 0x54
# The VKD-600 sel call decode on, its muting AND (and, with PTT ID off,
# no sidetone).
e2e_expect_image_bytes "VKD-600 functions" 0x51 0x40
e2e_expect_image_bytes "VKD-600 sel call byte" 0x59 0x00
# Installed; base repeater; the access PL XZ with its marker; slots 2 to 4
# not in use.
e2e_expect_image_bytes "repeater section" 0x90 0x80 0x40 0x08 0x03 0x7F 0x03 0x03 0x03
# Mode 1: unit call on (bit 2), telephone TX (bits 1-0 = 1); mode 2 all off.
slaved=(0x05 0x00)
for mode in 1 2; do
  e2e_expect_image_bytes "mode $mode slaved byte" $((256 + (mode - 1) * RECORD_WIDTH + 10)) \
    "${slaved[mode - 1]}"
done

e2e_kvedit_menu_move 17 Down 19
e2e_send N
e2e_wait_for "Are you sure you would like to exit the program?  (Y/N)"
e2e_send Y
e2e_expect_exit 0
e2e_pass "DTMF and VRS settings, the slaved fields and the per-mode bits saved as set"
