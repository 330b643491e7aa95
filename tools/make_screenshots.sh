#!/usr/bin/env bash
# Takes the README's screenshots again (docs/screenshots/*.png), each a run of the game on a
# virtual display of its own with a fixed seed: the built-in player plays, and the picture is the
# last frame of the run. Run it after changing how the game looks, then look at every picture
# before committing them. Usage: tools/make_screenshots.sh [path/to/metromorph] [name...]
# (default: a Release build in build-rel, built first; with names, only those pictures).
set -euo pipefail
cd "$(dirname "$0")/.."
game=build-rel/app/metromorph
if [ $# -gt 0 ] && [ -x "$1" ]; then
  game=$1
  shift
else
  source scripts/setup.sh
  mm_build build-rel -DCMAKE_BUILD_TYPE=Release -DMM_TESTS=OFF -DMM_BENCH=OFF
fi
command -v Xvfb >/dev/null || { echo "Xvfb is needed (Debian's xvfb)" >&2; exit 1; }
out=docs/screenshots
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# name, seconds of game time, then how the run starts
shots=(
  "main_menu 3"
  "vehicle_carousel 3 --scene PlayerSelection"
  "mission_screen 3 --scene MissionSelection"
  "level1_city_drive 14 --level 1 --autoplay"
  "level1_pickup 24 --level 1 --autoplay"
  "level1_flight 34 --level 1 --autoplay"
  "level3_race 14 --level 3 --autoplay"
  "level6_sea_port 16 --level 6 --autoplay"
  "level7_race 12 --level 7 --autoplay"
  "level9_quay 30 --level 9 --autoplay"
  "level10_race 12 --level 10 --autoplay"
  "robot_morph 12 --level 11 --autoplay"
  "robot_car_form 16 --level 11 --autoplay"
  "robot_bike_parking 26 --level 12 --autoplay"
  "robot_helicopter 20 --level 13 --autoplay"
  "robot_fight_kill_camera 36 --level 14 --autoplay"
  "hero_bat 20 --level 16 --autoplay"
  "hero_rifle 32 --level 16 --autoplay"
  "hero_escape 20 --level 17 --autoplay"
  "hero_helicopter 26 --level 18 --autoplay"
  "hero_fight 30 --level 20 --autoplay"
  "robot_wars 14 --scene levels --level 3 --autoplay"
)

# Consent given, as a player who has pressed OK, so no dialog covers the menus.
seed_prefs() {
  mkdir -p "$1"
  python3 - "$1/prefs.sqlite" <<'EOF'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)")
for key in ("showConsent", "setConsent"):
    db.execute("INSERT OR REPLACE INTO prefs VALUES (?, 1)", (key,))
db.commit()
EOF
}

shoot() {
  local name=$1 seconds=$2 display=$3
  shift 3
  local run=$scratch/$name
  mkdir -p "$run"
  seed_prefs "$run/data"
  Xvfb ":$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
  local xvfb=$!
  sleep 1
  if DISPLAY=":$display" XDG_CONFIG_HOME=$run/config XDG_DATA_HOME=$run/share XDG_STATE_HOME=$run/state \
    XDG_CACHE_HOME=$run/cache "$game" --data-dir "$run/data" --seed 3 --seconds "$seconds" "$@" \
    --screenshot "$out/$name.png" >"$run/log" 2>&1 || grep -q "Screenshot written" "$run/log"; then
    echo "$out/$name.png"
  else
    echo "$name: no picture" >&2
    tail -3 "$run/log" >&2
  fi
  kill "$xvfb" 2>/dev/null || true
}

wanted=" $* "
display=$((100 + RANDOM % 400))
jobs=0
for shot in "${shots[@]}"; do
  read -r name seconds args <<<"$shot"
  if [ $# -gt 0 ] && [[ $wanted != *" $name "* ]]; then continue; fi
  # shellcheck disable=SC2086  # the start options are words
  shoot "$name" "$seconds" "$display" $args &
  display=$((display + 1))
  jobs=$((jobs + 1))
  if [ $((jobs % 4)) -eq 0 ]; then wait; fi
done
wait
