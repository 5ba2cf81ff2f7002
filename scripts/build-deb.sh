#!/usr/bin/env bash
# Builds the Debian source and binary packages (debian/) with dpkg-buildpackage from a clean copy
# of this tree, so that no build folder of the tree leaks in and the tree is
# left as it was. The package, its .changes and .buildinfo land in OUT
# (default build-deb). DEB_BUILD_OPTIONS passes through (nocheck: no tests).
# With --tree FILE the tree is written to FILE as a tar and nothing is built;
# a second argument names such a file to build from instead of the tree.
set -euo pipefail
cd "$(dirname "$0")/.."
tree() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    # What git holds and what it would add (files not ignored), as they are now.
    git ls-files -z --cached --others --exclude-standard |
      tar --null -T - --ignore-failed-read -cf - 2>/dev/null
  else
    tar --exclude='./build*' --exclude='./obj-*' --exclude='./debian/kettlefern' \
      --exclude='./debian/.debhelper' -cf - .
  fi
}
if [ "${1:-}" = --tree ]; then
  tree >"$2"
  exit 0
fi
out=$(realpath -m "${1:-build-deb}")
from=${2:+$(realpath "$2")}
src="$out/src/kettlefern"
rm -rf "$out"
mkdir -p "$src"
if [ -n "$from" ]; then
  tar -xf "$from" -C "$src"
else
  tree | tar -xf - -C "$src"
fi
# Through a compiler cache (KF_DEB_LAUNCHER, read by debian/rules): paths relative to this
# copy of the tree and the cache the caller uses (debhelper gives the build a HOME of its own),
# so that a second copy elsewhere compiles nothing again and its objects are the same bytes.
if [ -n "${KF_DEB_LAUNCHER:-}" ]; then
  export CCACHE_BASEDIR="$src"
  CCACHE_DIR="${CCACHE_DIR:-$("$KF_DEB_LAUNCHER" -k cache_dir 2>/dev/null || true)}"
  [ -n "$CCACHE_DIR" ] && export CCACHE_DIR
fi
(cd "$src" && dpkg-buildpackage -us -uc -j"${JOBS:-$(nproc)}") >"$out/build.log" 2>&1 || {
  tail -n 60 "$out/build.log" >&2
  echo "deb: dpkg-buildpackage failed; the whole log is $out/build.log" >&2
  exit 1
}
mv "$out"/src/*.deb "$out"/src/*.changes "$out"/src/*.buildinfo "$out"/src/*.dsc "$out"/src/*.tar.* "$out"/
echo "deb: $(ls "$out"/*.deb)"
