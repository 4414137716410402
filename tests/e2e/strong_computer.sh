#!/usr/bin/env bash
# The strongest level chosen from its menu, a few moves against it, and the choice kept for the
# next start. Each of the computer's moves is checked by what stays once it is made; during its
# thinking the window keeps answering: a menu opened while it thinks opens, and the move still
# comes.
. "$(dirname "$0")/lib.sh"
: "${PICTURES:?folder of the template pictures}"
start_x
start_program
wid=$(window_of "$started") || fail "no window appeared"
clipboard_is "$PICTURES/image5.png" || fail "the new game was not drawn"
choose_menu_item "$wid" alt+l 4  # 強さ(&L) → 上級(&4)

times=()
for round in 1 2 3; do
  red_move
  began=$(now_ms)
  # The menu opens whether the computer is still thinking or has moved already.
  choose_menu_item "$wid" alt+l 4
  times+=("$(await_computer "$began" $((2 * round)))")
done
echo "上級 answered in: ${times[*]} ms"

# 終了 ends the program; the next start plays at 上級 still (its setting is kept).
choose_menu_item "$wid" alt+g q
await_exit "$started" || fail "終了 did not end the program"
[ "$exit_code" = "0" ] || fail "終了 ended with exit code $exit_code"
grep -q "level=3" "$XDG_CONFIG_HOME/sorveta/sorveta.conf" 2>/dev/null ||
  fail "the level was not kept: $(cat "$XDG_CONFIG_HOME"/sorveta/* 2>/dev/null || true)"
start_program
wid=$(window_of "$started") || fail "no window at the next start"
clipboard_is "$PICTURES/image5.png" || fail "the next start drew no new game"
candidates=("1 7 1 6")
red_move
await_computer "$(now_ms)" 2 >/dev/null
echo "strong computer: ok"
