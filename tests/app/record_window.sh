#!/usr/bin/env bash
# A play recorded in a real window on a virtual display, replayed headless
# (tests/app/record_window.cpp). Skipped (status 77) where xvfb-run is missing.
set -euo pipefail
driver=$1 bin=$2 content=$3
if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is missing: the recording test needs a virtual display (make deps)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The display's GL driver keeps a few allocations the leak checker cannot name (window_smoke.sh).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x720x24' "$driver" "$bin" "$content" "$work"
