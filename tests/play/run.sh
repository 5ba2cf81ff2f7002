#!/usr/bin/env bash
# Plays one script headless from a fresh data dir. When NAME.after.play sits
# beside NAME.play, it runs next as a new start of the program on the same
# data dir (what a player sees after quitting and starting again).
# Screenshots land in $KF_SCREENSHOTS/<script name>/ when that is set. A third
# argument names the content folder (else the binary finds its own).
set -euo pipefail
bin=$1
script=$2
content=${3:-}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

play() {
  local file=$1
  local args=(--headless --data-dir "$data" --seed 1 --script "$file")
  if [ -n "$content" ]; then args+=(--content "$content"); fi
  if [ -n "${KF_SCREENSHOTS:-}" ]; then
    local shots
    shots="$KF_SCREENSHOTS/$(basename "$file" .play)"
    mkdir -p "$shots"
    args+=(--screenshot-dir "$shots")
  fi
  # A script may start elsewhere than the menu: "#! --scene 1" on its first line.
  local extra
  extra=$(head -n 1 "$file" | sed -n 's/^#! *//p')
  # shellcheck disable=SC2086
  "$bin" "${args[@]}" $extra
}

play "$script"
after="${script%.play}.after.play"
if [ -f "$after" ]; then
  play "$after"
fi
