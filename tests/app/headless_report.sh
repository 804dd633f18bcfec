#!/usr/bin/env bash
# Headless play with recorded input and JSON reports, end to end: the same
# seed and input give the same report byte for byte apart from frameCost
# (in the sandbox, and in the rifle arcade scene with the soldier walking);
# --seconds decides the length; bad input is refused with exit 2 before the
# run starts; a window run records input that a headless run plays back.
set -euo pipefail
. "$(dirname "$0")/refusals.sh"
game=$1
save_tool=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# A finger on the sandbox's kick button: the red ball, the report's player,
# goes elsewhere than without it.
cat >"$dir/kick.input" <<'IN'
vantorak-input 1
frames 40
30 touchdown 0 150 60
32 touchup 0 150 60
IN
run() { "$game" --headless --scene Sandbox --seed 11 --data-dir "$dir/data-$1" "${@:2}"; }
withoutCost() { sed '/"frameCost"/,$d' "$1"; }

out=$(run a --seconds 3 --input "$dir/kick.input" --report "$dir/a.json")
grep -qx "frames: 180" <<<"$out"  # the summary stays when the report goes to a file
grep -qx "scene: Sandbox" <<<"$out"
run b --seconds 3 --input "$dir/kick.input" --report - >"$dir/b.json"
run c --seconds 3 --report - >"$dir/quiet.json"

jq -e . "$dir/b.json" >/dev/null || { echo "--report - wrote more than one JSON object"; exit 1; }
if grep -q '^frames:' "$dir/b.json"; then echo "summary lines beside the report on standard output"; exit 1; fi
cmp <(withoutCost "$dir/a.json") <(withoutCost "$dir/b.json") || { echo "same seed and input, different reports"; exit 1; }
if cmp -s <(withoutCost "$dir/a.json") <(withoutCost "$dir/quiet.json"); then echo "the input changed nothing"; exit 1; fi

test "$(jq -c 'keys_unsorted' "$dir/a.json")" = '["scene","seed","frames","seconds","level","player","frameCost"]'
test "$(jq -c '.frameCost | keys_unsorted' "$dir/a.json")" = '["meanMs","p50Ms","p99Ms"]'
test "$(jq -c '.player | keys_unsorted' "$dir/a.json")" = \
  '["characterType","hitpoints","hitpointsMax","isAlive","position","planet","planetRadius","distanceFromCentre","pathLength","weapon","ammo","ammoSpecial","coins","powersTaken"]'
test "$(jq -c '[.scene, .seed, .frames, .seconds, .level]' "$dir/a.json")" = '["Sandbox",11,180,3,null]'
grep -qx '  "seconds": 3.0,' "$dir/a.json"
jq -e '.player.pathLength > 0 and (.player.position | length) == 3' "$dir/a.json" >/dev/null

# The rifle arcade scene with the leaderboard off, on a record whose basic
# tutorial is done: W held for four seconds starts the game and walks the
# soldier. Every run gets its own copy of that record, as the level may save.
"$game" --headless --frames 60 --seed 11 --data-dir "$dir/record" >/dev/null
"$save_tool" show "$dir/record/player_arcade2.dat" | jq '.TutorialsData.basicTutorialCompleted = true' \
  | "$save_tool" write "$dir/record/player_arcade2.dat"
"$save_tool" show "$dir/record/player_arcade2.dat" | jq -e '.TutorialsData.basicTutorialCompleted' >/dev/null
cat >"$dir/walk.input" <<'IN'
vantorak-input 1
frames 240
0 keydown w
IN
rifle() {
  rm -rf "$dir/rifle-$1"
  cp -r "$dir/record" "$dir/rifle-$1"
  VANTORAK_LEADERBOARD_ENABLED=false "$game" --headless --scene Scenes/ARCADE/ARCADE_RIFLE --seed 11 \
    --data-dir "$dir/rifle-$1" --seconds 5 "${@:2}" --report - >"$dir/rifle-$1.json"
}
rifle a --input "$dir/walk.input"
rifle b --input "$dir/walk.input"
rifle quiet
cmp <(withoutCost "$dir/rifle-a.json") <(withoutCost "$dir/rifle-b.json") \
  || { echo "rifle arcade: same seed, record and input, different reports"; diff "$dir/rifle-a.json" "$dir/rifle-b.json"; exit 1; }
jq -e '.level.gameStarted and .player.isAlive and .player.pathLength > 3' "$dir/rifle-a.json" >/dev/null \
  || { echo "rifle arcade: the walk did not start the game or carry the soldier"; cat "$dir/rifle-a.json"; exit 1; }
# A walking soldier stays on the ground: within 5 % of the planet's radius
# plus his ball's (7.75 from the centre).
jq -e '.player.distanceFromCentre > 7.36 and .player.distanceFromCentre < 8.14' "$dir/rifle-a.json" >/dev/null \
  || { echo "rifle arcade: the walk left the planet's surface"; cat "$dir/rifle-a.json"; exit 1; }
jq -e '.level.gameStarted | not' "$dir/rifle-quiet.json" >/dev/null \
  || { echo "rifle arcade: the game started without a move"; cat "$dir/rifle-quiet.json"; exit 1; }

# The built-in player in the skirmish: same seed and record, same report;
# it moves, shoots and fells soldiers. Once the soldier dies the run stops a
# second after the end, before the time given.
skirmish() {
  rm -rf "$dir/skirmish-$1"
  cp -r "$dir/record" "$dir/skirmish-$1"
  VANTORAK_LEADERBOARD_ENABLED=false "$game" --headless --autoplay --game-mode CAMPAIGN \
    --scene Scenes/TEST/Skirmish --seed 11 --data-dir "$dir/skirmish-$1" --seconds 120 --report - >"$dir/skirmish-$1.json"
}
skirmish a
skirmish b
cmp <(withoutCost "$dir/skirmish-a.json") <(withoutCost "$dir/skirmish-b.json") \
  || { echo "autoplay: same seed and record, different reports"; exit 1; }
jq -e '.level.enemiesKilled >= 1 and .player.pathLength > 3 and .player.ammo < 120' "$dir/skirmish-a.json" >/dev/null \
  || { echo "autoplay: the bot did not fight"; cat "$dir/skirmish-a.json"; exit 1; }
jq -e '(.level.isGameOver | not) or .frames < 7200' "$dir/skirmish-a.json" >/dev/null \
  || { echo "autoplay: the run went on after the level ended"; cat "$dir/skirmish-a.json"; exit 1; }

# The input file lasts 40 frames: --seconds decides when they disagree,
# and without --seconds the file's length does.
for row in "--seconds 1|60" "--seconds 0.25|15" "--seconds 0|0" "|40"; do
  read -r -a argv <<<"${row%%|*}"
  frames=$(run d "${argv[@]}" --input "$dir/kick.input" --report - | jq .frames)
  test "$frames" = "${row#*|}" || { echo "${row%%|*}: $frames frames, not ${row#*|}"; exit 1; }
done

# Bad input: one clear line and exit 2, before anything runs (no save file,
# no report).
printf 'vantorak-input 1\n0 keydown nosuchkey\n' >"$dir/badkey.input"
printf 'not an input script\n' >"$dir/header.input"
mkdir "$dir/folder"
mkfifo "$dir/fifo"
rows=(
  '--scene Nowhere|no scene named "Nowhere"'
  "--input $dir/missing.input|--input $dir/missing.input: "
  "--input $dir/badkey.input|line 2: unknown key 'nosuchkey'"
  "--input $dir/header.input|line 1: not an input script"
  "--report $dir/nofolder/r.json|the folder $dir/nofolder does not exist"
  "--report $dir/folder|$dir/folder is a folder"
  "--report $dir/fifo|$dir/fifo is not a regular file"
  "--record $dir/rec.input|--record writes the input of play in a window"
  '--seconds 1e3|--seconds: "1e3" is not a decimal number'
  '--seconds 3 --frames 2|--frames and --seconds both say when to stop'
  "--autoplay --input $dir/kick.input|--autoplay and --input both play the input"
)
expect_refused "$game" "$dir" "--headless" "${rows[@]}"

# In a window (when there is a display to open one on): record, then play
# the recording back headless. The capture makes the window run its frames
# whichever window has the focus: other tests open windows on the same
# display, and an unfocused window runs none (as a suspended app would).
if [ -n "${DISPLAY:-}" ]; then
  rc=0
  "$game" --scene Sandbox --frames 20 --width 320 --height 240 --data-dir "$dir/window" \
    --record "$dir/rec.input" --report "$dir/window.json" --screenshot "$dir/window.png" \
    >/dev/null 2>"$dir/window.err" || rc=$?
  if [ "$rc" = 0 ]; then
    head -1 "$dir/rec.input" | grep -qx "vantorak-input 1"
    jq -e '.frames >= 0' "$dir/window.json" >/dev/null
    run e --input "$dir/rec.input" --report - | jq -e '.scene == "Sandbox"' >/dev/null
    rc=0
    err=$("$game" --data-dir "$dir/window" --input "$dir/kick.input" 2>&1 >/dev/null) || rc=$?
    test "$rc" = 2 && grep -q -- "--input plays into a headless run" <<<"$err"
    rc=0
    err=$("$game" --data-dir "$dir/window" --autoplay 2>&1 >/dev/null) || rc=$?
    test "$rc" = 2 && grep -q -- "--autoplay plays a headless run" <<<"$err"
  else
    echo "no window could be opened; the recording part is skipped"; cat "$dir/window.err"
  fi
fi
echo "headless report: ok"
