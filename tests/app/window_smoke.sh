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

# Without a GPU renderer (SDL's software one) the banded blitter draws into the window's own
# surface: the log says so, and the screen (read back with xwd where it is installed) shows
# the menu's picture, not a blank window.
rm -f "$work/shots/last.png"
SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software xvfb-run -a -s '-screen 0 1280x720x24' \
  bash -c '
    "$1" --data-dir "$2/data" --frames 240 --log --screenshot-dir "$2/shots" >"$2/log" 2>&1 &
    game=$!
    sleep 2
    if command -v xwd >/dev/null; then xwd -root -silent >"$2/screen.xwd" || true; fi
    wait $game' _ "$bin" "$work"
test -s "$work/shots/last.png"
if ! grep -q 'drawing the window with the banded blitter' "$work/log"; then
  echo "with SDL_RENDER_DRIVER=software the window must be drawn by the blitter; the log:" >&2
  cat "$work/log" >&2
  exit 1
fi
if [ -s "$work/screen.xwd" ]; then
  # XWD: a big-endian header (its size at byte 0, bytes a line at 48, colours at 76), then pixels.
  field() { od -An -tu1 -j "$1" -N4 "$work/screen.xwd" | awk '{print $1*16777216+$2*65536+$3*256+$4}'; }
  start=$(($(field 0) + $(field 76) * 12)) line=$(field 48)
  colours=$(for y in 40 200 360 520 680; do
    for x in 100 400 640 900 1180; do
      od -An -tx4 -j $((start + y * line + x * 4)) -N4 "$work/screen.xwd"
    done
  done | sort -u | wc -l)
  if [ "$colours" -lt 3 ]; then
    echo "the blitter's window shows $colours colours at 25 points: no picture" >&2
    exit 1
  fi
  echo "no GPU: the blitter drew the window ($colours colours at 25 points)"
else
  echo "no GPU: the blitter drew the window (xwd is missing: the screen was not read back)"
fi

# The window the desktop knows: its class is the desktop entry's id (which the entry names as
# StartupWMClass), and it carries the game's icon.
SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x720x24' \
  bash -c '
    "$1" --data-dir "$2/data" --frames 240 >/dev/null 2>&1 &
    game=$!
    for _ in $(seq 50); do
      xprop -name Kettlefern WM_CLASS >"$2/class" 2>/dev/null && break
      sleep 0.1
    done
    xprop -name Kettlefern _NET_WM_ICON 2>/dev/null | head -n 3 >"$2/icon" || true
    wait $game' _ "$bin" "$work"
grep -q '"ru.ovenmoth.kettlefern"' "$work/class" || {
  echo "the window's class must be the desktop id ru.ovenmoth.kettlefern, not: $(cat "$work/class")" >&2
  exit 1
}
grep -q 'Icon (128 x 128)' "$work/icon" || {
  echo "the window carries no 128x128 icon: $(cat "$work/icon")" >&2
  exit 1
}
echo "desktop: the window's class is its desktop id and it carries the icon"

# With no display at all (and no video driver asked for) the game says so in one line and
# exits 1, instead of running unseen.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$work" \
  timeout 10 "$bin" --data-dir "$work/data" 2>"$work/err" || status=$?
if [ "$status" -ne 1 ] || ! grep -q '^kettlefern: no display' "$work/err"; then
  echo "without a display the game must exit 1 with one line; it gave $status and:" >&2
  cat "$work/err" >&2
  exit 1
fi
echo "no display: one line, exit 1"

# The window's size is kept for the next start, which opens at it unless --size says otherwise;
# a full screen set in the options (the save's "fullscreen") opens full screen.
rm -rf "$work/kept"
SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x720x24' \
  "$bin" --data-dir "$work/kept" --size 900x600 --frames 10
if ! grep -q '"windowW": 900' "$work/kept/prefs.json" || ! grep -q '"windowH": 600' "$work/kept/prefs.json"; then
  echo "the window's size was not kept:" >&2
  cat "$work/kept/prefs.json" >&2
  exit 1
fi
png_size() { od -An -tu1 -j 16 -N8 "$1" | awk '{print ($1*16777216+$2*65536+$3*256+$4) "x" ($5*16777216+$6*65536+$7*256+$8)}'; }
rm -f "$work/shots/last.png"
SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x720x24' \
  "$bin" --data-dir "$work/kept" --frames 10 --screenshot-dir "$work/shots"
if [ "$(png_size "$work/shots/last.png")" != 900x600 ]; then
  echo "the next start opened at $(png_size "$work/shots/last.png"), not the kept 900x600" >&2
  exit 1
fi
rm -f "$work/shots/last.png"
sed -i 's/"windowW": 900/"fullscreen": 1, "windowW": 900/' "$work/kept/prefs.json"
SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x720x24' \
  "$bin" --data-dir "$work/kept" --frames 10 --screenshot-dir "$work/shots"
if [ "$(png_size "$work/shots/last.png")" != 1280x720 ]; then
  echo "with full screen kept the window opened at $(png_size "$work/shots/last.png"), not 1280x720" >&2
  exit 1
fi
if ! grep -q '"windowW": 900' "$work/kept/prefs.json"; then
  echo "full screen replaced the kept window size:" >&2
  cat "$work/kept/prefs.json" >&2
  exit 1
fi
echo "the window's size and full screen are kept for the next start"

# F11 pressed in the window is the options' full-screen switch: the save says so afterwards.
rm -rf "$work/f11"
SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x720x24' \
  bash -c '
    "$1" --data-dir "$2/f11" --frames 300 >/dev/null 2>&1 &
    game=$!
    for _ in $(seq 50); do
      win=$(xdotool search --name Kettlefern 2>/dev/null | head -n 1)
      [ -n "$win" ] && break
      sleep 0.1
    done
    sleep 1
    xdotool windowfocus --sync "$win" 2>/dev/null || true
    xdotool key --window "$win" F11
    wait $game' _ "$bin" "$work"
if ! grep -q '"fullscreen": 1' "$work/f11/prefs.json"; then
  echo "F11 in the window did not switch the full-screen setting on:" >&2
  cat "$work/f11/prefs.json" >&2
  exit 1
fi
echo "F11: the window's key is the full-screen setting"
