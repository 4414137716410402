#!/usr/bin/env bash
# Another program takes the clipboard back again and again while moves are made: every step
# shows the same window as in a run with the clipboard free, and no error box opens.
. "$(dirname "$0")/../e2e/lib.sh"
: "${PICTURES:?folder of the template pictures}"
start_x

# Presses of one two-player game: select and move a soldier of each side, then two captures.
steps=("3 7" "3 6" "3 4" "3 5" "2 8" "2 1" "1 1" "2 1")

shot() { import -window "$1" "$2"; }
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = "0" ]; }

# Takes a screenshot once the window has stopped changing.
settled_shot() {
  local wid=$1 out=$2 i
  shot "$wid" "$out"
  for i in $(seq 300); do
    sleep 0.2
    shot "$wid" "$work/next.png"
    if same "$out" "$work/next.png"; then return 0; fi
    mv "$work/next.png" "$out"
  done
  return 1
}

clipboard_picture() { xclip -selection clipboard -t image/png -o >"$1" 2>/dev/null; }
clipboard_differs_from() {
  clipboard_picture "$work/now.png" && ! same "$work/now.png" "$1"
}

start_two_player_game() {
  start_program
  wid=$(window_of "$started") || fail "no window appeared"
  clipboard_is "$PICTURES/image5.png" || fail "the new game was not drawn"
  choose_menu_item "$wid" alt+g t
  settled_shot "$wid" "$work/start.png" || fail "the window never settled"
}

# A clean run gives the pictures to expect.
start_two_player_game
cp "$work/start.png" "$work/expected-start.png"
# Every step changes a picture, which passes through the clipboard: once the clipboard holds
# another picture, the step has been handled.
for i in "${!steps[@]}"; do
  clipboard_picture "$work/before.png" || fail "the clipboard holds no picture before step $i"
  press_point "$wid" ${steps[$i]}
  wait_until "$patience" clipboard_differs_from "$work/before.png" || fail "step $i changed nothing"
  settled_shot "$wid" "$work/expected-$i.png" || fail "step $i never settled"
done
kill -9 "$started"
wait "$started" 2>/dev/null || true

start_two_player_game
same "$work/start.png" "$work/expected-start.png" || fail "the two runs start differently"
# Each round of xclip owns the clipboard until the program takes it; the next takes it back.
(
  while [ ! -e "$work/stop" ]; do
    printf held | xclip -selection clipboard -i -quiet >/dev/null 2>&1 &
    echo $! >"$work/holder.pid"
    wait $! || true
    echo >>"$work/rounds"
  done
) &
holder=$!
pids+=("$holder")
stop_holder() {
  touch "$work/stop"
  if [ -s "$work/holder.pid" ]; then kill "$(cat "$work/holder.pid")" 2>/dev/null || true; fi
  wait "$holder" 2>/dev/null || true
}
trap 'stop_holder; cleanup' EXIT
took=()
clipboard_held() { [ "$(xclip -selection clipboard -o 2>/dev/null || true)" = "held" ]; }
wait_until "$patience" clipboard_held || fail "the other program never took the clipboard"

shows_expected() { shot "$wid" "$work/got.png" && same "$work/got.png" "$1"; }
for i in "${!steps[@]}"; do
  began=$(date +%s%N)
  press_point "$wid" ${steps[$i]}
  if ! wait_until "$patience" shows_expected "$work/expected-$i.png"; then
    keep_pictures "$work/expected-$i.png" "$work/got.png" "step-$i"
    fail "step $i (press ${steps[$i]}) shows other pictures"
  fi
  took+=("$(( ($(date +%s%N) - began) / 1000000 ))")
  kill -0 "$started" 2>/dev/null || fail "the program ended"
  windows=$(xdotool search --onlyvisible --pid "$started" | wc -l)
  [ "$windows" = "1" ] || fail "step $i opened another window (an error box?)"
done
stop_holder
# The clipboard was really taken from the program, more than once per step.
rounds=$(wc -l <"$work/rounds")
[ "$rounds" -gt "${#steps[@]}" ] || fail "the clipboard was taken back only $rounds times"
# Qt's note that the other program took the clipboard back between its claim and its check is
# the very race this check provokes; anything else said of the clipboard is a complaint.
if grep -i "clipboard" "$work/program.log" |
  grep -vx "qt.qpa.clipboard: QXcbClipboard::setMimeData: Cannot set X11 selection owner"; then
  fail "the program complained about the clipboard"
fi
echo "clipboard held by another program: ok ($rounds rounds; steps shown after ${took[*]} ms)"
