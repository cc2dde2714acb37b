#!/usr/bin/env bash
# ./build.sh [arguments for ve40]  installs what is missing, builds, starts the program
# ./build.sh test                   installs what is missing, checks the formatting, builds
#                                   and runs every test: once with warnings as errors, once under
#                                   AddressSanitizer and UndefinedBehaviorSanitizer
# JOBS=N ./build.sh ...             builds and tests with N parallel jobs (default: every core)
set -euo pipefail
cd "$(dirname "$0")"

packages=(cmake ninja-build g++ qt6-base-dev qt6-serialport-dev libqt6serialport6 qt6-translations-l10n fonts-dejavu-core poppler-utils)
# The test command also checks the house style, and tries saves on sticks
# formatted and mounted as an office's are (skipped where they cannot be).
[ "${1:-}" = "test" ] && packages+=(clang-format dosfstools exfatprogs exfat-fuse fusefat ntfs-3g)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

jobs=${JOBS:-$(nproc 2>/dev/null || echo 4)}

build() {  # build <dir> <cmake options...>
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" --parallel "$jobs"
}

if [ "${1:-}" = "test" ]; then
  tools/format.sh --check
  build build-ci -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVE40_WERROR=ON
  ctest --test-dir build-ci --output-on-failure --parallel "$jobs"
  build build-asan -DCMAKE_BUILD_TYPE=Debug -DVE40_WERROR=ON -DVE40_SANITIZE=ON -DVE40_BENCH=OFF
  ctest --test-dir build-asan --output-on-failure --parallel "$jobs"
else
  build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
  exec ./build/src/app/ve40 "$@"
fi
