#!/usr/bin/env bash
# Set-up, build and run for a Debian machine.
#   tools/tambor.sh run [args...]   install what is missing, build, start Tambor
#   tools/tambor.sh test            install what is missing, build with sanitizers, run every test,
#                                   then the fuzzers (bounded) and the tests under ThreadSanitizer
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"

packages=(build-essential cmake ninja-build pkg-config qt6-base-dev libgl-dev libusb-1.0-0-dev
          libgtest-dev libgmock-dev libbenchmark-dev)
# Only the test command needs these: clang for the fuzzers and the ThreadSanitizer build, and
# umockdev for the libusb backend's tests without hardware.
test_packages=(clang libclang-rt-dev umockdev libumockdev-dev)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_missing() {
  local missing=()
  for p in "$@"; do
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
fuzz_seconds="${TAMBOR_FUZZ_SECONDS:-20}"

# Every reader of outside input under libFuzzer for a bounded time, from its seed corpus.
# Inputs found go to a scratch folder, not into the tree.
fuzz() {
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAMBOR_SANITIZE=ON \
    -DTAMBOR_BUILD_BENCH=OFF
  local targets=(spi_file_fuzzer:tests/document/fuzz-corpus srecord_fuzzer:tests/fuzz/corpus/srecord
                 sequence_file_fuzzer:tests/fuzz/corpus/sequence reply_decoder_fuzzer:tests/fuzz/corpus/reply
                 batch_line_fuzzer:tests/fuzz/corpus/batch image_file_fuzzer:tests/fuzz/corpus/image
                 download_list_fuzzer:tests/fuzz/corpus/downloadlist)
  cmake --build build-fuzz -j "$jobs" --target "${targets[@]%%:*}"
  local scratch
  scratch="$(mktemp -d)"
  for t in "${targets[@]}"; do
    local name="${t%%:*}" seeds="${t#*:}"
    mkdir -p "$scratch/$name"
    echo "Fuzzing $name for ${fuzz_seconds} s"
    if ! (cd "$scratch" && ASAN_OPTIONS=detect_leaks=0 "$here/build-fuzz/tests/bin/$name" -max_total_time="$fuzz_seconds" \
            -timeout=10 "$scratch/$name" "$here/$seeds" > "$scratch/$name.log" 2>&1); then
      tail -n 40 "$scratch/$name.log"
      echo "fuzzer $name failed (its input is in $scratch)"
      exit 1
    fi
    grep -E "^Done [0-9]+ runs" "$scratch/$name.log" || true
  done
  rm -rf "$scratch"
}

# The tests built with ThreadSanitizer (clang); only reports inside Qt are suppressed.
tsan() {
  CC=clang CXX=clang++ cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAMBOR_SANITIZE_THREAD=ON \
    -DTAMBOR_BUILD_BENCH=OFF
  cmake --build build-tsan -j "$jobs"
  # Qt runs its own event loop rather than GLib's (GLib is not instrumented either); the
  # umockdev tests stay with the first run: the emulation's own threads are not instrumented.
  (cd build-tsan &&
    QT_NO_GLIB=1 TSAN_OPTIONS="suppressions=$here/tools/tsan-suppressions.txt halt_on_error=0 second_deadlock_stack=1" \
      ctest --output-on-failure -j "$jobs" -E umockdev_tests)
}

case "${1:-}" in
  run)
    shift
    install_missing "${packages[@]}"
    install_udev_rule
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAMBOR_BUILD_TESTS=OFF
    cmake --build build -j "$jobs"
    exec build/bin/Tambor "$@"
    ;;
  test)
    install_missing "${packages[@]}" "${test_packages[@]}"
    cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAMBOR_SANITIZE=ON
    cmake --build build-test -j "$jobs"
    (cd build-test && ctest --output-on-failure -j "$jobs")
    if command -v clang++ >/dev/null; then
      fuzz
      tsan
    else
      echo "clang not found: fuzzers and ThreadSanitizer tests skipped"
    fi
    ;;
  fuzz)
    install_missing "${packages[@]}" "${test_packages[@]}"
    fuzz
    ;;
  tsan)
    install_missing "${packages[@]}" "${test_packages[@]}"
    tsan
    ;;
  *)
    echo "usage: $0 run [args...] | test | fuzz | tsan" >&2
    exit 2
    ;;
esac
