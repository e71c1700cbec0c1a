"""DLLs dropped beside Zorvane.exe are never loaded. People start it from Downloads, where stray
DLLs pile up; Windows looks beside the exe first for every DLL that is not one of its known
DLLs. Here stand-ins that leave a mark when loaded, and another when one of their functions is
called, lie beside a copy of the exe; Wine is told to prefer DLLs found there, as Windows does;
and a run through the catalogue download, About, the window picker with its "Open folder", a
window lock, Print Setup and printing, a printer's error box and the website link leaves no
mark."""

from __future__ import annotations

import re
import shutil
import subprocess
from pathlib import Path

import pytest

import cups_pdf
import harness
import zorvane as z
from fixture_app import Fixture, windows_path
from harness import Rect, _poll
from test_catalogue import record_browser

# Each DLL outside Windows' known DLLs that Zorvane loads (comctl32 through its manifest), with
# the functions it looks up there, and ones the system's DLLs bring in after it: mpr for the
# internet service, uxtheme for the common controls, crypt32 for certificates and the crypto
# provider, winspool for the print dialog and the printer, propsys for the shell's folder
# windows. psapi is a known DLL on Windows but not under Wine, which would take it from beside
# any exe: not planted.
PLANTED = {
    "version.dll": ["GetFileVersionInfoSizeW", "GetFileVersionInfoW", "VerQueryValueW"],
    "wininet.dll": ["InternetOpenW", "InternetOpenUrlW", "HttpQueryInfoW", "InternetQueryOptionW",
                    "InternetReadFile", "InternetCloseHandle"],
    "msimg32.dll": ["TransparentBlt", "GradientFill", "AlphaBlend"],
    "dwmapi.dll": ["DwmGetWindowAttribute"],
    "comctl32.dll": ["InitCommonControlsEx"],
    "uxtheme.dll": [],
    "mpr.dll": [],
    "crypt32.dll": [],
    "winspool.drv": [],
    "propsys.dll": [],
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
WEBSITE = (10, 0)  # "Visit the Zorvane website" in the tray menu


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


def override_name(dll: str) -> str:
    """The name Wine's DLL overrides know a DLL by: without ".dll", with any other extension."""
    return dll.removesuffix(".dll")


@pytest.fixture
def pdf_printer():
    with cups_pdf.pdf_printer() as printer:
        yield printer


def test_dlls_beside_the_exe_are_never_loaded(scenario, pdf_printer):
    sc = scenario
    # Clear of the picker's cards, which the window would cover once it is in front.
    Fixture(sc, [("Target", Rect(20, 20, 250, 230))])
    downloads = sc.dir / "Downloads"
    downloads.mkdir()
    exe = downloads / "Zorvane.exe"
    shutil.copy(harness.ZORVANE_EXE, exe)
    plant_stubs(downloads, exe)
    sc.linux_path(MARKS).mkdir()
    # Wine's own overrides stay; the planted names are looked for beside the exe first.
    sc.env["WINEDLLOVERRIDES"] += ";" + ",".join(override_name(dll) for dll in PLANTED) + "=n,b"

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

    sc.env["PRINTER"] = pdf_printer.name  # Wine takes the CUPS queue as its default printer
    browser_log = record_browser(sc)
    about_texts = []

    def start_and_about():
        z.start(sc, exe=exe)  # the catalogue download runs during start-up
        z.menu(sc, z.ABOUT)
        about = sc.wait_window("Tfabout", "About")
        about_texts.extend(c.text for c in sc.children(about.hwnd))
        z.click_control(sc, "Tfabout", "Close")
        sc.wait_gone("Tfabout")

    def open_folder_then_lock():
        z.open_picker(sc)
        card = next(c for c in z.picker_cards(sc) if c.title == "TARGET")
        z.click_win(sc, card.folder)
        folder = sc.wait_window(None, "apps", timeout=20)
        sc.probe("close", f"{folder.hwnd:x}")  # it lies over the card
        sc.wait_gone(None, "apps")
        sc.click(*sc.win_to_x(card.rect.left + 21, card.rect.top + 35))  # picks the window
        sc.wait_gone("TFselectWindow")
        z.click_control(sc, "Tfmain", "OK")
        sc.wait_gone("Tfmain")
        z.menu(sc, z.LOCK)
        z.wait_clip(sc, sc.wait_window(title="Target").rect)

    def print_shortcuts():
        z.click_control(sc, "TFHOT", "Print Shortcuts")
        sc.wait_window("#32770", "Print Setup", timeout=20)
        sc.xfocus("^shell - Wine desktop$")
        sc.key("Return")
        sc.wait_gone("#32770", "Print Setup", timeout=20)

    def print_setup_and_printing():
        z.open_shortcuts(sc)
        print_shortcuts()
        pdf_printer.wait_job([])[1].unlink()

    def error_box():
        pdf_printer.refuse_jobs()
        print_shortcuts()
        box = sc.wait_window("#32770", "Zorvane", timeout=20)
        assert "Error Printing text." in [c.text for c in sc.children(box.hwnd)]
        z.click_control(sc, "#32770", "OK")
        sc.wait_gone("#32770", "Zorvane")
        z.click_control(sc, "TFHOT", "Cancel")
        sc.wait_gone("TFHOT")

    def website_link():
        z.menu(sc, WEBSITE)
        _poll(lambda: browser_log.exists() and not z.programs_running(sc, "winebrowser"), 20, 0.1,
              "the browser launch to end")

    # Each step's marks are kept apart, so a mark names what the user was doing. The lock comes
    # last: it holds the pointer away from the tray icon.
    found: dict[str, dict[str, str]] = {}
    for step in (start_and_about, print_setup_and_printing, error_box, website_link,
                 open_folder_then_lock):
        try:
            step()
            z.settle(sc)
        except Exception as e:
            raise AssertionError(f"{step.__name__} failed; marks so far: "
                                 f"{found | {step.__name__: marks(sc)}}") from e
        found[step.__name__] = marks(sc)
        for f in sc.linux_path(MARKS).iterdir():
            f.unlink()
    # A planted DLL that only Wine's own DLLs call is no use to Zorvane, but its functions must
    # not be Zorvane's.
    def unwanted(mark: str, callers: str) -> bool:
        dll = next(d for d in PLANTED if mark.startswith(d + "."))
        if dll not in LOADED_BY_WINE_ITSELF:
            return True
        return mark.endswith(".called") and "zorvane.exe" in callers.lower()
    left = {step: [f"{m}: {' '.join(f.split())}" for m, f in step_marks.items() if unwanted(m, f)]
            for step, step_marks in found.items()}
    assert not any(left.values()), "marks left:\n" + "\n".join(
        f"{step}: {'; '.join(lines)}" for step, lines in left.items() if lines)
    # The version was read through the system's own version.dll all the same.
    assert "8.6.0.1" in about_texts
