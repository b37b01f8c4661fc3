#!/usr/bin/env bash
# Installs the Debian packages that a purpose needs and the machine lacks.
#   scripts/install-deps.sh build   what building the tool needs
#   scripts/install-deps.sh test    what building and running every test needs
#   scripts/install-deps.sh ci      what .ci/run needs beyond the tests
# Installs through apt-get as root, or through sudo; does nothing when every
# package is there already.
set -euo pipefail

build=(cmake g++ pkg-config libcups2-dev)
# The printing tests run a spooler of their own and read what it printed.
test=("${build[@]}" libgtest-dev libgmock-dev procps cups printer-driver-cups-pdf poppler-utils
  nlohmann-json3-dev vim chromium chromium-driver python3-selenium)
ci=("${test[@]}" clang libclang-rt-14-dev clang-format-14 dpkg-dev lintian)

case "${1:-}" in
  build) wanted=("${build[@]}") ;;
  test) wanted=("${test[@]}") ;;
  ci) wanted=("${ci[@]}") ;;
  *)
    echo "usage: scripts/install-deps.sh build|test|ci" >&2
    exit 2
    ;;
esac

need=()
for pkg in "${wanted[@]}"; do
  dpkg -s "$pkg" >/dev/null 2>&1 || need+=("$pkg")
done
[ ${#need[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || {
    echo "install-deps: missing ${need[*]}; install them as root" >&2
    exit 1
  }
  sudo=(sudo)
fi
echo "install-deps: installing ${need[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
