#!/usr/bin/env bash
# The web build's smoke test (`make web-smoke`): links tests/web/webSmoke.cpp with the wasm
# libraries that scripts/web-libs.sh built into the web cache, as a page in OUT, serves OUT
# on 127.0.0.1 and opens the page in headless Chromium, which must print "web-smoke: ok".
# Emscripten 3.1.6 minifies the page through a broken call of htmlmin: MINIFY_HTML=0.
# Usage: smoke.sh OUT
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
out=${1:?usage: smoke.sh OUT}
cache=${KF_WEB_CACHE:-$HOME/.cache/kettlefern-web}
prefix=$cache/wasm
font=${KF_WEB_FONT:-/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf}
for d in /usr/share/nodejs /usr/lib/nodejs; do
  [ -d "$d/acorn" ] && export NODE_PATH=$d${NODE_PATH:+:$NODE_PATH}
done
for lib in SDL2 SDL2_ttf SDL2_image SDL2_mixer freetype harfbuzz box2d; do
  [ -f "$prefix/lib/lib$lib.a" ] || {
    echo "web-smoke: $prefix/lib/lib$lib.a is missing; run make web-libs" >&2
    exit 1
  }
done

# The archives by their paths: emcc reads -lSDL2, -lSDL2_ttf, -lfreetype and the like as
# requests for its own ports, which it would download.
libs=()
for lib in SDL2_ttf SDL2_image SDL2_mixer harfbuzz freetype SDL2 box2d; do
  libs+=("$prefix/lib/lib$lib.a")
done

mkdir -p "$out"
out=$(cd "$out" && pwd)
start=$(date +%s.%N)
em++ -std=c++20 -O2 -Wall -Wextra -Werror \
  -I"$prefix/include" -I"$prefix/include/SDL2" "$here/webSmoke.cpp" \
  "${libs[@]}" \
  -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sMINIFY_HTML=0 --embed-file "$font@/font.ttf" \
  --shell-file "$here/shell.html" -o "$out/index.html"
printf 'web-smoke: linked in %.1f s: ' "$(echo "$(date +%s.%N) - $start" | bc)"
(cd "$out" && ls -l index.html index.js index.wasm | awk '{ printf "%s %.1f KiB  ", $9, $5 / 1024 }')
echo

# The server on a free port of the loopback, ended with this script.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server --bind 127.0.0.1 --directory "$out" "$port" >"$out/server.log" 2>&1 &
server=$!
profile=$(mktemp -d)
cleanup() {
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  rm -rf "$profile"
}
trap cleanup EXIT
for _ in $(seq 50); do
  curl -sf -o /dev/null "http://127.0.0.1:$port/index.html" && break
  sleep 0.1
done

flags=(--headless --disable-gpu --no-first-run --disable-background-networking
  --disable-component-update --disable-sync --user-data-dir="$profile"
  --virtual-time-budget=20000 --dump-dom)
# Chromium's sandbox refuses to run as root; anyone else keeps it.
[ "$(id -u)" -ne 0 ] || flags+=(--no-sandbox)
browser=$(command -v chromium || command -v chromium-browser || true)
[ -n "$browser" ] || {
  echo "web-smoke: no chromium; run make web-deps" >&2
  exit 1
}
start=$(date +%s.%N)
timeout 60 "$browser" "${flags[@]}" "http://127.0.0.1:$port/index.html" >"$out/dom.html" 2>"$out/browser.log" || {
  echo "web-smoke: chromium failed (exit $?); its log: $out/browser.log" >&2
  tail -n 20 "$out/browser.log" >&2
  exit 1
}
seconds=$(echo "$(date +%s.%N) - $start" | bc)
if line=$(grep -o 'web-smoke: ok[^<]*' "$out/dom.html"); then
  printf '%s (browser run %.1f s)\n' "$line" "$seconds"
else
  echo "web-smoke: the page did not print \"web-smoke: ok\"; what it printed:" >&2
  sed -n '/<pre id="log">/,/<\/pre>/p' "$out/dom.html" >&2
  echo "(the whole page: $out/dom.html; the browser's log: $out/browser.log)" >&2
  exit 1
fi
