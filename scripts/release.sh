#!/usr/bin/env bash
# Makes a release from the checkout into dist/:
#   Zorvane-<version>-x86.zip   the shipped 32-bit exe, README.txt, LICENSE
#   Zorvane-<version>-x64.zip   the 64-bit build of the same sources
#   SHA256SUMS                  over both zips (sha256sum -c SHA256SUMS)
# With --url <base>, the address the zips will be published under, also the winget manifest set
# (dist/winget/manifests/q/Quesmyr/Zorvane/<version>/) and the Scoop manifest (dist/scoop/).
# The version is the exe's own (res/version.h). The same commit gives the same bytes in any
# folder at any time: the dates in the zips are the commit's (or SOURCE_DATE_EPOCH's).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

url=""
while [ $# -gt 0 ]; do
  case "$1" in
    --url) [ $# -ge 2 ] || { echo "--url needs an address" >&2; exit 2; }; url="$2"; shift 2 ;;
    --url=*) url="${1#--url=}"; shift ;;
    -h|--help) sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "usage: bash scripts/release.sh [--url <base address>]" >&2; exit 2 ;;
  esac
done
case "$url" in
  ""|https://*|http://*) ;;
  *) echo "--url takes an http or https address, not \"$url\"" >&2; exit 2 ;;
esac

bash scripts/setup.sh

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH="$(git -C "$root" log -1 --format=%ct 2>/dev/null)" ||
    { echo "not a git checkout: set SOURCE_DATE_EPOCH to the commit's date" >&2; exit 1; }
  if [ -n "$(git -C "$root" status --porcelain --untracked-files=no 2>/dev/null)" ]; then
    echo "warning: the checkout has uncommitted changes; this release is not the commit's" >&2
  fi
fi
export SOURCE_DATE_EPOCH

# Fresh build folders of their own, so that nothing of an earlier build is taken along.
jobs="$(nproc)"
for arch in i686 x86_64; do
  dir="build/release/$arch"
  rm -rf "$dir"
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-$arch.cmake" >/dev/null
  cmake --build "$dir" --target Zorvane -j "$jobs"
done

website="$(sed -n 's/^ZORVANE_WEBSITE:STRING=//p' build/release/i686/CMakeCache.txt)"
rm -rf dist
python3 scripts/release.py "$root" build/release/i686/src/win32/Zorvane.exe \
  build/release/x86_64/src/win32/Zorvane.exe dist ${url:+--url "$url"} --homepage "$website"
