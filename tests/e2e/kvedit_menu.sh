#!/usr/bin/env bash
# kvedit from start to exit in a real terminal: the title screen, the input
# selection screen, a blank 8K code plug through its configuration, the SYSTEM MENU with its wrap from
# line 1 to line 19, the exit question and the exit code.
# Argument 1: the build's bin directory.

set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init kvedit_menu

kvedit=${1:?usage: kvedit_menu.sh BIN_DIR}/kvedit
work=$(e2e_workdir) || exit 1
e2e_start "$work" "$kvedit"

# Title screen: white on black, everything else empty.
e2e_wait_for "Press Any Key To Continue"
e2e_expect_row 9 "                                 KORVANTA INC."
e2e_expect_row 17 "                           O R L I N D   K   4 4 0 0"
e2e_expect_row 19 "                       R A D I O     P R O G R A M M E R"
e2e_expect_row 21 "                 Version    6.00.00                  15-Nov-89"
e2e_expect_row 23 "                           Press Any Key To Continue"
e2e_expect_blank_rows 1 2 3 4 5 6 7 8 10 11 12 13 14 15 16 18 20 22 24 25
e2e_expect_style 34 9 15 0
e2e_expect_style 28 23 15 0
[[ $(e2e_pane_format '#{cursor_flag}') == 0 ]] || e2e_fail "the cursor shows on the title screen"

# Any key: the input selection screen inside its double frame.
e2e_send Space
e2e_wait_for "RADIO EEPROM PROGRAMMER"
e2e_wait_gone "Press Any Key To Continue"
e2e_expect_at 20 2 "       CONVENTIONAL  ORLIND K 4400   "
e2e_expect_at 20 3 "         RADIO EEPROM PROGRAMMER       "
e2e_expect_at 20 7 "             Version 6.00"
lines=(
  "                Press  2  to create a 2K radio EEPROM"
  "                             with less than 33 modes"
  "                       8  to create an 8K radio EEPROM"
  "                             with 33 to 64 modes (Q250)"
  "                       R  to Read a radio EEProm  "
  "                       L  to Load a file from disk"
  "                       D  to change the data file default Drive (C:)"
  "                       E  to rEname a data file"
  "                       Y  to delete a data file"
  "                       W  to print a Work sheet"
  "                       I  to Install program"
  "                       T  to Turn radio directory listing (Off)"
  "                       X  to eXit from the program"
)
for i in "${!lines[@]}"; do
  # Column 13 carries the frame; the text goes on behind it.
  e2e_expect_at 1 $((9 + i)) "${lines[i]:0:12}"
  e2e_expect_at 14 $((9 + i)) "${lines[i]:13}"
done
e2e_expect_at 13 1 "╔════════════════════════════════════════════════════════╗"
for row in $(seq 2 21); do
  e2e_expect_at 13 "$row" "║"
  e2e_expect_at 70 "$row" "║"
done
e2e_expect_at 13 22 "╚════════════════════════════════════════════════════════╝"

# 8: a blank 8K code plug, its configuration, and the SYSTEM MENU with line
# 1 highlighted.
e2e_send 8
e2e_kvedit_configure
e2e_wait_for "SYSTEM MENU"
e2e_expect_at 1 1 "SYSTEM MENU"
e2e_expect_at 30 1 "Conventional ORLIND K4400"
e2e_expect_at 65 1 "H  for help"
e2e_expect_style 1 1 15 0
e2e_expect_style 30 1 7 0
e2e_expect_style 65 1 15 0
menu=(
  " RADIO PROGRAMMING "
  " MPL PROGRAMMING "
  " SIREN PROGRAMMING (Q110) "
  " PUBLIC ADDRESS  PROGRAMMING (Q110 or Q120) "
  " BASIC VOXSHROUD PROGRAMMING (Q130) "
  " F. F. VOXSHROUD PROGRAMMING (Q140, Q151, Q152, Q153 or Q154) "
  " ADVANCED VOXSHROUD PROGRAMMING (Q161 or Q162) "
  " VKD-600 PROGRAMMING (Q171, Q172 or Q173) "
  " PTT ID / EMERGENCY and MOBILE VOICE STORAGE PROGRAMMING (Q180, Q192) "
  " DTMF UNIT CALL / TELEPHONE INTERCONNECT PROGRAMMING (Q200) "
  " SINGLE TONE FREQUENCY PROGRAMMING (Q210) "
  " VKD1200 PROGRAMMING (Q221, Q222, Q223, or Q224) "
  " VKD1200 SMART STATUS PROGRAMMING (Q231, Q232) "
  " VRS PROGRAMMING "
  " USER MODE PROGRAMMING "
  " OPTION MODE PROGRAMMING "
  " OUTPUT SELECTION "
  " INPUT SELECTION "
  " EXIT PROGRAM "
)
((${#menu[@]} == 19)) || e2e_fail "the test lists ${#menu[@]} menu lines"
for i in "${!menu[@]}"; do
  e2e_expect_row $((4 + i)) "        ${menu[i]}"
done
e2e_expect_blank_rows 2 3 23 24 25
# The highlight is a grey bar from blank to blank; other lines light grey.
e2e_expect_style 9 4 0 7
e2e_expect_style 10 4 0 7
e2e_expect_style 27 4 0 7
e2e_expect_style 10 22 7 0

# Up from line 1 wraps to line 19.
e2e_send Up
e2e_wait_style 9 22 0 7 0
e2e_expect_style 22 22 0 7
e2e_expect_style 10 4 7 0
e2e_expect_style 26 4 7 0

# N runs line 19: the exit question, then Y ends the program with code 0.
e2e_send N
e2e_wait_at 12 10 "Are you sure you would like to exit the program?  (Y/N)"
e2e_wait_gone "SYSTEM MENU"
e2e_send Y
e2e_expect_exit 0
e2e_expect_terminal_restored
e2e_pass "kvedit title, input selection, SYSTEM MENU and exit"
