#!/usr/bin/env bash
# cmake --install into a scratch prefix: zrk and korvel on PATH, korvel
# finding its rosters from any folder, the manual page.
set -u
build=$1
source "$(dirname "$0")/checks.sh"
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" > /dev/null || { echo "install failed"; exit 1; }
export PATH="$prefix/bin:$PATH"
check "zrk on PATH" test "$(command -v zrk)" = "$prefix/bin/zrk"
check "korvel on PATH" test "$(command -v korvel)" = "$prefix/bin/korvel"
check "rosters installed" test -f "$prefix/share/korvel/German.FPL"
check "manual page installed" test -f "$prefix/share/man/man1/zrk.1"
# Every option and command the help names is in the manual page.
for word in $(zrk --help | grep -oE -- '--[a-z0-9-]+|^ *zrk [a-z]+' | sed 's/^ *zrk //' | sort -u); do
  check "manual page has $word" grep -qF -- "$(printf '%s' "$word" | sed 's/-/\\-/g')" "$prefix/share/man/man1/zrk.1"
done
# Started from an empty folder, the installed korvel reads its own rosters.
empty=$work/empty
mkdir "$empty"
(cd "$empty" && korvel --display none --keys '' --screen-text "$empty/screen" > /dev/null 2>&1)
check "installed korvel finds its rosters" grep -q "Wehrmacht" "$empty/screen"
(cd "$empty" && korvel --display none --drive "$empty" --keys '' --screen-text "$empty/screen" > /dev/null 2>&1)
check "--drive still chooses" grep -q "No roster for" "$empty/screen"
exit $((failures > 0))
