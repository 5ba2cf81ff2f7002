#!/usr/bin/env bash
# Builds the libraries the game links, as WebAssembly static libraries (`make web-libs`),
# from the Debian sources that scripts/web-deps.sh unpacked, into the web build's cache:
#   ${KF_WEB_CACHE:-$HOME/.cache/kettlefern-web}/wasm/{include,lib}   what the game links
#   .../build/NAME/                                                   each library's build
#   .../logs/NAME.log                                                 its configure and build
#   .../wasm/stamps/NAME                                              what it was built from
# A library is built once: its stamp holds its source version, the compiler's version and
# the flags, and a later run with the same three reuses it. Emscripten's own ports are not
# used (they download; Debian's emscripten keeps its cache read-only).
# Usage: web-libs.sh [NAME...]   (all of them, in order, when none is named)
set -euo pipefail

cache=${KF_WEB_CACHE:-$HOME/.cache/kettlefern-web}
prefix=$cache/wasm
jobs=${JOBS:-$(nproc)}

# Emscripten's optimiser runs in node and loads acorn; a node that is not Debian's own (as
# from another vendor) does not look in Debian's module folder by itself.
for d in /usr/share/nodejs /usr/lib/nodejs; do
  [ -d "$d/acorn" ] && export NODE_PATH=$d${NODE_PATH:+:$NODE_PATH}
done
for tool in emcmake emcc; do
  command -v "$tool" >/dev/null || {
    echo "web-libs: $tool is missing; run make web-deps" >&2
    exit 1
  }
done
emver=$(emcc --version 2>/dev/null | sed -n 1p)

# Optimised, without threads (a page without cross-origin isolation has no shared memory).
cflags="-O2"
common=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_C_FLAGS=$cflags" "-DCMAKE_CXX_FLAGS=$cflags"
  -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF
  "-DCMAKE_INSTALL_PREFIX=$prefix" -DCMAKE_INSTALL_LIBDIR=lib
  "-DCMAKE_FIND_ROOT_PATH=$prefix")

# Each library: its source package, the file it installs (proof of a finished build) and
# its own options: only what the game uses.
declare -A srcpkg lib opts
order=(sdl2 freetype harfbuzz sdl2_ttf sdl2_image sdl2_mixer box2d)
srcpkg[sdl2]=libsdl2
lib[sdl2]=libSDL2.a
opts[sdl2]="-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF"
srcpkg[freetype]=freetype
lib[freetype]=libfreetype.a
opts[freetype]="-DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON
  -DFT_DISABLE_BROTLI=ON"
srcpkg[harfbuzz]=harfbuzz
lib[harfbuzz]=libharfbuzz.a
opts[harfbuzz]="-DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF -DHB_HAVE_GLIB=OFF
  -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF -DCMAKE_DISABLE_FIND_PACKAGE_Threads=ON"
srcpkg[sdl2_ttf]=libsdl2-ttf
lib[sdl2_ttf]=libSDL2_ttf.a
opts[sdl2_ttf]="-DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF"
srcpkg[sdl2_image]=libsdl2-image
lib[sdl2_image]=libSDL2_image.a
# PNG through the built-in stb_image (saved through its built-in miniz: screenshots) and SVG
# through the built-in nanosvg: no other library.
opts[sdl2_image]="-DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=ON -DSDL2IMAGE_SVG=ON
  -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF
  -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF
  -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF"
srcpkg[sdl2_mixer]=libsdl2-mixer
lib[sdl2_mixer]=libSDL2_mixer.a
# The game makes its sounds: chunks of raw PCM, and WAVE (built in); no codec library.
opts[sdl2_mixer]="-DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON"
srcpkg[box2d]=box2d
lib[box2d]=libbox2d.a
opts[box2d]="-DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF"

# The header-only libraries as Debian installs them (web-deps.sh installs their -dev
# packages), linked into the cache's include folder: the host's /usr/include itself must
# not be on a wasm compile's path (its libc headers are not emscripten's).
mkdir -p "$prefix/include"
for h in /usr/include/nlohmann /usr/include/CLI; do
  if [ ! -d "$h" ]; then
    echo "web-libs: $h is missing; run make web-deps" >&2
    exit 1
  fi
  ln -sfn "$h" "$prefix/include/$(basename "$h")"
done

names=("$@")
[ ${#names[@]} -gt 0 ] || names=("${order[@]}")
mkdir -p "$prefix/stamps" "$cache/logs" "$cache/build"
summary=()
for name in "${names[@]}"; do
  if [ -z "${srcpkg[$name]:-}" ]; then
    echo "web-libs: no library $name (there are: ${order[*]})" >&2
    exit 1
  fi
  s=${srcpkg[$name]}
  if [ ! -f "$cache/src/$s.version" ] || [ ! -d "$(cat "$cache/src/$s.dir")" ]; then
    echo "web-libs: the source of $s is not in $cache/src; run make web-deps" >&2
    exit 1
  fi
  src=$(cat "$cache/src/$s.dir")
  # shellcheck disable=SC2206 # the options are words
  these=(${opts[$name]})
  stamp="$s $(cat "$cache/src/$s.version")
$emver
${common[*]} ${these[*]}"
  if [ -f "$prefix/lib/${lib[$name]}" ] && [ -f "$prefix/stamps/$name" ] &&
    [ "$(cat "$prefix/stamps/$name")" = "$stamp" ]; then
    summary+=("$name: built before ($(du -k "$prefix/lib/${lib[$name]}" | cut -f1) KiB)")
    continue
  fi
  echo "web-libs: building $name from $src (log: $cache/logs/$name.log)"
  rm -f "$prefix/stamps/$name"
  build=$cache/build/$name
  rm -rf "$build"
  start=$(date +%s)
  if ! {
    emcmake cmake -S "$src" -B "$build" "${common[@]}" "${these[@]}" &&
      cmake --build "$build" -j "$jobs" &&
      cmake --install "$build"
  } >"$cache/logs/$name.log" 2>&1; then
    tail -n 30 "$cache/logs/$name.log" >&2
    echo "web-libs: $name failed; the whole log: $cache/logs/$name.log" >&2
    exit 1
  fi
  if [ ! -f "$prefix/lib/${lib[$name]}" ]; then
    echo "web-libs: $name built but installed no $prefix/lib/${lib[$name]}" >&2
    exit 1
  fi
  printf '%s\n' "$stamp" >"$prefix/stamps/$name"
  summary+=("$name: built in $(($(date +%s) - start)) s ($(du -k "$prefix/lib/${lib[$name]}" | cut -f1) KiB)")
done
echo "web-libs: the libraries in $prefix/lib:"
printf '  %s\n' "${summary[@]}"
