#!/usr/bin/env bash
# One-step set-up on Debian 12: install what is missing, configure, build, then
# either start the game (run) or run every test under the sanitizers (test).
set -euo pipefail

mode=${1:-run}
shift || true
root=$(cd "$(dirname "$0")/.." && pwd)

packages=(
  git g++ cmake ninja-build pkg-config
  libbullet-dev librecast-dev
  libsdl2-dev libglew-dev libegl-dev libgl-dev libgl1-mesa-dri libegl-mesa0
  libopenal-dev libsndfile1-dev
  libfreetype-dev fonts-dejavu-core
  nlohmann-json3-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  mono-mcs mono-runtime
  xdg-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
  else
    echo "Missing packages. Run as root:"
    echo "  apt-get install -y --no-install-recommends ${missing[*]}"
    exit 1
  fi
fi

cd "$root"
case "$mode" in
  run)
    cmake --preset release
    cmake --build --preset release
    exec build/release/grimhold "$@"
    ;;
  test)
    cmake --preset asan
    cmake --build --preset asan
    ctest --preset asan -j"$(nproc)" "$@"
    ;;
  *)
    echo "usage: tools/setup.sh run|test [arguments]" >&2
    exit 2
    ;;
esac
