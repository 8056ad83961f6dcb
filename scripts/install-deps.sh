#!/usr/bin/env bash
# Installs the Debian packages the build needs (clang and its libFuzzer
# runtime for scripts/fuzz.sh), if any are missing. With --tests, also what
# the tests of the window backend need (a virtual X display and a way to
# type into it).
set -euo pipefail
packages=(cmake g++ make pkg-config libsdl2-dev libpng-dev libgtest-dev libbenchmark-dev python3 xfonts-base
          clang libclang-rt-dev)
if [ "${1:-}" = "--tests" ]; then packages+=(xvfb xauth xdotool); fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then exit 0; fi
echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
