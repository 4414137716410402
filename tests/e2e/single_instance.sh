#!/usr/bin/env bash
# A window titled "Sorveta Ver2" appears; a second start is refused with exit code 0 while the
# first runs on; after the first is killed, a new start succeeds at once.
. "$(dirname "$0")/lib.sh"
start_x

start_program
first=$started
wid=$(window_of "$first") || fail "no window appeared"
[ "$(xdotool getwindowname "$wid")" = "Sorveta Ver2" ] || fail "title is '$(xdotool getwindowname "$wid")'"

start_program
second=$started
dialog=$(window_of "$second") || fail "the second start showed no message"
xdotool windowfocus --sync "$dialog"
xdotool key Return
await_exit "$second" || fail "the second start did not end"
[ "$exit_code" = "0" ] || fail "the second start ended with exit code $exit_code"
kill -0 "$first" 2>/dev/null || fail "the first copy ended"
grep -q "Sorveta" <(xdotool getwindowname "$wid") || fail "the first window went away"

kill -9 "$first"
wait "$first" 2>/dev/null || true
start_program
third=$started
window_of "$third" >/dev/null || fail "no window after the first copy was killed"
[ "$(xdotool search --onlyvisible --pid "$third" | wc -l)" = "1" ] || fail "the new start showed a message"
echo "single instance: ok"
