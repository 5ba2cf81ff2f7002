#!/usr/bin/env bash
# The game's floors (game-folders.txt, lowest first: one floor a line, and the
# folders one line names stand side by side on one floor). A file may include
# its own folder and any folder on a floor below; never a folder on a floor
# above, nor a sibling on its own floor. The engine lies under every floor, and
# headers of no listed folder (the engine's, the libraries') are not the
# floors' business; tests/engine/layering.sh keeps the engine's own order.
# Usage: floors.sh ROOT   (ROOT holds game-folders.txt). Prints every offence;
# fails on any.
set -u
root=${1:?usage: floors.sh ROOT}
cd "$root" || exit 2
[ -f game-folders.txt ] || { echo "no game-folders.txt under $root"; exit 2; }

declare -A floor=()
folders=()
n=0
while IFS= read -r line; do
  line=${line%%#*}
  read -ra words <<<"$line"
  [ ${#words[@]} -gt 0 ] || continue
  for f in "${words[@]}"; do
    if [ -n "${floor[$f]+x}" ]; then
      echo "game-folders.txt: $f is named twice"
      exit 2
    fi
    [ -d "$f" ] || { echo "game-folders.txt: no folder $f under $root"; exit 2; }
    floor[$f]=$n
    folders+=("$f")
  done
  n=$((n + 1))
done <game-folders.txt
[ ${#folders[@]} -gt 0 ] || { echo "game-folders.txt names no folder"; exit 2; }

bad=0
files=0
while IFS= read -r file; do
  files=$((files + 1))
  from=${file%%/*}
  while IFS=: read -r line target; do
    [ -n "$target" ] || continue
    case $target in
      ../* | */../*)
        echo "$file:$line includes $target: a relative path, which no floor can be read from (name it from the source root)"
        bad=$((bad + 1))
        continue
        ;;
    esac
    to=${target%%/*}
    [ "$to" != "$target" ] || continue  # beside the file itself
    [ -n "${floor[$to]+x}" ] || continue  # not one of the game's folders
    [ "$to" = "$from" ] && continue
    if [ "${floor[$to]}" -gt "${floor[$from]}" ]; then
      echo "$file:$line includes $target: $from (floor ${floor[$from]}) may not include" \
        "$to (floor ${floor[$to]}), a floor above"
      bad=$((bad + 1))
    elif [ "${floor[$to]}" -eq "${floor[$from]}" ]; then
      echo "$file:$line includes $target: $from may not include $to, its sibling on" \
        "floor ${floor[$from]}"
      bad=$((bad + 1))
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' "$file" |
    sed -E 's/^([0-9]+):[^"<]*["<]([^">]*)[">].*/\1:\2/')
done < <(find "${folders[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

[ "$files" -gt 0 ] || { echo "no sources in the folders of game-folders.txt under $root"; exit 2; }
if [ "$bad" -gt 0 ]; then
  echo "$bad include(s) against the game's floors"
  exit 1
fi
echo "$files files of ${#folders[@]} folders on $n floors keep to their floors"
