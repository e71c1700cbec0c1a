"""DLLs dropped beside Zorvane.exe are never loaded. People start it from Downloads, where stray
DLLs pile up; Windows looks beside the exe first for every DLL that is not one of its known
DLLs. Here stand-ins that leave a mark when loaded, and another when one of their functions is
called, lie beside a copy of the exe; Wine is told to prefer DLLs found there, as Windows does;
and a run through About, the catalogue download, the window picker and a window lock leaves no
mark."""

from __future__ import annotations

import re
import shutil
import subprocess
from pathlib import Path

import harness
import zorvane as z
from fixture_app import Fixture, windows_path
from harness import Rect

# Each DLL outside Windows' known DLLs that Zorvane loads (comctl32 through its manifest), with
# the functions it looks up there, and ones the system's DLLs bring in after it: mpr for the
# internet service, uxtheme for the common controls, crypt32 for certificates and the crypto
# provider. psapi is a known DLL on Windows but not under Wine, which would take it from beside
# any exe: not planted.
PLANTED = {
    "version.dll": ["GetFileVersionInfoSizeW", "GetFileVersionInfoW", "VerQueryValueW"],
    "wininet.dll": ["InternetOpenW", "InternetOpenUrlW", "HttpQueryInfoW", "InternetQueryOptionW",
                    "InternetReadFile", "InternetCloseHandle"],
    "msimg32.dll": ["TransparentBlt", "GradientFill"],
    "dwmapi.dll": ["DwmGetWindowAttribute"],
    "comctl32.dll": ["InitCommonControlsEx"],
    "uxtheme.dll": [],
    "mpr.dll": [],
    "crypt32.dll": [],
}
# Wine's own user32 imports version.dll (Windows' does not), so under Wine a planted one is
# loaded while the process starts, before any of Zorvane's code runs. For it only the other
# half holds: Zorvane never calls it.
LOADED_BY_WINE_ITSELF = {"version.dll"}

STUB = r"""
/* Stands in for a system DLL. Loaded, it leaves a mark naming its own file; each call of one of
   its functions adds the caller's file to a mark of that function. No <windows.h>: its names
   are the ones defined here. */
typedef void *HANDLE;
typedef unsigned long DWORD;
__declspec(dllimport) HANDLE __stdcall CreateFileA(const char *, DWORD, DWORD, void *, DWORD, DWORD, HANDLE);
__declspec(dllimport) int __stdcall WriteFile(HANDLE, const void *, DWORD, DWORD *, void *);
__declspec(dllimport) int __stdcall CloseHandle(HANDLE);
__declspec(dllimport) DWORD __stdcall GetModuleFileNameA(void *, char *, DWORD);
__declspec(dllimport) int __stdcall GetModuleHandleExA(DWORD, const char *, void **);

static void mark(const char *file, void *module) {
    char path[520];
    DWORD n = GetModuleFileNameA(module, path, sizeof path - 1), written;
    HANDLE f = CreateFileA(file, 4 /* append */, 0, 0, 4 /* open always */, 0x80, 0);
    if (f != (HANDLE)-1) {
        path[n++] = '\n';
        WriteFile(f, path, n, &written, 0);
        CloseHandle(f);
    }
}

static void mark_caller(const char *file, void *address) {
    void *caller = 0;
    GetModuleHandleExA(6 /* from an address, no reference */, (const char *)address, &caller);
    mark(file, caller);
}

int __stdcall DllMain(void *self, DWORD reason, void *reserved) {
    (void)reserved;
    if (reason == 1 /* process attach */) mark(LOADED, self);
    return 1;
}
"""
# Functions that only leave their mark: nothing should call them (a 32-bit caller's arguments
# would not even be taken off the stack).
EXPORT = ("__declspec(dllexport) int __stdcall {0}(void) "
          "{{ mark_caller(CALLED \".{0}.called\", __builtin_return_address(0)); return 0; }}\n")
MARKS = r"C:\dll-marks"


def compiler_for(exe: Path) -> tuple[str, str]:
    """The MinGW C compiler and objdump for the exe's architecture."""
    triplet = {0x8664: "x86_64-w64-mingw32", 0x14C: "i686-w64-mingw32"}[harness._pe_machine(exe)]
    return f"{triplet}-gcc", f"{triplet}-objdump"


def imports_of(exe: Path, objdump: str) -> dict[str, set[str]]:
    """The exe's import table: DLL name (lower case) -> function names."""
    out = subprocess.run([objdump, "-p", str(exe)], capture_output=True, text=True,
                         check=True).stdout
    table: dict[str, set[str]] = {}
    current = None
    for line in out.splitlines():
        m = re.match(r"\s*DLL Name: (\S+)", line)
        if m:
            current = table.setdefault(m.group(1).lower(), set())
        elif current is not None and (f := re.match(r"\s+[0-9a-f]+\s+\d+\s+(\w+)$", line)):
            current.add(f.group(1))
        elif not line.strip():
            current = None
    return table


def plant_stubs(folder: Path, exe: Path) -> None:
    """Builds a stand-in for each planted DLL into `folder`, exporting the functions Zorvane
    looks up there and any the exe imports from it."""
    cc, objdump = compiler_for(exe)
    imported = imports_of(exe, objdump)
    for dll, names in PLANTED.items():
        exports = sorted(set(names) | imported.get(dll, set()))
        mark = MARKS.replace("\\", "\\\\") + "\\\\" + dll
        source = folder / f"{dll}.c"
        source.write_text(f'#define LOADED "{mark}.loaded"\n#define CALLED "{mark}"\n'
                          + STUB + "".join(EXPORT.format(n) for n in exports))
        subprocess.run([cc, "-shared", "-O1", "-static-libgcc", "-o", str(folder / dll),
                        str(source), "-Wl,--kill-at"], check=True, capture_output=True,
                       timeout=120)
        source.unlink()


def marks(sc: harness.Scenario) -> dict[str, str]:
    """The marks left so far: name -> the files it records (the stand-in's own, or callers')."""
    folder = sc.linux_path(MARKS)
    return {f.name: f.read_text(errors="replace") for f in sorted(folder.iterdir())}


def test_dlls_beside_the_exe_are_never_loaded(scenario):
    sc = scenario
    Fixture(sc, [("Target", Rect(200, 150, 700, 500))])
    downloads = sc.dir / "Downloads"
    downloads.mkdir()
    exe = downloads / "Zorvane.exe"
    shutil.copy(harness.ZORVANE_EXE, exe)
    plant_stubs(downloads, exe)
    sc.linux_path(MARKS).mkdir()
    # Wine's own overrides stay; the planted names are looked for beside the exe first.
    stems = ",".join(Path(dll).stem for dll in PLANTED)
    sc.env["WINEDLLOVERRIDES"] += f";{stems}=n,b"

    # The stand-ins work: a program beside them that loads each by name gets them.
    probe = downloads / "probe.exe"
    shutil.copy(harness.PROBE_EXE, probe)
    rc, out = sc.run_console([harness.wine_loader(probe), str(probe), "load", *PLANTED])
    got = dict(line.split(" ", 1) for line in out.splitlines() if line != harness.PROBE_END)
    assert rc == 0 and all(got[dll].lower() == windows_path(downloads / dll).lower()
                           for dll in PLANTED), out
    assert all(f"{dll}.loaded" in marks(sc) for dll in PLANTED)
    for f in sc.linux_path(MARKS).iterdir():
        f.unlink()

    z.start(sc, exe=exe)  # the catalogue download runs during start-up
    z.menu(sc, z.ABOUT)
    about = sc.wait_window("Tfabout", "About")
    about_texts = [c.text for c in sc.children(about.hwnd)]
    z.click_control(sc, "Tfabout", "Close")
    sc.wait_gone("Tfabout")
    z.lock_to_window(sc, "Target")
    z.settle(sc)

    left = marks(sc)
    loaded = {m: f for m, f in left.items()
              if m.endswith(".loaded") and m.removesuffix(".loaded") not in LOADED_BY_WINE_ITSELF}
    # A planted DLL that only Wine's own DLLs call is no use to Zorvane, but its functions must
    # not be Zorvane's.
    called = {m: f for m, f in left.items() if m.endswith(".called")
              and (m.split(".dll.")[0] + ".dll" not in LOADED_BY_WINE_ITSELF
                   or "zorvane.exe" in f.lower())}
    assert not loaded and not called, "marks left:\n" + "\n".join(
        f"{m}: {' '.join(f.split())}" for m, f in left.items())
    # The version was read through the system's own version.dll all the same.
    assert "8.6.0.1" in about_texts
