#!/usr/bin/env bash
# ./run.sh [ARG]  install what is missing, build, start plcdesk in ~/plcdesk-work (or
#                 $PLCDESK_WORK), passing ARG on
# ./run.sh test   install what is missing, build with sanitizers and, as the optimiser finds
#                 warnings of its own, Release with gcc and -Werror; run every test
set -euo pipefail
cd "$(dirname "$0")"

packages=(cmake g++ clang libclang-rt-14-dev ninja-build libsdl2-dev libgtest-dev libgmock-dev
          libbenchmark-dev libpng-dev libcairo2-dev fonts-dejavu-core hershey-fonts-data xvfb xdotool
          x11-apps x11-xkb-utils desktop-file-utils man-db libx11-dev libxml2-utils
          python3-cycler libmodbus-dev mbpoll python3-pymodbus poppler-utils locales)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi

jobs=$(nproc)
if [ "${1:-}" = "test" ]; then
  # The IEC 61131-3 tools that check the exports, where the shared folder brings them.
  # Without them those tests are skipped, with the reason.
  if [ -d ../shared/iec ]; then
    bash ../shared/iec/setup || echo "run.sh: the IEC 61131-3 tools could not be set up" >&2
  fi
  CC=clang CXX=clang++ cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DPLCDESK_SANITIZE=ON -DPLCDESK_FUZZ=ON
  cmake --build build-test -j "$jobs"
  CC=gcc CXX=g++ cmake -S . -B build-werror -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS=-Werror -DCMAKE_CXX_FLAGS=-Werror
  cmake --build build-werror -j "$jobs"
  cd build-test && ctest --output-on-failure -j "$jobs"
else
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLCDESK_TESTS=OFF
  cmake --build build -j "$jobs"
  # Diagrams, code files and listings go into a work folder of the user's, not the checkout.
  work="${PLCDESK_WORK:-$HOME/plcdesk-work}"
  mkdir -p "$work"
  program="$PWD/build/bin/plcdesk"
  echo "run.sh: the programs are in $PWD/build/bin; to have them on PATH in a shell:"
  echo "  export PATH=\"$PWD/build/bin:\$PATH\""
  cd "$work"
  exec "$program" "$@"
fi
