#!/bin/bash
# End to end: kvedit loads data files that this script writes byte by byte
# (a blank 8K code plug with a description): a good file shows its
# confirmation screen and reaches the SYSTEM MENU; a file whose checksum is
# off by one is refused and the input selection comes back.
# Usage: load_data_file.sh BINDIR. Exit 77 (skipped) when tmux is missing.

set -u
BIN=${1:?usage: load_data_file.sh BINDIR}
command -v tmux >/dev/null || { echo "tmux not installed: skipped"; exit 77; }
BIN=$(cd "$BIN" && pwd) || exit 1
[ -x "$BIN/kvedit" ] || { echo "no $BIN/kvedit"; exit 1; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/kv-e2e-load.XXXXXX")
SOCKET="kv-e2e-load-$$"
cleanup() {
  tmux -L "$SOCKET" kill-server 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  echo "---- screen ----"
  tmux -L "$SOCKET" capture-pane -p -t kv 2>/dev/null
  exit 1
}

# Waits up to 10 s for text to appear on the screen.
wait_for() {
  local text=$1
  for _ in $(seq 100); do
    tmux -L "$SOCKET" capture-pane -p -t kv 2>/dev/null | grep -qF -- "$text" && return 0
    sleep 0.1
  done
  fail "'$text' did not appear"
}

keys() { tmux -L "$SOCKET" send-keys -t kv "$@"; }
# One key at a time: the menus discard keys typed ahead of their reading.
slow_keys() {
  for key in "$@"; do
    keys "$key"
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
  [ "$size" -eq 8908 ] || fail "fixture $path has $size bytes"
}

mkdir -p "$WORK/cwd" "$WORK/plugs"
write_data_file "$WORK/plugs/fleet8k.kvd" "ACME TRANSIT BUS 12 ORDER 4711" 0
write_data_file "$WORK/plugs/BADSUM.KVD" "CHECKSUM OFF BY ONE" 1

start() {
  tmux -L "$SOCKET" kill-server 2>/dev/null
  tmux -L "$SOCKET" new-session -d -s kv -x 80 -y 25 \
    "cd '$WORK/cwd' && LANG=C.UTF-8 TERM=xterm-256color '$BIN/kvedit' --drive D='$WORK/plugs' \
       --printer '$WORK/printer.out'; echo KVEDIT-ENDED; sleep 30"
  wait_for "Press Any Key To Continue"
  keys Space
  wait_for "to Load a file from disk"
}

# Drive D holds the files; the listing shows them by their 8.3 names in
# upper case, whatever the case on disk.
start
keys D
wait_for "Enter new default data file drive"
keys d Enter
wait_for "default Drive (D:)"

keys l
wait_for "Enter input file name"
wait_for "FLEET8K.KVD"
keys f l e e t 8 k Enter
wait_for "Is this the correct file?  (Y/N)"
screen=$(tmux -L "$SOCKET" capture-pane -p -t kv)
grep -q "^File Description :" <<<"$screen" || fail "no file description title"
grep -q "^ACME TRANSIT BUS 12 ORDER 4711" <<<"$screen" || fail "description not on row 6"
grep -q "^Radio EEPROM size        : EIGHT K (Q250)" <<<"$screen" || fail "size line"
keys y
wait_for "SYSTEM MENU"

# Line 18, a new input: back to the input selection (8 is Up).
slow_keys 8 8 n
wait_for "input a new data file?"
keys y
wait_for "to Load a file from disk"

keys L
wait_for "Enter input file name"
keys B A D S U M Enter
wait_for "Is this the correct file?  (Y/N)"
keys Y
wait_for "Bad check sum. Can not enter data."
wait_for "to Load a file from disk"
if tmux -L "$SOCKET" capture-pane -p -t kv | grep -q "SYSTEM MENU"; then
  fail "a bad checksum reached the SYSTEM MENU"
fi

# A file that is not there: DOS's message, and the input selection again.
keys L
wait_for "Enter input file name"
keys N O N E Enter
wait_for "File not found"
wait_for "to Load a file from disk"

keys X
wait_for "exit the program ?"
keys Y
wait_for "KVEDIT-ENDED"
echo "PASS"
