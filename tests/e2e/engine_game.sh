#!/usr/bin/env bash
# A whole game against Fairy-Stockfish, chosen from the 強さ menu where the program lists the
# engines it found at start-up. Red's moves are clicked on the board; each is the move a deeper
# Fairy-Stockfish of our own would make for red, read off the game kept after every move. Black's
# answers come from the chosen engine through the window's two beats, until black has no move
# and resigns; the game is then kept with the engine's name, as any game that ends.
. "$(dirname "$0")/lib.sh"
fsf=$(command -v fairy-stockfish || echo /usr/games/fairy-stockfish)
[ -x "$fsf" ] || fail "Fairy-Stockfish is not installed"

# As a player would set it in エンジンの管理: the engine looks one move ahead, so that red wins.
mkdir -p "$XDG_CONFIG_HOME/sorveta"
cat >"$XDG_CONFIG_HOME/sorveta/sorveta.conf" <<CONF
[engines]
list\\1\\path=$fsf
list\\1\\name=Fairy-Stockfish
list\\1\\millis=0
list\\1\\depth=1
list\\1\\rankBase=-1
list\\size=1
CONF

start_x
start_program
wid=$(window_of "$started") || fail "no window appeared"
kept=$XDG_DATA_HOME/sorveta/current.pgn

# 強さ(&L): the four levels, then the engine under the separator.
xdotool windowfocus --sync "$wid"
xdotool key alt+l
menu=$(new_window_of "$started" "$wid") || fail "the menu 強さ did not open"
xdotool key Down Down Down Down Return
wait_until "$patience" window_gone "$started" "$menu" || fail "the menu 強さ stayed open"
wait_until "$patience" grep -q 'engine=' "$XDG_CONFIG_HOME/sorveta/sorveta.conf" ||
  fail "the engine was not chosen"

moves_made() { grep -o '{[0-9][0-9][0-9]:' "$kept" 2>/dev/null | wc -l; }
has_moves() { [ "$(moves_made)" -ge "$1" ]; }

# Red's own Fairy-Stockfish, asked after each of black's moves.
coproc referee { "$fsf" 2>/dev/null; }
pids+=("$referee_PID")
echo 'uci' >&"${referee[1]}"
echo 'setoption name UCI_Variant value xiangqi' >&"${referee[1]}"

# Its move for red after the game's moves (ICCS from the kept game), as screen points
# "file rank file rank"; nothing when red has none.
red_choice() {
  local moves line best=""
  moves=$(grep -v '^\[' "$kept" | grep -o '[A-I][0-9]-[A-I][0-9]' |
    awk '{ printf " %s%d%s%d", tolower(substr($0,1,1)), substr($0,2,1) + 1, tolower(substr($0,4,1)), substr($0,5,1) + 1 }')
  printf 'position startpos moves%s\ngo depth 7\n' "$moves" >&"${referee[1]}"
  while read -r -t "$patience" line <&"${referee[0]}"; do
    case $line in bestmove*) best=${line#bestmove }; best=${best%% *}; break ;; esac
  done
  [[ $best =~ ^([a-i])([0-9]+)([a-i])([0-9]+)$ ]] || return 1
  echo "$(( $(expr index abcdefghi "${BASH_REMATCH[1]}") )) $((11 - BASH_REMATCH[2])) $(( $(expr index abcdefghi "${BASH_REMATCH[3]}") )) $((11 - BASH_REMATCH[4]))"
}

# The program's message box, once one is up.
message_box() { other_window "$started" "$wid"; }
answered_or_ended() { has_moves "$1" || message_box >/dev/null; }

ended=""
for round in $(seq 1 80); do
  made=$((2 * round - 2))
  choice=$(red_choice) || fail "red has no move after $made half-moves: $(tail -n 3 "$kept")"
  read -r from_file from_rank to_file to_rank <<<"$choice"
  xdotool windowfocus --sync "$wid"
  press_point "$wid" "$from_file" "$from_rank"
  press_point "$wid" "$to_file" "$to_rank"
  # Red's move is kept at once; the engine's answer, or the end of the game, follows.
  wait_until "$patience" answered_or_ended $((made + 1)) ||
    fail "red's move $choice was not made"
  wait_until "$patience" answered_or_ended $((made + 2)) || fail "the engine did not answer"
  if box=$(message_box); then
    ended=$round
    break
  fi
done
[ -n "$ended" ] || fail "the game did not end within 80 moves each"

# The end was told; OK begins the next game, and the game is kept with the engine as black.
xdotool windowfocus --sync "$box"
xdotool key Return
wait_until "$patience" window_gone "$started" "$box" || fail "the message stayed open"
games=$XDG_DATA_HOME/sorveta/games
wait_until "$patience" compgen -G "$games/*.pgn" >/dev/null || fail "the finished game was not kept"
kept_game=$(ls "$games"/*.pgn | head -n 1)
grep -q '^\[Black "Fairy-Stockfish' "$kept_game" || fail "the kept game does not name the engine: $(head -n 12 "$kept_game")"
grep -q '^\[Termination' "$kept_game" || fail "the kept game does not say how it ended"

# 終了 ends the engine's process with the program.
choose_menu_item "$wid" alt+g q
await_exit "$started" || fail "終了 did not end the program"
# Only red's own Fairy-Stockfish may still run: the program's ended with it.
for pid in $(pgrep -f "fairy-stockfish" || true); do
  [ "$pid" = "$referee_PID" ] || [ "$(ps -o ppid= -p "$pid" | tr -d ' ')" != "$started" ] ||
    fail "the engine outlived the program"
done
echo "game against Fairy-Stockfish: ended after $ended rounds, $(grep -o '{[0-9][0-9][0-9]:' "$kept_game" | wc -l) half-moves"
