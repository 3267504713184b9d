#!/usr/bin/env bash
# Builds the Debian package build/package/sideways_<version>_<arch>.deb and checks it.
# A Release build with Debian's hardening flags is installed under /usr into a staging
# root (stripped, the binary in /usr/games as Debian keeps games, the fonts as links to
# fonts-dejavu-core's); dpkg-shlibdeps finds the
# runtime dependencies on Debian's libraries; dpkg-deb packs it. Then desktop-file-validate,
# appstreamcli validate and lintian check it, and any error from them fails the script.
# Prints the package's path, its size and its files. PACKAGE_BUILD_DIR chooses the build
# folder (default build/package-build).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-debian.sh package

out=build/package
build="${PACKAGE_BUILD_DIR:-build/package-build}"
stage="$out/root"
maintainer="${SIDEWAYS_MAINTAINER:-Sideways developers <developers@sideways-game.github.io>}"

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CFLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CFLAGS CXXFLAGS LDFLAGS
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DSIDEWAYS_WERROR=ON \
  -DSIDEWAYS_BUILD_TESTS=OFF -DSIDEWAYS_BUILD_BENCH=OFF -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games \
  -DSIDEWAYS_SYSTEM_FONT_DIR=/usr/share/fonts/truetype/dejavu >/dev/null
cmake --build "$build" -j"$(nproc)" --target sideways sideways_desktop_files

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
app_id="$(sed -n 's/^SIDEWAYS_APP_ID:STRING=//p' "$build/CMakeCache.txt")"
homepage="$(sed -n 's/^SIDEWAYS_HOMEPAGE:STRING=//p' "$build/CMakeCache.txt")"
arch="$(dpkg --print-architecture)"
deb="$out/sideways_${version}_${arch}.deb"

rm -rf "$stage"
mkdir -p "$stage/DEBIAN"
DESTDIR="$PWD/$stage" cmake --install "$build" --strip >/dev/null
# Plain rights whatever the umask: folders and programs 0755, other files 0644.
find "$stage" -type d -exec chmod 0755 {} +
find "$stage" -type f -exec chmod 0644 {} +
chmod 0755 "$stage/usr/games/sideways"

# The changelog Debian wants of every package, dated as the commit it was built from.
doc="$stage/usr/share/doc/sideways"
commit="$(git log -1 --format=%h 2>/dev/null || echo unknown)"
date="$(git log -1 --format=%aD 2>/dev/null || date -R)"
printf 'sideways (%s) unstable; urgency=medium\n\n  * Built from commit %s.\n\n -- %s  %s\n' \
  "$version" "$commit" "$maintainer" "$date" | gzip -9n >"$doc/changelog.gz"
chmod 0644 "$doc/changelog.gz"

# dpkg-shlibdeps wants a source package's control file to work in.
shlibs_dir="$(mktemp -d)"
trap 'rm -rf "$shlibs_dir"' EXIT
mkdir -p "$shlibs_dir/debian"
printf 'Source: sideways\n\nPackage: sideways\nArchitecture: any\n' >"$shlibs_dir/debian/control"
binary="$PWD/$stage/usr/games/sideways"
depends="$(cd "$shlibs_dir" && dpkg-shlibdeps -O "$binary" | sed -n 's/^shlibs:Depends=//p')"

installed_size="$(du -sk --exclude=DEBIAN "$stage" | cut -f1)"
cat >"$stage/DEBIAN/control" <<CONTROL
Package: sideways
Version: $version
Architecture: $arch
Maintainer: $maintainer
Installed-Size: $installed_size
Depends: $depends, fonts-dejavu-core
Section: games
Priority: optional
Homepage: $homepage
Description: top-down car racing game with drifting and upgrades
 Race a top-down car round sixteen tracks against the clock. A lap counts
 once the car has passed four checkpoints in order, and sliding sideways
 builds a drift score that pays cash.
 .
 Cash buys eight cars and upgrades of their speed, handling, traction and
 damage capacity; stars earned on the tracks unlock the next ones. Drive
 with the keyboard, a game controller or a touch screen's pedals.
CONTROL
(cd "$stage" && find usr -type f -printf '%P\0' | sort -z | sed -z 's|^|usr/|' | xargs -0 md5sum) >"$stage/DEBIAN/md5sums"
chmod 0644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"

rm -f "$out"/sideways_*.deb
dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" >/dev/null

# The checks. lintian's errors fail the package; its warnings are shown.
desktop-file-validate "$stage/usr/share/applications/$app_id.desktop"
appstreamcli validate --no-net "$stage/usr/share/metainfo/$app_id.metainfo.xml" >/dev/null
lintian_log="$out/lintian.txt"
lintian --fail-on error --display-info "$deb" >"$lintian_log" 2>&1 || {
  cat "$lintian_log" >&2
  echo "package.sh: lintian found errors in $deb" >&2
  exit 1
}
sed 's/^/lintian: /' "$lintian_log"

echo "package: $deb ($(du -k "$deb" | cut -f1) KiB, installed $installed_size KiB)"
echo "depends: $depends, fonts-dejavu-core"
dpkg-deb -c "$deb" >"$out/files.txt"
echo "files ($(grep -vc '/$' "$out/files.txt") besides folders, listed in $out/files.txt):"
awk '{print $6 ($7 ? " " $7 " " $8 : "")}' "$out/files.txt" | grep -v '/$' | grep -v '/sprites/\|/sounds/\|/tracks/' || true
echo "  and $(grep -c '/sprites/\|/sounds/\|/tracks/' "$out/files.txt") files under usr/share/sideways/{sprites,sounds,tracks}/"
