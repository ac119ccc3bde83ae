#!/usr/bin/env bash
# Installs every Debian package Lotfill needs to build, test and run. Idempotent and quiet:
# packages already present are skipped, apt is only called for what is missing.
set -euo pipefail

packages=(
  build-essential g++ cmake ninja-build pkg-config git
  libsdl2-dev libx11-dev libepoxy-dev libsdl2-ttf-dev libfontconfig-dev fonts-wqy-microhei
  libsdl2-mixer-dev libglm-dev libbullet-dev nlohmann-json3-dev libstb-dev
  libspdlog-dev libfmt-dev libcli11-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev libboost-dev
  xvfb xauth libgl1-mesa-dri xdotool jq
  dpkg-dev file lintian desktop-file-utils appstream man-db imagemagick
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
