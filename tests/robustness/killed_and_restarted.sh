#!/usr/bin/env bash
# The program killed in the middle of the computer's turn (SIGKILL leaves its lock file and the
# clipboard behind) starts again at once, plays, and holds the lock against a further start.
. "$(dirname "$0")/../e2e/lib.sh"
: "${PICTURES:?folder of the template pictures}"
start_x

start_program
first=$started
wid=$(window_of "$first") || fail "no window appeared"
xdotool windowfocus --sync "$wid"
press_point "$wid" 3 7
clipboard_is "$PICTURES/image44.png" || fail "the soldier was not highlighted"
press_point "$wid" 3 6
clipboard_is "$PICTURES/image27.png" || fail "the soldier did not move"
sleep 0.3  # the computer is thinking or showing its move (it takes about a second)
kill -9 "$first"
wait "$first" 2>/dev/null || true
[ -n "$(ls "$XDG_RUNTIME_DIR")" ] || fail "the killed copy left no lock file to take over"

began=$(date +%s%N)
start_program
second=$started
wid=$(window_of "$second") || fail "no window after the kill"
took=$(( ($(date +%s%N) - began) / 1000000 ))
[ "$(xdotool search --onlyvisible --pid "$second" | wc -l)" = "1" ] || fail "the start showed a message"
[ "$(xdotool getwindowname "$wid")" = "Sorveta Ver2" ] || fail "title is '$(xdotool getwindowname "$wid")'"
xdotool windowfocus --sync "$wid"
press_point "$wid" 7 7
clipboard_is "$PICTURES/image44.png" || fail "the new copy does not play"

# The new copy holds the lock: one more start is refused.
start_program
third=$started
dialog=$(window_of "$third") || fail "a further start showed no message"
xdotool windowfocus --sync "$dialog"
xdotool key Return
await_exit "$third" || fail "the further start did not end"
[ "$exit_code" = "0" ] || fail "the further start ended with exit code $exit_code"
kill -0 "$second" || fail "the new copy ended"
echo "killed and restarted: ok (window after $took ms)"
