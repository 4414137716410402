# Shared set-up of the end-to-end checks: a private X server, a private runtime directory for
# the instance lock, and clean-up of every process started here by its own id.
set -euo pipefail

: "${SORVETA:?path of the sorveta program}"
work=$(mktemp -d)
pids=()

cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  if [ -s "$work/program.log" ]; then
    echo "--- what the program printed:" >&2
    tail -n 20 "$work/program.log" >&2
  fi
  exit 1
}

# A display number of our own: Xvfb refuses a number whose lock another server holds, so a
# server that is still alive once its display answers is ours. -noreset: a server that resets
# when its last client leaves refuses the next one for a moment.
start_x() {
  local n i pid
  for n in $(shuf -i 100-4000 -n 20); do
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
    pid=$!
    for i in $(seq 100); do
      kill -0 "$pid" 2>/dev/null || break
      if DISPLAY=":$n" xdotool getdisplaygeometry >/dev/null 2>&1; then
        kill -0 "$pid" 2>/dev/null || break
        pids+=("$pid")
        export DISPLAY=":$n"
        export XDG_RUNTIME_DIR="$work/runtime"
        mkdir -m 700 -p "$XDG_RUNTIME_DIR"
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

# Starts the program in the background; its pid is in $started.
start_program() {
  "$SORVETA" >>"$work/program.log" 2>&1 &
  started=$!
  pids+=("$started")
}

# Waits for a visible window of a process and prints its id.
window_of() {
  local pid=$1 i wid
  for i in $(seq 150); do
    wid=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n1 || true)
    if [ -n "$wid" ]; then
      echo "$wid"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Waits for a child of this shell to end and sets $exit_code. Not for use inside $(...): a
# subshell cannot wait for its parent's children.
await_exit() {
  local pid=$1 i
  exit_code=""
  for i in $(seq 300); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && return 1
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
clipboard_is() {
  local expected=$1 i
  for i in $(seq 50); do
    if xclip -selection clipboard -t image/png -o >"$work/clip.png" 2>/dev/null &&
      [ "$(compare -metric AE "$work/clip.png" "$expected" null: 2>&1 || true)" = "0" ]; then
      return 0
    fi
    sleep 0.1
  done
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
