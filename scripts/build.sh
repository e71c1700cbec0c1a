#!/usr/bin/env bash
# Builds the native core with its unit tests and the Windows executables.
#   build/native  core + unit tests (this machine)
#   build/win32   Zorvane.exe, 32-bit: what ships
#   build/win64   the same sources for 64-bit Windows, run by the end-to-end tests on
#                 machines whose kernel cannot execute 32-bit code (Wine then has no 32-bit loader)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
jobs="$(nproc)"

configure() {  # dir [toolchain]
  local dir="$1"; shift
  # CMake keeps the compiler of its first configure: a build folder made with another
  # toolchain file than today's starts afresh, so a pull that changes the compiler takes effect.
  local stamp=""
  for a in "$@"; do
    case "$a" in -DCMAKE_TOOLCHAIN_FILE=*) stamp="$(sha256sum "${a#*=}" | cut -c1-64)" ;; esac
  done
  if [ -f "$dir/CMakeCache.txt" ] && [ "$(cat "$dir/.toolchain" 2>/dev/null)" != "$stamp" ]; then
    rm -rf "$dir"
  fi
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
    printf '%s' "$stamp" > "$dir/.toolchain"
  fi
}

configure build/native
cmake --build build/native -j "$jobs"
configure build/win32 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake"
cmake --build build/win32 -j "$jobs"
configure build/win64 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-x86_64.cmake"
cmake --build build/win64 -j "$jobs"
