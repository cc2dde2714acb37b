#!/usr/bin/env bash
# fuzz/setup.sh  installs what the fuzz targets need beyond the everyday build:
# clang and its runtime libraries (libFuzzer, AddressSanitizer, UBSan).
set -euo pipefail

packages=(clang libclang-rt-dev cmake ninja-build qt6-base-dev qt6-serialport-dev)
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

# The fuzzer runtime must be there for the compiler in use.
if [ ! -f "$(clang++ -print-file-name="libclang_rt.fuzzer-$(uname -m).a")" ]; then
  echo "clang's libFuzzer runtime is missing" >&2
  exit 1
fi
echo "clang $(clang++ -dumpversion) with libFuzzer is ready"
