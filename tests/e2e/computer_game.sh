#!/usr/bin/env bash
# A game against the computer as a user plays it: clicks on the real window and the menu's
# mnemonics. The computer answers every move within about a second and a half.
. "$(dirname "$0")/lib.sh"
: "${PICTURES:?folder of the template pictures}"
start_x
start_program
wid=$(window_of "$started") || fail "no window appeared"
xdotool windowfocus --sync "$wid"

black_pieces=(8 9 10 11 12 13 14)
answer_limit_ms=1800

# Waits for the computer's move: its piece highlighted, then moved; prints how long it took.
await_computer() {
  local since=$1 shown
  clipboard_one_of 3 45 46 47 48 49 50 51 >/dev/null || fail "the computer highlighted no piece"
  shown=$(clipboard_one_of 3 "${black_pieces[@]}") || fail "the computer made no move"
  echo $(($(now_ms) - since))
}

# Tries red moves in turn until one is taken; a move is taken when its origin shows its tile.
red_move() {
  local move from_file from_rank to_file to_rank tile
  for move in "$@"; do
    read -r from_file from_rank to_file to_rank tile <<<"$move"
    press_point "$wid" "$from_file" "$from_rank"
    if ! clipboard_one_of 1 38 39 40 41 42 43 44 >/dev/null; then continue; fi
    press_point "$wid" "$to_file" "$to_rank"
    if clipboard_one_of 1 "$tile" >/dev/null; then
      return 0
    fi
    press_point "$wid" "$from_file" "$from_rank"  # release it and try the next
    sleep 0.2
  done
  fail "no red move was taken"
}

# Candidate red moves: file rank file rank, and the tile the origin shows afterwards.
candidates=(
  "1 7 1 6 28" "9 7 9 6 29" "3 7 3 6 27" "7 7 7 6 27" "5 7 5 6 27"
  "1 10 1 9 18" "9 10 9 9 19" "2 10 3 8 21" "8 10 7 8 21"
)

times=()
for round in 1 2 3 4; do
  red_move "${candidates[@]}"
  times+=("$(await_computer "$(now_ms)")")
done

# 対局条件(&Z) → 後手(&G) is refused once moves are made; ゲーム(&G) → 対局再開(&R) asks first.
xdotool key alt+g
sleep 0.3
xdotool key r
dialog=""
for i in $(seq 50); do
  dialog=$(xdotool search --onlyvisible --pid "$started" | grep -v "^$wid$" | head -n1 || true)
  [ -n "$dialog" ] && break
  sleep 0.1
done
[ -n "$dialog" ] || fail "the restart asked no question"
xdotool windowfocus --sync "$dialog"
xdotool key Return
clipboard_one_of 3 5 >/dev/null || fail "no new game after the restart"

# The computer opens: 後手, then the restart command.
xdotool windowfocus --sync "$wid"
xdotool key alt+z
sleep 0.3
xdotool key g
sleep 0.3
started_at=$(now_ms)
xdotool key alt+g
sleep 0.3
xdotool key r
times+=("$(await_computer "$started_at")")

kill -0 "$started" || fail "the program ended"
for t in "${times[@]}"; do
  [ "$t" -le "$answer_limit_ms" ] || fail "the computer took $t ms to answer"
done
echo "computer answered in: ${times[*]} ms"
echo "computer game: ok"
