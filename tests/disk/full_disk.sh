#!/usr/bin/env bash
# The program with its data folder on a full disk: the game goes on, the player is told, and
# after a kill the last game kept whole is there to resume. A small file system of its own where
# this machine lets it be mounted; else (or with FULL_DISK_BY_LIBRARY=1) the disk is failed from
# inside the program.
. "$(dirname "$0")/../e2e/lib.sh"
: "${FAILING_DISK:?the library that fails a disk}"
start_x

data=$XDG_DATA_HOME
mkdir -p "$data"
mounted=""
full=$work/full  # on the failed disk, exists while the disk is full
if [ -z "${FULL_DISK_BY_LIBRARY:-}" ] && [ "$(id -u)" = 0 ] && mount -t tmpfs -o size=256k tmpfs "$data" 2>/dev/null; then
  mounted=$data
  trap 'umount "$mounted" 2>/dev/null || umount -l "$mounted" 2>/dev/null || true; cleanup' EXIT
  fill() { dd if=/dev/zero of="$data/filler" bs=4k 2>/dev/null || true; }
  free() { rm -f "$data/filler"; }
  how="a full tmpfs"
else
  export LD_PRELOAD=$FAILING_DISK SORVETA_FAILING_AS=ENOSPC SORVETA_FAILING_FOLDER=$data
  export SORVETA_FAILING_WHILE=$full ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0
  fill() { touch "$full"; }
  free() { rm -f "$full"; }
  how="a failing disk preloaded"
fi

kept=$data/sorveta/current.pgn
moves_in() { grep -o '{[0-9][0-9][0-9]:' "$1" 2>/dev/null | wc -l; }
holds() { [ "$(moves_in "$1")" -ge "$2" ]; }
title_is() { [ "$(xdotool getwindowname "$1" 2>/dev/null)" = "$2" ]; }
play() {  # a soldier's step and the computer's answer, kept or not
  press_point "$wid" "$1" "$2"
  clipboard_one_of $((patience / 4)) "${red_highlights[@]}" >/dev/null || fail "no highlight at $1 $2"
  press_point "$wid" "$3" "$4"
}

start_program
first=$started
wid=$(window_of "$first") || fail "no window appeared"
xdotool windowfocus --sync "$wid"
play 3 7 3 6
wait_until "$patience" holds "$kept" 2 || fail "the first move and its answer were not kept"
whole=$(cat "$kept")

fill
play 7 7 7 6
problem="対局を保存できません（ディスクがいっぱいです） — Sorveta Ver2"
wait_until "$patience" title_is "$wid" "$problem" ||
  fail "the title does not tell of the full disk: '$(xdotool getwindowname "$wid")'"
[ "$(cat "$kept")" = "$whole" ] || fail "the game kept was changed on the full disk"
kill -9 "$first"
wait "$first" 2>/dev/null || true

# Started again, the disk still full: the last game kept whole is kept aside. Once there is room
# again it is resumed. (With room, no row under the board moves the points the presses aim at.)
start_program
second=$started
wid=$(window_of "$second") || fail "no window after the kill"
xdotool windowfocus --sync "$wid"
[ "$(cat "$data/sorveta/previous.pgn")" = "$whole" ] || fail "the last game was not kept aside whole"
free
choose_menu_item "$wid" alt+k c
wait_until "$patience" holds "$kept" 2 || fail "the resumed game was not kept with its 2 moves"
title_is "$wid" "Sorveta Ver2" || fail "the title tells of a problem: '$(xdotool getwindowname "$wid")'"
play 1 7 1 6
wait_until "$patience" holds "$kept" 4 || fail "the resumed game was not kept with its 2 moves and 2 more"
echo "full disk: ok ($how)"
