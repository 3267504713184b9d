#!/usr/bin/env bash
# Builds the game as a web page into build/web/site (index.html and its files), on a fresh
# Debian 12 machine too: installs Debian's emscripten, builds the libraries from Debian's
# source packages once (cached in build/web-deps), then the game with the "web" preset.
#
#   scripts/web.sh                 build the site
#   scripts/web.sh --serve [PORT]  build it, then serve it on http://localhost:PORT (8080)
#
# SIDEWAYS_WEB_HOST=0.0.0.0 serves it to the whole network (a phone on the same Wi-Fi).
set -euo pipefail
cd "$(dirname "$0")/.."

serve=0
port=8080
while [ $# -gt 0 ]; do
  case $1 in
    --serve)
      serve=1
      if [[ ${2:-} =~ ^[0-9]+$ ]]; then port=$2; shift; fi
      ;;
    -h | --help) sed -n '2,9p' "$0"; exit 0 ;;
    *) echo "web.sh: unknown option $1 (try --help)" >&2; exit 2 ;;
  esac
  shift
done

jobs=${SIDEWAYS_JOBS:-$(nproc)}

# The desktop's packages (the icon is drawn by the desktop's asset tool, the test framework
# and JSON headers come from them) and the web's own.
scripts/setup-debian.sh
web_packages=(emscripten dpkg-dev python3 fonttools optipng)
missing=()
for p in "${web_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "web.sh: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# Debian's emscripten finds its JavaScript tools (acorn…) among Debian's node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

SIDEWAYS_JOBS=$jobs scripts/web-deps.sh

cmake --preset web >/dev/null
cmake --build build/web -j"$jobs" --target sideways sideways_web_page

# The home-screen icons, drawn by the asset tool of a desktop build.
site=build/web/site
if [ ! -e "$site/icon-512.png" ] || [ "$site/icon-512.png" -ot tools/assetgen/IconArt.cpp ]; then
  [ -e build/dev/CMakeCache.txt ] || cmake --preset dev >/dev/null
  cmake --build build/dev -j"$jobs" --target generate_assets >/dev/null
  build/dev/tools/generate_assets --icon "$site/icon-192.png" 192
  build/dev/tools/generate_assets --icon "$site/icon-512.png" 512
fi

for f in sideways.js sideways.wasm sideways.data; do
  raw=$(stat -c %s "$site/$f")
  packed=$(gzip -9 -c "$site/$f" | wc -c)
  printf 'web.sh: %-14s %8d bytes, %8d gzipped\n' "$f" "$raw" "$packed"
done
echo "web.sh: the site is in $site"

if [ $serve = 1 ]; then
  host=${SIDEWAYS_WEB_HOST:-127.0.0.1}
  echo "web.sh: serving on http://$host:$port/ (Ctrl-C stops)"
  exec python3 - "$site" "$host" "$port" <<'EOF'
import functools, http.server, sys
site, host, port = sys.argv[1], sys.argv[2], int(sys.argv[3])
class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                      ".js": "text/javascript"}
    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()
http.server.ThreadingHTTPServer((host, port), functools.partial(Handler, directory=site)).serve_forever()
EOF
fi
