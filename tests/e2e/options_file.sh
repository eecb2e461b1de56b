#!/usr/bin/env bash
# The options file both programs read at start: its values are taken, the
# command line overrides them, --no-config ignores the file, and a wrong line
# stops the program with the file name, the line number and exit code 2.
# The values show through the port: a read on a COM1 that does not exist
# names it on the reason row above the bus failure message (row 24 in
# kvedit, row 1 over khedit's input selection frame).
# Argument 1: the build's bin directory.

set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init options_file

bin=$(cd "${1:?usage: options_file.sh BIN_DIR}" && pwd)
env_program=$(command -v env) || e2e_skip "no env program"
work=$(e2e_workdir) || exit 1
config=$work/config
options=$config/kvedit/options
mkdir -p "$config/kvedit"

# Starts program with the options file and args, reads the radio or head on
# COM1 and waits for the bus failure.
read_through() {
  local program=$1 title=$2
  shift 2
  e2e_start "$work" "$env_program" XDG_CONFIG_HOME="$config" "$bin/$program" "$@"
  e2e_wait_for "Press Any Key To Continue"
  e2e_send Space
  e2e_wait_for "$title"
  e2e_send R
  e2e_wait_for "Turn radio on before connecting"
  e2e_send Space
}

# The reason row names the device given and the cause, with the row-25
# message as it always was.
expect_reason() {
  local row=$1 device=$2
  e2e_wait_for "Serial Bus Failure. Power fault."
  e2e_expect_at 24 25 "Serial Bus Failure. Power fault."
  e2e_wait_until 5 "the reason for $device on row $row" \
    _reason_shown "$row" "/$device: no such device (adapters: /dev/serial/by-id/)"
}

_reason_shown() {
  [[ $(e2e_row "$1") == *"$2"* ]]
}

for case in "kvedit 24 RADIO EEPROM PROGRAMMER" "khedit 1 CONTROL HEAD EEPROM PROGRAMMER"; do
  read -r program row title <<<"$case"

  # Values from the file, comments and blank lines skipped.
  printf '# the bench PC\n\ncom1 = %s/from-file   # not plugged in\nbus-latency-ms = auto\n' \
    "$work" >"$options"
  read_through "$program" "$title"
  expect_reason "$row" from-file
  e2e_stop

  # The command line over the file.
  read_through "$program" "$title" --com1 "$work/from-command-line"
  expect_reason "$row" from-command-line
  e2e_stop

  # --no-config: the file's simulated devices would have answered the read.
  printf 'simulate\ncom1 = %s/from-file\n' "$work" >"$options"
  read_through "$program" "$title" --no-config --com1 "$work/absent"
  expect_reason "$row" absent
  e2e_stop

  # A wrong line stops the program before it takes the terminal.
  printf 'com1 = /dev/ttyUSB0\n# a comment\ncolour = red\n' >"$options"
  message=$(XDG_CONFIG_HOME=$config "$bin/$program" 2>&1 </dev/null)
  code=$?
  [[ $code == 2 ]] || e2e_fail "$program: exit code $code for a wrong options file, want 2"
  want="$program: $options:3: unknown option 'colour' (try --help)"
  [[ $message == "$want" ]] || e2e_fail "$program said '$message', want '$want'"

  # --help names the file, and answers whatever the file holds.
  help=$(XDG_CONFIG_HOME=$config "$bin/$program" --help) ||
    e2e_fail "$program --help failed with a wrong options file"
  [[ $help == *"options file: $options"* ]] || e2e_fail "$program --help does not name $options"
done

e2e_pass "both programs take the options file, under the command line and --no-config"
