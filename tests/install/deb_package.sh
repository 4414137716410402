#!/usr/bin/env bash
# The Debian package that CPack builds holds the same files as `cmake --install --prefix /usr`,
# depends on the Qt libraries, the X11 platform plugin and the font, and apt can install it here.
set -euo pipefail
: "${BUILD_DIR:?build tree}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cpack --config "$BUILD_DIR/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
  fail "cpack failed: $(cat "$work/cpack.log")"
debs=("$work"/out/sorveta_*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single sorveta_*.deb: ${debs[*]}"
deb=${debs[0]}

[ "$(dpkg-deb -f "$deb" Package)" = sorveta ] || fail "the package is not named sorveta"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6core6 libqt6gui6 libqt6widgets6 libqt6multimedia6 qt6-qpa-plugins fonts-ipafont-gothic qt6-translations-l10n; do
  [[ ", $depends," == *", $needed"[\ ,]* ]] || fail "Depends lacks $needed: $depends"
done

dpkg-deb -x "$deb" "$work/deb"
DESTDIR="$work/staged" cmake --install "$BUILD_DIR" --prefix /usr >"$work/install.log" ||
  fail "cmake --install failed"
diff <(cd "$work/staged" && find . -type f | sort) <(cd "$work/deb" && find . -type f | sort) ||
  fail "the package's files differ from the installed tree's (< installed, > package)"

apt-get install -s "$deb" >"$work/apt.log" 2>&1 || fail "apt cannot install the package: $(cat "$work/apt.log")"
grep -q '^Inst sorveta ' "$work/apt.log" || fail "apt would not install sorveta: $(cat "$work/apt.log")"
echo "deb package: ok"
