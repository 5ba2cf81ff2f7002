#!/usr/bin/env bash
# Installs the Debian packages Kettlefern needs to build, test and play.
# Only what is missing is installed; every command run is printed first.
set -euo pipefail

packages=(
  build-essential cmake pkg-config clang-format ccache
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  librsvg2-common
  libbox2d-dev nlohmann-json3-dev libcli11-dev
  libfontconfig-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-apps x11-utils xdotool
  librsvg2-bin desktop-file-utils appstream dpkg-dev file debhelper lintian gettext
  clang libclang-rt-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# Optional: a JDK runs the device bridge's Android plug-in in a JVM test, which is left out
# without one. Any installed JDK will do; KF_NO_JDK=1 skips installing one (it is large).
if [ "${KF_NO_JDK:-0}" != 1 ] && ! command -v javac >/dev/null 2>&1; then
  missing+=(default-jdk-headless)
fi

if [ ${#missing[@]} -eq 0 ]; then
  echo "deps: everything is installed"
  exit 0
fi

echo "deps: missing: ${missing[*]}"
run() {
  echo "+ $*"
  "$@"
}
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "deps: these packages are missing and there is no sudo; install them as root: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
run "${sudo[@]}" apt-get update -qq
run "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
