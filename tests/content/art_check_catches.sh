#!/usr/bin/env bash
# The art check fails on committed pictures that are not what tools/artgen makes, naming each:
# on a copy of the content with a drawn picture and a generated one changed by a byte, one
# picture gone and one that no tool makes, it exits 1 with exactly those four lines.
# Usage: art_check_catches.sh SOURCE_ROOT WORK_DIR
set -euo pipefail
src=$1
work=$2
rm -rf "$work"
mkdir -p "$work/content"
cp -r "$src/content/art" "$src/content/icon.svg" "$work/content/"
sed -i 's/#ffffff/#fffffe/' "$work/content/art/story/moon.svg"
printf ' ' >>"$work/content/art/story/hero_stand.svg"
rm "$work/content/art/ui/lock.svg"
cp "$work/content/art/story/sill.svg" "$work/content/art/story/stray.svg"

set +e
out=$(python3 "$src/tools/artgen/make_art.py" --check "$work/content" "$work/made")
rc=$?
set -e
echo "$out"
if [ "$rc" -ne 1 ]; then
  echo "art_check_catches: the check exited $rc, not 1" >&2
  exit 1
fi
diff <(echo "$out" | grep -E '^(art/|icon\.svg)') - <<'LIST'
art/story/hero_stand.svg: differs from what the sources make
art/story/moon.svg: differs from what the sources make
art/story/stray.svg: committed, but no source makes it
art/ui/lock.svg: made, but not committed
LIST
