#!/usr/bin/env bash
# A game against the computer as a user plays it: clicks on the real window and the menu's
# mnemonics. Each of the computer's moves is checked by what stays on the screen once it is
# made: its piece on the clipboard (the last picture shown) and its line in the record. How long
# the computer takes is printed, not judged; the search benchmark measures speed.
. "$(dirname "$0")/lib.sh"
: "${PICTURES:?folder of the template pictures}"
start_x
start_program
wid=$(window_of "$started") || fail "no window appeared"
xdotool windowfocus --sync "$wid"

times=()
for round in 1 2 3 4; do
  red_move
  times+=("$(await_computer "$(now_ms)" $((2 * round)))")
done

# 対局条件(&Z) → 後手(&G) is refused once moves are made; ゲーム(&G) → 対局再開(&R) asks first.
choose_menu_item "$wid" alt+g r
dialog=$(new_window_of "$started" "$wid") || fail "the restart asked no question"
xdotool windowfocus --sync "$dialog"
xdotool key Return
clipboard_is "$PICTURES/image5.png" || fail "no new game after the restart"
# The new game's record is empty: nothing of the last game's lines is left.
for row in 1 2 3 4 5 6 7 8 9 10; do
  ! text_row_has_ink "$wid" "$row" || fail "record row $row still shows text after the restart"
done

# The computer opens: 後手, then the restart command.
choose_menu_item "$wid" alt+z g
started_at=$(now_ms)
choose_menu_item "$wid" alt+g r
times+=("$(await_computer "$started_at" 1)")

kill -0 "$started" || fail "the program ended"
echo "computer answered in: ${times[*]} ms"
echo "computer game: ok"
