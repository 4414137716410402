#!/usr/bin/env bash
# Two players share the mouse: the menu's mnemonics switch the mode, clicks select and move a
# red soldier, and the clipboard holds the picture shown last.
. "$(dirname "$0")/lib.sh"
: "${PICTURES:?folder of the template pictures}"
start_x

start_program
wid=$(window_of "$started") || fail "no window appeared"
xdotool windowfocus --sync "$wid"
clipboard_is "$PICTURES/image5.png" || fail "the clipboard does not hold the last point of the new game"

# ゲーム(&G) → 対局・二人用(&T)
choose_menu_item "$wid" alt+g t

press_point "$wid" 3 7
clipboard_is "$PICTURES/image44.png" || fail "the soldier was not highlighted"
press_point "$wid" 3 6
clipboard_is "$PICTURES/image27.png" || fail "the soldier did not move"
# Black's turn in two-player play: a black soldier moves too.
press_point "$wid" 3 4
clipboard_is "$PICTURES/image51.png" || fail "the black soldier was not highlighted"
press_point "$wid" 3 5
clipboard_is "$PICTURES/image27.png" || fail "the black soldier did not move"
if [ -n "${SCREENSHOT:-}" ]; then import -window "$wid" "$SCREENSHOT"; fi
kill -0 "$started" || fail "the program ended"
echo "mouse moves: ok"
