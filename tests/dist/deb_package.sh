#!/usr/bin/env bash
# Looks inside the Debian package that `make deb` built: the files a desktop
# needs, the package's dependencies by name, a valid desktop entry and
# metainfo, and a binary that runs on the packaged content.
set -euo pipefail
deb=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() {
  echo "package-deb: $*" >&2
  exit 1
}
[ -f "$deb" ] || fail "no package at $deb (make deb builds it)"

dpkg-deb -c "$deb" | awk '{print $1, $2, $6}' >"$out/list"
# Read from a file, not a pipe: under pipefail a `grep -q` that stops early
# would fail the pipe (its writer gets SIGPIPE) on a long list.
awk '{print $3}' "$out/list" >"$out/paths"
has() { grep -qx "$1" "$out/paths"; }
for f in usr/games/kettlefern usr/share/kettlefern/build.json usr/share/kettlefern/scenes/menu.json \
  usr/share/applications/ru.ovenmoth.kettlefern.desktop usr/share/metainfo/ru.ovenmoth.kettlefern.metainfo.xml \
  usr/share/icons/hicolor/scalable/apps/kettlefern.svg usr/share/man/man6/kettlefern.6.gz \
  usr/share/doc/kettlefern/copyright; do
  has "./$f" || fail "missing /$f"
done
for s in 16 22 24 32 48 64 128 256; do
  has "./usr/share/icons/hicolor/${s}x${s}/apps/kettlefern.png" || fail "missing ${s}x${s} icon"
done
stray=$(grep -v -e '^\./$' -e '^\./usr/$' -e '^\./usr/games/' -e '^\./usr/share/' "$out/paths" || true)
[ -z "$stray" ] || fail "files outside /usr/games and /usr/share: $stray"
bad=$(awk '$2 != "root/root"' "$out/list")
[ -z "$bad" ] || fail "files not owned by root: $bad"
grep -q '^-rwxr-xr-x .* \./usr/games/kettlefern$' "$out/list" || fail "the binary is not mode 755"

[ "$(dpkg-deb -f "$deb" Package)" = kettlefern ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section is not games"
depends=$(dpkg-deb -f "$deb" Depends)
for p in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libbox2d2 \
  libfontconfig1 fonts-dejavu-core; do
  echo "$depends" | tr ',' '\n' | sed 's/^ *//' | grep -q "^$p\( \|$\)" || fail "Depends lacks $p: $depends"
done
if echo "$depends" | grep -q -- '-dev'; then fail "Depends names a -dev package: $depends"; fi

dpkg-deb -x "$deb" "$out/root"
desktop-file-validate "$out/root/usr/share/applications/ru.ovenmoth.kettlefern.desktop" ||
  fail "the desktop entry does not validate"
appstreamcli validate --no-net "$out/root/usr/share/metainfo/ru.ovenmoth.kettlefern.metainfo.xml" ||
  fail "the metainfo does not validate"
zcat "$out/root/usr/share/man/man6/kettlefern.6.gz" >"$out/man"
grep -q '^\.TH KETTLEFERN 6' "$out/man" || fail "man page"
"$out/root/usr/games/kettlefern" --check-content || fail "the packaged binary does not load its content"
echo "package-deb: $(basename "$deb"), Depends: $depends"
