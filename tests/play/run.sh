#!/usr/bin/env bash
# Plays one script headless from a fresh data dir. Screenshots land in
# $KF_SCREENSHOTS/<script name>/ when that is set.
set -euo pipefail
bin=$1
script=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
args=(--headless --data-dir "$data" --seed 1 --script "$script")
if [ -n "${KF_SCREENSHOTS:-}" ]; then
  shots="$KF_SCREENSHOTS/$(basename "$script" .play)"
  mkdir -p "$shots"
  args+=(--screenshot-dir "$shots")
fi
# A script may start elsewhere than the menu: "#! --scene 1" on its first line.
extra=$(head -n 1 "$script" | sed -n 's/^#! *//p')
# shellcheck disable=SC2086
exec "$bin" "${args[@]}" $extra
