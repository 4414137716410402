#!/usr/bin/env bash
# A game lost on purpose is not lost: after the end's message and the new game, 待った brings
# back the position before the losing move; the game is kept in the games folder and the
# history window opens it again.
. "$(dirname "$0")/lib.sh"
: "${PICTURES:?folder of the template pictures}"
start_x

# Red's general alone against a black chariot on the next file: the general's step beside it
# loses at once, since the computer takes a general whenever it can.
game=$work/careless.pgn
cat >"$game" <<'PGN'
[Game "Chinese Chess"]
[Variant "xiangqi"]
[Mode "computer"]
[FEN "3k5/9/9/9/5r3/9/9/9/9/4K4 w - - 0 1"]

*
PGN
start_program "$game"
wid=$(window_of "$started") || fail "no window appeared"
xdotool windowfocus --sync "$wid"
kept=$XDG_DATA_HOME/sorveta/current.pgn
wait_until "$patience" grep -q '3k5/9/9/9/5r3' "$kept" || fail "the game was not opened"

press_point "$wid" 5 10
clipboard_is "$PICTURES/image38.png" || fail "the general was not selected"
press_point "$wid" 6 10
box=$(new_window_of "$started" "$wid") || fail "the end of the game was not told"
xdotool windowfocus --sync "$box"
xdotool key Return
wait_until "$patience" window_gone "$started" "$box" || fail "the message stayed open"
games=$XDG_DATA_HOME/sorveta/games
wait_until "$patience" compgen -G "$games/*.pgn" >/dev/null || fail "the finished game was not kept"
kept_game=$(ls "$games"/*.pgn | head -n 1)
grep -q '黒方勝ちです' "$kept_game" || fail "the kept game does not say how it ended"
grep -q '^0-1' "$kept_game" || fail "the kept game does not give black the win"

# 待った: the position before the losing move, the general back on its point.
xdotool windowfocus --sync "$wid"
xdotool key ctrl+z
# The game kept in progress is the finished one again, its two moves still in it: the one that
# lost and the computer's reply, which the next move keeps as a variation.
wait_until "$patience" grep -q '3k5/9/9/9/5r3' "$kept" || fail "待った did not bring the finished game back"
grep -q '{001:' "$kept" || fail "the losing move was lost"
press_point "$wid" 5 10
clipboard_is "$PICTURES/image38.png" || fail "the general is not back on its point"
# Play on, carefully this time: a step forward, and the computer's answer, a line of their own.
press_point "$wid" 5 9
wait_until "$patience" eval "[ \$(grep -o '{002:' '$kept' | wc -l) -ge 2 ]" ||
  fail "the game brought back does not play on beside the lost line"

# 棋譜(&K) → 対局の履歴(&H): the kept game, first in the list, opens again after the question.
choose_menu_item "$wid" alt+k h
history=$(new_window_of "$started" "$wid") || fail "the history did not open"
xdotool windowfocus --sync "$history"
xdotool key Return
question=$(new_window_of "$started" "$wid" "$history") || fail "no question before the game under way was dropped"
xdotool windowfocus --sync "$question"
xdotool key Return
wait_until "$patience" window_gone "$started" "$question" || fail "the question stayed open"
# The kept game is the one that ended: its losing line alone, no variation.
wait_until "$patience" eval "[ \$(grep -o '{001:' '$kept' | wc -l) -eq 1 ]" ||
  fail "the game chosen in the history was not opened"
grep -q '3k5/9/9/9/5r3' "$kept" || fail "the game opened is not the kept one"
kill -0 "$started" || fail "the program ended"
echo "finished game: ok"
