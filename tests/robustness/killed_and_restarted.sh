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

# The kill lands in the computer's turn: after the player's move is kept and before the
# computer's is. Once the player's move is kept the program is stopped, and it is killed only if
# the computer's move has not been kept meanwhile; otherwise it goes on and the next soldier
# moves.
kept=$XDG_DATA_HOME/sorveta/current.pgn
moves_kept() { grep -o '{[0-9][0-9][0-9]:' "$1" 2>/dev/null | wc -l; }
kept_at_least() { [ "$(moves_kept "$kept")" -ge "$1" ]; }
killed_at=""
made=0
for move in "3 7 3 6" "7 7 7 6" "1 7 1 6" "9 7 9 6" "5 7 5 6"; do
  read -r from_file from_rank to_file to_rank <<<"$move"
  press_point "$wid" "$from_file" "$from_rank"
  # A soldier the computer has taken shows no highlight: the next one moves instead.
  clipboard_one_of $((patience / 4)) "${red_highlights[@]}" >/dev/null || continue
  press_point "$wid" "$to_file" "$to_rank"
  made=$((made + 2))
  wait_until "$patience" kept_at_least $((made - 1)) || fail "the player's move $move was not kept"
  kill -STOP "$first"
  if [ "$(moves_kept "$kept")" = $((made - 1)) ]; then
    killed_at=$((made - 1))
    break
  fi
  kill -CONT "$first"
  wait_until "$patience" kept_at_least "$made" || fail "the computer's answer to $move was not kept"
done
[ -n "$killed_at" ] || fail "the computer answered every move before the program could be stopped"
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
# The killed game is kept as it stood, the computer's turn not taken.
[ "$(moves_kept "$XDG_DATA_HOME/sorveta/previous.pgn")" = "$killed_at" ] ||
  fail "the killed game was not kept with its $killed_at moves"

# The new copy holds the lock: one more start is refused.
start_program
third=$started
dialog=$(window_of "$third") || fail "a further start showed no message"
xdotool windowfocus --sync "$dialog"
xdotool key Return
await_exit "$third" || fail "the further start did not end"
[ "$exit_code" = "0" ] || fail "the further start ended with exit code $exit_code"
kill -0 "$second" || fail "the new copy ended"
echo "killed and restarted: ok (killed after move $killed_at; window after $took ms)"
