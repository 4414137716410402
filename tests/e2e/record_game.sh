#!/usr/bin/env bash
# A game against the computer taken back, replayed, kept and opened again as a user does it:
# clicks, 待った with Ctrl+Z, やり直し with Ctrl+Shift+Z, saving through the file dialog, 終了 from
# the menu, and a new start with the file on the command line. The client area must show the
# same board, status and record each time it comes back to a point.
. "$(dirname "$0")/lib.sh"
: "${PICTURES:?folder of the template pictures}"
start_x
start_program
wid=$(window_of "$started") || fail "no window appeared"
xdotool windowfocus --sync "$wid"

# The client area of the window below its menu bar, as a picture.
client_shot() {
  local out=$1 height width
  height=$(xdotool getwindowgeometry --shell "$wid" | sed -n 's/^HEIGHT=//p')
  width=$(xdotool getwindowgeometry --shell "$wid" | sed -n 's/^WIDTH=//p')
  import -window "$wid" "$work/full.png" 2>/dev/null &&
    convert "$work/full.png" -crop "${width}x${CLIENT_HEIGHT:-327}+0+$((height - ${CLIENT_HEIGHT:-327}))" \
      +repage "$out"
}
same_picture() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = "0" ]; }
shows() { client_shot "$work/now.png" && same_picture "$work/now.png" "$1"; }
# Waits until the client area shows the picture in $1; when it does not, keeps the evidence.
await_shows() {
  wait_until "$patience" shows "$1" && return 0
  keep_pictures "$1" "$work/now.png" "$(basename "$1" .png)"
  return 1
}
# A shot that two looks in a row agree on: the window has finished drawing.
settled() {
  client_shot "$work/again.png" || return 1
  if [ -f "$1" ] && same_picture "$work/again.png" "$1"; then return 0; fi
  cp "$work/again.png" "$1"
  return 1
}

# A red move and the computer's answer, which stands in the given record row; then the settled
# client area is kept in the given file.
turn() {
  red_move
  clipboard_one_of "$patience" "${black_pieces[@]}" >/dev/null || fail "the computer made no move"
  wait_until "$patience" text_row_has_ink "$wid" "$1" || fail "no answer in record row $1"
  wait_until "$patience" text_row_has_ink "$wid" 0 || fail "no status after the answer"
  rm -f "$2"
  wait_until "$patience" settled "$2" || fail "the window did not settle"
}

candidates=("3 7 3 6" "7 7 7 6" "1 7 1 6" "9 7 9 6" "5 7 5 6" "1 10 1 9" "9 10 9 9")
wait_until "$patience" settled "$work/start.png" || fail "the window did not settle"
turn 2 "$work/turn1.png"
turn 4 "$work/turn2.png"

# 待った: back to the player's turn before the last move, both half-moves gone.
xdotool windowfocus --sync "$wid"
xdotool key ctrl+z
await_shows "$work/turn1.png" || fail "Ctrl+Z did not bring back the first turn"
xdotool key ctrl+z
await_shows "$work/start.png" || fail "Ctrl+Z did not bring back the start"
# やり直し: the same moves again, without the computer searching.
xdotool key ctrl+shift+z
await_shows "$work/turn1.png" || fail "Ctrl+Shift+Z did not redo the first turn"
xdotool key ctrl+shift+z
await_shows "$work/turn2.png" || fail "Ctrl+Shift+Z did not redo the second turn"

# The game in progress is kept after every move.
kept=$XDG_DATA_HOME/sorveta/current.pgn
wait_until "$patience" test -f "$kept" || fail "the game in progress was not kept"
[ "$(grep -o '{0[0-9][0-9]:' "$kept" | wc -l)" = "4" ] || fail "the kept game does not hold 4 moves"

# 棋譜を保存 through the file dialog.
game=$work/game.pgn
xdotool key ctrl+s
dialog=$(new_window_of "$started" "$wid") || fail "no file dialog"
xdotool windowfocus --sync "$dialog"
xdotool key ctrl+a
xdotool type --delay 20 "$game"
xdotool key Return
wait_until "$patience" test -s "$game" || fail "the game was not saved to $game"
wait_until "$patience" window_gone "$started" "$dialog" || fail "the file dialog stayed open"
grep -qF '[Variant "xiangqi"]' "$game" || fail "the saved file is not xiangqi PGN"
[ "$(grep -o '{0[0-9][0-9]:' "$game" | wc -l)" = "4" ] || fail "the saved game does not hold 4 moves"

# ゲーム(&G) → 終了(&Q), then a start with the file: the same board, status and record.
choose_menu_item "$wid" alt+g q
await_exit "$started" || fail "the program did not end"
[ "$exit_code" = "0" ] || fail "the program ended with exit code $exit_code"
start_program "$game"
wid=$(window_of "$started") || fail "no window appeared with the file"
await_shows "$work/turn2.png" || fail "the opened game does not show the saved position"
# It plays on: one more turn, answered in row 6.
xdotool windowfocus --sync "$wid"
turn 6 "$work/turn3.png"
kill -0 "$started" || fail "the program ended"
echo "record game: ok"
