#!/usr/bin/env bash
# The program copied alone, without its sounds and its help document: it starts, moves go on
# without sound or complaint, and the help window says plainly that the document is missing.
. "$(dirname "$0")/../e2e/lib.sh"
: "${PICTURES:?folder of the template pictures}"
start_x

mkdir "$work/alone"
cp "$SORVETA" "$work/alone/sorveta"
SORVETA="$work/alone/sorveta"
[ -z "$(ls "$work/alone" | grep -v '^sorveta$')" ] || fail "the copy has company"

# The computer has made its move once the clipboard holds one of black's pieces.
black_piece_shown() { clipboard_one_of "$patience" 8 9 10 11 12 13 14 >/dev/null; }

start_program
wid=$(window_of "$started") || fail "no window appeared"
xdotool windowfocus --sync "$wid"
press_point "$wid" 3 7
clipboard_is "$PICTURES/image44.png" || fail "the soldier was not highlighted"
press_point "$wid" 3 6
black_piece_shown || fail "the computer did not answer the first move"
press_point "$wid" 7 7
clipboard_is "$PICTURES/image44.png" || fail "the second soldier was not highlighted"
press_point "$wid" 7 6
black_piece_shown || fail "the computer did not answer the second move"

# ヘルプ(&H) is an item of the menu bar itself.
xdotool key alt+h
help=$(new_window_of "$started" "$wid") || fail "no help window appeared"
xdotool windowfocus --sync "$help"
xdotool key ctrl+a ctrl+c
help_says_missing() { xclip -selection clipboard -o 2>/dev/null | grep -q "Quelmo20.html が見つかりません"; }
wait_until "$patience" help_says_missing ||
  fail "the help window says: $(xclip -selection clipboard -o 2>/dev/null || true)"
[ "$(xdotool search --onlyvisible --pid "$started" | wc -l)" = "2" ] || fail "a third window (an error box?)"
kill -0 "$started" || fail "the program ended"
# Only the sound system's own report of a machine without audio may appear.
if grep -v -e "^PulseAudioService: pa_context_connect() failed$" -e "^No audio device detected$" \
  "$work/program.log"; then
  fail "the program reported the above"
fi
echo "missing data files: ok"
