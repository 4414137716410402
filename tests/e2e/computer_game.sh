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

red_highlights=(38 39 40 41 42 43 44)
black_pieces=(8 9 10 11 12 13 14)
# Whatever the clipboard may hold once a red move is made: the origin's tile, then the
# computer's highlight and its move.
after_red_move=($(seq 15 37) "${black_pieces[@]}" 45 46 47 48 49 50 51)

# Waits for the computer's move, which ends with its piece on the clipboard, and checks that its
# line is the last of the record; prints how long it took.
await_computer() {
  local since=$1 row=$2
  clipboard_one_of "$patience" "${black_pieces[@]}" >/dev/null || fail "the computer made no move"
  echo $(($(now_ms) - since))
  text_row_has_ink "$wid" "$row" || fail "the computer's move is not in record row $row"
  ! text_row_has_ink "$wid" $((row + 1)) || fail "record row $((row + 1)) is not empty"
}

# Makes the first of the candidate red moves that is taken, and drops it from the candidates. A
# point that shows no red highlight when pressed holds no red piece (the computer may have taken
# it); a move is taken once the highlight gives way.
red_move() {
  local i from_file from_rank to_file to_rank
  for i in "${!candidates[@]}"; do
    read -r from_file from_rank to_file to_rank <<<"${candidates[$i]}"
    press_point "$wid" "$from_file" "$from_rank"
    clipboard_one_of 5 "${red_highlights[@]}" >/dev/null || continue
    press_point "$wid" "$to_file" "$to_rank"
    if clipboard_one_of "$patience" "${after_red_move[@]}" >/dev/null; then
      unset "candidates[$i]"
      return 0
    fi
    press_point "$wid" "$from_file" "$from_rank"  # refused: release it and try the next
    clipboard_one_of "$patience" $(seq 15 37) >/dev/null || fail "the piece was not released"
  done
  fail "no red move was taken"
}

# Candidate red moves, soldiers first: a soldier's step forward is always legal.
candidates=(
  "1 7 1 6" "9 7 9 6" "3 7 3 6" "7 7 7 6" "5 7 5 6"
  "1 10 1 9" "9 10 9 9" "2 10 3 8" "8 10 7 8"
)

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
