#!/usr/bin/env bash
# The monkey soak: a seeded random player (kf_monkey) plays every scene of the
# build list headless for FRAMES frames, in chunks of play scripts, each chunk a
# new start of the program on the same data folder. Fails on a crash, a
# sanitizer's report, a failed or unparsable script, a hang (a chunk that
# outlives its time) or a lost save (prefs.json must parse after every chunk,
# keep every key it had and hold the key the chunk wrote), and prints how to
# replay it.
#
#   soak.sh KETTLEFERN KF_MONKEY CONTENT FRAMES SEED OUT [SCENE...]
#
# A chunk ends early when the player quits the game (Escape in the menu); the
# next chunk starts it again, as a player would. FRAMES counts frames played.
set -uo pipefail
bin=$1 monkey=$2 content=$3 frames=$4 seed=$5 out=$6
shift 6
chunk_frames=${KF_SOAK_CHUNK:-20000}
scenes=("$@")
if [ ${#scenes[@]} -eq 0 ]; then
  mapfile -t scenes < <("$monkey" --content "$content" --list-scenes) || exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
echo "soak: seed $seed, $frames frames a scene"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$here/../lsan.supp}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

fail() {  # scene chunk dir what
  local scene=$1 k=$2 dir=$3
  echo "soak: FAIL: scene $scene, chunk $k (seed $seed): $4"
  [ -f "$dir/run.log" ] && tail -n 40 "$dir/run.log"
  echo "  replay the chunk: rm -rf /tmp/kf-replay && cp -r $dir/data.before /tmp/kf-replay &&" \
    "$bin --headless --data-dir /tmp/kf-replay --seed $seed --scene $scene --content $content --script $dir/chunk-$k.play"
  echo "  replay the soak:  $0 $bin $monkey $content $frames $seed /tmp/kf-soak $scene"
  exit 1
}

for scene in "${scenes[@]}"; do
  dir="$out/scene-$scene"
  rm -rf "$dir"
  mkdir -p "$dir/data"
  played=0 k=0 starts=0 keys=""
  # A chunk that quits at once still counts a little, so the soak ends.
  max_chunks=$((frames / 1000 + 8))
  start=$SECONDS
  while [ $played -lt "$frames" ] && [ $k -lt $max_chunks ]; do
    n=$((frames - played < chunk_frames ? frames - played : chunk_frames))
    "$monkey" --seed "$seed" --scene "$scene" --chunk $k --frames $n --content "$content" \
      >"$dir/chunk-$k.play" || fail "$scene" $k "$dir" "the monkey could not write its script"
    rm -rf "$dir/data.before"
    cp -r "$dir/data" "$dir/data.before"
    # Headless frames run as fast as they can: a chunk far slower than that hangs.
    timeout -k 10 $((120 + n / 50)) "$bin" --headless --data-dir "$dir/data" --seed "$seed" \
      --scene "$scene" --content "$content" --script "$dir/chunk-$k.play" >"$dir/run.log" 2>&1
    rc=$?
    starts=$((starts + 1))
    [ $rc -eq 124 ] || [ $rc -eq 137 ] && fail "$scene" $k "$dir" "a hang: the chunk did not end in time"
    [ $rc -ne 0 ] && fail "$scene" $k "$dir" "the run ended with status $rc"
    grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$dir/run.log" &&
      fail "$scene" $k "$dir" "a sanitizer report"
    keys=$("$monkey" --check-save "$dir/data/prefs.json" --keys "$keys" --chunk $k 2>"$dir/save.log") ||
      fail "$scene" $k "$dir" "a lost save: $(cat "$dir/save.log")"
    ran=$(sed -n 's/^frame [0-9]*: monkey \(frame\|done\) //p' "$dir/run.log" | tail -n 1)
    grep -q ': monkey done ' "$dir/run.log" || ran=$(((${ran:-0} > 200 ? ${ran:-0} : 200)))
    played=$((played + ${ran:-0}))
    k=$((k + 1))
  done
  echo "soak: scene $scene: $played frames in $k chunks ($starts starts), $((SECONDS - start)) s, seed $seed: no crash, no lost save"
  rm -rf "$dir"
done
echo "soak: passed"
