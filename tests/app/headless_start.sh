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

# A second copy on the same folder says so and leaves the save file alone.
before=$(cksum <"$dir/player_arcade2.dat")
err=$(flock "$dir/vantorak.lock" "$game" --headless --frames 10 --data-dir "$dir" 2>&1 >/dev/null)
echo "$err"
grep -q "another copy of the game is using the data folder $dir" <<<"$err"
test "$before" = "$(cksum <"$dir/player_arcade2.dat")"

# A data folder that is a file, or a save file that is a FIFO: the game
# starts, says why nothing is saved, and names no save file that is not one.
echo "a file" >"$dir/not-a-folder"
mkdir "$dir/fifo"
mkfifo "$dir/fifo/player_arcade2.dat"
for case in "$dir/not-a-folder:cannot be used" "$dir/fifo:is not a regular file"; do
  data=${case%%:*}
  out=$(timeout 60 "$game" --headless --frames 10 --data-dir "$data" 2>"$dir/stderr")
  cat "$dir/stderr"
  grep -qx "save file: (none)" <<<"$out"
  grep -q "${case#*:}" "$dir/stderr"
  grep -q "will not be saved" "$dir/stderr"
  grep -q "$data" "$dir/stderr"
done
test -p "$dir/fifo/player_arcade2.dat"
test -f "$dir/not-a-folder"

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
