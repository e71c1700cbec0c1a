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
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
  fi
}

configure build/native
cmake --build build/native -j "$jobs"
configure build/win32 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake"
cmake --build build/win32 -j "$jobs"
configure build/win64 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-x86_64.cmake"
cmake --build build/win64 -j "$jobs"
