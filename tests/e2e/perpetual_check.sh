#!/usr/bin/env bash
# 公式ルール（アジア）, chosen through the menu, in a two-player game: red's horse checks black's
# general from two points in turn while the general steps up and back. The third time the
# position stands red loses for perpetual check, and the kept game gives black the win.
. "$(dirname "$0")/lib.sh"
start_x
start_program
wid=$(window_of "$started") || fail "no window appeared"
kept=$XDG_DATA_HOME/sorveta/current.pgn
settings=$XDG_CONFIG_HOME/sorveta/sorveta.conf

# 対局条件(&Z) → ルール(&U): its first entry opens active, the second is the Asian rules.
xdotool windowfocus --sync "$wid"
xdotool key alt+z
menu=$(new_window_of "$started" "$wid") || fail "the menu 対局条件 did not open"
xdotool key u
submenu=$(new_window_of "$started" "$wid" "$menu") || fail "the menu ルール did not open"
xdotool key Down Return
wait_until "$patience" window_gone "$started" "$submenu" || fail "the menu ルール stayed open"
wait_until "$patience" grep -q '^rules=1' "$settings" || fail "公式ルール（アジア） was not chosen"
choose_menu_item "$wid" alt+g t  # ゲーム → 対局・二人用

moves_made() { grep -o '{[0-9][0-9][0-9]:' "$kept" 2>/dev/null | wc -l; }
has_moves() { [ "$(moves_made)" -ge "$1" ]; }
made=0
move() {
  press_point "$wid" "$1" "$2"
  press_point "$wid" "$3" "$4"
  made=$((made + 1))
  wait_until "$patience" has_moves "$made" || fail "half-move $made ($*) was not made"
}

# Red's horse of file 8 comes round to file 6, rank 4, while black's chariot steps to and fro.
move 7 7 7 6
move 1 1 1 2
move 8 10 7 8
move 1 2 1 1
move 7 8 6 6
move 1 1 1 2
move 6 6 4 5
move 1 2 1 1
move 4 5 6 4
move 1 1 1 2
# That position stands for the first time. Red checks from file 7, rank 2, the general steps up;
# red checks from file 6, rank 4, the general steps back: the second time; and once more.
move 6 4 7 2
move 5 1 5 2
move 7 2 6 4
move 5 2 5 1
move 6 4 7 2
move 5 1 5 2
move 7 2 6 4
# The step back that makes the third time ends the game.
press_point "$wid" 5 2
press_point "$wid" 5 1
box=$(new_window_of "$started" "$wid") || fail "the end of the game was not told"
games=$XDG_DATA_HOME/sorveta/games
wait_until "$patience" compgen -G "$games/*.pgn" >/dev/null || fail "the finished game was not kept"
kept_game=$(ls "$games"/*.pgn | head -n 1)
grep -q '長将で紅方の負けです' "$kept_game" || fail "the kept game does not end by red's perpetual check"
grep -q '^0-1' "$kept_game" || fail "the kept game does not give black the win"
[ "$(grep -o '{[0-9][0-9][0-9]:' "$kept_game" | wc -l)" -eq 18 ] ||
  fail "the kept game does not hold the 18 half-moves"
xdotool windowfocus --sync "$box"
xdotool key Return
wait_until "$patience" window_gone "$started" "$box" || fail "the message stayed open"
kill -0 "$started" || fail "the program ended"
echo "perpetual check: ok"
