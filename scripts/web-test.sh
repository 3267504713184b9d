#!/usr/bin/env bash
# Tests the web build (after scripts/web.sh): the suites that run under node against the
# web's C++ library, then the site itself in Debian's Chromium at a phone's size. Installs
# Chromium and the test's npm packages (into build/web-test) when missing. Screenshots and
# the page's figures land in build/web/test-output.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${SIDEWAYS_JOBS:-$(nproc)}
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

if ! command -v chromium >/dev/null; then
  echo "web-test.sh: installing chromium"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends chromium fonts-dejavu-core
fi

# The C++ suites for the web build, run by node.
cmake --build build/web -j"$jobs" --target sideways_node_tests
(cd build/web && ctest -j"$jobs" --output-on-failure)

# The browser test's packages, kept out of the source tree.
tests=build/web-test
mkdir -p "$tests"
if ! cmp -s tests/web/package.json "$tests/package.json" || [ ! -d "$tests/node_modules/puppeteer-core" ]; then
  cp tests/web/package.json "$tests/package.json"
  (cd "$tests" && npm install --no-audit --no-fund --loglevel=error)
fi

# The site on a free port of this machine's loopback, for as long as the test runs.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web/site >"$tests/server.log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" 2>/dev/null && break
  sleep 0.1
done

out=$root/build/web/test-output
rm -rf "$out"
SIDEWAYS_SITE_URL="http://127.0.0.1:$port/" SIDEWAYS_WEB_OUT="$out" NODE_PATH="$root/$tests/node_modules" \
  node --test tests/web/
echo "web-test.sh: screenshots and figures in $out"
