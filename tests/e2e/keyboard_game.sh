#!/usr/bin/env bash
# A whole two-player game with the keyboard alone: the menu by its mnemonics, the board by the
# arrow keys and Space, and the closing message by Return. Red opens the file between the
# generals and so loses; a new game is set up.
. "$(dirname "$0")/lib.sh"
: "${PICTURES:?folder of the template pictures}"
start_x
start_program
wid=$(window_of "$started") || fail "no window appeared"
clipboard_is "$PICTURES/image5.png" || fail "the new game was not drawn"
choose_menu_item "$wid" alt+g t
xdotool windowfocus --sync "$wid"

# One half-move: select (its highlight shows), then the target (the origin shows its tile).
key_move() {
  local from_file=$1 from_rank=$2 to_file=$3 to_rank=$4 highlight=$5 tile=$6
  key_point "$from_file" "$from_rank"
  clipboard_is "$PICTURES/image$highlight.png" || fail "the piece on $from_file,$from_rank was not selected"
  key_point "$to_file" "$to_rank"
  [ -z "$tile" ] || clipboard_is "$PICTURES/image$tile.png" || fail "the move to $to_file,$to_rank was not made"
}

key_move 5 7 5 6 44 27  # 兵五進一
key_move 5 4 5 5 51 27  # 卒５進１
key_move 5 6 5 5 44 25  # 兵五進一, taking the soldier
key_move 1 4 1 5 51 28  # 卒１進１
# Escape releases a selection.
key_point 5 5
clipboard_is "$PICTURES/image44.png" || fail "the soldier was not selected"
xdotool key Escape
clipboard_is "$PICTURES/image7.png" || fail "Escape did not release the soldier"
key_move 5 5 4 5 44 ""  # 兵五平六: the generals face each other

box=$(new_window_of "$started" "$wid") || fail "no message closed the game"
xdotool windowfocus --sync "$box"
xdotool key Return
wait_until "$patience" window_gone "$started" "$box" || fail "Return did not close the message"
clipboard_is "$PICTURES/image5.png" || fail "no new game after the message"
for row in 1 2 3 4 5; do
  ! text_row_has_ink "$wid" "$row" || fail "record row $row still shows the last game"
done
kill -0 "$started" || fail "the program ended"
echo "keyboard game: ok"
