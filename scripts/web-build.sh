#!/usr/bin/env bash
# Builds the game for the browser (`make web`) with the wasm libraries of the web cache
# (scripts/web-libs.sh), into WEB_BUILD (build-web unless set):
#   WEB_BUILD/host/kf_textgen   the translations' generator, for this machine
#   WEB_BUILD/site/             the page: index.html, index.js, index.wasm, index.data, icon.svg
#   WEB_BUILD/runner/           the headless runner the browser tests play scripts with
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
out=${WEB_BUILD:-build-web}
jobs=${JOBS:-$(nproc)}
cache=${KF_WEB_CACHE:-$HOME/.cache/kettlefern-web}
for d in /usr/share/nodejs /usr/lib/nodejs; do
  [ -d "$d/acorn" ] && export NODE_PATH=$d${NODE_PATH:+:$NODE_PATH}
done
command -v emcmake >/dev/null || {
  echo "web-build: emcmake is missing; run make web-deps" >&2
  exit 1
}
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

# The generator runs here, not in the browser.
mkdir -p "$out/host"
textgen=$out/host/kf_textgen
if [ ! -x "$textgen" ] || [ -n "$(find "$here/tools/textgen" "$here/localisation/TextData.cpp" \
  "$here/localisation/TextData.h" "$here/localisation/Translation.h" -newer "$textgen" 2>/dev/null)" ]; then
  echo "web-build: kf_textgen for this machine"
  ${CXX:-c++} -std=c++20 -O1 -I"$here" "$here/tools/textgen/main.cpp" "$here/localisation/TextData.cpp" \
    -o "$textgen"
fi
textgen=$(cd "$(dirname "$textgen")" && pwd)/kf_textgen

if [ ! -f "$out/CMakeCache.txt" ]; then
  emcmake cmake -S "$here" -B "$out" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DKF_BENCHMARKS=OFF -DKF_SOURCE_CONTENT=OFF "-DKF_WEB_PREFIX=$cache/wasm" \
    "-DKF_HOST_TEXTGEN=$textgen" "${launcher[@]}"
fi
cmake --build "$out" -j "$jobs" --target kettlefern kf_web_runner
echo "web-build: the site is $out/site:"
(cd "$out/site" && ls -l index.html index.js index.wasm index.data | awk '{ printf "  %-11s %8.1f KiB\n", $9, $5 / 1024 }')
