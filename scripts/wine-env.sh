# Sourced: picks the Wine loader and the matching build of Zorvane.exe.
# The shipped exe is 32-bit; where this machine cannot execute 32-bit code at all
# (no 32-bit support in the kernel), Wine's 32-bit loader cannot start, and the
# 64-bit build of the same sources stands in for it. A loader that answers only through an
# emulator (scripts/x86-emulation.sh) does not count: the suite stays on the 64-bit build then.
zorvane_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ "$(bash "$zorvane_root/scripts/x86-emulation.sh" status)" = native ]; then
  export ZORVANE_WINE=/usr/lib/wine/wine
  export ZORVANE_BUILD="$zorvane_root/build/win32"
else
  export ZORVANE_WINE=/usr/lib/wine/wine64
  export WINELOADER=/usr/lib/wine/wine64
  export ZORVANE_BUILD="$zorvane_root/build/win64"
fi
export ZORVANE_WINESERVER=/usr/bin/wineserver
export ZORVANE_EXE="$ZORVANE_BUILD/src/win32/Zorvane.exe"
export ZORVANE_PROBE="$ZORVANE_BUILD/tests/e2e/tools/probe.exe"
