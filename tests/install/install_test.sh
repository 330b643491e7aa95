#!/usr/bin/env bash
# Installs the game into a fresh prefix, hides the source tree's content, and plays level 1 with
# the installed binary from another folder; then checks the desktop files and the Debian package.
# usage: install_test.sh <cmake> <cpack> <build dir> <source dir> <work dir>
set -euo pipefail
cmake=$1 cpack=$2 build=$3 src=$4 work=$5
rm -rf "$work"
mkdir -p "$work/elsewhere"
prefix="$work/prefix"
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$prefix" >/dev/null
bin="$prefix/bin/metromorph"
share="$prefix/share/metromorph"
[ -x "$bin" ] || fail "no installed binary"
[ -f "$share/LevelDetails/lvl1.json" ] || fail "no level records under $share"
[ ! -e "$share/CMakeLists.txt" ] && [ -z "$(find "$share" -name '*.cpp' -o -name '*.hpp')" ] ||
  fail "the code that builds the scenes was installed as content"

"$bin" --version | grep -Eq '^metromorph [0-9]+\.[0-9]+\.[0-9]+$' || fail "--version"
help=$("$bin" --help)
for word in --headless --level --content-dir --set --version METROMORPH_ XDG_CONFIG_HOME XDG_STATE_HOME \
            settings.toml feedUrl shadowMapSize msaaSamples; do
  grep -qF -- "$word" <<<"$help" || fail "--help does not mention $word"
done

# Level 1, played by the built-in player, from another folder with the source tree's content out
# of reach (an empty folder mounted over it where mount namespaces are allowed).
play=("$bin" --headless --level 1 --autoplay --seconds 180 --data-dir "$work/data")
cd "$work/elsewhere"
if unshare -m true 2>/dev/null; then
  unshare -m sh -c 'mount -t tmpfs none "$1" && shift && exec "$@"' sh "$src/content" "${play[@]}" >"$work/play.log" 2>&1 ||
    { cat "$work/play.log"; fail "the installed game did not finish level 1 with the source content hidden"; }
else
  echo "note: no mount namespace here; the source content stays visible"
  "${play[@]}" >"$work/play.log" 2>&1 || { cat "$work/play.log"; fail "the installed game did not finish level 1"; }
fi
grep -qF "Content from $share" "$work/play.log" || { cat "$work/play.log"; fail "content not read from $share"; }

desktop-file-validate "$prefix/share/applications/com.metromorph.game.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$prefix/share/metainfo/com.metromorph.game.metainfo.xml" || fail "appstreamcli validate"
head -c 8 "$prefix/share/icons/hicolor/256x256/apps/com.metromorph.game.png" | od -An -c | grep -q 'P   N   G' ||
  fail "the icon is not a PNG"

# The Debian package: its files and its dependencies.
"$cpack" --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/package/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# spdlog's library is asked for by the fmt it was built with (libspdlog1.10 provides libspdlog1.10-fmt9).
for dep in xdg-utils fonts-dejavu-core libsdl2-2.0-0 libc6 'libspdlog[0-9.]+(-fmt[0-9]+)?' libtomlplusplus3; do
  grep -qE "(^|, )$dep( |,|$)" <<<"$depends" || fail "the package does not depend on $dep"
done
files=$(dpkg-deb -c "$deb")
for f in ./usr/bin/metromorph ./usr/share/metromorph/LevelDetails/lvl1.json \
         ./usr/share/applications/com.metromorph.game.desktop ./usr/share/metainfo/com.metromorph.game.metainfo.xml \
         ./usr/share/icons/hicolor/256x256/apps/com.metromorph.game.png; do
  grep -qF " $f" <<<"$files" || fail "the package lacks $f"
done
rm -rf "$work"
echo "installed, played and packaged"
