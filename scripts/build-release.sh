#!/usr/bin/env bash
# Builds the Release build; with ZRK_PGO=ON in the environment, optimised
# with profiles where the compiler can (measured on the benchmark listings it
# gained 0-3% and lost up to 20% on 4-strings, so it is not the default):
#   1. an instrumented build of zrk and korvel in BUILD-profile/;
#   2. a training run there: the benchmark listings of bench/basic and a
#      scripted KORVEL session (again only when that build has changed);
#   3. BUILD built with the profiles of that run.
# If any of 1-3 fails, BUILD is built without profiles and a message says
# why.
# Usage: scripts/build-release.sh BUILD [CMAKE_OPTION...] [--target TARGET...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
shift
options=() targets=()
while [ $# -gt 0 ]; do
  if [ "$1" = --target ]; then targets+=(--target "$2"); shift 2; else options+=("$1"); shift; fi
done
jobs=$(nproc)
profile_build="$build-profile"
profiles="$profile_build/profiles"
log="$profile_build/stages.log"

plain() {
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZRK_PGO=OFF "${options[@]}" > /dev/null
  cmake --build "$build" -j"$jobs" "${targets[@]}"
}
skip() {
  echo "build-release: $1; building $build without profiles" >&2
  plain
  exit
}

train() {
  local zrk="$profile_build/zrk" korvel="$profile_build/korvel" scratch
  for listing in "$root"/bench/basic/*.bas; do
    timeout 300 "$zrk" run --display none "$listing" < /dev/null > /dev/null || return 1
  done
  scratch=$(mktemp -d)
  cp "$root"/app/rosters/*.FPL "$scratch/"
  # A squad built on every deck, made elite, then X to quit.
  (cd "$scratch" && timeout 120 "$korvel" --display none \
     --keys "$(cat "$root/tests/korvel/deck4_elite.keys")X" < /dev/null > /dev/null)
  local status=$?
  rm -rf "$scratch"
  [ $status -eq 0 ] || return 1
  # Clang's raw profiles are merged into the one file its optimised build reads.
  if compgen -G "$profiles/*.profraw" > /dev/null; then
    llvm-profdata merge -o "$profiles/merged.profdata" "$profiles"/*.profraw || return 1
  fi
}

if [ "${ZRK_PGO:-OFF}" != ON ]; then plain; exit; fi
mkdir -p "$profile_build"
if ! cmake -S "$root" -B "$profile_build" -DCMAKE_BUILD_TYPE=Release -DZRK_PGO=GENERATE \
       -DZRK_PGO_DIR="$profiles" > "$log" 2>&1; then
  reason=$(grep -m1 -o 'ZRK_PGO: .*' "$log" || echo "see $log")
  skip "the instrumented build could not be configured ($reason)"
fi
cmake --build "$profile_build" -j"$jobs" --target zrk bound_korvel >> "$log" 2>&1 ||
  skip "the instrumented build failed (see $log)"
stamp="$profiles/trained"
if [ ! -f "$stamp" ] || [ "$profile_build/zrk" -nt "$stamp" ]; then
  rm -rf "$profiles"
  mkdir -p "$profiles"
  train >> "$log" 2>&1 || { rm -rf "$profiles"; skip "the training run failed (see $log)"; }
  touch "$stamp"
fi
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZRK_PGO=USE -DZRK_PGO_DIR="$profiles" \
      "${options[@]}" > /dev/null
cmake --build "$build" -j"$jobs" "${targets[@]}" || skip "the build with profiles failed"
