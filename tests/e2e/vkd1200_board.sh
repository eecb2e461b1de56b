#!/usr/bin/env bash
# End to end over a real pseudo-terminal: kvsim serves a 2K radio and a
# 1200-series signalling board (120 bytes of 0xFF, as a fresh EEPROM reads).
# kvedit creates a 2K code plug with VKD1200 (Q221) chosen on the SYSTEM
# CONFIGURATION screen, and SYSTEM MENU line 12 edits its four screens: the
# unit ID, the system delay and PTT ID mode slaving; status with three
# statuses; unit page encode and decode, two unit names, the external
# alarms with a horn duration of 1 second; the memory list's two unit
# numbers. OUTPUT SELECTION, P programs the radio and then the board, each
# verified. After kvsim has written its memories back, the board must hold
# the VKD1200 defaults with exactly those edits, and check bytes 2 and 3 the
# sum of its words 6 to 46 (byte 1 = 0x2F); the radio holds the kind marker
# and the PTT ID slaved bit.
# Usage: vkd1200_board.sh BINDIR (skipped, exit 77, without tmux).

set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init vkd1200_board
BIN=$(cd "${1:?usage: vkd1200_board.sh BINDIR}" && pwd) || e2e_fail "no directory $1"

# As in kvsim_transfer.sh: kvsim answers at once and kvedit's bus unit is
# short, so the transfers take seconds.
KVSIM_OPTIONS=(--fast)
KVEDIT_BUS_OPTIONS=(--bus-unit-us 20 --bus-latency-ms 50)
TRANSFER_SECONDS=60

readonly RADIO_SIZE=2048
readonly BOARD_SIZE=120

# ---- kvsim ------------------------------------------------------------

work=$(e2e_workdir) || exit 1
sim_dir=$(e2e_workdir) || exit 1

# The radio: zeros and a tail of its own. The board: 0xFF, as a fresh
# EEPROM reads. (Both arrays are passed by name.)
declare -a radio_memory board_memory
for ((i = 0; i < RADIO_SIZE; i++)); do radio_memory[i]=0; done
tail_text="K4400-2K-SN-0042"
for ((i = 0; i < 16; i++)); do
  # shellcheck disable=SC2034
  printf -v 'radio_memory[RADIO_SIZE - 16 + i]' '%d' "'${tail_text:i:1}"
done
# shellcheck disable=SC2034
for ((i = 0; i < BOARD_SIZE; i++)); do board_memory[i]=255; done
e2e_write_bytes radio_memory "$sim_dir/radio.bin"
e2e_write_bytes board_memory "$sim_dir/board.bin"

e2e_kvsim_start "$sim_dir" "$BIN/kvsim" --radio "$sim_dir/radio.bin" \
  --signalling "$sim_dir/board.bin" --link "$work/com1" "${KVSIM_OPTIONS[@]}"

# ---- kvedit: a new 2K code plug with VKD1200 ------------------------------

e2e_start "$work" "$BIN/kvedit" --com1 "$work/com1" "${KVEDIT_BUS_OPTIONS[@]}" \
  --printer "$work/printer.out"
e2e_wait_for "Press Any Key To Continue"
e2e_send Space
e2e_wait_for "to Load a file from disk"
e2e_send 2
e2e_wait_at 1 1 "SYSTEM CONFIGURATION"
e2e_send Left
e2e_wait_at 60 3 "806-870"
# VKD-1200 is item 14; configuration items stand on row item + 2.
for item in $(seq 2 14); do e2e_down_to 8 $((item + 2)); done
e2e_send Right
e2e_wait_at 59 16 " YES "
e2e_send N
e2e_wait_for "Are you sure that the information entered is correct ?"
e2e_send Y
e2e_wait_at 1 1 "SYSTEM MENU"
e2e_wait_style 9 4 0 7 0

# ---- SYSTEM MENU line 12 --------------------------------------------------

e2e_kvedit_menu_move 1 Down 12
e2e_send N
e2e_wait_at 1 1 "VKD1200 SYSTEM CONFIGURATION"
e2e_expect_at 1 2 "PROGRAMMING SCREEN"
e2e_expect_at 65 1 "H for Help"
e2e_expect_at 33 1 "Conventional ORLIND K 4400"
e2e_expect_at 56 10 " 5555 "
e2e_expect_at 54 11 " 500mSec"
# Unit ID 1234 (item 3, row 10).
e2e_down_to 15 9
e2e_down_to 15 10
e2e_send Right
e2e_wait_for "Enter Unit ID (1-9999), Then Press Enter."
e2e_type "1234"
e2e_send Enter
e2e_wait_at 56 10 " 1234 "
# System delay 600 mSec (item 4).
e2e_down_to 15 11
e2e_send Right
e2e_wait_at 54 11 " 600mSec"
# PTT ID mode slaving on (item 8, row 15).
for row in 12 13 14 15; do e2e_down_to 15 $row; done
e2e_expect_at 54 15 " DISABLED "
e2e_send Right
e2e_wait_at 54 15 " ENABLED  "
e2e_send N

e2e_wait_at 1 1 "VKD1200 STATUS/MESSAGE"
e2e_wait_style 15 8 0 7 0
e2e_send Right
e2e_wait_at 52 8 " ENABLED  "
e2e_wait_at 52 10 "   1"
e2e_down_to 15 9
e2e_down_to 15 10
e2e_send Right
e2e_wait_at 52 10 "   2"
e2e_send Right
e2e_wait_at 52 10 "   3"
e2e_send N

e2e_wait_at 1 1 "VKD1200 PAGE, SELCALL"
e2e_expect_at 1 2 "AND ALARMS PROGRAMMING SCREEN"
e2e_wait_style 15 8 0 7 0
e2e_send Right
e2e_wait_at 52 8 " DECODE ONLY    "
e2e_send Right
e2e_wait_at 52 8 " ENCODE & DECODE"
# Two unit names (item 5, row 12).
for row in 9 10 11 12; do e2e_down_to 15 $row; done
e2e_send Right
e2e_wait_at 52 12 " 1"
e2e_send Right
e2e_wait_at 52 12 " 2"
# External alarms on (item 10, row 17); the horn sounds 1 second (item 13).
for row in 13 14 15 16 17; do e2e_down_to 15 $row; done
e2e_expect_at 52 20 " N/A       "
e2e_send Right
e2e_wait_at 52 17 " ENABLED  "
e2e_wait_at 52 20 "  Infinite "
for row in 18 19 20; do e2e_down_to 15 $row; done
e2e_send Right
e2e_wait_at 52 20 "  1 Second "
e2e_send N

e2e_wait_at 1 1 "VKD1200 MEMORY LIST"
e2e_expect_at 37 9 " N/A  "
e2e_wait_style 15 7 0 7 0
e2e_send Right
e2e_wait_for "Enter Unit Number (0-9999), Then Press Enter."
e2e_type "4321"
e2e_send Enter
e2e_wait_at 37 7 " 4321 "
e2e_down_to 15 8
e2e_send Right
e2e_wait_for "Enter Unit Number (0-9999), Then Press Enter."
e2e_type "17"
e2e_send Enter
e2e_wait_at 37 8 " 17   "
e2e_send N
e2e_wait_at 1 1 "SYSTEM MENU"
e2e_wait_style 9 15 0 7 0

# ---- OUTPUT SELECTION, P: the radio, then the board -------------------------

e2e_kvedit_menu_move 12 Down 17
e2e_send N
e2e_wait_for "P  to Program RADIO EEProm"
e2e_send P
e2e_wait_for "Turn radio on before connecting the radio to the Radio Interface Box"
e2e_send Space
e2e_wait_for "VERIFYING RADIO EEPROM PROGRAMMING" "$TRANSFER_SECONDS"
e2e_wait_for "PROGRAMMING VKD1200 EEPROM" "$TRANSFER_SECONDS"
e2e_wait_for "VERIFYING VKD1200 EEPROM PROGRAMMING" "$TRANSFER_SECONDS"
e2e_wait_for "Disconnect radio from Radio Interface Box to prevent EEPROM corruption" \
  "$TRANSFER_SECONDS"
e2e_send Space
e2e_wait_at 1 1 "SYSTEM MENU"
e2e_wait_style 9 20 0 7 0

e2e_kvedit_menu_move 17 Down 19
e2e_send N
e2e_wait_for "exit the program?"
e2e_send Y
e2e_expect_exit 0

# ---- the board's and the radio's memories --------------------------------

e2e_kvsim_stop
declare -a board radio
e2e_read_bytes board "$sim_dir/board.bin"
e2e_read_bytes radio "$sim_dir/radio.bin"
((${#board[@]} == BOARD_SIZE)) || e2e_fail "kvsim wrote back ${#board[@]} board bytes"
((${#radio[@]} == RADIO_SIZE)) || e2e_fail "kvsim wrote back ${#radio[@]} radio bytes"

# The VKD1200 defaults (the system configuration step writes them) ...
declare -a want
set_bytes() {
  local first=$1 last=$2 value=$3 i
  for ((i = first; i <= last; i++)); do want[i]=$value; done
}
set_bytes 0 119 0
set_bytes 1 1 0x2F
set_bytes 6 7 0x01
set_bytes 8 9 0x55
set_bytes 11 11 0x05
set_bytes 12 15 0xFF
set_bytes 21 21 0x09
set_bytes 22 23 0x01
set_bytes 25 27 0x01
set_bytes 28 31 0xFF
set_bytes 42 43 0x01
set_bytes 44 47 0xFF
set_bytes 55 99 0xFF
# ... with the edits: unit ID 1234, delay 6, PTT ID slaved (its owner bit
# 0 in byte 10), simple status with 3 statuses, unit page encode and
# decode, external alarms, horn 1 second, two unit names and their numbers;
# fleet and group mode 0 (not mode strapped).
want[8]=0x12; want[9]=0x34; want[10]=0x01; want[11]=0x06; want[21]=0x19
want[24]=0x01; want[26]=3; want[32]=0x02; want[33]=0x0A; want[35]=1; want[37]=2
want[42]=0; want[43]=0
want[102]=0x43; want[103]=0x21; want[104]=0x00; want[105]=0x17
# Check bytes: the 16-bit sum of the big-endian words at 6, 8, ... 46.
sum_words() {
  local -n _of=$1
  local sum=0 i
  for ((i = 6; i <= _of[1]; i += 2)); do sum=$((sum + _of[i] * 256 + _of[i + 1])); done
  echo $((sum & 0xFFFF))
}
sum=$(sum_words want)
want[2]=$((sum >> 8)); want[3]=$((sum & 0xFF))
for ((i = 0; i < BOARD_SIZE; i++)); do
  ((board[i] == want[i])) ||
    e2e_fail "board byte $i is $(printf '0x%02X' "${board[i]}"), want $(printf '0x%02X' "${want[i]}")"
done
stored=$((board[2] * 256 + board[3]))
((stored == $(sum_words board))) || e2e_fail "the board's check bytes do not sum its words"

# The radio: the kind marker in the signalling section, the slaved bit
# allocated, the board image's owner bit beside it.
((radio[0x50] == 0x80 && radio[0x51] == 0x01)) ||
  e2e_fail "the signalling section starts $(printf '0x%02X 0x%02X' "${radio[0x50]}" "${radio[0x51]}")"
((radio[4] == 0x01)) || e2e_fail "the slaved allocation is $(printf '0x%02X' "${radio[4]}")"

e2e_pass "VKD1200 edited on its four screens, radio and board programmed over kvsim (check $(printf '0x%04X' "$stored"))"
