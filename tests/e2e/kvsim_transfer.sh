#!/usr/bin/env bash
# End to end over a real pseudo-terminal: kvsim serves an 8K radio whose
# EEPROM this script writes (a valid code plug with a serial-number tail of
# the radio's own and a right checksum). The real kvedit, with COM1 on
# kvsim's tty and no INSTALL.DTA, reads the radio (R, with both power
# warnings), saves it from OUTPUT SELECTION (S: description, file name) and
# the saved image must equal the radio's memory. Then it loads another data
# file (L) and programs it (P, with verification). After kvsim has written
# its memory back, the radio must hold that file's image except the last 16
# bytes, which keep the radio's own, with a checksum right for the merged
# image.
# Usage: kvsim_transfer.sh BINDIR (skipped, exit 77, without tmux).

set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init kvsim_transfer
BIN=$(cd "${1:?usage: kvsim_transfer.sh BINDIR}" && pwd) || e2e_fail "no directory $1"
[[ -x $BIN/kvsim ]] || e2e_fail "no kvsim in $BIN (build it first)"

# kvsim answers at once (--fast) and kvedit counts its bus waits in 20 us
# units: every byte still crosses the tty, is echoed, framed and checked,
# but the 8K read, program and verify take seconds instead of the five
# minutes that 9600-baud pacing with 132 us units takes. The latency
# allowance covers a busy machine; it lengthens only the waits for an echo
# or a reply, never the quiet waits the devices rely on.
KVSIM_OPTIONS=(--fast)
KVEDIT_BUS_OPTIONS=(--bus-unit-us 20 --bus-latency-ms 50)
# How long one whole 8K transfer may take before the test gives up.
TRANSFER_SECONDS=60

readonly IMAGE_SIZE=8192
readonly TAIL_LENGTH=16
readonly DATA_FILE_SIZE=8908
readonly DESCRIPTION_OFFSET=8195

# ---- code plug fixtures ---------------------------------------------------

# Fills the array named $1 with a blank-style 8K code plug as the system
# configuration leaves it, so that it passes that step unchanged (with any
# band but the low band): the header of an 8K radio with user_modes of
# total_modes modes, width 24, code list at 0x1E00; every mode record with
# the given timer byte, the user modes with the blank scan byte; one marker
# byte in every block from 7 on (bytes the code plug leaves free), so that each of
# the 32 blocks tells the two fixtures apart; the 16 tail bytes from the
# text $5; and the checksum over bytes 4..0x1FFF.
make_plug() {
  local -n _plug=$1
  local user_modes=$2 total_modes=$3 marker=$4 tail=$5 timer=$6
  local i m b
  _plug=()
  for ((i = 0; i < IMAGE_SIZE; i++)); do _plug[i]=0; done
  _plug[0]=0x1F; _plug[1]=0xFF                        # last address 0x1FFF
  _plug[5]=0x13; _plug[6]=7; _plug[7]=1
  _plug[8]=$user_modes; _plug[9]=24; _plug[10]=8; _plug[11]=4
  _plug[12]=9; _plug[13]=0x14; _plug[14]=1; _plug[15]=$total_modes
  _plug[20]=0xC0; _plug[21]=0x20
  _plug[24]=0x1E; _plug[25]=0x00                      # code list at 0x1E00
  _plug[40]=0xC0
  for ((m = 0; m < total_modes; m++)); do
    _plug[256 + m * 24 + 7]=$timer
    ((m < user_modes)) && _plug[256 + m * 24 + 8]=0xE5
    _plug[256 + m * 24 + 9]=4
  done
  for ((b = 7; b < 32; b++)); do _plug[b * 256 + 0xC0]=$(((marker + b) & 0xFF)); done
  for ((i = 0; i < TAIL_LENGTH; i++)); do
    printf -v '_plug[IMAGE_SIZE - TAIL_LENGTH + i]' '%d' "'${tail:i:1}"
  done
  store_checksum "$1"
}

# The sum of the big-endian words from byte 4 to 0x1FFF.
checksum_of() {
  local -n _sum_of=$1
  local sum=0 i
  for ((i = 4; i < IMAGE_SIZE; i += 2)); do
    sum=$((sum + _sum_of[i] * 256 + _sum_of[i + 1]))
  done
  echo $((sum & 0xFFFF))
}

store_checksum() {
  local -n _store_in=$1
  local sum
  sum=$(checksum_of "$1")
  _store_in[2]=$((sum >> 8))
  _store_in[3]=$((sum & 0xFF))
}

# A data file in the current form: size class 0 (8K), the image, band 0,
# the description, both board images and the spare byte, all zero.
write_data_file() {
  local path=$1 image_name=$2 description=$3
  # shellcheck disable=SC2034  # passed by name
  local -a head=(0) rest=()
  local i
  e2e_write_bytes head "$path"
  e2e_write_bytes "$image_name" "$path" 0 "$IMAGE_SIZE" append
  rest=(0 0 ${#description})
  for ((i = 0; i < 79; i++)); do
    if ((i < ${#description})); then printf -v 'rest[3 + i]' '%d' "'${description:i:1}"; else rest[3 + i]=32; fi
  done
  for ((i = 0; i < 120 + 512 + 1; i++)); do rest+=(0); done
  e2e_write_bytes rest "$path" 0 ${#rest[@]} append
  local size
  size=$(stat -c %s "$path")
  ((size == DATA_FILE_SIZE)) || e2e_fail "fixture $path has $size bytes"
}

# Fails unless the arrays named $1 and $2 agree from byte $3 to byte $4.
expect_same_bytes() {
  local -n _got=$1 _want=$2
  local first=$3 last=$4 what=$5 i
  for ((i = first; i <= last; i++)); do
    ((_got[i] == _want[i])) && continue
    e2e_fail "$what: image byte $(printf '0x%04X' "$i") is $(printf '0x%02X' "${_got[i]}"), want $(printf '0x%02X' "${_want[i]}")"
  done
}

# ---- kvsim ------------------------------------------------------------

work=$(e2e_workdir) || exit 1
sim_dir=$(e2e_workdir) || exit 1

declare -a radio_image fleet_image
make_plug radio_image 64 64 0x30 "K4400-SN-0815-T7" 0
make_plug fleet_image 40 48 0x90 "NOT-THIS-RADIO!!" 2
e2e_write_bytes radio_image "$sim_dir/radio.bin"
write_data_file "$work/FLEET.KVD" fleet_image "E2E FLEET PLUG FOR BUS 12"

e2e_kvsim_start "$sim_dir" "$BIN/kvsim" --radio "$sim_dir/radio.bin" --link "$work/com1" \
  "${KVSIM_OPTIONS[@]}"

# ---- kvedit -------------------------------------------------------------

e2e_start "$work" "$BIN/kvedit" --com1 "$work/com1" "${KVEDIT_BUS_OPTIONS[@]}" \
  --printer "$work/printer.out"
e2e_wait_for "Press Any Key To Continue"
e2e_send Space
e2e_wait_for "to Read a radio EEProm"
# No INSTALL.DTA: its message, and the bus on COM1.
e2e_wait_for "Installation file not present on disk. Please install program."


now_ms() { date +%s%3N; }
timings=()

# R: the power warning, the read of all 32 blocks, the disconnect warning.
e2e_send R
e2e_wait_for "Turn radio on before connecting the radio to the Radio Interface Box"
e2e_expect_at 8 14 "to prevent possible EEPROM corruption.  Press any key to continue."
started=$(now_ms)
e2e_send Space
e2e_wait_at 27 12 "   READING RADIO EEPROM    "
e2e_wait_for " of 32 Complete."
e2e_wait_for "Disconnect radio from Radio Interface Box to prevent EEPROM corruption" "$TRANSFER_SECONDS"
timings+=("read $(($(now_ms) - started)) ms")
e2e_send Space
e2e_kvedit_configure
e2e_wait_at 1 1 "SYSTEM MENU"
e2e_wait_style 9 4 0 7 0

# SYSTEM MENU line 17, OUTPUT SELECTION; S saves what was read.
e2e_kvedit_menu_move 1 Up 17
e2e_send N
e2e_wait_for "S  to Save a data file on disk"
e2e_send S
e2e_wait_for "Enter radio description (Customer name, Date , Order #, etc...)"
e2e_type "radio read by e2e"
e2e_send Enter
e2e_wait_for "Is this description correct?  (Y/N)"
e2e_expect_at 1 6 "RADIO READ BY E2E"
e2e_send Y
e2e_wait_for "Enter output file name"
# The listing comes just before the name entry.
e2e_wait_for "directory of first 45 data files on drive  C:"
e2e_wait_for "FLEET.KVD"
e2e_type "readback"
e2e_send Enter
e2e_wait_at 1 1 "SYSTEM MENU"
e2e_wait_style 9 20 0 7 0

saved=$(find "$work" -maxdepth 1 -iname readback.kvd -print -quit)
[[ -n $saved ]] || e2e_fail "no READBACK.KVD in the working directory: $(ls "$work")"
size=$(stat -c %s "$saved")
((size == DATA_FILE_SIZE)) || e2e_fail "the saved data file has $size bytes, want $DATA_FILE_SIZE"
declare -a saved_file saved_image
e2e_read_bytes saved_file "$saved"
((saved_file[0] == 0)) || e2e_fail "the saved size class is ${saved_file[0]}, want 0 (8K)"
# shellcheck disable=SC2034  # passed by name
saved_image=("${saved_file[@]:1:IMAGE_SIZE}")
expect_same_bytes saved_image radio_image 0 $((IMAGE_SIZE - 1)) "the saved image against the radio"
description="RADIO READ BY E2E"
((saved_file[DESCRIPTION_OFFSET] == ${#description})) ||
  e2e_fail "the saved description length is ${saved_file[DESCRIPTION_OFFSET]}, want ${#description}"
saved_text=
for ((i = 1; i <= ${#description}; i++)); do
  printf -v byte '%b' "\\x$(printf '%02x' "${saved_file[DESCRIPTION_OFFSET + i]}")"
  saved_text+=$byte
done
[[ $saved_text == "$description" ]] || e2e_fail "the saved description is '$saved_text'"

# Line 18, a new input; L loads the fleet file.
e2e_kvedit_menu_move 17 Down 18
e2e_send N
e2e_wait_for "input a new data file?"
e2e_send Y
e2e_wait_for "to Load a file from disk"
e2e_send L
e2e_wait_for "Enter input file name"
e2e_wait_for "READBACK.KVD"
e2e_type "fleet"
e2e_send Enter
e2e_wait_for "Is this the correct file?  (Y/N)"
e2e_expect_at 1 6 "E2E FLEET PLUG FOR BUS 12"
e2e_expect_at 28 8 "EIGHT K (Q250)"
e2e_send Y
e2e_kvedit_configure
e2e_wait_at 1 1 "SYSTEM MENU"
e2e_wait_style 9 4 0 7 0

# OUTPUT SELECTION, P: program and verify the radio; no boards are selected.
e2e_kvedit_menu_move 1 Up 17
e2e_send N
e2e_wait_for "P  to Program RADIO EEProm"
e2e_send P
e2e_wait_for "Turn radio on before connecting the radio to the Radio Interface Box"
started=$(now_ms)
e2e_send Space
e2e_wait_at 24 12 "    PROGRAMMING RADIO EEPROM   "
e2e_wait_for " of 32 Complete."
e2e_wait_at 23 12 "VERIFYING RADIO EEPROM PROGRAMMING " "$TRANSFER_SECONDS"
timings+=("program $(($(now_ms) - started)) ms")
started=$(now_ms)
e2e_wait_for "Disconnect radio from Radio Interface Box to prevent EEPROM corruption" "$TRANSFER_SECONDS"
timings+=("verify $(($(now_ms) - started)) ms")
e2e_send Space
e2e_wait_at 1 1 "SYSTEM MENU"
e2e_wait_style 9 20 0 7 0

# Line 19, the exit.
e2e_kvedit_menu_move 17 Down 19
e2e_send N
e2e_wait_for "exit the program?"
e2e_send Y
e2e_expect_exit 0

# ---- the radio's memory -------------------------------------------------

e2e_kvsim_stop
declare -a after want
e2e_read_bytes after "$sim_dir/radio.bin"
((${#after[@]} == IMAGE_SIZE)) || e2e_fail "kvsim wrote back ${#after[@]} bytes, want $IMAGE_SIZE"
# The fleet image with the radio's own tail; its checksum recomputed.
want=("${fleet_image[@]}")
for ((i = IMAGE_SIZE - TAIL_LENGTH; i < IMAGE_SIZE; i++)); do want[i]=${radio_image[i]}; done
expect_same_bytes after want 0 1 "the programmed radio"
expect_same_bytes after want 4 $((IMAGE_SIZE - TAIL_LENGTH - 1)) "the programmed radio"
expect_same_bytes after radio_image $((IMAGE_SIZE - TAIL_LENGTH)) $((IMAGE_SIZE - 1)) \
  "the radio's own tail"
stored=$((after[2] * 256 + after[3]))
computed=$(checksum_of after)
((stored == computed)) ||
  e2e_fail "the radio's stored checksum is $(printf '0x%04X' $stored), its image sums to $(printf '0x%04X' "$computed")"
store_checksum want
((stored == want[2] * 256 + want[3])) || e2e_fail "the stored checksum is not the merged image's"
# The merged checksum differs from the file's, so the test sees the merge.
((stored != fleet_image[2] * 256 + fleet_image[3])) || e2e_fail "the fixtures' tails sum alike"

e2e_pass "read, saved, loaded and programmed an 8K radio over kvsim (${timings[*]})"
