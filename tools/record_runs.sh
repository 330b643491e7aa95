#!/usr/bin/env bash
# Re-records the runs kept under tests/replays, each a level played by the built-in player with a
# fixed seed: run it after changing a level or the physics a recorded run goes through, then
# commit the files with the change. Usage: tools/record_runs.sh [path/to/metromorph]
# (default: the sanitizer build the tests use, build-asan/app/metromorph, built first).
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build-asan/app/metromorph}
if [ $# -eq 0 ]; then
  [ -f build-asan/CMakeCache.txt ] || { echo "no build-asan: run ./test.sh once first" >&2; exit 1; }
  cmake --build build-asan -j4 --target metromorph >/dev/null 2>&1 || { echo "the game does not build" >&2; exit 1; }
fi
out=tests/replays
mkdir -p "$out"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# name, seed, then how the level is chosen
runs=(
  "race_level7 7 --level 7"
  "transformation_level13 13 --level 13"
  "fight_level14 14 --level 14"
  "robot_wars_level3 3 --scene levels --level 3"
)
for run in "${runs[@]}"; do
  read -r name seed level <<<"$run"
  file="$out/$name.replay"
  rm -rf "$scratch/data"
  if ! "$game" --headless --autoplay --seconds 240 --seed "$seed" $level --record "$file" --data-dir "$scratch/data" >"$scratch/log" 2>&1; then
    echo "$name: the built-in player did not win; nothing kept" >&2
    tail -5 "$scratch/log" >&2
    rm -f "$file"
    exit 1
  fi
  rm -rf "$scratch/data"
  if ! "$game" --headless --replay "$file" --data-dir "$scratch/data" >"$scratch/log" 2>&1; then
    echo "$name: recorded, but it does not replay as recorded" >&2
    grep -E "Replay" "$scratch/log" >&2 || true
    exit 1
  fi
  echo "$file: $(grep -o 'ended won after [0-9]* frames' "$scratch/log")"
done
