#!/usr/bin/env bash
# tools/format.sh          formats every C++ file of the project in place
# tools/format.sh --check  lists the files that are not formatted; fails when there are any
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -co --exclude-standard -- '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
  bad=()
  for f in "${files[@]}"; do
    clang-format --style=file "$f" | cmp -s - "$f" || bad+=("$f")
  done
  if ((${#bad[@]})); then
    printf 'Not formatted (run tools/format.sh):\n'
    printf '  %s\n' "${bad[@]}"
    exit 1
  fi
  echo "format: ${#files[@]} files checked"
else
  clang-format --style=file -i "${files[@]}"
fi
