#!/usr/bin/env bash
# khedit from start to exit in a real terminal: the title screen, the input
# selection inside its frame, a blank 8K image, the System Menu with its wrap
# and its help, a read of the simulated front head, the exit question and the
# exit code.
# Argument 1: the build's bin directory.

set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init khedit_menu

khedit=${1:?usage: khedit_menu.sh BIN_DIR}/khedit
work=$(e2e_workdir) || exit 1
e2e_start "$work" "$khedit" --simulate

# Title screen: five white lines with blank lines between them.
e2e_wait_for "Press Any Key To Continue"
e2e_expect_row 8 "                                 KORVANTA INC."
e2e_expect_row 10 "                           O R L I N D   K   4 4 0 0"
e2e_expect_row 12 "               C O N T R O L     H E A D     P R O G R A M M E R"
e2e_expect_row 14 "               Version  6.00.00                       06-Sept-89"
e2e_expect_row 16 "                           Press Any Key To Continue"
e2e_expect_blank_rows 1 2 3 4 5 6 7 9 11 13 15 17 18 19 20 21 22 23 24 25
e2e_expect_style 34 8 15 0
[[ $(e2e_pane_format '#{cursor_flag}') == 0 ]] || e2e_fail "the cursor shows on the title screen"

# Any key: the input selection; no INSTALL.DTA in the scratch directory.
e2e_send Space
e2e_wait_for "CONTROL HEAD EEPROM PROGRAMMER"
e2e_wait_gone "Press Any Key To Continue"
e2e_expect_at 20 3 "       CONVENTIONAL ORLIND K 4400  "
e2e_expect_at 20 4 "     CONTROL HEAD EEPROM PROGRAMMER"
e2e_expect_at 20 8 "              Version 6.00 "
lines=(
  "           Press  2  to create a 2K control head eeprom"
  "                        with less than 33 modes"
  "                  8  to create an 8K control head eeprom"
  "                        with 33 to 64 modes (Q250)"
  "                  R  to Read a control head eeprom"
  "                  L  to Load a file from a disk"
  "                  D  to change data file default Drive (C:)"
  "                  E  to rEname a data file"
  "                  Y  to delete a data file"
  "                  W  to print a Worksheet"
  "                  I  to Install the program"
  "                  A  to read reAr control head eeprom (Q240)"
  "                  9  to create an 8K Rear Control Head EEprom (Q240)"
  "                  T  to Turn control head directory (Off)"
  "                  X  to eXit from the program"
)
for i in "${!lines[@]}"; do
  # Column 9 carries the frame; the text goes on behind it.
  e2e_expect_at 1 $((9 + i)) "${lines[i]:0:8}"
  e2e_expect_at 10 $((9 + i)) "${lines[i]:9}"
done
e2e_expect_at 9 2 "╔"
e2e_expect_at 70 2 "╗"
e2e_expect_at 9 24 "╚"
e2e_expect_at 70 24 "╝"
e2e_wait_for "Installation file not present on disk. Please install program."
e2e_expect_style 9 25 15 0 1

# 8: a blank 8K image and the System Menu, item 1 highlighted.
e2e_send 8
e2e_wait_for "SYSTEM MENU"
e2e_expect_at 1 1 "SYSTEM MENU"
e2e_expect_at 30 1 "Conventional ORLIND K4400"
e2e_expect_at 65 1 "H  for help"
e2e_expect_style 1 1 15 0
e2e_expect_style 30 1 7 0
menu=(
  "KEYPAD BUTTON PROGRAMMING"
  "INDICATOR BUTTON PROGRAMMING"
  "DIRECT ENTRY KEYBOARD BUTTON PROGRAMMING"
  "DISPLAY NAME PROGRAMMING"
  "VEHICLE INTERFACE PORT PROGRAMMING"
  "OUTPUT SELECTION"
  "CLONE FRONT/REAR"
  "INPUT SELECTION"
  "EXIT PROGRAM"
)
for i in "${!menu[@]}"; do
  e2e_expect_row $((5 + i)) "                 ${menu[i]}"
done
e2e_expect_at 10 22 "↑ - Move cursor up                         ↓ - move cursor down"
e2e_expect_at 31 24 "N - Go to next screen"
e2e_expect_blank_rows 2 3 4 14 23 25
e2e_expect_style 18 5 0 7
e2e_expect_style 18 6 7 0

# H: the help frame with the shipped text between its lines; N returns.
e2e_send H
e2e_wait_for "Press  N  to return to System Menu"
e2e_expect_row 1 "                          Press  N  to return to System Menu"
e2e_wait_for "KEYPAD BUTTON PROGRAMMING ...."
e2e_expect_at 10 22 "↑ - Move cursor up                         ↓ - move cursor down"
e2e_expect_at 31 24 "N - Go to next screen"
e2e_send N
e2e_wait_for "SYSTEM MENU"

# Up from item 1 wraps to item 9; N asks, N keeps the menu.
e2e_send Up
e2e_wait_style 18 13 0 7 0
e2e_expect_style 18 5 7 0
e2e_send N
e2e_wait_at 12 10 "Are you sure you would like to exit the program?  (Y/N)"
e2e_send N
e2e_wait_for "SYSTEM MENU"

# Up to item 8: a new input, and R reads the simulated front head.
e2e_send Up
e2e_wait_style 18 12 0 7 0
e2e_send N
e2e_wait_at 10 10 "Are you sure you would like input a new data file?  (Y/N)"
e2e_send Y
e2e_wait_for "CONTROL HEAD EEPROM PROGRAMMER"
e2e_send R
e2e_wait_for "Turn radio on before connecting the radio to the Radio Interface Box"
e2e_send Space
e2e_wait_for "Disconnect radio from Radio Interface Box to prevent EEPROM corruption"
e2e_expect_blank_rows 25
e2e_send Space
e2e_wait_for "SYSTEM MENU"
e2e_expect_style 18 5 0 7

# Item 9 and Y: the end, with code 0 and the terminal given back.
e2e_send Up
e2e_wait_style 18 13 0 7 0
e2e_send N
e2e_wait_at 12 10 "Are you sure you would like to exit the program?  (Y/N)"
e2e_send Y
e2e_expect_exit 0
e2e_expect_terminal_restored
e2e_pass "khedit title, input selection, System Menu with help, a front head read and exit"
