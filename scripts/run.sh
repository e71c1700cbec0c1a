#!/usr/bin/env bash
# Builds Zorvane and starts it under Wine: on your X display when DISPLAY is set,
# otherwise on a private Xvfb inside a Wine virtual desktop.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" >/dev/null
# shellcheck source=wine-env.sh
source "$root/scripts/wine-env.sh"
export WINEDEBUG=-all

if [ -n "${DISPLAY:-}" ]; then
  exec "$ZORVANE_WINE" "$ZORVANE_EXE"
fi

state="$root/build/run"
mkdir -p "$state"
export WINEPREFIX="$state/prefix"

# A free display number of our own.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
export DISPLAY=":$display"
Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >"$state/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Preparing a Wine prefix in $WINEPREFIX (once, about half a minute)..."
  "$ZORVANE_WINE" wineboot -i >/dev/null 2>&1
  "$ZORVANE_WINESERVER" -w
fi
"$ZORVANE_WINE" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d shell /f >/dev/null 2>&1
"$ZORVANE_WINE" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v shell /d 1280x1024 /f >/dev/null 2>&1

nohup "$ZORVANE_WINE" "$ZORVANE_EXE" >"$state/zorvane.log" 2>&1 &
cat <<MSG
Zorvane is running on the private display $DISPLAY (Xvfb pid $xvfb_pid, Wine prefix $WINEPREFIX).
  Look at it:   DISPLAY=$DISPLAY import -window root /tmp/zorvane.png
  Drive it:     DISPLAY=$DISPLAY xdotool mousemove 1270 1014 click 3    (right-click the tray icon)
  Stop it:      WINEPREFIX=$WINEPREFIX $ZORVANE_WINESERVER -k; kill $xvfb_pid
MSG
