#!/usr/bin/env bash
# Builds everything and runs every test.
#   --sanitize       build into build-sanitize with AddressSanitizer (leaks
#                    included) and UndefinedBehaviorSanitizer
#   --no-fast-paths  build into build-no-fast-paths with every fast path and
#                    cache switched off (ZRK_NO_FAST_PATHS)
#   --check-decoded  build into build-check, where every decoded statement is
#                    also run from its text and compared (ZRK_CHECK_DECODED);
#                    the benchmark listings run there too
#   --werror         compiler warnings fail the build
# The plain run builds build/ through scripts/build-release.sh (ZRK_PGO=ON
# for profile-guided optimisation where the compiler has it).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
sanitize=OFF no_fast_paths=OFF check_decoded=OFF werror=OFF
for arg in "$@"; do
  case "$arg" in
    --sanitize) sanitize=ON ;;
    --no-fast-paths) no_fast_paths=ON ;;
    --check-decoded) check_decoded=ON ;;
    --werror) werror=ON ;;
    *) echo "run-tests.sh: unknown option $arg" >&2; exit 2 ;;
  esac
done
"$root/scripts/install-deps.sh" --tests
build="$root/build" type=Release
if [ $sanitize = ON ]; then
  build="$root/build-sanitize" type=Debug
  # The GL driver that SDL loads for an accelerated renderer, and unloads
  # again, keeps about 240 bytes that LeakSanitizer can no longer name; under
  # the sanitizers windows draw through SDL's software renderer instead.
  export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
fi
if [ $no_fast_paths = ON ]; then build="$build-no-fast-paths"; fi
if [ $check_decoded = ON ]; then build="$build-check"; fi
options=(-DZRK_SANITIZE=$sanitize -DZRK_NO_FAST_PATHS=$no_fast_paths
         -DZRK_CHECK_DECODED=$check_decoded -DZRK_WERROR=$werror)
if [ "$build" = "$root/build" ]; then
  # The Release build, optimised with profiles of a training run.
  "$root/scripts/build-release.sh" "$build" "${options[@]}"
else
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=$type "${options[@]}" > /dev/null
  cmake --build "$build" -j"$(nproc)"
fi
cd "$build"
LSAN_OPTIONS="suppressions=$root/tests/leak_suppressions.txt:print_suppressions=0" \
UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j"$(nproc)"
