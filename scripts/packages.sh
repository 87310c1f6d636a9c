#!/usr/bin/env bash
# Installs the Debian 12 packages the logger builds, runs and is tested with (idempotent);
# arguments name further packages a script needs (the fuzz build's clang).
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-multimedia-dev qt6-charts-dev libqt6sql6-sqlite libsqlite3-dev
  libliquid-dev libfftw3-dev libfec-dev libsndfile1-dev libsimpleini-dev
  hamradio-files libbenchmark-dev
  libhamlib-dev      # rig control
  libhamlib-utils    # rigctld: the radio tests reach hamlib's dummy rig through it
  help2man lintian desktop-file-utils   # the Debian package: man pages, its checks
  pulseaudio   # the sound-card tests run a private server with a pipe source
  "$@"
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
