#!/usr/bin/env bash
# Another program takes the clipboard in the middle of a move and then stops answering, as a hung
# program would: the move and the computer's answer are still shown, the program takes the
# clipboard back for its pictures, and no error box opens.
. "$(dirname "$0")/../e2e/lib.sh"
: "${PICTURES:?folder of the template pictures}"
start_x

# Whether the clipboard holds one of the pictures, asked for with a deadline, since a stopped
# owner never answers.
clipboard_picture_is_one_of() {
  local n
  timeout 1 xclip -selection clipboard -t image/png -o >"$work/clip.png" 2>/dev/null || return 1
  for n in "$@"; do
    [ "$(compare -metric AE "$work/clip.png" "$PICTURES/image$n.png" null: 2>&1 || true)" = "0" ] &&
      return 0
  done
  return 1
}

start_program
wid=$(window_of "$started") || fail "no window appeared"
xdotool windowfocus --sync "$wid"
press_point "$wid" 3 7
clipboard_is "$PICTURES/image44.png" || fail "the soldier was not highlighted"

printf held | xclip -selection clipboard -i -quiet >/dev/null 2>&1 &
holder=$!
pids+=("$holder")
clipboard_held() { [ "$(timeout 1 xclip -selection clipboard -o 2>/dev/null || true)" = "held" ]; }
wait_until "$patience" clipboard_held || fail "the other program never held the clipboard"
kill -STOP "$holder"
trap 'kill -CONT "$holder" 2>/dev/null || true; cleanup' EXIT
began=$(now_ms)
press_point "$wid" 3 6

# The computer's move ends with its piece's picture, which the program puts on the clipboard.
wait_until "$patience" clipboard_picture_is_one_of 8 9 10 11 12 13 14 ||
  fail "the computer's move did not show"
took=$(($(now_ms) - began))
kill -0 "$started" || fail "the program ended"
[ "$(xdotool search --onlyvisible --pid "$started" | wc -l)" = "1" ] || fail "another window (an error box?)"
if grep -v -e "^PulseAudioService: pa_context_connect() failed$" -e "^No audio device detected$" \
  "$work/program.log"; then
  fail "the program reported the above"
fi
echo "clipboard owner that stops answering: ok (the computer's move showed after $took ms)"
