#!/usr/bin/env bash
# A tags file of the built tool read by a real editor: vim, run without a
# terminal, jumps to tags and tells the line it lands on.
# usage: tests/tags_in_vim.sh BRAMBLER
set -euo pipefail
tool=$1
if ! command -v vim >/dev/null; then
  if [ "${CI:-}" = true ]; then
    echo "vim is missing (scripts/install-deps.sh test installs it)" >&2
    exit 1
  fi
  echo "skipped: vim is not installed" >&2
  exit 77
fi
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir "$folder/src"
printf '10 PRINT "A"\r\n20 GOTO 1000\r\n30 DEF FNB$(X)="B"\r\n40 A=1\n  :GOSUB 30\r\n1000 END\r\n\x1a' \
  > "$folder/src/GAME.BAS"
cd "$folder"
"$tool" -f tags src/GAME.BAS
[ -f tags ] || { echo "no tags file written" >&2; exit 1; }

failures=0
# Each case: what vim is asked, then the line it must land on.
landed() {
  rm -f landed
  timeout 30 vim -es -u NONE -i NONE -N "$@" -c 'call writefile([line(".")], "landed")' -c 'qa!' \
    </dev/null >/dev/null 2>&1 || true
  cat landed 2>/dev/null || echo none
}
expect() {
  local want=$1 got=$2 what=$3
  if [ "$got" != "$want" ]; then
    echo "FAIL: $what landed on line $got, not $want" >&2
    failures=$((failures + 1))
  fi
}
expect 6 "$(landed -t 1000)" "vim -t 1000"
expect 3 "$(landed -c 'tag 30')" ":tag 30"
expect 4 "$(landed -c 'tag 40')" ":tag 40"
expect 3 "$(landed -c 'tag FNB$')" ":tag FNB\$"
# Ctrl-] on the 1000 of GOTO 1000, as a reader of the program would press it.
expect 6 "$(landed src/GAME.BAS -c 'call cursor(2, 10)' -c 'exe "normal \<C-]>"')" "Ctrl-] on GOTO 1000"
[ "$failures" -eq 0 ] && echo "vim found every tag"
exit "$failures"
