#!/usr/bin/env bash
# Opens the game in a real window on a virtual display, lets it run two
# seconds of frames, and checks that it drew a picture and closed cleanly.
set -euo pipefail
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is missing: run make deps" >&2
  exit 1
fi
# The display's GL driver is loaded and unloaded at run time and keeps a few
# allocations the leak checker cannot even name; our own leaks are covered by
# every headless test.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x720x24' \
  "$bin" --data-dir "$work/data" --frames 120 --screenshot-dir "$work/shots"
test -s "$work/shots/last.png"
echo "window: 120 frames drawn, last.png saved"

# Without a sound device the game says so in one line and plays on silently.
rm -f "$work/shots/last.png"
SDL_AUDIODRIVER=nosuchdriver xvfb-run -a -s '-screen 0 1280x720x24' \
  "$bin" --data-dir "$work/data" --frames 30 --screenshot-dir "$work/shots" 2>"$work/err"
test -s "$work/shots/last.png"
if [ "$(wc -l <"$work/err")" -ne 1 ] || ! grep -q '^warning: no sound device (' "$work/err"; then
  echo "without a sound device stderr must hold one warning line, not:" >&2
  cat "$work/err" >&2
  exit 1
fi
echo "no sound device: one warning, 30 frames drawn"
