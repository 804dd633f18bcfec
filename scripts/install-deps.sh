#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Idempotent: it
# prints nothing and touches nothing when everything is already present, and
# runs `apt-get update` only when something has to be installed.
set -euo pipefail

build_pkgs=(
  g++ clang cmake ninja-build pkg-config git ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  libcurl4-openssl-dev nlohmann-json3-dev libspdlog-dev libfmt-dev libglm-dev
  libsdl2-dev libepoxy-dev libbullet-dev libopenal-dev libsndfile1-dev libfreetype-dev libstb-dev
)
test_pkgs=(
  libcpp-httplib-dev mono-devel libclang-rt-14-dev
  xvfb xauth libgl1-mesa-dri libglx-mesa0 jq
)

want=("${build_pkgs[@]}")
if [[ "${1:-}" == "--test" ]]; then
  want+=("${test_pkgs[@]}")
fi

missing=()
for p in "${want[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "installing: ${missing[*]}"
SUDO=""
if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
