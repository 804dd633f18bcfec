#!/usr/bin/env bash
# The committed clips are what the generator makes: a fresh run into an
# empty folder writes every file under assets/Sound and assets/Music byte for
# byte, and nothing more or less.
#   clipgen_reproducible.sh CLIPGEN ASSETS_DIR
set -euo pipefail
clipgen=$1
assets=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$clipgen" "$out" >/dev/null
for dir in Sound Music; do
  if ! diff -r -q "$assets/$dir" "$out/$dir"; then
    echo "assets/$dir differs from what clipgen makes: run it again and commit its output"
    exit 1
  fi
done
echo "every clip is what the generator makes"
