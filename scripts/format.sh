#!/usr/bin/env bash
# Lays out the C++ sources as the .clang-format files say (the one at the top, and the engine's, the display
# layer's and the benchmarks' own), with Debian's clang-format:
#   scripts/format.sh            rewrites every file that is not laid out so
#   scripts/format.sh --check    only names them, and fails when there is one
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
if ! command -v clang-format >/dev/null 2>&1; then
  echo "clang-format is missing: install Debian's clang-format package (scripts/packages-test.txt)" >&2
  exit 1
fi
if [ -d .git ] || [ -f .git ]; then
  mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
else
  mapfile -d '' files < <(find . -path ./build\* -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
fi
if [ "${1:-}" = --check ]; then
  said=$(mktemp "${TMPDIR:-/tmp}/parvox-format.XXXXXX")
  trap 'rm -f "$said"' EXIT
  if ! clang-format --dry-run --Werror "${files[@]}" 2> "$said"; then
    grep -E '^[^ ].*: (error|warning):' "$said" | cut -d: -f1 | sort -u | sed 's/^/not laid out: /'
    echo "Run scripts/format.sh to lay them out." >&2
    exit 1
  fi
  echo "Every C++ file is laid out as .clang-format says (${#files[@]} files)"
else
  clang-format -i "${files[@]}"
fi
