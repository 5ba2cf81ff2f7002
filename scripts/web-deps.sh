#!/usr/bin/env bash
# Sets a Debian machine up for the WebAssembly build (`make web-deps`): installs what is
# missing of emscripten and the headless browser the web tests run in, adds a source entry
# (deb-src) for the Debian archive the machine already installs from, and unpacks the
# sources of the libraries the game links into the web build's cache, outside the tree:
#   ${KF_WEB_CACHE:-$HOME/.cache/kettlefern-web}/src/NAME-VERSION/
# scripts/web-libs.sh builds them from there. Nothing but Debian's archive is used; what is
# already there is left alone, so a second run changes nothing and downloads nothing.
# Every command that changes the machine is printed first.
set -euo pipefail

cache=${KF_WEB_CACHE:-$HOME/.cache/kettlefern-web}

# The host tools: the compiler, the node modules its optimiser loads (acorn; the node on the
# machine may be another build than Debian's, which finds them only through NODE_PATH), the
# browser, and the headers of the two header-only libraries (the web build uses them as they
# are installed here), and the websocket client the page test talks to the browser through.
packages=(emscripten node-acorn chromium dpkg-dev nlohmann-json3-dev libcli11-dev python3-websocket)

# The libraries built for wasm: their Debian source packages.
sources=(libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer freetype harfbuzz box2d)

run() {
  echo "+ $*"
  "$@"
}
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  sudo=(false)
fi
export DEBIAN_FRONTEND=noninteractive
# Other builds on the machine may hold apt's lock for a while: wait for it, not fail.
apt_opts=(-o DPkg::Lock::Timeout=900)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# The deb-src entries: the same archive, components and key as each "deb" entry of the
# machine for its own release (its codename, with its -updates and -security suites), in a
# file of our own, so that the sources are those of the versions the machine installs. deb822 .sources
# files and one-line sources.list entries are both read.
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
if [ -z "$codename" ]; then
  echo "web-deps: /etc/os-release names no release codename; is this Debian?" >&2
  exit 1
fi
srcfile=/etc/apt/sources.list.d/kettlefern-web-src.sources
entries=$(
  {
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] && [ "$f" != "$srcfile" ] && cat "$f" && echo
    done
  } | awk -v codename="$codename" '
    function flush(   n, i, parts, keep) {
      keep = ""
      n = split(suites, parts, " ")
      for (i = 1; i <= n; i++)
        if (parts[i] == codename || parts[i] == codename "-updates" || parts[i] == codename "-security")
          keep = keep (keep == "" ? "" : " ") parts[i]
      if (types ~ /(^| )deb( |$)/ && uris != "" && keep != "") {
        print "Types: deb-src"
        print "URIs: " uris
        print "Suites: " keep
        print "Components: " comps
        if (signed != "") print "Signed-By: " signed
        print ""
      }
      types = uris = suites = comps = signed = ""
    }
    /^[ \t]*#/ { next }
    /^[ \t]*$/ { flush(); next }
    {
      key = $1; sub(/:$/, "", key); $1 = ""; sub(/^ +/, "")
      if (key == "Types") types = $0
      else if (key == "URIs") uris = $0
      else if (key == "Suites") suites = $0
      else if (key == "Components") comps = $0
      else if (key == "Signed-By") signed = $0
    }
    END { flush() }'
  if [ -f /etc/apt/sources.list ]; then
    awk -v codename="$codename" '
      $1 == "deb" {
        i = 2; opts = ""
        if ($2 ~ /^\[/) { while ($i !~ /\]$/) { opts = opts " " $i; i++ } opts = opts " " $i; i++ }
        suite = $(i + 1)
        if (suite != codename && suite != codename "-updates" && suite != codename "-security") next
        signed = ""
        if (match(opts, /signed-by=[^] ]+/)) signed = substr(opts, RSTART + 10, RLENGTH - 10)
        comps = ""; for (j = i + 2; j <= NF; j++) comps = comps (comps == "" ? "" : " ") $j
        print "Types: deb-src"; print "URIs: " $i; print "Suites: " suite
        print "Components: " comps; if (signed != "") print "Signed-By: " signed; print ""
      }' /etc/apt/sources.list
  fi
)
if [ -z "$entries" ]; then
  echo "web-deps: found no Debian archive for $codename in /etc/apt/sources.list{,.d}" >&2
  exit 1
fi
entries="# The sources of the Debian archive this machine installs from, for the web build
# of Kettlefern (scripts/web-deps.sh writes this file; deleting it is harmless).
$entries"

need_update=0
if [ ! -f "$srcfile" ] || [ "$(cat "$srcfile")" != "$entries" ]; then
  echo "web-deps: adding the source entry $srcfile"
  if [ "${sudo[0]:-}" = false ]; then
    echo "web-deps: writing $srcfile needs root (or sudo)" >&2
    exit 1
  fi
  printf '%s\n' "$entries" | run "${sudo[@]}" tee "$srcfile" >/dev/null
  need_update=1
fi
# The source lists may be missing though the entry is there (a cleaned apt cache).
if [ $need_update = 0 ] && ! apt-cache showsrc --only-source libsdl2 2>/dev/null | grep -q '^Version:'; then
  need_update=1
fi
if [ ${#missing[@]} -gt 0 ]; then
  need_update=1
fi

if [ $need_update = 1 ]; then
  if [ "${sudo[0]:-}" = false ]; then
    echo "web-deps: these need root (or sudo): apt-get update; install ${missing[*]:-nothing}" >&2
    exit 1
  fi
  run "${sudo[@]}" apt-get "${apt_opts[@]}" update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "web-deps: missing: ${missing[*]}"
  run "${sudo[@]}" apt-get "${apt_opts[@]}" install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "web-deps: emscripten, chromium and the headers are installed"
fi

# The sources, each unpacked once into src/NAME-UPSTREAMVERSION (apt-get source's own
# folder name); src/NAME.version holds the Debian version unpacked, which web-libs.sh
# stamps its builds with. A newer version in the archive is unpacked beside the old.
mkdir -p "$cache/src"
cd "$cache/src"
for s in "${sources[@]}"; do
  version=$(apt-cache showsrc --only-source "$s" | awk '/^Version:/ { print $2 }' | sort -V | tail -n 1)
  if [ -z "$version" ]; then
    echo "web-deps: the archive has no source package $s" >&2
    exit 1
  fi
  if [ -f "$s.version" ] && [ "$(cat "$s.version")" = "$version" ] && [ -d "$(cat "$s.dir" 2>/dev/null)" ]; then
    continue
  fi
  echo "web-deps: unpacking the source of $s $version into $cache/src"
  # Run as root, apt warns that its download is unsandboxed (the _apt user cannot write
  # here); the download is the same.
  run apt-get "${apt_opts[@]}" source -qq "$s=$version"
  upstream=${version#*:}
  dir=$s-${upstream%-*}
  if [ -z "$dir" ] || [ ! -d "$dir" ]; then
    echo "web-deps: apt-get source $s left no folder in $cache/src" >&2
    exit 1
  fi
  echo "$version" >"$s.version"
  echo "$cache/src/$dir" >"$s.dir"
done
echo "web-deps: sources in $cache/src:"
for s in "${sources[@]}"; do
  echo "  $s $(cat "$cache/src/$s.version") $(cat "$cache/src/$s.dir")"
done
