#!/usr/bin/env bash
# No audio device at all (the sound server's address leads nowhere): the program starts, moves
# and announces as usual, and reports nothing beyond the sound system's note of no device.
. "$(dirname "$0")/../e2e/lib.sh"
: "${PICTURES:?folder of the template pictures}"
start_x
export PULSE_SERVER="unix:$work/no-sound-server"
[ -f "$(dirname "$SORVETA")/QUELMO20.WAV" ] || fail "the program has no sound file beside it"

# The computer has made its move once the clipboard holds one of black's pieces.
black_piece_shown() { clipboard_one_of "$patience" 8 9 10 11 12 13 14 >/dev/null; }

start_program
wid=$(window_of "$started") || fail "no window appeared"
xdotool windowfocus --sync "$wid"
for file in 3 7 1; do
  press_point "$wid" "$file" 7
  clipboard_is "$PICTURES/image44.png" || fail "the soldier on file $file was not highlighted"
  press_point "$wid" "$file" 6
  black_piece_shown || fail "the computer did not answer the soldier on file $file"
done
kill -0 "$started" || fail "the program ended"
[ "$(xdotool search --onlyvisible --pid "$started" | wc -l)" = "1" ] || fail "another window (an error box?)"
if grep -v -e "^PulseAudioService: pa_context_connect() failed$" -e "^No audio device detected$" \
  "$work/program.log"; then
  fail "the program reported the above"
fi
echo "no audio device: ok"
