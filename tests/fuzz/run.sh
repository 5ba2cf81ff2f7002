#!/usr/bin/env bash
# Runs one fuzz target: first every input that ever crashed it (crashes/TARGET/),
# then a fuzzing session of SECONDS over its seeds from our own tree.
#
#   run.sh check|fuzz TARGET FUZZER SECONDS OUT
#
# OUT/TARGET/corpus keeps what the fuzzer learns between runs; a new crash is
# saved in OUT/TARGET/artifacts/ and fails the run, naming the file to record
# under crashes/TARGET/. Crashes listed in known-crashes.txt (a fault that is
# being mended elsewhere) are still run and reported, but fail nothing, and a
# fuzzing session that finds one of them again (the sanitizer report names its
# signature) does not fail either. `check` is the short run of make check;
# `fuzz` the long one of make fuzz, the same but for the time.
set -uo pipefail
mode=$1 target=$2 fuzzer=$3 seconds=$4 out=$5
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
work="$out/$target"
mkdir -p "$work/corpus" "$work/artifacts"

case $target in
  scene) seeds=("$here/corpus/scene" "$root/content/scenes" "$root/tests/fixtures/engine"
    "$root/tests/fixtures/menu" "$root/tests/fixtures/story" "$root/tests/fixtures/rooms"
    "$root/tests/fixtures/playscript" "$root/tests/fixtures/platform/scenes") ;;
  prefs) seeds=("$here/corpus/prefs") ;;
  playscript) seeds=("$here/corpus/playscript" "$root/tests/play") ;;
  sound) seeds=("$here/corpus/sound" "$root/content/sounds") ;;
  *) echo "run.sh: unknown target $target" >&2; exit 2 ;;
esac
# The engine's own log goes to stderr, which the fuzzer closes (-close_fd_mask=2:
# its messages and the sanitizers' reports still come out, the targets' own on
# stdout).
# The time and memory limits make a blow-up (an input that runs for seconds or
# takes gigabytes) fail the run like a crash.
options=(-timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=2048 -print_final_stats=1 -close_fd_mask=2)
[ -f "$here/$target.dict" ] && options+=("-dict=$here/$target.dict")
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

# known-crashes.txt: "TARGET FILE SIGNATURE...", FILE under crashes/TARGET/.
known_files=() known_signatures=()
while read -r t file signature; do
  [ "$t" = "$target" ] || continue
  known_files+=("$file")
  known_signatures+=("$signature")
done < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$here/known-crashes.txt")
is_known() {
  local f
  for f in "${known_files[@]}"; do [ "$f" = "$1" ] && return 0; done
  return 1
}

failed=0
log="$work/last.log"
for input in "$here/crashes/$target"/*; do
  [ -f "$input" ] || continue
  name=$(basename "$input")
  if "$fuzzer" "${options[@]}" "$input" >"$log" 2>&1; then
    if is_known "$name"; then
      echo "fuzz-$target: known crash $name no longer crashes: take it out of tests/fuzz/known-crashes.txt"
    else
      echo "fuzz-$target: $name holds"
    fi
  elif is_known "$name"; then
    echo "fuzz-$target: $name still crashes (known, being mended; not failing)"
  else
    echo "fuzz-$target: FAIL: recorded crash $name crashes again:"
    tail -n 40 "$log"
    failed=1
  fi
done

echo "fuzz-$target: $mode, ${seconds}s over ${seeds[*]#"$root/"}"
"$fuzzer" "${options[@]}" -max_total_time="$seconds" -artifact_prefix="$work/artifacts/" \
  "$work/corpus" "${seeds[@]}" >"$log" 2>&1
rc=$?
grep -E '^(#[0-9]+[[:space:]]+(INITED|DONE)|stat::number_of_executed_units|stat::new_units_added)' "$log"
if [ $rc -ne 0 ]; then
  artifact=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -n 1)
  for sig in "${known_signatures[@]}"; do
    if [ -n "$sig" ] && grep -qF -- "$sig" "$log"; then
      echo "fuzz-$target: found a known crash again ($sig): ${artifact:-no input saved}; not failing"
      exit $failed
    fi
  done
  tail -n 60 "$log"
  echo "fuzz-$target: FAIL: a new crash, input ${artifact:-not saved}"
  echo "  replay: $fuzzer ${artifact:-INPUT}"
  echo "  record it: cp ${artifact:-INPUT} $here/crashes/$target/"
  exit 1
fi
[ $failed -eq 0 ] && echo "fuzz-$target: no crash"
exit $failed
