#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds the run time (release) and starts it.
# Arguments are handed to the launcher.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"

build="$root/build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQO_TESTS=OFF
cmake --build "$build" -j "$(nproc)"
exec "$build/bin/qolaunch" "$@"
