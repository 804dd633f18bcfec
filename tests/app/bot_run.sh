#!/usr/bin/env bash
# Lets the bot play the rifle arcade from a fresh record, once per seed, and
# checks what a player would: enough seeds reach the wave asked for, and the
# log holds no error but the one a new record writes (no save file yet).
#   bot_run.sh VANTORAK SECONDS MIN_WAVE NEEDED SEED...
set -euo pipefail
game=$1 seconds=$2 min_wave=$3 needed=$4
shift 4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run_seed() {
  local seed=$1 dir="$work/seed$1"
  mkdir -p "$dir"
  VANTORAK_LEADERBOARD_ENABLED=false "$game" --headless --autoplay --scene Scenes/ARCADE/ARCADE_RIFLE \
    --seconds "$seconds" --seed "$seed" --data-dir "$dir" --report "$dir/report.json" >"$dir/out.txt" 2>&1 ||
    echo "exit $?" >"$dir/failed"
}

for seed in "$@"; do run_seed "$seed" & done
wait

reached=0 bad=0
for seed in "$@"; do
  dir="$work/seed$seed"
  if [[ -e "$dir/failed" ]]; then
    echo "seed $seed: the run failed ($(cat "$dir/failed")):"; tail -n 20 "$dir/out.txt"; bad=1; continue
  fi
  wave=$(jq -r '.level.wavesReached' "$dir/report.json")
  kills=$(jq -r '.level.enemiesKilled' "$dir/report.json")
  over=$(jq -r '.level.isGameOver' "$dir/report.json")
  echo "seed $seed: wave $wave, $kills kills, game over: $over"
  (( wave >= min_wave )) && reached=$((reached + 1))
  errors=$(grep -E '^[0-9-]+ [0-9:.]+ (error|critical) ' "$dir/vantorak.log" | grep -v 'SAVE FILE NOT FOUND' || true)
  if [[ -n "$errors" ]]; then
    echo "seed $seed: errors in the log:"; echo "$errors" | head -n 10; bad=1
  fi
done
echo "$reached of $# seeds reached wave $min_wave (needed: $needed)"
(( reached >= needed )) || bad=1
exit $bad
