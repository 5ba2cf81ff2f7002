#!/usr/bin/env bash
# Installs the game into staging folders and plays it from there as a user
# would: from another working folder, on the installed content only, saving
# into $XDG_DATA_HOME and never into the install folder. An installed binary
# whose content is gone must fail and name the installed folder, not fall
# back to the source tree.
set -euo pipefail
build=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "install-staged: $*" >&2
  exit 1
}

# A distribution's install: prefix /usr into a staging folder.
DESTDIR="$work/stage" cmake --install "$build" --prefix /usr >"$work/install.log"
usr="$work/stage/usr"
bin="$usr/games/kettlefern"
[ -x "$bin" ] || fail "no $bin"
[ ! -e "$usr/bin/kettlefern" ] || fail "prefix /usr puts the binary in bin, not games"
for f in share/kettlefern/build.json share/doc/kettlefern/LICENSE share/doc/kettlefern/copyright \
  share/doc/kettlefern/README.md share/man/man6/kettlefern.6.gz \
  share/applications/ru.ovenmoth.kettlefern.desktop share/metainfo/ru.ovenmoth.kettlefern.metainfo.xml \
  share/icons/hicolor/scalable/apps/kettlefern.svg share/icons/hicolor/48x48/apps/kettlefern.png; do
  [ -s "$usr/$f" ] || fail "missing $f"
done

# A user's own install: any other prefix puts the binary in bin.
cmake --install "$build" --prefix "$work/home/.local" >>"$work/install.log"
[ -x "$work/home/.local/bin/kettlefern" ] || fail "prefix ~/.local: no bin/kettlefern"

# Play from elsewhere, with a script copied out of the source tree.
cp "$src/tests/play/menu_start.play" "$work/start.play"
mkdir -p "$work/cwd" "$work/xdg"
snapshot() { (cd "$work/stage" && find . -printf '%p %s %T@\n' | sort); }
snapshot >"$work/before"
(cd "$work/cwd" && XDG_DATA_HOME="$work/xdg" "$bin" --headless --seed 1 --script ../start.play) ||
  fail "the staged binary did not play the script"
[ -d "$work/xdg/kettlefern" ] || fail "no saves folder in \$XDG_DATA_HOME/kettlefern"
(cd "$work/cwd" && XDG_DATA_HOME="$work/xdg" "$bin" --headless --frames 30 \
  --screenshot-dir "$work/shots") || fail "the staged binary did not run 30 frames"
[ -s "$work/shots/last.png" ] || fail "no screenshot where asked"
(cd "$work/cwd" && XDG_DATA_HOME="$work/xdg" "$work/home/.local/bin/kettlefern" --check-content \
  >/dev/null) || fail "the ~/.local binary does not find its content"
snapshot >"$work/after"
diff "$work/before" "$work/after" >&2 || fail "the game wrote into its install folder"
[ -z "$(ls -A "$work/cwd")" ] || fail "the game wrote into the working folder: $(ls -A "$work/cwd")"

# Moved as a whole, the install still finds its content.
mv "$work/stage" "$work/moved"
"$work/moved/usr/games/kettlefern" --check-content >/dev/null || fail "a moved install lost its content"

# Without its content the installed binary fails, and does not use the sources.
mv "$work/moved/usr/share/kettlefern" "$work/moved/usr/share/away"
if "$work/moved/usr/games/kettlefern" --check-content >"$work/out" 2>&1; then
  fail "an installed binary without content ran: $(cat "$work/out")"
fi
grep -qF "$work/moved/usr/share/kettlefern" "$work/out" || fail "the error does not name the installed folder: $(cat "$work/out")"
if grep -qF "$src" "$work/out"; then fail "an installed binary looked in the source tree: $(cat "$work/out")"; fi
echo "install-staged: /usr/games and ~/.local/bin installs play on their own content"
