#!/usr/bin/env bash
# A piece dragged from its point to another moves, as two presses would; a second start with a
# file hands the file to the running copy, which asks before dropping the game under way, opens
# it and keeps it, while the second start ends at once without a window of its own.
. "$(dirname "$0")/lib.sh"
: "${PICTURES:?folder of the template pictures}"
start_x

start_program
first=$started
wid=$(window_of "$first") || fail "no window appeared"
xdotool windowfocus --sync "$wid"
clipboard_is "$PICTURES/image5.png" || fail "the clipboard does not hold the last point of the new game"
# ゲーム(&G) → 対局・二人用(&T)
choose_menu_item "$wid" alt+g t

# The centre of a point in the window's coordinates.
point_xy() {
  local height menu cell
  height=$(xdotool getwindowgeometry --shell "$wid" | sed -n 's/^HEIGHT=//p')
  menu=$((height - ${CLIENT_HEIGHT:-327}))
  cell=$((${CLIENT_HEIGHT:-327} / 12))
  echo "$(($1 * cell + cell / 2)) $((menu + $2 * cell + cell / 2))"
}
drag() {
  xdotool mousemove --window "$wid" $(point_xy "$1" "$2") mousedown 1
  xdotool mousemove --window "$wid" $(point_xy "$3" "$4") mouseup 1
}

drag 3 7 3 6
clipboard_is "$PICTURES/image27.png" || fail "the dragged soldier did not move"
kept=$XDG_DATA_HOME/sorveta/current.pgn
wait_until "$patience" grep -qi 'c3-\?c4' "$kept" || fail "the dragged move is not in the game kept"

# A game of another's: 炮二平五 and 馬８進７, two players.
game=$work/handed.pgn
cat >"$game" <<'PGN'
[Game "Chinese Chess"]
[Variant "xiangqi"]
[Mode "two players"]
[FEN "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1"]

1. h2e2 h9g7 *
PGN
cd "$work"
start_program handed.pgn
second=$started
# The running copy asks first: a move has been made.
question=$(new_window_of "$first" "$wid") || fail "the running copy did not ask before opening the file"
await_exit "$second" || fail "the second start did not end"
[ "$exit_code" = "0" ] || fail "the second start ended with exit code $exit_code"
[ -z "$(xdotool search --onlyvisible --pid "$second" 2>/dev/null)" ] || fail "the second start showed a window"
xdotool windowfocus --sync "$question"
xdotool key Return
wait_until "$patience" window_gone "$first" "$question" || fail "the question stayed open"
wait_until "$patience" grep -q '{002:' "$kept" || fail "the handed file was not opened"
grep -qi 'h2-\?e2' "$kept" || fail "the game opened is not the file's"
! grep -qi 'c3-\?c4' "$kept" || fail "the game under way was kept instead of the file's"
kill -0 "$first" || fail "the running copy ended"
echo "drag and hand-off: ok"
