#!/usr/bin/env bash
# Positions: a two-piece ending set up with the mouse and played against the computer, its FEN
# copied to the clipboard, a FEN pasted from another program and started from, and a move made
# with the mouse on the turned board.
. "$(dirname "$0")/lib.sh"
: "${PICTURES:?folder of the template pictures}"
start_x

start_program
wid=$(window_of "$started") || fail "no window appeared"
xdotool windowfocus --sync "$wid"
clipboard_is "$PICTURES/image5.png" || fail "the new game was not shown"

# A point of the client area, in pixels from its top left.
press_client() {
  local x=$1 y=$2 height menu
  height=$(xdotool getwindowgeometry --shell "$wid" | sed -n 's/^HEIGHT=//p')
  menu=$((height - ${CLIENT_HEIGHT:-327}))
  xdotool mousemove --window "$wid" "$x" $((menu + y)) click 1
}
cell=$((${CLIENT_HEIGHT:-327} / 12))
# The palette beside the board: red's pieces on its first row, black's on the second, each a
# point in size, in the order general, advisor, elephant, horse, chariot, cannon, soldier.
choose_tool() {
  local row=$1 column=$2
  press_client $((11 * cell + 4 + column * cell + cell / 2)) $((cell + row * cell + cell / 2))
}
clipboard_text() { xclip -selection clipboard -t UTF8_STRING -o 2>/dev/null; }
clipboard_text_matches() { clipboard_text | grep -Eq "$1"; }

# ゲーム(&G) → 局面編集(&E), then 盤面をクリア (Alt+X).
choose_menu_item "$wid" alt+g e
xdotool key alt+x
clipboard_one_of "$patience" $(seq 15 37) >/dev/null || fail "the board was not cleared"
choose_tool 0 0
press_point "$wid" 6 10
clipboard_is "$PICTURES/image1.png" || fail "red's general was not put down"
choose_tool 1 0
press_point "$wid" 4 1
clipboard_is "$PICTURES/image8.png" || fail "black's general was not put down"
choose_tool 0 4
press_point "$wid" 9 3
clipboard_is "$PICTURES/image5.png" || fail "red's chariot was not put down"
if [ -n "${SCREENSHOT_SETUP:-}" ]; then import -window "$wid" "$SCREENSHOT_SETUP"; fi

# Return starts against the computer; red moves, and the computer answers with its general.
xdotool key Return
press_point "$wid" 9 3
clipboard_is "$PICTURES/image42.png" || fail "the chariot was not highlighted in the new game"
press_point "$wid" 8 3
clipboard_is "$PICTURES/image8.png" || fail "the computer did not move its general"

# Ctrl+C: the position as FEN text, red to move after two quiet half-moves.
xdotool key ctrl+c
wait_until "$patience" clipboard_text_matches '^[1-9kKR/]+ w - - 2 2$' ||
  fail "the clipboard holds no FEN of the position: '$(clipboard_text || true)'"
board=$(clipboard_text | cut -d' ' -f1)
[ "$(echo "$board" | tr -cd 'kKR')" = "kRK" ] || fail "the FEN's pieces are wrong: $board"

# Another program's FEN, with red written r, pasted with Ctrl+V: the set-up opens with it and
# Return starts it.
printf 'position: 3k5/9/9/9/9/9/4P4/9/9/4K4 r\n' | xclip -selection clipboard -quiet >/dev/null 2>&1 &
pids+=($!)
wait_until "$patience" clipboard_text_matches '3k5' || fail "xclip did not take the clipboard"
xdotool key ctrl+v
clipboard_one_of "$patience" $(seq 15 37) >/dev/null || fail "the pasted position was not shown"
xdotool key Return

# 対局条件(&Z) → 盤面を反転(&V): black at the bottom. Red's soldier on 五 七段 now stands on
# the point a half turn away, and moves forward, down the screen.
choose_menu_item "$wid" alt+z v
press_point "$wid" 5 4
clipboard_is "$PICTURES/image44.png" || fail "the soldier was not highlighted on the turned board"
press_point "$wid" 5 5
clipboard_is "$PICTURES/image8.png" || fail "the computer did not answer the move on the turned board"
if [ -n "${SCREENSHOT_FLIPPED:-}" ]; then import -window "$wid" "$SCREENSHOT_FLIPPED"; fi
kill -0 "$started" || fail "the program ended"
echo "position setup: ok"
