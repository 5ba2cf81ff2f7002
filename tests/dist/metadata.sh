#!/usr/bin/env bash
# The desktop entry and the metainfo validate (the latter also in the form it
# takes once screenshots are listed), and the manual page names every option
# of `kettlefern --help`.
set -euo pipefail
bin=$1
dist=$2
out=$3
desktop-file-validate "$dist/ru.ovenmoth.kettlefern.desktop"
appstreamcli validate --no-net "$out/ru.ovenmoth.kettlefern.metainfo.xml"
appstreamcli validate --no-net "$out/check/ru.ovenmoth.kettlefern.metainfo.xml"
missing=()
for opt in $("$bin" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
  grep -qF -- "${opt//-/\\-}" "$dist/kettlefern.6" || missing+=("$opt")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "dist-metadata: kettlefern.6 does not describe ${missing[*]}" >&2
  exit 1
fi
echo "dist-metadata: desktop entry and metainfo valid, every option in the manual page"
