#!/usr/bin/env bash
# Builds the fuzz targets with AddressSanitizer and UndefinedBehaviorSanitizer
# (libFuzzer when clang is there, the mutation driver otherwise) in
# $ZRK_FUZZ_BUILD (default build-fuzz/) and runs each for SECONDS, at most
# $ZRK_FUZZ_JOBS at a time (default 6). Prints each target's executions and
# whether it crashed; exits non-zero on a crash, a sanitizer report or a
# hang, with the input saved under the build folder's fuzz-crashes/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-}
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -eq 0 ]; then
  echo "usage: scripts/fuzz.sh SECONDS" >&2
  exit 2
fi
"$root/scripts/install-deps.sh"
build=${ZRK_FUZZ_BUILD:-$root/build-fuzz}
jobs=${ZRK_FUZZ_JOBS:-6}
flags=(-DCMAKE_BUILD_TYPE=Release -DZRK_SANITIZE=ON)
if command -v clang++ > /dev/null && command -v clang > /dev/null; then
  flags+=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DZRK_LIBFUZZER=ON)
fi
cmake -S "$root" -B "$build" "${flags[@]}" > /dev/null
cmake --build "$build" --target zrk_fuzz_targets -j"$(nproc)" > "$build/fuzz-build.log" 2>&1 ||
  { cat "$build/fuzz-build.log" >&2; exit 2; }
libfuzzer=$(grep -q '^ZRK_LIBFUZZER:BOOL=ON' "$build/CMakeCache.txt" && echo yes || echo no)

targets=(listing list eval assembler dos_path program)
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_target() {
  local t=$1 corpus="$build/fuzz-corpus/$1" crashes="$build/fuzz-crashes/$1/"
  mkdir -p "$corpus" "$crashes"
  local seeds=()
  [ -d "$root/fuzz/corpus/$t" ] && seeds+=("$root/fuzz/corpus/$t")
  if [ "$t" = listing ]; then
    # The program tests' listings seed the listing loader.
    local listings="$build/fuzz-seeds/listing" f
    mkdir -p "$listings"
    while IFS= read -r f; do
      cp "$f" "$listings/$(echo "${f#"$root/tests/programs/"}" | tr / _)"
    done < <(find "$root/tests/programs" -name '*.bas')
    seeds+=("$listings")
  fi
  [ -d "$root/fuzz/regressions/$t" ] && seeds+=("$root/fuzz/regressions/$t")
  local status=0
  "$build/fuzz/zrk_fuzz_$t" -max_total_time="$seconds" -timeout=120 -rss_limit_mb=4096 \
    -artifact_prefix="$crashes" "$corpus" "${seeds[@]}" > "$build/fuzz-$t.log" 2>&1 || status=$?
  echo "$status" > "$build/fuzz-$t.status"
}

echo "fuzzing ${#targets[@]} targets for $seconds s each (libFuzzer: $libfuzzer)"
running=0
for t in "${targets[@]}"; do
  run_target "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

failed=0
printf '%-10s %12s  %s\n' target executions result
for t in "${targets[@]}"; do
  log="$build/fuzz-$t.log"
  status=$(cat "$build/fuzz-$t.status")
  runs=$(grep -oE '^Done [0-9]+ runs' "$log" | grep -oE '[0-9]+' | tail -1 || true)
  [ -n "$runs" ] || runs=$(grep -oE '^#[0-9]+' "$log" | tr -d '#' | tail -1 || true)
  result=ok
  if [ "$status" -ne 0 ] || grep -qE 'ERROR: (AddressSanitizer|libFuzzer)|runtime error:|^fuzz: ' "$log"; then
    saved=$(ls -t "$build/fuzz-crashes/$t/" 2>/dev/null | head -1)
    result="CRASHED (status $status; input $build/fuzz-crashes/$t/$saved; log $log)"
    failed=1
  fi
  printf '%-10s %12s  %s\n' "$t" "${runs:-0}" "$result"
done
exit "$failed"
