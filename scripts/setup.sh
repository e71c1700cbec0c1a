#!/usr/bin/env bash
# Installs every tool the build, the run and the tests need on Debian 12. Safe to run again.
set -euo pipefail

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

need=(
  cmake make g++ googletest libgtest-dev libbenchmark-dev
  g++-mingw-w64-i686 g++-mingw-w64-x86-64 mingw-w64-tools g++-mingw-w64-x86-64-posix
  wine wine32:i386 wine64 xvfb xdotool x11-utils x11-xserver-utils imagemagick
  xserver-xorg-core xserver-xorg-video-dummy
  libxi6:i386 libxrandr2:i386 libxinerama1:i386 libxcursor1:i386 libxcomposite1:i386
  libxfixes3:i386 libxrender1:i386 libxxf86vm1:i386 libcups2:i386 libgnutls30:i386
  libdbus-1-3:i386 fonts-wine fonts-liberation
  python3 python3-pytest python3-pytest-xdist python3-yaml procps
  cups printer-driver-cups-pdf poppler-utils
  openssl  # the catalogue scenarios' throwaway certificate authority
  xcompmgr  # a compositor for scripts/screenshots.sh: translucent windows without a virtual desktop
  clang libclang-rt-14-dev  # the fuzz harnesses: libFuzzer and the sanitizers' runtimes
  qemu-user-static  # Wine's 32-bit loader where the kernel runs no 32-bit code (x86-emulation.sh)
)

missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ "${#missing[@]}" -gt 0 ]; then
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $SUDO dpkg --add-architecture i386
  fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
