#!/usr/bin/env bash
# The README's two commands can be run one after the other: the run command
# leaves the shell where it was, and what the run writes (here the worksheet
# printed into LPT1.PRN) goes into build/demo, not into demo/. .ci/run runs
# exactly the README's test command.
#
# The run command's part after the build runs in a scratch copy of the
# source root whose build/bin is the build under test.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init readme_commands
bin=${1:?usage: readme_commands.sh BIN_DIR}
source_dir=${KV_SOURCE_DIR:?KV_SOURCE_DIR names the source tree}
readme=$source_dir/README.md

# The command lines under the README's two opening sentences.
command_after() { grep -A2 -F "$1" "$readme" | sed -n 's/^    //p' | head -1; }
run_command=$(command_after "Build and start the radio programmer")
test_command=$(command_after "Build and run every test")
[[ -n $run_command && -n $test_command ]] || e2e_fail "README.md has no run or test command"
grep -qxF "$test_command" "$source_dir/.ci/run" ||
  e2e_fail ".ci/run does not run the README's test command: $test_command"

build_prefix="cmake -S . -B build -G Ninja && cmake --build build && "
[[ $run_command == "$build_prefix"* ]] ||
  e2e_fail "the run command does not start with the build: $run_command"
run_part=${run_command#"$build_prefix"}

root=$(e2e_workdir)
cp -r "$source_dir/demo" "$root/demo"
mkdir -p "$root/build"
ln -s "$(cd "$bin" && pwd)" "$root/build/bin"
cp -r "$bin/../demo" "$root/build/demo" || e2e_fail "the build made no build/demo"
rm -f "$root/build/demo/LPT1.PRN"
(cd "$root/demo" && find . -type f -exec md5sum {} + | sort) >"$E2E_DIR/demo.before"

e2e_start "$root" "$(command -v bash)" -c "$run_part; pwd >'$E2E_DIR/pwd_after'"
e2e_wait_for "Press Any Key To Continue"
e2e_send Space
e2e_wait_for "RADIO EEPROM PROGRAMMER"
e2e_send W
e2e_wait_until 10 "the worksheet on the printer" test -s "$root/build/demo/LPT1.PRN"
e2e_wait_for "RADIO EEPROM PROGRAMMER"
e2e_send X
e2e_wait_for "Are you sure you would like to exit the program ?"
e2e_send Y
e2e_expect_exit 0

[[ $(cat "$E2E_DIR/pwd_after") == "$(cd "$root" && pwd)" ]] ||
  e2e_fail "the run command left the shell in $(cat "$E2E_DIR/pwd_after"), not in $root"
(cd "$root/demo" && find . -type f -exec md5sum {} + | sort) >"$E2E_DIR/demo.after"
diff "$E2E_DIR/demo.before" "$E2E_DIR/demo.after" >&2 || e2e_fail "the run changed demo/"
e2e_pass
