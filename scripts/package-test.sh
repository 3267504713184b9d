#!/usr/bin/env bash
# Installs the package that scripts/package.sh built and plays it as a player would: the
# installed `sideways --version`, a headless runner script that loads the garage and a race
# from the installed assets, the first frame and screenshots in a virtual display, and a
# start whose assets folder is gone. Then removes the package and checks that nothing of
# it is left and that the player's data folder is as the game left it.
#
# With CI=true or SIDEWAYS_PACKAGE_INSTALL=1 (as root, or through sudo) the package is
# really installed with apt-get and purged with dpkg; elsewhere it is unpacked into a
# scratch root with dpkg -x and removed from there. The screenshots are kept in
# build/package/screenshots/ (the metainfo's pictures).
set -euo pipefail
cd "$(dirname "$0")/.."
out=build/package
deb="$(ls "$out"/sideways_*.deb 2>/dev/null | head -n1 || true)"
[ -n "$deb" ] || { echo "package-test.sh: no package in $out; run scripts/package.sh first" >&2; exit 1; }
deb="$PWD/$deb"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/sideways-package-test-XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "package-test.sh: FAILED: $*" >&2; exit 1; }
step() { echo "package-test: $*"; }

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
real=0
if [ "${CI:-}" = true ] || [ "${SIDEWAYS_PACKAGE_INSTALL:-0}" = 1 ]; then real=1; fi
if [ $real = 1 ] && dpkg-query -W -f='${Status}' sideways 2>/dev/null | grep -q "install ok installed"; then
  echo "package-test: sideways is installed already; replacing it for the test, then purging it"
fi

dpkg-deb -c "$deb" | awk '{print substr($6, 3)}' | sed 's|/$||' | grep -v '^$' >"$scratch/listed"
if [ $real = 1 ]; then
  step "installing $deb with apt-get"
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$deb" >/dev/null
  root=""
else
  step "unpacking $deb into a scratch root (CI=true or SIDEWAYS_PACKAGE_INSTALL=1 installs it for real)"
  root="$scratch/root"
  dpkg-deb -x "$deb" "$root"
fi
game="$root/usr/games/sideways"
[ -x "$game" ] || fail "no $game"

# The player's home is a scratch one: its data folder is the game's default.
home="$scratch/home"
mkdir -p "$home"
player=(env -u SIDEWAYS_ASSETS -u XDG_DATA_HOME HOME="$home" SDL_AUDIODRIVER=dummy)
data="$home/.local/share/sideways"
cd "$scratch"  # nowhere near the source tree

step "sideways --version"
version_line="$("${player[@]}" "$game" --version)"
echo "  $version_line"
[[ "$version_line" =~ ^sideways\ [0-9]+(\.[0-9]+)+ ]] || fail "--version said: $version_line"

step "a headless script: the garage, then a race"
cat >"$scratch/play.txt" <<'SCRIPT'
screen
show Button_Car_1
load Level 1
screen
seconds 5
car
quit
SCRIPT
"${player[@]}" "$game" --headless --script "$scratch/play.txt" >"$scratch/answers" 2>"$scratch/said" ||
  fail "the script run failed: $(cat "$scratch/said")"
sed 's/^/  /' "$scratch/answers" | cut -c1-160
grep -q '^{"screen":"Home_Screen"}$' "$scratch/answers" || fail "the garage was not the first screen"
grep -q '^{"active":true,.*"name":"Button_Car_1"' "$scratch/answers" || fail "the garage shows no car"
grep -q '^{"screen":"Level 1"}$' "$scratch/answers" || fail "the race did not load"
grep -q '"fields"' "$scratch/answers" || fail "the race has no car"
! grep -q '"error"' "$scratch/answers" || fail "the runner answered an error"
[ -s "$data/progress.db" ] || fail "no progress saved in $data"

display=(xvfb-run -a -s "-screen 0 1280x720x24")
step "the first frame in a virtual display"
"${display[@]}" "${player[@]}" "$game" --first-frame 2>"$scratch/said" || fail "--first-frame: $(cat "$scratch/said")"
mkdir -p "$OLDPWD/$out/screenshots"
shots="$OLDPWD/$out/screenshots"
for shot in "garage:Home_Screen:0.5" "tracks:Level_Select:0.5" "race:Level 1:6"; do
  IFS=: read -r name screen after <<<"$shot"
  "${display[@]}" "${player[@]}" "$game" --screen "$screen" --after "$after" --screenshot "$shots/$name.png" \
    2>"$scratch/said" || fail "the screenshot of $screen: $(cat "$scratch/said")"
  [ -s "$shots/$name.png" ] || fail "no screenshot of $screen"
done
step "screenshots in $out/screenshots: $(cd "$shots" && echo *.png)"

# The fonts are links into fonts-dejavu-core; each must land on a font of that package.
fonts=0
for link in "$root"/usr/share/sideways/fonts/*.ttf; do
  target="$(realpath -m "/usr/share/sideways/fonts/$(readlink "$link")")"
  [ -f "$target" ] || fail "$link points to $target, which is not there"
  fonts=$((fonts + 1))
done
[ $fonts -gt 0 ] || fail "no fonts installed"

step "a start whose assets folder is gone says where it looked"
bare="$scratch/bare"
dpkg-deb -x "$deb" "$bare"
rm -rf "$bare/usr/share/sideways"
if "${player[@]}" "$bare/usr/games/sideways" --headless >"$scratch/said" 2>&1; then fail "it started without assets"; fi
echo "  $(cat "$scratch/said")"
grep -q "in $bare/usr/share/sideways .*--assets DIR or SIDEWAYS_ASSETS=DIR" "$scratch/said" ||
  fail "it did not name the folder and the way out"
[ "$(wc -l <"$scratch/said")" -eq 1 ] || fail "more than one line"

# Playing wrote nothing into the installed tree: only the package's own files are there.
if [ -n "$root" ]; then
  (cd "$root" && find . -mindepth 1 | sed 's|^\./||' | sort) >"$scratch/present"
  sort "$scratch/listed" | diff - "$scratch/present" >/dev/null || fail "files appeared in the installed tree"
else
  extra="$(find /usr/share/sideways -newer "$deb" -type f 2>/dev/null | head -n1 || true)"
  [ -z "$extra" ] || fail "the game wrote $extra"
fi

progress_before="$(md5sum <"$data/progress.db")"
step "removing it"
if [ $real = 1 ]; then
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive dpkg --purge sideways >/dev/null
  while read -r path; do
    if [ -d "/$path" ] && [ ! -L "/$path" ]; then
      # A folder may stay only where another package owns it too.
      dpkg -S "/$path" >/dev/null 2>&1 || fail "/$path is left behind"
    elif [ -e "/$path" ] || [ -L "/$path" ]; then
      fail "/$path is left behind"
    fi
  done <"$scratch/listed"
else
  sort -r "$scratch/listed" | while read -r path; do
    if [ -d "$root/$path" ] && [ ! -L "$root/$path" ]; then rmdir "$root/$path"; else rm "$root/$path"; fi
  done
  [ -z "$(ls -A "$root")" ] || fail "left in the scratch root: $(ls -A "$root")"
fi
[ "$(md5sum <"$data/progress.db")" = "$progress_before" ] || fail "the player's progress changed on removal"
step "removed; the player's data folder is kept: $(cd "$data" && echo *)"
echo "package-test: passed"
