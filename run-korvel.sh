#!/usr/bin/env bash
# Installs what is missing, builds, and runs KORVEL on the shipped rosters.
# Extra arguments go to korvel (for example --display terminal).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build-release.sh" "$root/build" --target bound_korvel
cd "$root/app/rosters"
exec "$root/build/korvel" "$@"
