#!/usr/bin/env bash
# Set-up, build and run for a Debian machine.
#   tools/tambor.sh run [args...]   install what is missing, build, start Tambor
#   tools/tambor.sh test            install what is missing, build with sanitizers, run every test
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"

packages=(build-essential cmake ninja-build pkg-config qt6-base-dev libgl-dev libusb-1.0-0-dev
          libgtest-dev libgmock-dev libbenchmark-dev)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root apt-get update
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
  fi
}

install_udev_rule() {
  # Gives the dongle to the person at the machine and the group plugdev. Skipped quietly
  # where udev is not running. The rule of the old name opened the dongle to every account:
  # it goes, but only once the new one is in place.
  local name=70-tambor-dongle.rules old=99-tambor-dongle.rules dir=/etc/udev/rules.d
  [ -f "tools/$name" ] || return 0
  [ -d "$dir" ] || return 0
  local changed=0
  if ! cmp -s "tools/$name" "$dir/$name" 2>/dev/null; then
    as_root cp "tools/$name" "$dir/" 2>/dev/null || return 0
    changed=1
  fi
  if [ -e "$dir/$old" ]; then
    as_root rm -f "$dir/$old" 2>/dev/null || true
    changed=1
  fi
  if [ "$changed" -eq 1 ]; then
    as_root udevadm control --reload-rules 2>/dev/null || true
    as_root udevadm trigger 2>/dev/null || true
  fi
}

jobs="$(nproc 2>/dev/null || echo 4)"

case "${1:-}" in
  run)
    shift
    install_missing
    install_udev_rule
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAMBOR_BUILD_TESTS=OFF
    cmake --build build -j "$jobs"
    exec build/bin/Tambor "$@"
    ;;
  test)
    install_missing
    cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAMBOR_SANITIZE=ON
    cmake --build build-test -j "$jobs"
    cd build-test
    ctest --output-on-failure -j "$jobs"
    ;;
  *)
    echo "usage: $0 run [args...] | test" >&2
    exit 2
    ;;
esac
