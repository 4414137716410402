#!/usr/bin/env bash
# Start-up time in a private Xvfb: from the exec to the window mapped and to its first paint,
# median of several runs, for this program and, for scale, XBoard in xiangqi mode.
#   bench/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-15}
probe=$build/bench/startup_probe
program=$build/app/sorveta
[ -x "$probe" ] && [ -x "$program" ] || { echo "build first: make build" >&2; exit 2; }
if ! command -v xboard >/dev/null && [ ! -x /usr/games/xboard ]; then
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get install -y -q --no-install-recommends xboard >/dev/null
fi
xboard=$(command -v xboard || echo /usr/games/xboard)

work=$(mktemp -d)
xvfb=""
cleanup() {
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
for n in $(shuf -i 4001-6000 -n 20); do
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb=$!
  for i in $(seq 100); do
    if DISPLAY=":$n" xdotool getdisplaygeometry >/dev/null 2>&1; then break 2; fi
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.1
  done
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  xvfb=""
done
[ -n "$xvfb" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$n" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb
mkdir -m 700 "$XDG_RUNTIME_DIR"

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

measure() {
  local name=$1 i
  shift
  "$probe" "$@" >/dev/null 2>&1 || true  # once to warm the file cache
  : >"$work/times"
  for i in $(seq "$runs"); do
    (cd "$work" && "$OLDPWD/$probe" "$@" 2>/dev/null) >>"$work/times" || true
  done
  printf '%-28s map %6.1f ms   first paint %6.1f ms   (median of %d)\n' "$name" \
    "$(awk '{ print $2 }' "$work/times" | median)" "$(awk '{ print $4 }' "$work/times" | median)" \
    "$(wc -l <"$work/times")"
}

measure "sorveta" "$(realpath "$program")"
measure "xboard -variant xiangqi" "$xboard" -variant xiangqi
