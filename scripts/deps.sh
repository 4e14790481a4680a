#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
set -euo pipefail
PACKAGES=(build-essential cmake pkg-config libsdl2-dev libpng-dev zlib1g-dev libfreetype-dev
          libogg-dev libvorbis-dev libopenal-dev libgtest-dev googletest xvfb xauth
          clang libclang-rt-14-dev
          fonts-dejavu-core fonts-dejavu-extra fonts-open-sans fonts-comfortaa fonts-roboto-unhinted
          desktop-file-utils appstream lintian
          libmicrohttpd-dev libsqlite3-dev libsodium-dev libpq-dev postgresql systemd)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
