# shellcheck shell=bash
# Helpers for end-to-end tests: a real program runs in a detached tmux pane
# of exactly 80 x 25, the test types keys and reads the pane back.
#
# Use from a test script (ctest passes the build's bin directory as $1):
#
#   source "$(dirname "$0")/lib.sh"
#   e2e_init my_test                      # skips (exit 77) without tmux
#   work=$(e2e_workdir) || exit 1
#   e2e_start "$work" "$1/kvedit"
#   e2e_wait_for "Press Any Key To Continue"
#   e2e_send Space
#   ...
#   e2e_expect_exit 0
#   e2e_pass
#
# Set-up
#   e2e_init NAME            Checks for tmux and a UTF-8 locale (exit 77 with
#                            a message when one is missing), makes a scratch
#                            directory and a private tmux server, and removes
#                            both when the script ends (set E2E_KEEP=1 to keep
#                            the scratch directory).
#   e2e_workdir              Prints a fresh empty directory inside the scratch
#                            directory, to run the program in.
#   e2e_stop                 Ends the program's pane, so that the same script
#                            can start another program.
#   e2e_start DIR CMD [ARG...]
#                            Runs CMD in DIR in an 80 x 25 pane with
#                            TERM=$E2E_TERM (tmux-256color, or xterm-256color
#                            where that is unknown). Its exit code is recorded;
#                            its error output goes to a file that e2e_fail
#                            shows.
#
# Keys
#   e2e_send KEY...          tmux key names: Up Down Left Right Enter Escape
#                            Space BSpace Tab IC DC Home End PPage NPage F1..F12
#                            KP0..KP9, or single characters (8, N, y).
#   e2e_type TEXT            Types TEXT literally.
#
# Waiting (every wait polls the pane and gives up after SECONDS, default
# $E2E_TIMEOUT = 10; giving up fails the test with the pane shown)
#   e2e_wait_for TEXT [SECONDS]        until some row contains TEXT
#   e2e_wait_gone TEXT [SECONDS]       until no row contains TEXT
#   e2e_wait_at COL ROW TEXT [SECONDS] until TEXT stands at (COL,ROW)
#   e2e_wait_style COL ROW FG BG BLINK [SECONDS]
#                                      until the cell has those colours (as
#                                      e2e_style_at gives them)
#   e2e_wait_until SECONDS WHAT CMD [ARG...]
#                                      until CMD succeeds; WHAT names it
#   e2e_wait_exit [SECONDS]            until the program has ended; prints
#                                      its exit code
#
# Reading the pane (positions are 1-based (column, row) as on the PC screen;
# rows are 80 characters, trailing blanks included)
#   e2e_capture              the whole pane, one row per line
#   e2e_row ROW              one row
#   e2e_text_at COL ROW LEN  LEN characters from (COL,ROW)
#   e2e_style_at COL ROW     the cell's colours as "FG BG BLINK": PC colour
#                            numbers (0 black .. 7 light grey, 8-15 bright;
#                            d for the terminal's default; bold on colours
#                            0-7 counts as bright), BLINK 1 or 0
#   e2e_pane_format FORMAT   a tmux format of the pane, e.g.
#                            '#{alternate_on}' or '#{cursor_flag}'
#
# Checks (each fails the test with a message and the pane)
#   e2e_expect_row ROW TEXT            the row is exactly TEXT (padded)
#   e2e_expect_at COL ROW TEXT         TEXT stands at (COL,ROW)
#   e2e_expect_blank_rows ROW...       the rows are empty
#   e2e_expect_style COL ROW FG BG [BLINK]
#   e2e_expect_exit CODE [SECONDS]     the program ends with CODE
#   e2e_expect_terminal_restored       after the end: main screen, cursor
#                                      shown, line editing and echo back on
#
# kvsim
#   e2e_kvsim_start DIR KVSIM [ARG...]
#                            Runs KVSIM with ARG... in the background, its
#                            output in DIR/kvsim.out, and waits until it serves
#                            its tty. The script's end stops it and, when the
#                            test failed, shows that output.
#   e2e_kvsim_stop           Stops kvsim, which writes its memory files back;
#                            fails the test unless it ended with exit code 0.
#
# kvedit
#   e2e_kvedit_menu_move A KEY B  Moves kvedit's SYSTEM MENU highlight from
#                            line A to line B with Up or Down.
#   e2e_kvedit_configure     On kvedit's SYSTEM CONFIGURATION screen after an
#                            input: chooses the band 806-870 (Left) when none
#                            is shown, then N and Y to its question.
#   e2e_kvedit_save NAME DESCRIPTION
#                            From kvedit's SYSTEM MENU with line 17 current:
#                            OUTPUT SELECTION, S, the radio description (a
#                            stored one is answered No and replaced), file
#                            NAME; waits for the SYSTEM MENU again.
#   e2e_kvedit_read_saved DIR NAME
#                            Reads data file NAME.KVD (any case) from DIR,
#                            8908 bytes, into the array E2E_SAVED (file byte
#                            0 is the size class, image byte i is file byte
#                            i + 1).
#   e2e_expect_image_bytes WHAT OFFSET BYTE...
#                            Image bytes OFFSET, OFFSET + 1, ... of E2E_SAVED
#                            are BYTE...; WHAT names them in the failure.
#   e2e_down_to COL ROW      Down, then waits for the highlight at (COL,ROW).
#
# Device memories
#   e2e_write_bytes ARRAY FILE [FIRST [COUNT [append]]]
#                            Writes the byte values of the array named ARRAY
#                            (COUNT of them from FIRST; all by default) to
#                            FILE, or appends them.
#   e2e_read_bytes ARRAY FILE
#                            Reads FILE into the array named ARRAY, one
#                            element per byte.
#
# khedit
#   e2e_khedit_menu_move A KEY B  Moves khedit's System Menu highlight from
#                            item A to item B with Up or Down.
#   e2e_khedit_menu_item N   Waits until item N of khedit's System Menu is
#                            highlighted.
#   e2e_khedit_save NAME DESCRIPTION
#                            As e2e_kvedit_save, from khedit's System Menu
#                            with item 6 current, back there.
#   e2e_khedit_program_read_back SAVED KEY NAME
#                            From the System Menu with item 6 current:
#                            programs the head selected (P and its warnings),
#                            reads a head with input key KEY (R front, A
#                            rear), saves that as NAME beside data file SAVED
#                            and checks that its image is SAVED's. Ends on
#                            the System Menu with item 6 current.
#   e2e_khedit_exit          From item 6: EXIT PROGRAM, Y, exit code 0 and
#                            the terminal restored.
#
# Data files
#   e2e_file_bytes FILE OFFSET COUNT   prints COUNT bytes of FILE from OFFSET
#                            as lower-case hex, one blank between ("08 0a ...")
#   e2e_expect_file_bytes FILE OFFSET HEX
#                            the bytes of FILE from OFFSET are HEX (as
#                            e2e_file_bytes prints them)
#
# Outcome
#   e2e_pass [MESSAGE]       exit 0
#   e2e_fail MESSAGE         shows MESSAGE and the pane, exit 1
#   e2e_skip MESSAGE         exit 77 (ctest counts the test as skipped)
#
# Run directly rather than sourced, this file checks its own helpers against
# small shell programs (ctest runs it as e2e_lib).

E2E_TIMEOUT=${E2E_TIMEOUT:-10}
E2E_COLUMNS=80
E2E_ROWS=25

e2e_skip() {
  echo "SKIPPED: $*" >&2
  exit 77
}

e2e_fail() {
  echo "FAILED: $*" >&2
  if [[ -n ${E2E_SOCKET:-} ]] && _e2e_tmux has-session -t e2e 2>/dev/null; then
    echo "---- pane (80 x 25) ----" >&2
    e2e_capture | sed 's/^/|/' >&2
    echo "------------------------" >&2
  fi
  if [[ -s ${E2E_DIR:-}/stderr ]]; then
    echo "---- program's error output ----" >&2
    cat "$E2E_DIR/stderr" >&2
  fi
  exit 1
}

e2e_pass() {
  echo "PASSED${1:+: $*}"
  exit 0
}

_e2e_tmux() {
  tmux -L "$E2E_SOCKET" -f "$E2E_DIR/tmux.conf" "$@"
}

_e2e_cleanup() {
  if [[ -n ${E2E_SOCKET:-} ]]; then
    _e2e_tmux kill-server >/dev/null 2>&1
  fi
  if [[ -n ${E2E_DIR:-} && -d $E2E_DIR ]]; then
    if [[ ${E2E_KEEP:-0} == 1 ]]; then
      echo "kept $E2E_DIR" >&2
    else
      rm -rf "$E2E_DIR"
    fi
  fi
}

_e2e_now_ms() {
  if [[ -n ${EPOCHREALTIME:-} ]]; then
    local t=${EPOCHREALTIME/[.,]/}
    echo $((t / 1000))
  else
    date +%s%3N
  fi
}

e2e_init() {
  local name=${1:?e2e_init needs a test name}
  command -v tmux >/dev/null 2>&1 || e2e_skip "tmux is not installed (apt-get install tmux)"
  # Character positions in the pane only count right in a UTF-8 locale.
  local locale
  for locale in C.UTF-8 C.utf8 en_US.UTF-8 en_US.utf8; do
    if locale -a 2>/dev/null | grep -qx "$locale"; then
      export LC_ALL=$locale
      break
    fi
  done
  [[ ${LC_ALL:-} == *[Uu][Tt][Ff]* ]] || e2e_skip "no UTF-8 locale to read the pane with"

  E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/kv-e2e.XXXXXX") || e2e_fail "no scratch directory"
  E2E_SOCKET="kv-$name-$$"
  export TMUX_TMPDIR=$E2E_DIR
  unset TMUX
  trap _e2e_cleanup EXIT
  trap 'exit 1' INT TERM HUP

  if infocmp tmux-256color >/dev/null 2>&1; then
    E2E_TERM=${E2E_TERM:-tmux-256color}
  else
    E2E_TERM=${E2E_TERM:-xterm-256color}
  fi
  cat >"$E2E_DIR/tmux.conf" <<EOF
set -g status off
set -g remain-on-exit on
set -g default-size ${E2E_COLUMNS}x${E2E_ROWS}
set -g default-terminal $E2E_TERM
set -g history-limit 0
EOF
  # Runs the program; once it has ended, records its exit code and the
  # terminal modes it left, marks the end in the pane title (tmux takes that
  # in after everything the program wrote) and keeps the pane open, so the
  # terminal state the program left can be inspected.
  cat >"$E2E_DIR/run.sh" <<EOF
#!/bin/sh
TERM=$E2E_TERM
export TERM
"\$@" 2>"$E2E_DIR/stderr"
code=\$?
stty -a >"$E2E_DIR/stty" 2>&1
printf '\033]2;e2e-ended\033\\\\'
echo \$code >"$E2E_DIR/exit_code.tmp" && mv "$E2E_DIR/exit_code.tmp" "$E2E_DIR/exit_code"
exec sleep 100000
EOF
  chmod +x "$E2E_DIR/run.sh"
}

e2e_workdir() {
  local dir
  dir=$(mktemp -d "$E2E_DIR/work.XXXXXX") || e2e_fail "no work directory"
  echo "$dir"
}

e2e_start() {
  local dir=${1:?e2e_start needs a directory}
  shift
  local program=$1
  shift
  [[ -x $program ]] || e2e_fail "no program at $program (build it first)"
  [[ $program == */* ]] && program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")
  rm -f "$E2E_DIR/exit_code"
  _e2e_tmux new-session -d -s e2e -x "$E2E_COLUMNS" -y "$E2E_ROWS" -c "$dir" \
    "$E2E_DIR/run.sh" "$program" "$@" || e2e_fail "tmux could not start $program"
  local size
  size=$(e2e_pane_format '#{pane_width}x#{pane_height}')
  [[ $size == "${E2E_COLUMNS}x${E2E_ROWS}" ]] || e2e_fail "pane is $size, not 80x25"
}

e2e_stop() {
  _e2e_tmux kill-session -t e2e 2>/dev/null
  rm -f "$E2E_DIR/exit_code" "$E2E_DIR/stderr" "$E2E_DIR/stty"
}

e2e_send() {
  _e2e_tmux send-keys -t e2e "$@" || e2e_fail "could not send keys: $*"
}

e2e_type() {
  _e2e_tmux send-keys -t e2e -l "$1" || e2e_fail "could not type: $1"
}

e2e_pane_format() {
  _e2e_tmux display-message -p -t e2e "$1"
}

e2e_capture() {
  local line
  _e2e_tmux capture-pane -p -N -t e2e | while IFS= read -r line; do
    while ((${#line} < E2E_COLUMNS)); do line+=" "; done
    printf '%s\n' "$line"
  done
}

e2e_row() {
  local row=${1:?e2e_row needs a row}
  e2e_capture | sed -n "${row}p"
}

e2e_text_at() {
  local col=$1 row=$2 len=$3 line
  line=$(e2e_row "$row")
  printf '%s' "${line:col-1:len}"
}

# ANSI colour index to PC colour number.
_E2E_PC=(0 4 2 6 1 5 3 7)

_e2e_colour() {
  local n=$1
  if ((n < 8)); then
    echo "${_E2E_PC[n]}"
  elif ((n < 16)); then
    echo $((_E2E_PC[n - 8] + 8))
  else
    echo "c$n"
  fi
}

_e2e_apply_sgr() {
  local -a p
  IFS=';' read -r -a p <<<"$1"
  ((${#p[@]} == 0)) && p=(0)
  local i=0 n
  while ((i < ${#p[@]})); do
    n=${p[i]:-0}
    case $n in
      0) _fg=d _bg=d _blink=0 _bold=0 ;;
      1) _bold=1 ;;
      22) _bold=0 ;;
      5 | 6) _blink=1 ;;
      25) _blink=0 ;;
      3[0-7]) _fg=$(_e2e_colour $((n - 30))) ;;
      39) _fg=d ;;
      4[0-7]) _bg=$(_e2e_colour $((n - 40))) ;;
      49) _bg=d ;;
      9[0-7]) _fg=$(_e2e_colour $((n - 90 + 8))) ;;
      10[0-7]) _bg=$(_e2e_colour $((n - 100 + 8))) ;;
      38 | 48)
        if [[ ${p[i + 1]:-} == 5 ]]; then
          if [[ $n == 38 ]]; then _fg=$(_e2e_colour "${p[i + 2]:-0}"); else _bg=$(_e2e_colour "${p[i + 2]:-0}"); fi
          i=$((i + 2))
        elif [[ ${p[i + 1]:-} == 2 ]]; then
          i=$((i + 4))
        fi
        ;;
    esac
    i=$((i + 1))
  done
}

e2e_style_at() {
  local col=$1 row=$2 r=0 line i len c
  local _fg=d _bg=d _blink=0 _bold=0
  while IFS= read -r line; do
    r=$((r + 1))
    c=0
    i=0
    len=${#line}
    while ((i < len)); do
      if [[ ${line:i:2} == $'\e[' ]]; then
        local rest=${line:i+2}
        local params=${rest%%[a-zA-Z]*}
        local final=${rest:${#params}:1}
        [[ $final == m ]] && _e2e_apply_sgr "$params"
        i=$((i + 3 + ${#params}))
        continue
      fi
      c=$((c + 1))
      if ((r == row && c == col)); then
        # On an 8-colour terminal bold stands for the bright colours.
        if [[ $_bold == 1 && $_fg =~ ^[0-7]$ ]]; then
          echo "$((_fg + 8)) $_bg $_blink"
        else
          echo "$_fg $_bg $_blink"
        fi
        return 0
      fi
      i=$((i + 1))
    done
    if ((r == row)); then
      # tmux leaves out trailing cells that have the default colours.
      echo "d d 0"
      return 0
    fi
  done < <(_e2e_tmux capture-pane -p -e -N -t e2e)
  echo "? ? ?"
}

e2e_expect_row() {
  local row=$1 want=$2 got
  while ((${#want} < E2E_COLUMNS)); do want+=" "; done
  got=$(e2e_row "$row")
  [[ $got == "$want" ]] || e2e_fail "row $row is
  '$got'
want
  '$want'"
}

e2e_expect_at() {
  local col=$1 row=$2 want=$3 got
  got=$(e2e_text_at "$col" "$row" "${#want}")
  [[ $got == "$want" ]] || e2e_fail "at ($col,$row): '$got', want '$want'"
}

e2e_expect_blank_rows() {
  local row blank=""
  while ((${#blank} < E2E_COLUMNS)); do blank+=" "; done
  for row in "$@"; do
    [[ $(e2e_row "$row") == "$blank" ]] || e2e_fail "row $row is not empty: '$(e2e_row "$row")'"
  done
}

e2e_expect_style() {
  local col=$1 row=$2 want="$3 $4 ${5:-0}" got
  got=$(e2e_style_at "$col" "$row")
  [[ $got == "$want" ]] || e2e_fail "colours at ($col,$row): '$got' (fg bg blink), want '$want'"
}

e2e_wait_until() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$(($(_e2e_now_ms) + seconds * 1000))
  while ! "$@" >/dev/null 2>&1; do
    if [[ -f $E2E_DIR/exit_code ]] && ! "$@" >/dev/null 2>&1; then
      e2e_fail "the program ended (exit code $(cat "$E2E_DIR/exit_code")) while waiting for $what"
    fi
    (($(_e2e_now_ms) < deadline)) || e2e_fail "gave up after ${seconds}s waiting for $what"
    sleep 0.05
  done
}

_e2e_has_text() {
  e2e_capture | grep -qF -- "$1"
}

_e2e_lacks_text() {
  ! e2e_capture | grep -qF -- "$1"
}

_e2e_text_is_at() {
  [[ $(e2e_text_at "$1" "$2" "${#3}") == "$3" ]]
}

e2e_wait_for() {
  e2e_wait_until "${2:-$E2E_TIMEOUT}" "'$1'" _e2e_has_text "$1"
}

e2e_wait_gone() {
  e2e_wait_until "${2:-$E2E_TIMEOUT}" "'$1' to go" _e2e_lacks_text "$1"
}

e2e_wait_at() {
  e2e_wait_until "${4:-$E2E_TIMEOUT}" "'$3' at ($1,$2)" _e2e_text_is_at "$1" "$2" "$3"
}

_e2e_style_is() {
  [[ $(e2e_style_at "$1" "$2") == "$3" ]]
}

e2e_wait_style() {
  e2e_wait_until "${6:-$E2E_TIMEOUT}" "colours '$3 $4 $5' at ($1,$2)" \
    _e2e_style_is "$1" "$2" "$3 $4 $5"
}

e2e_wait_exit() {
  local seconds=${1:-$E2E_TIMEOUT}
  local deadline=$(($(_e2e_now_ms) + seconds * 1000))
  until [[ -f $E2E_DIR/exit_code && $(e2e_pane_format '#{pane_title}') == e2e-ended ]]; do
    (($(_e2e_now_ms) < deadline)) || e2e_fail "the program did not end within ${seconds}s"
    sleep 0.05
  done
  cat "$E2E_DIR/exit_code"
}

e2e_expect_exit() {
  local want=$1 got
  got=$(e2e_wait_exit "${2:-$E2E_TIMEOUT}") || exit 1
  [[ $got == "$want" ]] || e2e_fail "exit code $got, want $want"
}

e2e_expect_terminal_restored() {
  e2e_wait_exit >/dev/null || exit 1
  [[ $(e2e_pane_format '#{alternate_on}') == 0 ]] ||
    e2e_fail "the program left the terminal on its alternate screen"
  [[ $(e2e_pane_format '#{cursor_flag}') == 1 ]] || e2e_fail "the program left the cursor hidden"
  local mode
  for mode in icanon echo isig; do
    grep -qw -- "-$mode" "$E2E_DIR/stty" && e2e_fail "the program left the terminal with -$mode"
  done
  return 0
}

e2e_kvsim_start() {
  local dir=${1:?e2e_kvsim_start needs a directory} kvsim=${2:?e2e_kvsim_start needs kvsim}
  shift 2
  [[ -x $kvsim ]] || e2e_fail "no kvsim at $kvsim (build it first)"
  E2E_KVSIM_OUT=$dir/kvsim.out
  "$kvsim" "$@" >"$E2E_KVSIM_OUT" 2>&1 &
  E2E_KVSIM_PID=$!
  trap _e2e_kvsim_on_exit EXIT
  e2e_wait_until 10 "kvsim to serve its tty" grep -q "serving on" "$E2E_KVSIM_OUT"
}

_e2e_kvsim_end() {
  [[ -n ${E2E_KVSIM_PID:-} ]] || return 0
  kill -TERM "$E2E_KVSIM_PID" 2>/dev/null
  wait "$E2E_KVSIM_PID"
  local code=$?
  E2E_KVSIM_PID=
  return $code
}

e2e_kvsim_stop() {
  local code=0
  _e2e_kvsim_end || code=$?
  ((code == 0)) || e2e_fail "kvsim ended with exit code $code"
}

# kvsim must not outlive a failed test; its own output helps explain one.
_e2e_kvsim_on_exit() {
  local code=$?
  _e2e_kvsim_end
  if ((code != 0)) && [[ -s ${E2E_KVSIM_OUT:-} ]]; then
    echo "---- kvsim's output ----" >&2
    cat "$E2E_KVSIM_OUT" >&2
  fi
  _e2e_cleanup
}

# A menu's highlight from line A to line B with KEY (Up or Down), waiting
# for each step to show: LINES lines, line k's highlight checked at
# (COLUMN, k + ROW_OFFSET).
_e2e_menu_move() {
  local lines=$1 column=$2 offset=$3 line=$4 key=$5 target=$6
  while ((line != target)); do
    e2e_send "$key"
    if [[ $key == Up ]]; then line=$((line == 1 ? lines : line - 1)); else line=$((line == lines ? 1 : line + 1)); fi
    e2e_wait_style "$column" $((line + offset)) 0 7 0
  done
}

# kvedit's SYSTEM MENU: $1 to $3 with key $2.
e2e_kvedit_menu_move() {
  _e2e_menu_move 19 9 3 "$@"
}

e2e_khedit_menu_move() {
  _e2e_menu_move 9 18 4 "$@"
}

e2e_khedit_menu_item() {
  e2e_wait_style 18 $(($1 + 4)) 0 7 0
}

# khedit's output selection asks and saves as kvedit's does.
e2e_khedit_save() {
  e2e_kvedit_save "$@"
  e2e_khedit_menu_item 6
}

e2e_khedit_program_read_back() {
  local saved=$1 key=$2 name=$3 read_back
  e2e_send N
  e2e_wait_for "CONTROL UNIT EEPROM PROGRAMMER"
  e2e_send P
  e2e_wait_for "Turn radio on before connecting the radio to the Radio Interface Box"
  e2e_send Space
  e2e_wait_for "Disconnect radio from Radio Interface Box to prevent EEPROM corruption"
  e2e_expect_blank_rows 25
  e2e_send Space
  e2e_wait_at 1 1 "SYSTEM MENU"
  e2e_khedit_menu_item 6
  # A new input: the head read and saved.
  e2e_khedit_menu_move 6 Down 8
  e2e_send N
  e2e_wait_for "Are you sure you would like input a new data file?"
  e2e_send Y
  e2e_wait_for "CONTROL HEAD EEPROM PROGRAMMER"
  e2e_send "$key"
  e2e_wait_for "Turn radio on before connecting the radio to the Radio Interface Box"
  e2e_send Space
  e2e_wait_for "Disconnect radio from Radio Interface Box to prevent EEPROM corruption"
  e2e_send Space
  e2e_wait_at 1 1 "SYSTEM MENU"
  e2e_khedit_menu_item 1
  e2e_khedit_menu_move 1 Down 6
  e2e_khedit_save "$name" "READ BACK"
  read_back="$(dirname "$saved")/${name^^}.KHD"
  [[ -f $read_back ]] || e2e_fail "no ${name^^}.KHD beside $(basename "$saved")"
  cmp -n 6145 "$saved" "$read_back" >/dev/null ||
    e2e_fail "the head read back differs from the file programmed: $(cmp -n 6145 "$saved" "$read_back")"
}

e2e_khedit_exit() {
  e2e_khedit_menu_move 6 Down 9
  e2e_send N
  e2e_wait_at 12 10 "Are you sure you would like to exit the program?  (Y/N)"
  e2e_send Y
  e2e_expect_exit 0
  e2e_expect_terminal_restored
}

e2e_kvedit_configure() {
  e2e_wait_at 1 1 "SYSTEM CONFIGURATION"
  # The screen discards keys typed ahead of its reading: one key, then its
  # effect, then the next.
  if [[ $(e2e_text_at 60 3 11) == "***********" ]]; then
    e2e_send Left
    e2e_wait_at 60 3 "806-870"
  fi
  e2e_send N
  e2e_wait_for "Are you sure that the information entered is correct ?"
  e2e_send Y
  e2e_wait_gone "SYSTEM CONFIGURATION"
}

e2e_kvedit_save() {
  local name=$1 description=$2
  e2e_send N
  e2e_wait_for "S  to Save a data file on disk"
  e2e_send S
  e2e_wait_for "radio description"
  if e2e_capture | grep -qF "Is this description correct?"; then
    e2e_send N
  fi
  e2e_wait_for "Enter radio description (Customer name, Date , Order #, etc...)"
  e2e_type "$description"
  e2e_send Enter
  e2e_wait_for "Is this description correct?  (Y/N)"
  e2e_send Y
  e2e_wait_for "Enter output file name"
  e2e_type "$name"
  e2e_send Enter
  e2e_wait_at 1 1 "SYSTEM MENU"
}

e2e_kvedit_read_saved() {
  local dir=$1 name=$2 saved size
  saved=$(find "$dir" -maxdepth 1 -iname "$name.kvd" -print -quit)
  [[ -n $saved ]] || e2e_fail "no $name.KVD in $dir: $(ls "$dir")"
  size=$(stat -c %s "$saved")
  ((size == 8908)) || e2e_fail "the saved data file has $size bytes, want 8908"
  E2E_SAVED=()
  read -r -d '' -a E2E_SAVED < <(od -An -v -tu1 "$saved")
}

e2e_expect_image_bytes() {
  local what=$1 offset=$2 want got i=0
  shift 2
  for want in "$@"; do
    got=${E2E_SAVED[offset + i + 1]}
    ((got == want)) ||
      e2e_fail "$what: image byte $(printf '0x%04X' $((offset + i))) is $(printf '0x%02X' "$got"), want $(printf '0x%02X' "$want")"
    i=$((i + 1))
  done
}

e2e_file_bytes() {
  od -An -tx1 -v -j "$2" -N "$3" "$1" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'
}

e2e_expect_file_bytes() {
  local count got
  count=$(wc -w <<<"$3")
  got=$(e2e_file_bytes "$1" "$2" "$count")
  [[ $got == "$3" ]] || e2e_fail "$(basename "$1") at $2: '$got', want '$3'"
}

e2e_down_to() {
  e2e_send Down
  e2e_wait_style "$1" "$2" 0 7 0
}

e2e_write_bytes() {
  local -n _e2e_values=$1
  local path=$2 first=${3:-0} count=${4:-${#_e2e_values[@]}} mode=${5:-new}
  local out='' byte i
  for ((i = first; i < first + count; i++)); do
    printf -v byte '\\x%02x' $((_e2e_values[i]))
    out+=$byte
  done
  if [[ $mode == append ]]; then printf '%b' "$out" >>"$path"; else printf '%b' "$out" >"$path"; fi
}

e2e_read_bytes() {
  local -n _e2e_into=$1
  # shellcheck disable=SC2034  # filled for the caller
  read -r -d '' -a _e2e_into < <(od -An -v -tu1 "$2")
}

if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
  e2e_init lib_selftest
  work=$(e2e_workdir) || exit 1
  e2e_start "$work" /bin/sh -c 'printf "plain \033[5;97;44mBLINK\033[0m \033[30;47mREV\033[0m"
    printf "\033[3;10H\342\225\224x"; exec sleep 60'
  e2e_wait_for "REV"
  e2e_expect_row 1 "plain BLINK REV"
  e2e_expect_at 10 3 "╔x"
  e2e_expect_style 1 1 d d 0
  e2e_expect_style 7 1 15 1 1
  e2e_expect_style 13 1 0 7
  e2e_expect_style 30 1 d d 0
  e2e_stop
  e2e_start "$work" /bin/sh -c 'stty raw -echo; exit 3'
  e2e_expect_exit 3
  (e2e_expect_terminal_restored) 2>/dev/null && e2e_fail "a terminal left in raw mode went unnoticed"
  e2e_pass "the helpers read text, colours, exit codes and terminal modes"
fi
