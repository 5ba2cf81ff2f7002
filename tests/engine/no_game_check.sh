#!/usr/bin/env bash
# The engine knows nothing of the game: no file under engine/ includes a
# header from a game folder (game-folders.txt, app/ among them) or names a class or
# struct that a game header defines (a whole-word match, comments included:
# an example in the engine's comments should not borrow the game's names).
# The engine's own tests (tests/engine) include no game header either; their
# binary links without the game, but a header alone could still slip in.
# Usage: no_game_check.sh SOURCE_ROOT
set -euo pipefail
root=${1:-.}
cd "$root"

folders=()
while read -r line; do
  line=${line%%#*}
  read -ra words <<<"$line"
  folders+=("${words[@]}")
done <game-folders.txt

fail=0
engine_files=$(find engine -name '*.h' -o -name '*.cpp' | sort)
test_files=$(find tests/engine -name '*.h' -o -name '*.cpp' | sort)

# Includes of a game header.
alternatives=$(IFS='|'; echo "${folders[*]}")
if hits=$(grep -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($alternatives)/" $engine_files $test_files); then
  echo "engine/ or tests/engine/ include game headers:" >&2
  echo "$hits" >&2
  fail=1
fi

# Classes and structs defined (not merely declared) in the game's headers.
present=()
for f in "${folders[@]}"; do [ -d "$f" ] && present+=("$f"); done
names=$(find "${present[@]}" -name '*.h' -print0 |
  xargs -0 -r grep -hoE '^[[:space:]]*(class|struct)[[:space:]]+[A-Za-z_][A-Za-z0-9_]*[[:space:]]*(final[[:space:]]*)?[:{]' |
  sed -E 's/^[[:space:]]*(class|struct)[[:space:]]+([A-Za-z0-9_]+).*/\2/' | sort -u)
count=$(echo "$names" | grep -c . || true)
if [ "$count" -eq 0 ]; then
  echo "found no game classes to look for: is $root the source root?" >&2
  exit 1
fi
if hits=$(grep -nwF -f <(echo "$names") $engine_files); then
  echo "engine/ names game classes:" >&2
  echo "$hits" >&2
  fail=1
fi

if [ "$fail" -ne 0 ]; then exit 1; fi
echo "engine: $(echo "$engine_files" | wc -l) files name none of $count game classes; they and $(echo "$test_files" | wc -l) engine test files include no game header"
