#!/usr/bin/env bash
# The program installed into a fresh prefix, started as its desktop entry says from an empty
# folder, finds its help document and its sounds in the installed data folder; with the document
# gone, the help window says so by its plain title.
. "$(dirname "$0")/../e2e/lib.sh"
: "${BUILD_DIR:?build tree}"

prefix=$work/prefix
env -u DESTDIR cmake --install "$BUILD_DIR" --prefix "$prefix" >"$work/install.log" ||
  fail "cmake --install failed"
program=$(sed -n 's/^Exec=//p' "$prefix/share/applications/sorveta.desktop")
[ "$(ls "$prefix/bin")" = "$program" ] || fail "bin/ holds more than the program '$program'"
SORVETA=$prefix/bin/$program
data=$prefix/share/sorveta

start_x
mkdir "$work/empty"
cd "$work/empty"
# Qt's sound effect logs the file it is given and whether it loaded: where the program found it.
export QT_LOGGING_RULES="qt.multimedia.soundeffect.debug=true"
start_program
wid=$(window_of "$started") || fail "no window appeared"

# Prints the title of the program's visible window whose title starts with $1, when there is one.
window_titled() {
  local i w name
  for i in $(seq 100); do
    for w in $(xdotool search --onlyvisible --pid "$started" 2>/dev/null || true); do
      name=$(xdotool getwindowname "$w" 2>/dev/null || true)
      case "$name" in "$1"*)
        echo "$name"
        return 0
        ;;
      esac
    done
    sleep 0.1
  done
  return 1
}

open_help() {
  xdotool windowfocus --sync "$wid"
  xdotool key alt+h
}

# First, while no other window covers the board: a red soldier steps forward, and the move
# sound is loaded from the installed folder.
press_point "$wid" 1 7
press_point "$wid" 1 6
sound_loaded() {
  grep -qF "to= QUrl(\"file://$data/QUELMO20.WAV\")" "$work/program.log" &&
    grep -qF "setStatus QSoundEffect::Ready" "$work/program.log"
}
for i in $(seq 50); do
  sound_loaded && break
  sleep 0.1
done
sound_loaded || fail "the move sound was not loaded from $data: $(cat "$work/program.log")"

doc_title=$(sed -n 's:.*<title>\(.*\)</title>.*:\1:p' "$data/Quelmo20.html")
[ -n "$doc_title" ] || fail "the installed help document has no title"
open_help
window_titled "$doc_title" >/dev/null || fail "the help window does not show '$doc_title'"

mv "$data/Quelmo20.html" "$work/help.html"
open_help
window_titled "ヘルプ" >/dev/null || fail "without the document the help window is not titled ヘルプ"
echo "installed program: ok"
