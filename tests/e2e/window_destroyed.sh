#!/usr/bin/env bash
# Another program destroys the game's window (as a window closer or a task manager may): the
# program ends with exit code 0 and lets go of its lock, so the next start shows a window.
. "$(dirname "$0")/lib.sh"
start_x

start_program
first=$started
wid=$(window_of "$first") || fail "no window appeared"
xdotool windowclose "$wid"
await_exit "$first" || fail "the program went on running without its window"
[ "$exit_code" = "0" ] || fail "the program ended with exit code $exit_code"

start_program
wid=$(window_of "$started") || fail "no window after the first copy ended"
[ "$(xdotool getwindowname "$wid")" = "Sorveta Ver2" ] || fail "the next start showed '$(xdotool getwindowname "$wid")'"
kill -0 "$started" || fail "the next start ended"
echo "window destroyed from outside: ok"
