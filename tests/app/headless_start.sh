#!/usr/bin/env bash
# A fresh start of the real program, headless: it must create the save file in
# the data folder and end in the arcade select scene; a second start must load
# that file instead of making a new player.
set -euo pipefail
game=$1
save_tool=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

out=$("$game" --headless --frames 60 --data-dir "$dir" --seed 7)
echo "$out"
grep -qx "scene: ArcadeSelect" <<<"$out"
test -s "$dir/player_arcade2.dat"
guid=$("$save_tool" show "$dir/player_arcade2.dat" | grep '"playerGUID"')

"$game" --headless --frames 10 --data-dir "$dir" >/dev/null
test "$guid" = "$("$save_tool" show "$dir/player_arcade2.dat" | grep '"playerGUID"')"

# Bad options are refused with a usage text.
if "$game" --frames nope 2>/dev/null; then echo "bad option accepted"; exit 1; fi
# A number that does not fit is refused (exit 2) with the option and value
# named, not cut to a different frame count.
for row in '--frames 4294967297|--frames: "4294967297" is out of range' \
           '--frames 12x|--frames: "12x" is not a whole number' \
           '--seed -1|--seed: "-1" is out of range' \
           '--width 0|--width: "0" is out of range'; do
  read -r -a argv <<<"${row%%|*}"
  rc=0
  err=$("$game" --headless --data-dir "$dir" "${argv[@]}" 2>&1 >/dev/null) || rc=$?
  test "$rc" = 2 || { echo "${argv[*]}: exit $rc, not 2"; exit 1; }
  grep -qF -- "vantorak: ${row#*|}" <<<"$err" || { echo "${argv[*]}: unclear message: $err"; exit 1; }
done
"$game" --help | grep -q -- "--data-dir"
"$game" --version | grep -q "^vantorak "
echo "headless start: ok"
