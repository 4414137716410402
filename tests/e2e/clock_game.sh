#!/usr/bin/env bash
# Two players on a 5-second clock each, chosen in the settings before the start: red moves at
# once from the keyboard, black lets its time run out. The end is told, and the kept game has the
# control and red's clock after its move.
. "$(dirname "$0")/lib.sh"
start_x

mkdir -p "$XDG_CONFIG_HOME/sorveta"
cat >"$XDG_CONFIG_HOME/sorveta/sorveta.conf" <<'INI'
[clock]
timeControl=5
INI

start_program
wid=$(window_of "$started") || fail "no window appeared"
xdotool windowfocus --sync "$wid"
games=$XDG_DATA_HOME/sorveta/games

# ゲーム(&G) → 対局・二人用(&T): the game starts again with both clocks full. On a machine so
# busy that red's 5 seconds run out before its move, red loses instead and the game is tried
# again.
choose_menu_item "$wid" alt+g t
kept_game=""
for attempt in 1 2 3; do
  xdotool windowfocus --sync "$wid"
  # The keyboard's mark first shows on 五 7, red's middle soldier: Space takes it, Up and Space
  # move it. Later games show it where it was left, a point above.
  if [ "$attempt" = 1 ]; then xdotool key Up space Up space; else xdotool key Up Down space Up space; fi
  box=$(new_window_of "$started" "$wid") || fail "the end by time was not told"
  xdotool windowfocus --sync "$box"
  xdotool key Return
  wait_until "$patience" window_gone "$started" "$box" || fail "the message stayed open"
  wait_until "$patience" eval "[ \$(ls '$games' 2>/dev/null | grep -c '\\.pgn\$') -ge $attempt ]" ||
    fail "the game that ran out of time was not kept"
  kept_game=$(ls -t "$games"/*.pgn | head -n 1)
  if grep -q '時間切れで黒方の負けです' "$kept_game"; then break; fi
  grep -q '時間切れで紅方の負けです' "$kept_game" ||
    fail "the kept game does not say it ended by time: $(cat "$kept_game")"
  echo "attempt $attempt: red's time ran out before its move; again" >&2
  kept_game=""
done
[ -n "$kept_game" ] || fail "red never moved within its 5 seconds"
grep -q '^\[TimeControl "5"\]' "$kept_game" || fail "the kept game has no TimeControl tag: $(cat "$kept_game")"
grep -q '\[%clk 0:00:0[0-4]' "$kept_game" || fail "red's move has no clock: $(cat "$kept_game")"
grep -q '^1-0' "$kept_game" || fail "the kept game does not give red the win"
kill -0 "$started" || fail "the program ended"
echo "clock game: ok"
