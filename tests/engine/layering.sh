#!/usr/bin/env bash
# The engine's layers, lowest first; a file may include its own layer and the
# ones below, never one above (engine/README.md draws the map):
#   0 floor    core/ (objects, components, behaviours, scenes, reflection, log, math, time)
#   1 modules  audio/ input/ physics/ render/ ui/ services/ scene/, platform/Platform.h
#   2 runtime  runtime/ (Engine: scenes and the frame loop)
#   3 drivers  playscript/, platform/sdl/ (they drive the engine)
# Nor does the floor name a class that a header above it defines (in code; comments aside): it
# reaches what lies above through seams of its own. One name is let through, `Collider`, the
# argument of the behaviours' contact hooks, which the floor declares and never defines or uses.
# Usage: layering.sh ROOT   (ROOT holds engine/). Prints every offence; fails on any.
set -u
root=${1:?usage: layering.sh ROOT}
cd "$root" || exit 2
[ -d engine ] || { echo "no engine/ under $root"; exit 2; }

names=(floor modules runtime drivers)
rank() {
  case $1 in
    engine/core/*) echo 0 ;;
    engine/platform/sdl/*) echo 3 ;;
    engine/audio/* | engine/input/* | engine/physics/* | engine/render/* | engine/ui/* | \
      engine/services/* | engine/scene/* | engine/platform/*) echo 1 ;;
    engine/runtime/*) echo 2 ;;
    engine/playscript/*) echo 3 ;;
    *) echo unknown ;;
  esac
}

bad=0
files=0
while IFS= read -r file; do
  files=$((files + 1))
  from=$(rank "$file")
  if [ "$from" = unknown ]; then
    echo "$file: in no layer of the map"
    bad=$((bad + 1))
    continue
  fi
  while IFS=: read -r line target; do
    [ -n "$target" ] || continue
    to=$(rank "$target")
    [ "$to" = unknown ] && continue  # a header that is not the engine's own layers
    if [ "$to" -gt "$from" ]; then
      echo "$file:$line includes $target: ${names[$from]} may not include ${names[$to]}"
      bad=$((bad + 1))
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"engine/' "$file" |
    sed -E 's/^([0-9]+):.*"(engine\/[^"]*)".*/\1:\2/')
done < <(find engine -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

# The classes the headers above the floor define (at the top level of a namespace), and the
# floor's own, which a name above may repeat.
defined() { grep -hoE '^(class|struct) [A-Za-z_][A-Za-z0-9_]*( final)? *(:|\{)' "$@" 2>/dev/null |
  awk '{print $2}' | tr -d ':{' | sort -u; }
floorAllowed='Collider'
mapfile -t above < <(comm -23 <(defined $(find engine -name '*.h' ! -path 'engine/core/*' | sort)) \
  <(defined $(find engine/core -name '*.h' | sort)) | grep -vx "$floorAllowed")
pattern=$(IFS='|'; echo "${above[*]}")
while IFS= read -r file; do
  [ -n "$pattern" ] || break
  # Comments and includes stripped (the includes are checked above): a floor file may speak of
  # the runtime, not name it.
  while IFS=: read -r line name; do
    echo "$file:$line names $name: the floor may not name what a layer above defines"
    bad=$((bad + 1))
  done < <(sed -E 's://.*$::; s:^[[:space:]]*#[[:space:]]*include.*$::' "$file" |
    grep -noEw -- "$pattern")
done < <(find engine/core -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

[ "$files" -gt 0 ] || { echo "no engine sources under $root"; exit 2; }
if [ "$bad" -gt 0 ]; then
  echo "$bad offence(s) against the engine's layers"
  exit 1
fi
echo "$files engine files keep to their layers"
