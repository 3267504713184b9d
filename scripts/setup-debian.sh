#!/usr/bin/env bash
# Installs the Debian packages a task needs, when any is missing (through sudo when not
# root). With no argument: what building and playing the game need, nothing more. Each
# argument adds a group:
#   test      the test suite: GoogleTest, a virtual display, and the package test's tools
#   bench     Google Benchmark
#   fuzz      clang with libFuzzer
#   package   building and checking the Debian package
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libbox2d-dev libsqlite3-dev nlohmann-json3-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
)
package_tools=(dpkg-dev fakeroot desktop-file-utils appstream lintian fonts-dejavu-core xvfb xauth)
for group in "$@"; do
  case "$group" in
    test) packages+=(libgtest-dev clang-format libgl1-mesa-dri libglx-mesa0 "${package_tools[@]}") ;;
    bench) packages+=(libbenchmark-dev xvfb xauth libgl1-mesa-dri libglx-mesa0) ;;
    fuzz) packages+=(clang libclang-rt-14-dev) ;;
    package) packages+=("${package_tools[@]}") ;;
    *) echo "setup-debian.sh: no group \"$group\" (test, bench, fuzz, package)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo_cmd=()
else
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
