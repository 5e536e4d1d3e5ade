#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Melkova need.
# Quick when everything is already there: only missing packages are fetched.
set -euo pipefail
pkgs=(qt6-base-dev libgl-dev cmake ninja-build g++ make
      fonts-ipafont-gothic fonts-ipafont-mincho
      xvfb xauth imagemagick poppler-utils xdotool
      libcups2-dev
      cups cups-client cups-bsd printer-driver-cups-pdf)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
