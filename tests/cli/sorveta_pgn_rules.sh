#!/usr/bin/env bash
# sorveta-pgn --rules asian: each game's line ends with its result, reason and half-move by the
# Asian rules, and the move a game went on with past that point.
set -euo pipefail
: "${SORVETA_PGN:?the tool}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cat >"$work/games.pgn" <<'PGN'
[Event "Horses out and back: the start a third time"]

1. h0g2 h9g7 2. g2h0 g7h9 3. h0g2 h9g7 4. g2h0 g7h9 5. h0g2 *

[Event "A chariot checks on every move"]
[FEN "4k4/9/9/9/9/R7p/9/9/9/3K5 w - - 0 1"]

1. a4a9 e9e8 2. a9a8 e8e9 3. a8a9 e9e8 4. a9a8 e8e9 5. a8a9 *

[Event "Two chariots mate"]
[FEN "4k4/R8/9/9/9/9/p8/9/9/1R1K5 w - - 0 1"]

1. b0b9 1-0

[Event "The chariot leaves the generals facing"]
[FEN "3ak4/9/9/9/9/9/9/9/4R4/4K4 w - - 0 1"]

1. e1a1 0-1

[Event "Still going"]

1. h2e2 h9g7 *
PGN

"$SORVETA_PGN" --rules asian "$work/games.pgn" >"$work/list.txt"
cat "$work/list.txt"
lines=()
mapfile -t lines <"$work/list.txt"
[ ${#lines[@]} = 5 ] || fail "not one line per game"
expect() {
  local n=$1 want=$2
  local got
  got=$(cut -f6- <<<"${lines[n - 1]}")
  [ "$got" = "$want" ] || fail "game $n: '$got', not '$want'"
}
tab=$'\t'
expect 1 "1/2-1/2${tab}千日手${tab}8${tab}9手目 H0-G2"
expect 2 "0-1${tab}長将${tab}9"
expect 3 "1-0${tab}詰み${tab}1"
expect 4 "*${tab}規則で指せない手${tab}1"
expect 5 "*${tab}-${tab}-"

# The first five fields are the list's own, as without the option.
"$SORVETA_PGN" "$work/games.pgn" >"$work/plain.txt"
diff <(cut -f1-5 "$work/list.txt") "$work/plain.txt" || fail "the option changed the list's fields"

# Only the Asian rules are known, and they judge the list, not a rewritten file.
for args in "--rules european" "--rules asian --to iccs" "--rules"; do
  set +e
  # shellcheck disable=SC2086
  "$SORVETA_PGN" $args "$work/games.pgn" >/dev/null 2>"$work/usage.txt"
  status=$?
  set -e
  [ "$status" = 2 ] || fail "'$args' gave exit status $status, not 2"
  grep -q -- "--rules asian" "$work/usage.txt" || fail "the usage does not name --rules asian"
done
echo "sorveta-pgn --rules asian: ok"
