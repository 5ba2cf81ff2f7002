#!/usr/bin/env bash
# The translations in gettext's format hold together: po/kettlefern.pot is exactly the template
# the English texts make (else `make po` rewrites it and merges it into every translation), and
# every translation po/LINGUAS lists translates every entry of it and passes msgfmt's checks.
set -euo pipefail
textgen=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "po-check: $*" >&2
  exit 1
}
"$textgen" pot "$work/kettlefern.pot"
cmp -s "$work/kettlefern.pot" "$src/po/kettlefern.pot" ||
  fail "po/kettlefern.pot is not what the English texts make: run make po"
for code in $(sed -e 's/#.*//' "$src/po/LINGUAS"); do
  po="$src/po/$code.po"
  [ -f "$po" ] || fail "po/LINGUAS lists $code, and there is no po/$code.po"
  msgfmt --check --statistics -o /dev/null "$po" 2>"$work/stats" || {
    cat "$work/stats" >&2
    fail "po/$code.po does not compile"
  }
  if grep -q 'untranslated\|fuzzy' "$work/stats"; then
    fail "po/$code.po leaves texts untranslated: $(cat "$work/stats")"
  fi
  msgcmp "$po" "$work/kettlefern.pot" || fail "po/$code.po does not cover the template"
  echo "po-check: $code: $(cat "$work/stats")"
done
