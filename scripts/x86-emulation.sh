#!/usr/bin/env bash
# Lets a machine whose kernel executes no 32-bit code start Wine's 32-bit loader, and so the
# shipped 32-bit Zorvane.exe: the loader is an i386 Linux program, which qemu-user-static runs
# once the kernel hands i386 programs to it (binfmt_misc).
#
#   bash scripts/x86-emulation.sh on       register (as root); nothing where 32-bit code runs
#   bash scripts/x86-emulation.sh off      remove our registration, and only ours
#   bash scripts/x86-emulation.sh status   "native", "emulated" or "none"
#
# Our entry has a name of its own; every other entry, and a binfmt_misc the machine had mounted,
# is left as it was. While it is registered every i386 program on the machine runs emulated
# (slowly): turn it off when done.
set -euo pipefail
binfmt=/proc/sys/fs/binfmt_misc
name=zorvane-i386
qemu=/usr/bin/qemu-i386-static
# i386 ELF executables and shared objects (e_ident, e_type 2 or 3, e_machine 3).
magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'

# An enabled entry that hands i386 programs to an emulator, ours or the machine's own.
emulator_entry() {
  local f
  for f in "$binfmt"/*; do
    case "$(basename "$f")" in register|status) continue ;; esac
    [ -f "$f" ] || continue
    if grep -qx enabled "$f" && grep -q '^interpreter .*qemu-i386' "$f"; then return 0; fi
  done
  return 1
}

status() {
  if mountpoint -q "$binfmt" && [ "$(cat "$binfmt/status" 2>/dev/null)" = enabled ] && emulator_entry; then
    /usr/lib/wine/wine --version >/dev/null 2>&1 && echo emulated || echo none
  elif /usr/lib/wine/wine --version >/dev/null 2>&1; then
    echo native
  else
    echo none
  fi
}

case "${1:-status}" in
  status) status ;;
  on)
    case "$(status)" in native|emulated) exit 0 ;; esac
    [ "$(id -u)" -eq 0 ] || { echo "registering an emulator needs root" >&2; exit 1; }
    [ -x "$qemu" ] || { echo "$qemu is missing: bash scripts/setup.sh installs it" >&2; exit 1; }
    mountpoint -q "$binfmt" || mount -t binfmt_misc binfmt_misc "$binfmt"
    # F: the emulator is opened now, so it is found from any mount namespace and any prefix.
    [ -e "$binfmt/$name" ] || printf ':%s:M::%s:%s:%s:F' "$name" "$magic" "$mask" "$qemu" > "$binfmt/register"
    [ "$(status)" = emulated ] || { echo "Wine's 32-bit loader still does not start" >&2; exit 1; }
    ;;
  off)
    if [ -e "$binfmt/$name" ]; then echo -1 > "$binfmt/$name"; fi
    ;;
  *) echo "usage: bash scripts/x86-emulation.sh on|off|status" >&2; exit 2 ;;
esac
