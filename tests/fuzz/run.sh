#!/usr/bin/env bash
# Fuzzes the readers of outside bytes: builds the fuzzers (libFuzzer over
# GCC's coverage hooks, with ASan and UBSan) into build-fuzz/, runs each
# harness for a set time, at most QO_FUZZ_JOBS at once, then merges what it
# found into the harness's corpus in the tree (kept minimal) and copies each
# crash, leak or timeout input into its crashes/ folder.
#
#   tests/fuzz/run.sh [seconds per harness, default 600] [harness ...]
#
# Harnesses are the folders of tests/fuzz that hold a corpus/ (all of them
# when none is named). Logs: build-fuzz/fuzz/<harness>.log.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
seconds="${1:-600}"
shift || true
jobs="${QO_FUZZ_JOBS:-4}"

"$root/scripts/setup.sh"
if ! compgen -G "/usr/lib/llvm-*/lib/libFuzzer.a" > /dev/null; then
  sudo=""
  if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends libfuzzer-14-dev
fi

build="$root/build-fuzz"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
  -DQO_SANITIZE=ON -DQO_TESTS=ON -DQO_FUZZ=ON > /dev/null
cmake --build "$build" -j "$jobs" --target fuzzers

harnesses=("$@")
if ((${#harnesses[@]} == 0)); then
  for dir in "$root"/tests/fuzz/*/corpus; do harnesses+=("$(basename "$(dirname "$dir")")"); done
fi

# The harnesses' files go to a memory file system where there is one.
if [[ -d /dev/shm && -w /dev/shm ]]; then export TMPDIR=/dev/shm; fi
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:abort_on_error=1"

out="$build/fuzz"
fuzz_one() {
  local name="$1" tree="$root/tests/fuzz/$1"
  local work="$out/work/$name" found="$out/found/$name"
  rm -rf "$found"
  mkdir -p "$work" "$found" "$tree/crashes"
  echo "fuzzing $name for ${seconds}s"
  # A harness's own options (tests/fuzz/<harness>/options), such as a
  # length limit that keeps its corpus small.
  local options=()
  if [[ -f "$tree/options" ]]; then read -r -a options < "$tree/options"; fi
  "$out/fuzz_$name" "$work" "$tree/corpus" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
    -artifact_prefix="$found/" -print_final_stats=1 "${options[@]}" > "$out/$name.log" 2>&1 || true
  # The smallest set of inputs that covers all that the kept and the new ones
  # cover becomes the kept corpus.
  local merged="$out/merged/$name"
  rm -rf "$merged"
  mkdir -p "$merged"
  if "$out/fuzz_$name" -merge=1 "${options[@]}" "$merged" "$tree/corpus" "$work" >> "$out/$name.log" 2>&1; then
    rm -f "$tree/corpus"/*
    cp "$merged"/* "$tree/corpus/"
  fi
  local n=0
  for artifact in "$found"/*; do
    [[ -e "$artifact" ]] || continue
    cp "$artifact" "$tree/crashes/"
    n=$((n + 1))
  done
  echo "$name: $(grep -E 'stat::number_of_executed_units' "$out/$name.log" | tail -1 | awk '{print $2}') runs," \
    "$(ls "$tree/corpus" | wc -l) kept inputs, $n failing input(s) in $found"
}

running=0
for name in "${harnesses[@]}"; do
  fuzz_one "$name" &
  running=$((running + 1))
  if ((running >= jobs)); then
    wait -n
    running=$((running - 1))
  fi
done
wait
