#!/usr/bin/env bash
# kvedit end to end through VKD-600 PROGRAMMING: a new 2K code plug with the
# 600-series signalling (Q171) chosen on the SYSTEM CONFIGURATION screen;
# SYSTEM MENU line 8 sets fleet 3, switches PTT ID / emergency alert and its
# mode slaving on, and on the PTT ID screen that follows fixes the emergency
# mode to user mode 1; the user mode editor's option page turns the switch
# on in mode 2. The saved image holds the section bytes, the allocated
# slaved bit, its owner bit and the per-mode bit.
# Argument 1: the build's bin directory (skipped, exit 77, without tmux).

set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init vkd600

kvedit=${1:?usage: vkd600.sh BIN_DIR}/kvedit
work=$(e2e_workdir) || exit 1

readonly RECORD_WIDTH=24

e2e_start "$work" "$kvedit"
e2e_wait_for "Press Any Key To Continue"
e2e_send Space
e2e_wait_for "to Load a file from disk"

# A new 2K code plug: band 806-870 and VKD-600 (item 10, row 12).
e2e_send 2
e2e_wait_at 1 1 "SYSTEM CONFIGURATION"
e2e_send Left
e2e_wait_at 60 3 "806-870"
for item in 2 3 4 5 6 7 8 9 10; do e2e_down_to 8 $((item + 2)); done
e2e_send Right
e2e_wait_at 59 12 " YES "
e2e_send N
e2e_wait_for "Are you sure that the information entered is correct ?"
e2e_send Y
e2e_wait_at 1 1 "SYSTEM MENU"
e2e_wait_style 9 4 0 7 0

# Line 8: fleet 3, PTT ID / emergency alert (row 13) and mode slaving (row
# 15) on; items are on row item + 4.
e2e_kvedit_menu_move 1 Down 8
e2e_send N
e2e_wait_at 1 1 "VKD-600 PROGRAMMING"
e2e_expect_at 30 1 "Conventional ORLIND K4400"
e2e_expect_at 16 5 " FLEET................................."
e2e_expect_at 56 8 " 500 mS  "
e2e_wait_style 16 5 0 7 0
e2e_send Right
e2e_wait_style 57 5 0 7 0
e2e_type "3"
e2e_send Enter
e2e_wait_at 56 5 " 3  "
for row in 6 7 8 9 10 11 12 13; do e2e_down_to 16 "$row"; done
e2e_send Right
e2e_wait_at 56 13 " YES "
e2e_down_to 16 14
e2e_down_to 16 15
e2e_send Right
e2e_wait_at 56 15 " YES "

# N: the PTT ID and emergency screen, the cursor on its second line; the
# emergency mode (row 10) one step up from SELECTED MODE.
e2e_send N
e2e_wait_at 11 5 " PTT ID"
e2e_expect_at 1 1 "VKD-600 PROGRAMMING"
e2e_expect_at 56 6 " ON BEGIN         "
e2e_wait_style 15 6 0 7 0
e2e_down_to 15 7
e2e_down_to 15 10
e2e_send Right
e2e_wait_at 56 10 " USER MODE  1   "
e2e_send N
e2e_wait_at 1 1 "SYSTEM MENU"

# Line 15: mode 2's option page; the PTT ID / SEL CALL ENCODE row (row 16)
# turned ON.
e2e_kvedit_menu_move 8 Down 15
e2e_send N
e2e_wait_at 35 1 "USER MODE : 1 "
e2e_send M
e2e_wait_at 35 1 "USER MODE : 2 "
e2e_send N
e2e_wait_at 10 10 " SCAN ENABLE"
e2e_send N
e2e_wait_at 10 15 " PTT ID / SEL CALL ENCODE (Q171, Q172 or Q173)"
e2e_wait_style 10 11 0 7 0
for row in 12 14 16; do e2e_down_to 10 "$row"; done
e2e_expect_at 10 16 " MODE SLAVED PTT ID / SEL CALL ENCODE......."
e2e_expect_at 59 16 " OFF "
e2e_send Right
e2e_wait_at 59 16 " ON  "
e2e_send Q
e2e_wait_at 1 1 "SYSTEM MENU"

# OUTPUT SELECTION, S: the code plug goes to VKD600.KVD.
e2e_kvedit_menu_move 15 Down 17
e2e_kvedit_save vkd600 "vkd-600 signalling"
e2e_kvedit_read_saved "$work" vkd600

e2e_expect_image_bytes "slaved allocation" 4 0x01
# Installed, mode slaved, emergency mode fixed, 500 mS; PTT ID on; owner
# bit 0; emergency mode 1; fleet 3, group 1, unit ID 1.
e2e_expect_image_bytes "VKD-600 section" 0x50 0xB5 0x08 0x01 0x01 0x03 0x01 0x00 0x01
# PTT ID on begin, sidetone, 8 statuses and messages, horn and lights.
e2e_expect_image_bytes "VKD-600 section, second half" 0x58 0xA0 0x04 0x08 0x08 0x00 0x00 0x44
slaved=(0 1 0)
for mode in 1 2 3; do
  e2e_expect_image_bytes "mode $mode slaved byte" $((256 + (mode - 1) * RECORD_WIDTH + 10)) \
    "${slaved[mode - 1]}"
done

e2e_kvedit_menu_move 17 Down 19
e2e_send N
e2e_wait_for "Are you sure you would like to exit the program?  (Y/N)"
e2e_send Y
e2e_expect_exit 0
e2e_pass "fleet, PTT ID with its emergency mode and the per-mode switch of mode 2 saved as set"
