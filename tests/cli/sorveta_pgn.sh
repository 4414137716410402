#!/usr/bin/env bash
# sorveta-pgn over a collection of the notations players' files hold: a line per game, the exit
# codes, the games written again in each notation reading back to the same positions, and every
# final position as Fairy-Stockfish sees it after the same moves.
set -euo pipefail
: "${SORVETA_PGN:?the tool}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
fsf=$(command -v fairy-stockfish || echo /usr/games/fairy-stockfish)
[ -x "$fsf" ] || fail "fairy-stockfish is not installed"

# One game in four notations, then a game with an illegal move, then a setup position.
cat >"$work/games.pgn" <<'PGN'
[Event "ICCS"]
[White "甲"]
[Black "乙"]

1. h2e2 h9g7 2. h0g2 i9h9 3. i0h0 g6g5 4. h0h6 b9c7 5. h6g6 a9b9 1-0

[Event "Chinese"]

1. 炮二平五 马８进７ 2. 马二进三 车９平８ 3. 车一平二 卒７进１ 4. 车二进六 马２进３
5. 车二平三 车１平２ 1-0

[Event "WXF"]
[Format "WXF"]

1. C2.5 H8+7 2. H2+3 R9.8 3. R1.2 P7+1 4. R2+6 H2+3 5. R2.3 R1.2 1-0

[Event "Illegal"]

1. h2e2 h9g7 2. e2e9 *

[Event "Setup"]
[FEN "3ak4/9/9/9/9/9/9/9/4R4/4K4 w - - 0 1"]

1. e1e8 1-0
PGN

set +e
"$SORVETA_PGN" "$work/games.pgn" >"$work/list.txt"
status=$?
set -e
[ "$status" = 1 ] || fail "a collection with a bad game gave exit status $status, not 1"
cat "$work/list.txt"
[ "$(wc -l <"$work/list.txt")" = 5 ] || fail "not one line per game"
lines=()
mapfile -t lines <"$work/list.txt"
for n in 1 2 3 5; do
  IFS=$'\t' read -r name verdict plies fen <<<"${lines[n - 1]}"
  [ "$name" = "$work/games.pgn#$n" ] || fail "line $n names '$name'"
  [ "$verdict" = ok ] || fail "game $n: $verdict $plies"
done
IFS=$'\t' read -r name verdict why <<<"${lines[3]}"
[ "$name" = "$work/games.pgn#4" ] && [ "$verdict" = error ] || fail "game 4: ${lines[3]}"
[[ "$why" == *3手目* ]] || fail "game 4's reason does not name its half-move: $why"
# The same game in three notations ends in the same position.
fen1=$(cut -f4 <<<"${lines[0]}")
for n in 2 3; do
  [ "$(cut -f3,4 <<<"${lines[n - 1]}")" = "$(cut -f3,4 <<<"${lines[0]}")" ] ||
    fail "game $n does not end where game 1 does"
done
[ "$(cut -f3 <<<"${lines[0]}")" = 10 ] || fail "game 1 has not 10 half-moves"

# Fairy-Stockfish's position after the same moves, for every good game.
"$SORVETA_PGN" --to iccs "$work/games.pgn" >"$work/iccs.pgn" 2>"$work/iccs.err" && fail "--to gave 0"
grep -q '#4' "$work/iccs.err" || fail "the bad game was not named on standard error"
awk -v dir="$work" '/^\[Game / { n++ } { print > (dir "/game" n ".pgn") }' "$work/iccs.pgn"
ok_lines=("${lines[0]}" "${lines[1]}" "${lines[2]}" "${lines[4]}")
for i in 1 2 3 4; do
  game=$work/game$i.pgn
  start=$(sed -n 's/^\[FEN "\(.*\)"\]$/\1/p' "$game")
  moves=$(grep -v '^\[' "$game" | sed 's/{[^}]*}//g' | tr ' ' '\n' |
    grep -E '^[A-I][0-9]-[A-I][0-9]$' | tr 'A-I' 'a-i' |
    awk '{ printf "%s%d%s%d ", substr($0,1,1), substr($0,2,1)+1, substr($0,4,1), substr($0,5,1)+1 }')
  theirs=$(printf 'setoption name UCI_Variant value xiangqi\nposition fen %s moves %s\nd\nquit\n' \
    "$start" "$moves" | timeout 60 "$fsf" | sed -n 's/^Fen: //p')
  ours=$(cut -f4 <<<"${ok_lines[i - 1]}")
  [ -n "$theirs" ] || fail "Fairy-Stockfish gave no position for game $i"
  [ "$(cut -d' ' -f1,2 <<<"$ours")" = "$(cut -d' ' -f1,2 <<<"$theirs")" ] ||
    fail "game $i: ours $ours, Fairy-Stockfish's $theirs"
done

# Each notation written reads back to the same lines.
for to in iccs wxf chinese; do
  "$SORVETA_PGN" --to "$to" "$work/games.pgn" >"$work/$to.pgn" 2>/dev/null || true
  "$SORVETA_PGN" "$work/$to.pgn" >"$work/$to.txt" || fail "the games written --to $to do not all read"
  diff <(cut -f2- "$work/$to.txt") <(printf '%s\n' "${ok_lines[@]}" | cut -f2-) ||
    fail "the games written --to $to end elsewhere"
done
grep -q '炮二平五' "$work/chinese.pgn" || fail "--to chinese does not write 炮二平五"
grep -q 'C2.5' "$work/wxf.pgn" || fail "--to wxf does not write C2.5"

# A collection that reads throughout gives 0; usage errors give 2.
head -n 9 "$work/games.pgn" >"$work/one.pgn"
"$SORVETA_PGN" "$work/one.pgn" >/dev/null || fail "a good file gave a non-zero status"
for args in "" "--to" "--to pgn $work/one.pgn" "--bogus $work/one.pgn"; do
  set +e
  # shellcheck disable=SC2086
  "$SORVETA_PGN" $args >/dev/null 2>&1
  status=$?
  set -e
  [ "$status" = 2 ] || fail "'sorveta-pgn $args' gave $status, not 2"
done
set +e
"$SORVETA_PGN" "$work/missing.pgn" >"$work/missing.txt"
status=$?
set -e
[ "$status" = 1 ] && grep -qP '#0\terror\t' "$work/missing.txt" || fail "a missing file: $status"
# Games written to a full disk are not written: said, with status 1, whatever was read.
for args in "--to iccs $work/one.pgn" "$work/one.pgn"; do
  set +e
  # shellcheck disable=SC2086
  "$SORVETA_PGN" $args >/dev/full 2>"$work/full.txt"
  status=$?
  set -e
  [ "$status" = 1 ] && grep -q '書き込めませんでした' "$work/full.txt" ||
    fail "'sorveta-pgn $args' to a full disk gave $status: $(cat "$work/full.txt")"
done
# A game with variations, comments and symbols: the ok line counts the variations' moves, --to
# keeps all of it, and --mainline leaves the variations out and keeps the rest.
cat >"$work/tree.pgn" <<'PGN'
[Event "Tree"]
[White "甲"]
[Opening "中炮"]

{before the game} 1. h2e2 h9g7 (1... h7e7 2. h0g2 (2. b0c2) b9c7) 2. h0g2! {develops} *
PGN
"$SORVETA_PGN" "$work/tree.pgn" >"$work/tree.pgn.txt"
IFS=$'\t' read -r name verdict plies fen variations <"$work/tree.pgn.txt"
[ "$verdict" = ok ] && [ "$plies" = 3 ] && [ "$variations" = 4 ] ||
  fail "the tree's line: $(cat "$work/tree.pgn.txt")"
"$SORVETA_PGN" --to iccs "$work/tree.pgn" >"$work/tree.iccs"
for kept in '[Red "甲"]' '[Opening "中炮"]' '{before the game}' '(1... H7-E7' '(2. B0-C2' '$1' \
  '{develops}'; do
  grep -qF "$kept" "$work/tree.iccs" || fail "--to iccs lost $kept: $(cat "$work/tree.iccs")"
done
"$SORVETA_PGN" --mainline --to iccs "$work/tree.pgn" >"$work/main.iccs"
grep -qF '(' "$work/main.iccs" && fail "--mainline kept a variation: $(cat "$work/main.iccs")"
for kept in '[Opening "中炮"]' '{before the game}' '$1' '{develops}'; do
  grep -qF "$kept" "$work/main.iccs" || fail "--mainline lost $kept"
done
"$SORVETA_PGN" --mainline "$work/tree.pgn" | cut -f2,3,5 | grep -qP '^ok\t3\t0$' ||
  fail "--mainline still counts variations"
# What the tool writes reads back to the same text.
"$SORVETA_PGN" --to iccs "$work/tree.iccs" | cmp -s - "$work/tree.iccs" ||
  fail "the tree written again differs"
echo "sorveta-pgn: ok"
