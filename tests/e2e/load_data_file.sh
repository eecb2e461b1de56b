#!/bin/bash
# End to end: kvedit loads data files that this script writes byte by byte
# (a blank 8K code plug with a description): a good file shows its
# confirmation screen and reaches the SYSTEM MENU; a file whose checksum is
# off by one is refused and the input selection comes back.
# Usage: load_data_file.sh BINDIR (skipped, exit 77, without tmux).

set -u
source "$(dirname "$0")/lib.sh"
e2e_init load_data_file
BIN=$(cd "${1:?usage: load_data_file.sh BINDIR}" && pwd) || e2e_fail "no directory $1"

# One key at a time: the menus discard keys typed ahead of their reading.
slow_send() {
  for key in "$@"; do
    e2e_send "$key"
    sleep 0.3
  done
}

# A blank 8K code plug as the data file holds it: size class 0, the 8192
# image bytes, band, description, both board images and the spare byte.
# checksum_offset is added to the right checksum (0 for a good file).
write_data_file() {
  local path=$1 description=$2 checksum_offset=$3
  local -a image
  for ((i = 0; i < 8192; i++)); do image[i]=0; done
  image[0]=0x1F; image[1]=0xFF                       # last address 0x1FFF
  image[5]=0x13; image[6]=7; image[7]=1
  image[8]=64; image[9]=24; image[10]=8; image[11]=4  # 64 user modes, width 24
  image[12]=9; image[13]=0x14; image[14]=1; image[15]=64
  image[20]=0xC0; image[21]=0x20
  image[24]=0x1E; image[25]=0x00                     # code list at 0x1E00
  image[40]=0xC0
  for ((m = 0; m < 64; m++)); do
    image[256 + m * 24 + 8]=0xE5
    image[256 + m * 24 + 9]=4
  done
  # Sum of the big-endian words from address 4 on.
  local sum=0
  for ((i = 4; i < 8192; i++)); do
    ((image[i] == 0)) && continue
    if ((i % 2 == 0)); then sum=$((sum + image[i] * 256)); else sum=$((sum + image[i])); fi
  done
  sum=$(((sum + checksum_offset) & 0xFFFF))
  image[2]=$((sum >> 8)); image[3]=$((sum & 0xFF))

  local out='\x00' byte
  for ((i = 0; i < 8192; i++)); do
    printf -v byte '\\x%02x' $((image[i]))
    out+=$byte
  done
  out+='\x00\x00'                                    # no band (0), low byte first
  printf -v byte '\\x%02x' ${#description}
  out+=$byte
  for ((i = 0; i < 79; i++)); do
    if ((i < ${#description})); then
      printf -v byte '\\x%02x' "'${description:i:1}"
      out+=$byte
    else
      out+='\x20'
    fi
  done
  for ((i = 0; i < 120 + 512 + 1; i++)); do out+='\x00'; done
  printf '%b' "$out" >"$path"
  local size
  size=$(stat -c %s "$path")
  [ "$size" -eq 8908 ] || e2e_fail "fixture $path has $size bytes"
}

work=$(e2e_workdir)
plugs=$(e2e_workdir)
write_data_file "$plugs/fleet8k.kvd" "ACME TRANSIT BUS 12 ORDER 4711" 0
write_data_file "$plugs/BADSUM.KVD" "CHECKSUM OFF BY ONE" 1

e2e_start "$work" "$BIN/kvedit" --drive "D=$plugs" --printer "$work/printer.out"
e2e_wait_for "Press Any Key To Continue"
e2e_send Space
e2e_wait_for "to Load a file from disk"

# Drive D holds the files; the listing shows them by their 8.3 names in
# upper case, whatever the case on disk.
e2e_send D
e2e_wait_for "Enter new default data file drive"
e2e_send d Enter
e2e_wait_for "default Drive (D:)"

e2e_send l
e2e_wait_for "Enter input file name"
e2e_wait_for "directory of first 45 data files on drive  D:"
e2e_wait_for "BADSUM.KVD"
e2e_wait_for "FLEET8K.KVD"
e2e_type "fleet8k"
e2e_send Enter
e2e_wait_for "Is this the correct file?  (Y/N)"
e2e_expect_at 1 5 "File Description :"
e2e_expect_at 1 6 "ACME TRANSIT BUS 12 ORDER 4711"
e2e_expect_style 1 6 0 7
e2e_expect_at 1 8 "Radio EEPROM size        : EIGHT K (Q250)"
e2e_expect_style 28 8 0 7
e2e_expect_at 1 10 "Is this the correct file?  (Y/N)"
e2e_send y
e2e_kvedit_configure
e2e_wait_at 1 1 "SYSTEM MENU"

# Line 18, a new input: back to the input selection (8 is Up).
slow_send 8 8 n
e2e_wait_for "input a new data file?"
e2e_send y
e2e_wait_for "to Load a file from disk"

e2e_send L
e2e_wait_for "Enter input file name"
e2e_type "BADSUM"
e2e_send Enter
e2e_wait_for "Is this the correct file?  (Y/N)"
e2e_expect_at 1 6 "CHECKSUM OFF BY ONE"
e2e_send Y
e2e_wait_for "Bad check sum. Can not enter data."
e2e_wait_for "to Load a file from disk"
e2e_expect_style 23 25 15 0 1
e2e_capture | grep -q "SYSTEM MENU" && e2e_fail "a bad checksum reached the SYSTEM MENU"

# A file that is not there: DOS's message, and the input selection again.
e2e_send L
e2e_wait_for "Enter input file name"
e2e_type "NONE"
e2e_send Enter
e2e_wait_for "File not found"
e2e_wait_for "to Load a file from disk"

e2e_send X
e2e_wait_for "exit the program ?"
e2e_send Y
e2e_expect_exit 0
e2e_pass
