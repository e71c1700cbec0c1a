"""What ships: one small 32-bit exe that needs nothing beside Windows' own DLLs."""

import re
import struct
import subprocess

import pytest

from harness import REPO

SHIPPED = REPO / "build/win32/src/win32/Zorvane.exe"
SYSTEM_DLLS = {"advapi32.dll", "comctl32.dll", "gdi32.dll", "kernel32.dll", "msimg32.dll",
               "msvcrt.dll", "ole32.dll", "shell32.dll", "user32.dll", "version.dll",
               "wininet.dll", "winspool.drv", "comdlg32.dll", "psapi.dll", "dwmapi.dll"}


@pytest.mark.skipif(not SHIPPED.exists(), reason="the 32-bit build is made by scripts/build.sh")
def test_shipped_exe_is_small_static_and_32_bit():
    assert SHIPPED.stat().st_size <= 400 * 1024
    headers = subprocess.run(["i686-w64-mingw32-objdump", "-p", str(SHIPPED)], capture_output=True,
                             text=True, check=True).stdout
    assert "Magic\t\t\t010b" in headers  # PE32, not PE32+
    assert "Subsystem\t\t00000002" in headers  # GUI
    dlls = {m.lower() for m in re.findall(r"DLL Name: (\S+)", headers)}
    assert dlls and dlls <= SYSTEM_DLLS, dlls - SYSTEM_DLLS
    # The manifest asks for per-monitor DPI awareness and Common Controls 6.
    raw = SHIPPED.read_bytes()
    for needed in (b"PerMonitorV2", b"true/pm", b"Microsoft.Windows.Common-Controls", b"asInvoker"):
        assert needed in raw
    # The fixed version record: signature, structure version, then file version 8.6.0.1. It
    # follows the record's key; the code that reads the record back holds the signature too.
    fixed = raw.find(struct.pack("<I", 0xFEEF04BD), raw.find("VS_VERSION_INFO".encode("utf-16-le")))
    assert fixed > 0 and struct.unpack_from("<II", raw, fixed + 8) == (0x00080006, 0x00000001)
