#!/usr/bin/env bash
# Builds Zorvane and starts it under Wine: on your X display when DISPLAY is set,
# otherwise on a private Xvfb inside a Wine virtual desktop.
#   --x86   the shipped 32-bit exe, also where the kernel runs no 32-bit code: Wine's 32-bit
#           loader then runs under qemu-user-static (scripts/x86-emulation.sh, as root); the
#           first start takes minutes while the emulator translates.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
x86=""
case "${1:-}" in
  --x86) x86=1 ;;
  "") ;;
  *) echo "usage: bash scripts/run.sh [--x86]" >&2; exit 2 ;;
esac
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" >/dev/null
# shellcheck source=wine-env.sh
source "$root/scripts/wine-env.sh"
export WINEDEBUG=-all
prefix_name=prefix
if [ -n "$x86" ]; then
  export ZORVANE_EXE="$root/build/win32/src/win32/Zorvane.exe" ZORVANE_WINE=/usr/lib/wine/wine
  # The prefix is made by the 64-bit loader (a 32-bit boot under emulation takes many minutes);
  # its 32-bit half is then Wine's i386 builtins copied in.
  export WINELOADER=/usr/lib/wine/wine64
  prefix_name=prefix-x86
fi
# Emulation goes on only once a prefix exists: a prefix booted while it is on starts its 32-bit
# half under the emulator too, which takes many minutes.
emulate() { [ -z "$x86" ] || bash "$root/scripts/x86-emulation.sh" on; }

if [ -n "${DISPLAY:-}" ]; then
  emulate
  exec "$ZORVANE_WINE" "$ZORVANE_EXE"
fi

state="$root/build/run"
mkdir -p "$state"
export WINEPREFIX="$state/$prefix_name"

# A free display number of our own.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
export DISPLAY=":$display"
Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >"$state/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done

boot="$ZORVANE_WINE"
[ -z "$x86" ] || boot=/usr/lib/wine/wine64
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Preparing a Wine prefix in $WINEPREFIX (once, about half a minute)..."
  "$boot" wineboot -i >/dev/null 2>&1
  "$ZORVANE_WINESERVER" -w
  if [ -n "$x86" ]; then
    cp /usr/lib/i386-linux-gnu/wine/i386-windows/* "$WINEPREFIX/drive_c/windows/syswow64/"
  fi
fi
"$boot" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d shell /f >/dev/null 2>&1
"$boot" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v shell /d 1280x1024 /f >/dev/null 2>&1
emulate

nohup "$ZORVANE_WINE" "$ZORVANE_EXE" >"$state/zorvane.log" 2>&1 &
cat <<MSG
Zorvane is running on the private display $DISPLAY (Xvfb pid $xvfb_pid, Wine prefix $WINEPREFIX).
  Look at it:   DISPLAY=$DISPLAY import -window root /tmp/zorvane.png
  Drive it:     DISPLAY=$DISPLAY xdotool mousemove 1270 1014 click 3    (right-click the tray icon)
  Stop it:      WINEPREFIX=$WINEPREFIX $ZORVANE_WINESERVER -k; kill $xvfb_pid
MSG
if [ -n "$x86" ] && [ "$(bash "$root/scripts/x86-emulation.sh" status)" = emulated ]; then
  echo "  32-bit code runs emulated until: bash scripts/x86-emulation.sh off (after stopping it)"
fi
