#!/usr/bin/env bash
# A game with a variation and a comment, opened from the command line: the record list's keys go
# into the variation, a move on the board plays on in it, and Ctrl+S from the list saves the
# game; the file holds the main line with its comment and the variation with the move added.
. "$(dirname "$0")/lib.sh"
start_x

game=$work/tree.pgn
cat >"$game" <<'PGN'
[Game "Chinese Chess"]
[Mode "two players"]

1. h2e2 h9g7 (1... b9c7) 2. h0g2 {中央を固める} *
PGN
start_program "$game"
wid=$(window_of "$started") || fail "no window appeared with the file"

# 棋譜(&K) → 棋譜一覧(&L): the list opens beside the board and takes the focus.
choose_menu_item "$wid" alt+k l
list=$(new_window_of "$started" "$wid") || fail "the record list did not open"
xdotool windowfocus --sync "$list"
# To the start, on one move, then across to the other answer to it.
xdotool key Home Right Right Down
sleep 0.5
# Red's soldier steps on from there, on the board.
press_point "$wid" 3 7
press_point "$wid" 3 6

saved=$work/saved.pgn
xdotool windowfocus --sync "$list"
xdotool key ctrl+s
dialog=$(new_window_of "$started" "$wid" "$list") || fail "Ctrl+S in the list opened no file dialog"
xdotool windowfocus --sync "$dialog"
xdotool key ctrl+a
xdotool type --delay 20 "$saved"
xdotool key Return
wait_until "$patience" test -s "$saved" || fail "the game was not saved to $saved"

text=$(tr '\n' ' ' <"$saved")
grep -qF '中央を固める' "$saved" || fail "the comment was not saved: $text"
grep -q '(' "$saved" || fail "no variation in the saved file: $text"
moves=$(grep -oE '[A-I][0-9]-[A-I][0-9]' "$saved" | tr '\n' ' ')
# Either line may be written first; in each the soldier's step follows the knight's answer it
# was played after, and h0g2 follows h9g7.
case $moves in
  "H2-E2 H9-G7 B9-C7 C3-C4 H0-G2 " | "H2-E2 B9-C7 H9-G7 H0-G2 C3-C4 ") ;;
  *) fail "the saved file holds the moves: $moves" ;;
esac
kill -0 "$started" || fail "the program ended"
echo "record tree: ok"
