#!/usr/bin/env bash
# kvedit end to end against kvsim with advanced encryption: a new 2K code
# plug with advanced encryption (Q161/Q162) chosen on the SYSTEM
# CONFIGURATION screen; SYSTEM MENU line 7 sets the echo-cancel delay to
# 100 ms and, on the multikey screen, four key codes with keys 2 and 4
# indexing; the user mode editor's fourth screen commences mode editing and
# gives mode 2 key 4 as its default key. OUTPUT SELECTION P programs the
# radio and the encryption board (with verification); kvsim's board then
# holds the key table in its stored form (6 slots, keys 2 and 4 starting at
# slots 1 and 4), mode 2's default key as slot 4 and the three check bytes.
# Usage: advanced_encryption.sh BINDIR (skipped, exit 77, without tmux).

set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init advanced_encryption
BIN=$(cd "${1:?usage: advanced_encryption.sh BINDIR}" && pwd) || e2e_fail "no directory $1"

# kvsim answers at once and kvedit counts its bus waits in 20 us units (see
# kvsim_transfer.sh).
KVSIM_OPTIONS=(--fast --radio-size 2K)
KVEDIT_BUS_OPTIONS=(--bus-unit-us 20 --bus-latency-ms 50)
TRANSFER_SECONDS=60
readonly BOARD_SIZE=512

work=$(e2e_workdir) || exit 1
sim_dir=$(e2e_workdir) || exit 1

# The demo radio (2K) and the demo encryption board, written back on exit.
e2e_kvsim_start "$sim_dir" "$BIN/kvsim" --radio "$sim_dir/radio.bin" \
  --encryption "$sim_dir/board.bin" --link "$work/com1" "${KVSIM_OPTIONS[@]}"

# One key, then its effect (the screens discard keys typed ahead).
key_then_highlight() {
  e2e_send "$1"
  e2e_wait_style "$2" "$3" 0 7 0
}
key_then_text() {
  e2e_send "$1"
  e2e_wait_at "$2" "$3" "$4"
}

e2e_start "$work" "$BIN/kvedit" --com1 "$work/com1" "${KVEDIT_BUS_OPTIONS[@]}" \
  --printer "$work/printer.out"
e2e_wait_for "Press Any Key To Continue"
e2e_send Space
e2e_wait_for "to Load a file from disk"

# A new 2K code plug: band 806-870 and advanced encryption (item 8, row 10).
e2e_send 2
e2e_wait_at 1 1 "SYSTEM CONFIGURATION"
key_then_text Left 60 3 "806-870"
for item in 2 3 4 5 6 7 8; do key_then_highlight Down 8 $((item + 2)); done
key_then_text Right 59 10 " YES "
e2e_send N
e2e_wait_for "Are you sure that the information entered is correct ?"
e2e_send Y
e2e_wait_at 1 1 "SYSTEM MENU"
e2e_wait_style 9 4 0 7 0
e2e_expect_at 9 10 " ADVANCED VOXSHROUD PROGRAMMING (Q161 or Q162) "

# Line 7, the system screen (item k on row k + 5): echo-cancel delay
# (item 14) two steps up to 100 ms.
e2e_kvedit_menu_move 1 Down 7
e2e_send N
e2e_wait_at 1 1 "ADVANCE VOXSHROUD PROGAMMING"
e2e_wait_style 13 6 0 7 0
e2e_expect_at 53 19 " OFF              "
key_then_highlight Up 13 19
key_then_text Right 53 19 " 50 milliSeconds  "
key_then_text Right 53 19 " 100 milliSeconds "

# The multikey screen (key k on row k + 6): eight keys down to four, keys
# 2 and 4 indexing.
e2e_send N
e2e_wait_at 1 1 "ADVANCE VOXSHROUD MULTIKEY"
e2e_wait_style 15 7 0 7 0
e2e_expect_at 15 4 "Number of Key Codes..... 8"
e2e_expect_at 45 6 "NUMBER OF AVAILABLE KEYS..... 8"
key_then_highlight Up 15 4
for keys in 7 6 5 4; do key_then_text Left 15 4 "Number of Key Codes..... $keys"; done
e2e_expect_blank_rows 11 12 13 14
key_then_highlight Down 15 7
key_then_highlight Down 15 8
key_then_text Right 31 8 " YES "
key_then_highlight Down 15 9
key_then_highlight Down 15 10
key_then_text Right 31 10 " YES "
e2e_expect_at 45 6 "NUMBER OF AVAILABLE KEYS.....10"
e2e_send N
e2e_wait_at 1 1 "SYSTEM MENU"

# Line 15: mode 2, screen 4 (item k on row k + 9): the warning page, Enter,
# then the default key (item 4) three steps up to key 4.
e2e_kvedit_menu_move 7 Down 15
e2e_send N
e2e_wait_at 35 1 "USER MODE : 1 "
e2e_send M
e2e_wait_at 35 1 "USER MODE : 2 "
e2e_send N
e2e_wait_at 10 10 " SCAN ENABLE"
e2e_send N
e2e_wait_for "MODE SLAVED DUAL CODE"
e2e_send N
e2e_wait_at 1 3 "                               WARNING"
e2e_expect_at 5 21 "Press ENTER to COMMENCE Advanced Voxshroud Mode editing."
e2e_send Enter
e2e_wait_at 10 10 "  ADVANCE VOXSHROUD (Q161 or Q162)"
e2e_wait_style 14 11 0 7 0
e2e_expect_at 55 13 " KEY  1 "
key_then_highlight Down 14 13
for key in 2 3 4; do key_then_text Right 55 13 " KEY  $key "; done
e2e_send Q
e2e_wait_at 1 1 "SYSTEM MENU"

# Line 7 again: view-only now.
e2e_kvedit_menu_move 15 Up 7
e2e_send N
e2e_wait_at 1 1 "ADVANCE VOXSHROUD PROGAMMING"
e2e_send Right
e2e_wait_at 21 25 "Display information for viewing only."
e2e_expect_at 53 6 " NO  "
e2e_send N
e2e_wait_at 1 1 "ADVANCE VOXSHROUD MULTIKEY"
e2e_expect_at 15 4 "Number of Key Codes..... 4"
e2e_send N
e2e_wait_at 1 1 "SYSTEM MENU"

# OUTPUT SELECTION, P: the radio, then the encryption board.
e2e_kvedit_menu_move 7 Down 17
e2e_send N
e2e_wait_for "A  to program Adv. Voxshroud EEProm only"
e2e_send P
e2e_wait_for "Turn radio on before connecting the radio to the Radio Interface Box"
e2e_send Space
e2e_wait_at 24 12 "    PROGRAMMING RADIO EEPROM   "
e2e_wait_at 21 12 "PROGRAMMING ADVANCED VOXSHROUD EEPROM " "$TRANSFER_SECONDS"
e2e_wait_at 16 12 "VERIFYING ADVANCED VOXSHROUD EEPROM PROGRAMMING" "$TRANSFER_SECONDS"
e2e_wait_for "Disconnect radio from Radio Interface Box to prevent EEPROM corruption" \
  "$TRANSFER_SECONDS"
e2e_send Space
e2e_wait_at 1 1 "SYSTEM MENU"

e2e_kvedit_menu_move 17 Down 19
e2e_send N
e2e_wait_for "exit the program?"
e2e_send Y
e2e_expect_exit 0

# ---- the encryption board's memory ----------------------------------------

e2e_kvsim_stop
declare -a board radio
read -r -d '' -a board < <(od -An -v -tu1 "$sim_dir/board.bin")
((${#board[@]} == BOARD_SIZE)) || e2e_fail "kvsim wrote back ${#board[@]} board bytes"
read -r -d '' -a radio < <(od -An -v -tu1 "$sim_dir/radio.bin")
((radio[0x48] == 0x82)) || e2e_fail "the radio's encryption section byte is ${radio[0x48]}, want 0x82"

expect_board() {
  local what=$1 at=$2 want=$3
  ((board[at] == want)) ||
    e2e_fail "$what: board byte $at is $(printf '0x%02X' "${board[at]}"), want $(printf '0x%02X' "$want")"
}
# The check byte that makes bytes first .. last and itself sum to 0.
check_of() {
  local first=$1 last=$2 sum=0 i
  for ((i = first; i <= last; i++)); do sum=$((sum + board[i])); done
  echo $(((256 - sum % 256) % 256))
}

expect_board "version" 0 0x01
expect_board "first check range (to byte 22)" 2 0x15
expect_board "key table: 6 slots" 3 0x05
expect_board "proper-code detect, level 3" 4 0x88
expect_board "echo-cancel delay 100 ms" 5 0x02
expect_board "switches" 6 0x40
expect_board "per-mode area position" 11 0x18
expect_board "indexing keys at slots 1 and 4" 21 0x12
expect_board "indexing bitmap, slots 8-15" 22 0x00
expect_board "user modes in the per-mode area" 24 32
expect_board "mode 1 flags" 25 0x00
expect_board "mode 2 default key slot 4 (high nibble), mode 1 slot 0" 26 0x40
expect_board "mode 2 flags" 27 0x00
expect_board "first check byte" 23 "$(check_of 3 22)"
# 32 modes take 48 bytes from byte 25; their check byte follows.
expect_board "per-mode check byte" 73 "$(check_of 25 72)"
expect_board "last check byte (empty range)" 510 0

e2e_pass "advanced encryption settings, key table and mode 2's default key programmed into the board"
