# Shared set-up of the end-to-end checks: a private X server, a private runtime directory for
# the instance lock, and clean-up of every process started here by its own id.
set -euo pipefail

: "${SORVETA:?path of the sorveta program}"
work=$(mktemp -d)
pids=()
# The program keeps the game in progress and its options in the user's folders: private ones.
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"

cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# The computer's draws come from this seed, so that a failing game can be played again:
# SORVETA_SEED=<the seed printed> <this check>.
export SORVETA_SEED=${SORVETA_SEED:-$(shuf -i 0-4294967295 -n 1)}

# Where a failing check keeps its evidence: a folder of its own in the test output folder.
evidence=${SORVETA_TEST_OUTPUT:-${TMPDIR:-/tmp}/sorveta-test-output}/$(basename "$0" .sh)

fail() {
  echo "FAIL: $*" >&2
  echo "--- the computer's draws: SORVETA_SEED=$SORVETA_SEED" >&2
  if [ -s "$work/program.log" ]; then
    echo "--- what the program printed:" >&2
    tail -n 20 "$work/program.log" >&2
  fi
  exit 1
}

# Keeps the expected and the actual picture of a comparison that failed, with a map of where
# they differ, and prints their paths.
keep_pictures() {
  local expected=$1 actual=$2 name=$3
  mkdir -p "$evidence"
  cp "$expected" "$evidence/$name-expected.png" 2>/dev/null || true
  cp "$actual" "$evidence/$name-actual.png" 2>/dev/null || true
  compare "$evidence/$name-actual.png" "$evidence/$name-expected.png" \
    -compose src "$evidence/$name-difference.png" 2>/dev/null || true
  echo "--- pictures kept: $evidence/$name-{expected,actual,difference}.png" >&2
}

# A display number of our own: Xvfb refuses a number whose lock another server holds, so a
# server that is still alive once its display answers is ours. -noreset: a server that resets
# when its last client leaves refuses the next one for a moment.
# -ardelay: no key repeats, so that a key a busy machine holds down long is still one press.
start_x() {
  local n i pid
  for n in $(shuf -i 100-4000 -n 20); do
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset -ardelay 30000 >"$work/xvfb.log" 2>&1 &
    pid=$!
    for i in $(seq 300); do
      kill -0 "$pid" 2>/dev/null || break
      if DISPLAY=":$n" xdotool getdisplaygeometry >/dev/null 2>&1; then
        kill -0 "$pid" 2>/dev/null || break
        pids+=("$pid")
        export DISPLAY=":$n"
        export XDG_RUNTIME_DIR="$work/runtime"
        mkdir -m 700 -p "$XDG_RUNTIME_DIR"
        # The program's settings and saved games stay with this check, not with the user.
        export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
        export QT_QPA_PLATFORM=xcb
        return 0
      fi
      sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  fail "Xvfb did not start"
}

# Starts the program in the background, with the given arguments; its pid is in $started.
start_program() {
  "$SORVETA" "$@" >>"$work/program.log" 2>&1 &
  started=$!
  pids+=("$started")
}

# How long a check waits for something that must happen. Generous, since a busy machine may
# be slow to start a program or to answer; a check that passes never waits this long.
patience=${E2E_PATIENCE:-60}

# Runs a command until it succeeds, for up to the given seconds.
wait_until() {
  local seconds=$1 deadline
  shift
  deadline=$(($(date +%s) + seconds))
  until "$@"; do
    [ "$(date +%s)" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# Prints the first visible window of a process other than the given ones, if there is one.
other_window() {
  local pid=$1 w
  shift
  for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true); do
    case " $* " in *" $w "*) ;; *)
      echo "$w"
      return 0
      ;;
    esac
  done
  return 1
}

# Waits for a visible window of a process and prints its id.
window_of() {
  local pid=$1
  wait_until "$patience" other_window "$pid" >/dev/null || return 1
  other_window "$pid"
}

# Waits for a window of a process other than the given ones (a menu, a message box) and prints
# its id.
new_window_of() {
  local pid=$1
  shift
  wait_until "$patience" other_window "$pid" "$@" >/dev/null || return 1
  other_window "$pid" "$@"
}

window_gone() { ! xdotool search --onlyvisible --pid "$1" 2>/dev/null | grep -qx "$2"; }

# Chooses a menu item of the program in $started by its mnemonics, as a user at the keyboard does: the menu's key, then,
# once the drop-down is open, the item's key. Waits for the drop-down to close again.
choose_menu_item() {
  local wid=$1 menu_key=$2 item_key=$3 menu
  xdotool windowfocus --sync "$wid"
  xdotool key "$menu_key"
  menu=$(new_window_of "$started" "$wid") || fail "the menu $menu_key did not open"
  xdotool key "$item_key"
  wait_until "$patience" window_gone "$started" "$menu" ||
    fail "the menu $menu_key stayed open after $item_key"
}

process_ended() { ! kill -0 "$1" 2>/dev/null; }

# Waits for a child of this shell to end and sets $exit_code. Not for use inside $(...): a
# subshell cannot wait for its parent's children.
await_exit() {
  local pid=$1
  exit_code=""
  wait_until "$patience" process_ended "$pid" || return 1
  exit_code=0
  wait "$pid" || exit_code=$?
}

# Presses a point of the board: client coordinates from the window's own geometry, since the
# menu bar lies above the client area.
press_point() {
  local wid=$1 file=$2 rank=$3 height cell menu
  height=$(xdotool getwindowgeometry --shell "$wid" | sed -n 's/^HEIGHT=//p')
  menu=$((height - ${CLIENT_HEIGHT:-327}))
  cell=$((${CLIENT_HEIGHT:-327} / 12))
  xdotool mousemove --window "$wid" $((file * cell + cell / 2)) $((menu + rank * cell + cell / 2)) click 1
}

# Waits until the clipboard holds the given picture.
clipboard_holds() {
  xclip -selection clipboard -t image/png -o >"$work/clip.png" 2>/dev/null &&
    [ "$(compare -metric AE "$work/clip.png" "$1" null: 2>&1 || true)" = "0" ]
}
clipboard_is() {
  wait_until "$patience" clipboard_holds "$1" && return 0
  keep_pictures "$1" "$work/clip.png" "clipboard-$(basename "$1" .png)"
  return 1
}

# Prints the number of the first of the given pictures (image<n>.png) the clipboard holds,
# waiting up to the given seconds; fails when none appears.
clipboard_one_of() {
  local seconds=$1 n deadline
  shift
  deadline=$(($(date +%s%N) + seconds * 1000000000))
  while [ "$(date +%s%N)" -lt "$deadline" ]; do
    if xclip -selection clipboard -t image/png -o >"$work/clip.png" 2>/dev/null; then
      for n in "$@"; do
        if [ "$(compare -metric AE "$work/clip.png" "$PICTURES/image$n.png" null: 2>&1 || true)" = "0" ]; then
          echo "$n"
          return 0
        fi
      done
    fi
    sleep 0.05
  done
  return 1
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Whether a row of the text column (0 the status row, 1..10 the record) shows any text, read
# from a screenshot of the window.
text_row_has_ink() {
  local wid=$1 row=$2 height width menu cell min
  height=$(xdotool getwindowgeometry --shell "$wid" | sed -n 's/^HEIGHT=//p')
  width=$(xdotool getwindowgeometry --shell "$wid" | sed -n 's/^WIDTH=//p')
  menu=$((height - ${CLIENT_HEIGHT:-327}))
  cell=$((${CLIENT_HEIGHT:-327} / 12))
  import -window "$wid" "$work/row.png"
  min=$(convert "$work/row.png" -crop "$((width - 11 * cell))x$((cell - 2))+$((11 * cell))+$((menu + row * cell + cell / 2))" \
    +repage -colorspace Gray -format "%[fx:minima]" info:)
  [ "$min" != "1" ]
}

# The keyboard's mark: where the checks last put it (it first shows on file 5, rank 7).
mark_file=0
mark_rank=0

# Moves the keyboard's mark to a point with the arrow keys, showing it first if need be.
mark_point() {
  local file=$1 rank=$2
  if [ "$mark_file" = 0 ]; then
    xdotool key Up  # the first arrow only shows the mark
    mark_file=5
    mark_rank=7
  fi
  while [ "$mark_file" -lt "$file" ]; do xdotool key Right; mark_file=$((mark_file + 1)); done
  while [ "$mark_file" -gt "$file" ]; do xdotool key Left; mark_file=$((mark_file - 1)); done
  while [ "$mark_rank" -lt "$rank" ]; do xdotool key Down; mark_rank=$((mark_rank + 1)); done
  while [ "$mark_rank" -gt "$rank" ]; do xdotool key Up; mark_rank=$((mark_rank - 1)); done
}

# Presses a point from the keyboard: the mark to it, then Space.
key_point() {
  mark_point "$1" "$2"
  xdotool key space
}

# Playing red against the computer in the window $wid of the program in $started.
red_highlights=(38 39 40 41 42 43 44)
black_pieces=(8 9 10 11 12 13 14)
# Whatever the clipboard may hold once a red move is made: the origin's tile, then the
# computer's highlight and its move.
after_red_move=($(seq 15 37) "${black_pieces[@]}" 45 46 47 48 49 50 51)

# Waits for the computer's move, which ends with its piece on the clipboard, and checks that its
# line is the last of the record; prints how long it took.
await_computer() {
  local since=$1 row=$2
  clipboard_one_of "$patience" "${black_pieces[@]}" >/dev/null || fail "the computer made no move"
  echo $(($(now_ms) - since))
  text_row_has_ink "$wid" "$row" || fail "the computer's move is not in record row $row"
  ! text_row_has_ink "$wid" $((row + 1)) || fail "record row $((row + 1)) is not empty"
}

# Makes the first of the candidate red moves ("file rank file rank" in $candidates) that is
# taken, and drops it from the candidates. A point that shows no red highlight when pressed holds
# no red piece (the computer may have taken it); a move is taken once the highlight gives way.
red_move() {
  local i from_file from_rank to_file to_rank
  for i in "${!candidates[@]}"; do
    read -r from_file from_rank to_file to_rank <<<"${candidates[$i]}"
    press_point "$wid" "$from_file" "$from_rank"
    clipboard_one_of $((patience / 4)) "${red_highlights[@]}" >/dev/null || continue
    press_point "$wid" "$to_file" "$to_rank"
    if clipboard_one_of "$patience" "${after_red_move[@]}" >/dev/null; then
      unset "candidates[$i]"
      return 0
    fi
    press_point "$wid" "$from_file" "$from_rank"  # refused: release it and try the next
    clipboard_one_of "$patience" $(seq 15 37) >/dev/null || fail "the piece was not released"
  done
  fail "no red move was taken"
}

# Red moves to try, soldiers first: a soldier's step forward is always legal.
candidates=(
  "1 7 1 6" "9 7 9 6" "3 7 3 6" "7 7 7 6" "5 7 5 6"
  "1 10 1 9" "9 10 9 9" "2 10 3 8" "8 10 7 8"
)
