#!/usr/bin/env bash
# A gamepad in the window on a machine without one: --virtual-pad plugs a
# virtual controller into SDL, which the game finds through the device-added
# event and reads like any pad. In the skirmish, on a record whose tutorials
# are done, the left stick walks the soldier, the right stick fires and pad
# button 2 (the grenade) reaches the game; a pad left still does none of it.
# Bad pad files are refused with exit 2 and one clear line before anything
# runs, and headless runs refuse the option. Needs a display (skips without).
set -euo pipefail
. "$(dirname "$0")/refusals.sh"
game=$1
save_tool=$2
if [ -z "${DISPLAY:-}" ]; then
  echo "no display: the virtual pad plays into a window"
  exit 77
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

"$game" --headless --frames 60 --seed 11 --data-dir "$dir/record" >/dev/null
"$save_tool" show "$dir/record/player_arcade2.dat" \
  | jq '.TutorialsData |= with_entries(if (.value | type) == "boolean" then .value = true else . end)' \
  | "$save_tool" write "$dir/record/player_arcade2.dat"
"$save_tool" show "$dir/record/player_arcade2.dat" | jq -e '.TutorialsData.basicTutorialCompleted' >/dev/null

# Walk ahead from frame 10; from frame 120 aim right with the stick at the
# rim (it fires) and slow down; tap the grenade button on frame 200.
cat >"$dir/fight.pad" <<'IN'
vantorak-input 1
frames 300
0 pad 0 connect Test\040Pad
10 padaxis 0 lefty 1
120 padaxis 0 rightx 1
120 padaxis 0 lefty 0.6
200 keydown joystick button 2
204 keyup joystick button 2
IN
printf 'vantorak-input 1\nframes 300\n' >"$dir/still.pad"

# The capture makes the window run its frames whether or not it has the
# focus (other tests open windows on the same display).
skirmish() {
  rm -rf "$dir/run-$1"
  cp -r "$dir/record" "$dir/run-$1"
  rc=0
  VANTORAK_LEADERBOARD_ENABLED=false "$game" --game-mode CAMPAIGN --scene Scenes/TEST/Skirmish --seed 11 \
    --width 640 --height 360 --data-dir "$dir/run-$1" --seconds 5 --virtual-pad "$dir/$1.pad" \
    --report "$dir/$1.json" --record "$dir/$1.input" --screenshot "$dir/$1.png" >/dev/null 2>"$dir/$1.err" || rc=$?
  if [ "$rc" != 0 ]; then
    echo "$1: exit $rc"; cat "$dir/$1.err"; cat "$dir/run-$1/vantorak.log" 2>/dev/null || true; exit 1
  fi
}
skirmish fight
skirmish still

# The pad went the real way: the game's recording of what it read holds
# the pad SDL announced, under its name, its stick and its button.
grep -qx '[0-9]* pad 0 connect Test\\040Pad' "$dir/fight.input" \
  || { echo "the game never saw the pad arrive"; cat "$dir/fight.input"; exit 1; }
grep -qx '[0-9]* padaxis 0 lefty 1' "$dir/fight.input" || { echo "the left stick never reached the game"; exit 1; }
grep -qx '[0-9]* keydown joystick 1 button 2' "$dir/fight.input" \
  || { echo "the grenade button never reached the game"; exit 1; }
grep -qx '[0-9]* pad 0 connect Virtual\\040Controller' "$dir/still.input" || { echo "the still pad never arrived"; exit 1; }

# Window frames take real time, so on a loaded machine the five seconds of
# frames cover more of the fight and the soldier may fall in it: an ended
# level counts as started.
jq -e '.frames == 300 and (.level.gameStarted or .level.isGameOver) and .player.pathLength > 1.5' "$dir/fight.json" \
  >/dev/null || { echo "the left stick did not start the game or walk the soldier"; cat "$dir/fight.json"; exit 1; }
jq -e '.player.distanceFromCentre > 7.36 and .player.distanceFromCentre < 8.14' "$dir/fight.json" >/dev/null \
  || { echo "the walk left the planet's surface"; cat "$dir/fight.json"; exit 1; }
# Long real frames on a loaded machine let the ball settle a few centimetres
# as it lands: far below any walk.
jq -e '(.level.gameStarted | not) and .player.pathLength < 0.5' "$dir/still.json" >/dev/null \
  || { echo "a pad left still moved the soldier"; cat "$dir/still.json"; exit 1; }
still_ammo=$(jq .player.ammo "$dir/still.json")
jq -e --argjson before "$still_ammo" '.player.ammo < $before or .level.bulletsAlive > 0' "$dir/fight.json" >/dev/null \
  || { echo "the right stick fired no shot (ammo $still_ammo before)"; cat "$dir/fight.json"; exit 1; }
test "$(jq .level.bulletsAlive "$dir/still.json")" = 0
echo "pad run: $(jq -c '{path: .player.pathLength, ammo: .player.ammo, bulletsAlive: .level.bulletsAlive}' \
  "$dir/fight.json"), still pad: ammo $still_ammo"

# Bad pad files and a headless run: exit 2, one clear line, no run (no save file).
printf 'vantorak-input 1\n0 padaxis 0 leftx\n' >"$dir/malformed.pad"
printf 'vantorak-input 1\n0 padaxis 0 leftx 1\n# keys belong to --input\n5 keydown w\n' >"$dir/keys.pad"
printf 'vantorak-input 1\n0 padaxis 1 leftx 1\n' >"$dir/second.pad"
rows=(
  "--virtual-pad $dir/missing.pad|--virtual-pad $dir/missing.pad: "
  "--virtual-pad $dir/malformed.pad|--virtual-pad $dir/malformed.pad: line 2: expected an axis name and a number"
  "--virtual-pad $dir/keys.pad|line 4: a virtual pad presses only pad buttons"
  "--virtual-pad $dir/second.pad|line 2: a virtual pad plays pad 0 only, not pad 1"
  "--headless --virtual-pad $dir/fight.pad|--virtual-pad plugs a pad into the window (not headless)"
  "--virtual-pad|--virtual-pad needs a file"
)
expect_refused "$game" "$dir" "" "${rows[@]}"
echo "window pad: ok"
