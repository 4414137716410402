#!/usr/bin/env bash
# Another program takes the clipboard back again and again while moves are made: every step
# shows the same window as in a run with the clipboard free, promptly, and no error box opens.
. "$(dirname "$0")/../e2e/lib.sh"
start_x

# Presses of one two-player game: select and move a soldier of each side, then two captures.
steps=("3 7" "3 6" "3 4" "3 5" "2 8" "2 1" "1 1" "2 1")

shot() { import -window "$1" "$2"; }
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = "0" ]; }

# Takes a screenshot once the window has stopped changing.
settled_shot() {
  local wid=$1 out=$2 i
  shot "$wid" "$out"
  for i in $(seq 50); do
    sleep 0.2
    shot "$wid" "$work/next.png"
    if same "$out" "$work/next.png"; then return 0; fi
    mv "$work/next.png" "$out"
  done
  return 1
}

start_two_player_game() {
  start_program
  wid=$(window_of "$started") || fail "no window appeared"
  xdotool windowfocus --sync "$wid"
  xdotool key alt+g
  sleep 0.3
  xdotool key t
  settled_shot "$wid" "$work/start.png" || fail "the window never settled"
}

# A clean run gives the pictures to expect.
start_two_player_game
cp "$work/start.png" "$work/expected-start.png"
for i in "${!steps[@]}"; do
  press_point "$wid" ${steps[$i]}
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
sleep 0.5

for i in "${!steps[@]}"; do
  began=$(date +%s%N)
  press_point "$wid" ${steps[$i]}
  shown=
  for try in $(seq 25); do
    shot "$wid" "$work/got.png"
    if same "$work/got.png" "$work/expected-$i.png"; then shown=1; break; fi
    sleep 0.2
  done
  [ -n "$shown" ] || fail "step $i (press ${steps[$i]}) shows other pictures"
  took=$(( ($(date +%s%N) - began) / 1000000 ))
  [ "$took" -lt 3000 ] || fail "step $i took $took ms"
  kill -0 "$started" 2>/dev/null || fail "the program ended"
  windows=$(xdotool search --onlyvisible --pid "$started" | wc -l)
  [ "$windows" = "1" ] || fail "step $i opened another window (an error box?)"
done
stop_holder
# The clipboard was really taken from the program, more than once per step.
rounds=$(wc -l <"$work/rounds")
[ "$rounds" -gt "${#steps[@]}" ] || fail "the clipboard was taken back only $rounds times"
grep -i "clipboard" "$work/program.log" && fail "the program complained about the clipboard"
echo "clipboard held by another program: ok ($rounds rounds)"
