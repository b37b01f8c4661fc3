#!/usr/bin/env bash
# Checks the layout of every tracked C++ file against .clang-format with the
# pinned clang-format 14 (another version lays some lines out otherwise).
#   scripts/check-format.sh         report each misplaced line, exit 1 if any
#   scripts/check-format.sh --fix   format those files in place
set -euo pipefail
cd "$(dirname "$0")/.."

format=clang-format-14
command -v "$format" >/dev/null || {
  echo "check-format: $format is missing (scripts/install-deps.sh ci installs it)" >&2
  exit 1
}
mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
[ ${#files[@]} -gt 0 ] || exit 0

case "${1:-}" in
  --fix) exec "$format" -i --style=file "${files[@]}" ;;
  "") exec "$format" --dry-run --Werror --style=file "${files[@]}" ;;
  *)
    echo "usage: scripts/check-format.sh [--fix]" >&2
    exit 2
    ;;
esac
