#!/usr/bin/env bash
# The offline mix end to end: the bot plays the rifle arcade headless for a
# few seconds with --audio-out, and the file is a 16-bit stereo WAV at
# 48 kHz holding exactly the run's length (one frame of sound per game
# frame); the same seed gives the same file byte for byte; a path that
# cannot be written, or a run with a window, is refused with exit 2 before
# anything runs.
#   audio_out.sh VANTORAK
set -euo pipefail
. "$(dirname "$0")/refusals.sh"
game=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

mixRun() {
  VANTORAK_LEADERBOARD_ENABLED=false "$game" --headless --autoplay --scene Scenes/ARCADE/ARCADE_RIFLE \
    --seed 5 --seconds 4 --data-dir "$dir/data-$1" --audio-out "$dir/$1.wav" "${@:2}"
}

# Little-endian unsigned numbers from the file: u FILE OFFSET BYTES.
u() { od -An -tu"$3" -j"$2" -N"$3" "$1" | tr -d ' '; }
text() { dd if="$1" bs=1 skip="$2" count=4 status=none; }

# Walks the RIFF chunks and prints "channels rate bits format dataBytes".
wavInfo() {
  local f=$1 size off id len fmt=""
  size=$(stat -c %s "$f")
  [ "$(text "$f" 0)" = RIFF ] && [ "$(text "$f" 8)" = WAVE ] || { echo "not a WAV file"; return; }
  [ "$(u "$f" 4 4)" = $((size - 8)) ] || { echo "the RIFF size is not the file's"; return; }
  off=12
  while [ $((off + 8)) -le "$size" ]; do
    id=$(text "$f" "$off")
    len=$(u "$f" $((off + 4)) 4)
    if [ "$id" = "fmt " ]; then
      fmt="$(u "$f" $((off + 10)) 2) $(u "$f" $((off + 12)) 4) $(u "$f" $((off + 22)) 2) $(u "$f" $((off + 8)) 2)"
    elif [ "$id" = data ]; then
      echo "$fmt $len"
      return
    fi
    off=$((off + 8 + len + len % 2))
  done
  echo "no data chunk"
}

out=$(mixRun a)
grep -qx "frames: 240" <<<"$out" || { echo "the run did not last 240 frames: $out"; exit 1; }
test -s "$dir/a.wav" || { echo "no sound file"; exit 1; }
# 2 channels, 48000 Hz, 16 bits, PCM (1); 4 s x 48000 frames x 4 bytes.
info=$(wavInfo "$dir/a.wav")
test "$info" = "2 48000 16 1 768000" || { echo "the sound file is not 4 s of 16-bit stereo at 48 kHz: $info"; exit 1; }
grep -rqF "wrote 4.00 s of sound to $dir/a.wav" "$dir/data-a" || { echo "the log does not say the sound was written"; exit 1; }

mixRun b >/dev/null
cmp "$dir/a.wav" "$dir/b.wav" || { echo "same seed, different sound"; exit 1; }

# Other lengths: the file follows --seconds.
mixRun c --seconds 0.5 >/dev/null
test "$(wavInfo "$dir/c.wav")" = "2 48000 16 1 96000" || { echo "half a second: $(wavInfo "$dir/c.wav")"; exit 1; }

# An existing file is replaced, not appended to.
mixRun c --seconds 0.25 >/dev/null
test "$(wavInfo "$dir/c.wav")" = "2 48000 16 1 48000" || { echo "rewritten: $(wavInfo "$dir/c.wav")"; exit 1; }

mkdir "$dir/folder"
mkfifo "$dir/fifo"
rows=(
  "--headless --audio-out $dir/nofolder/x.wav|--audio-out $dir/nofolder/x.wav: the folder $dir/nofolder does not exist"
  "--headless --audio-out $dir/folder|--audio-out $dir/folder: $dir/folder is a folder"
  "--headless --audio-out $dir/fifo|$dir/fifo is not a regular file"
)
# With no display a run falls back to headless, and the mix is then fine.
[ -z "${DISPLAY:-}" ] || rows+=("--audio-out $dir/window.wav|--audio-out mixes the sound of a headless run: add --headless")
expect_refused "$game" "$dir" "" "${rows[@]}"
test ! -e "$dir/window.wav" || { echo "a refused run left a sound file"; exit 1; }
echo "audio out: ok"
