#!/usr/bin/env bash
# `cmake --install` into a fresh prefix puts exactly the expected files in the standard folders,
# unchanged, and the desktop entry and the metainfo pass their validators.
set -euo pipefail
: "${BUILD_DIR:?build tree}" "${SOURCE_DIR:?source tree}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

prefix=$work/prefix
env -u DESTDIR cmake --install "$BUILD_DIR" --prefix "$prefix" >"$work/install.log" ||
  fail "cmake --install failed: $(cat "$work/install.log")"
cd "$prefix"

app_id=io.github.sorveta.Sorveta
expected=(
  bin/sorveta bin/sorveta-pgn
  share/sorveta/QUELMO20.WAV share/sorveta/QUELMO21.WAV share/sorveta/byoyomi.wav
  share/sorveta/Quelmo20.html
  share/applications/sorveta.desktop
  "share/metainfo/$app_id.metainfo.xml"
)
icons=("$SOURCE_DIR"/assets/icon/sorveta_*.png)
[ -e "${icons[0]}" ] || fail "no icon pictures in assets/icon"
for icon in "${icons[@]}"; do
  size=${icon##*_}
  size=${size%.png}
  expected+=("share/icons/hicolor/${size}x${size}/apps/sorveta.png")
  cmp -s "$icon" "share/icons/hicolor/${size}x${size}/apps/sorveta.png" ||
    fail "icon $size x $size not installed as it is in assets/icon"
  [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "$icon is not $size x $size"
done
diff <(printf '%s\n' "${expected[@]}" | sort) <(find . -type f -printf '%P\n' | sort) ||
  fail "the installed files differ from the expected list (< expected, > installed)"

[ -x bin/sorveta ] || fail "bin/sorveta is not executable"
for data in sounds/QUELMO20.WAV sounds/QUELMO21.WAV sounds/byoyomi.wav help/Quelmo20.html; do
  cmp -s "$SOURCE_DIR/assets/$data" "share/sorveta/${data#*/}" || fail "share/sorveta/${data#*/} differs"
done

desktop=share/applications/sorveta.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate rejected $desktop"
for line in 'Name=Sorveta Ver2' 'Name[ja]=Sorveta 中国象棋' 'Categories=Game;BoardGame;' \
  'Exec=sorveta %f' 'MimeType=application/x-chess-pgn;' 'Icon=sorveta' 'Type=Application'; do
  grep -qxF "$line" "$desktop" || fail "$desktop lacks '$line'"
done

metainfo=share/metainfo/$app_id.metainfo.xml
appstreamcli validate --no-net --strict "$metainfo" || fail "appstreamcli rejected $metainfo"
# The installed tree must hold the desktop entry that the metainfo launches.
appstreamcli validate-tree --no-net . >"$work/tree.log" 2>&1 || fail "validate-tree: $(cat "$work/tree.log")"
grep -qF "<id>$app_id</id>" "$metainfo" || fail "the metainfo id is not $app_id"
grep -qF '<launchable type="desktop-id">sorveta.desktop</launchable>' "$metainfo" ||
  fail "the metainfo does not launch sorveta.desktop"
grep -q '<summary xml:lang="ja">.' "$metainfo" || fail "no Japanese summary"
grep -q '<p xml:lang="ja">' "$metainfo" || fail "no Japanese description"
grep -q '<image>https://.*/screenshot\.png</image>' "$metainfo" || fail "no screenshot"
[ -f "$SOURCE_DIR/docs/screenshot.png" ] || fail "docs/screenshot.png, which the metainfo shows, is missing"
echo "install layout: ok"
