"""The shipped 32-bit Zorvane.exe, taken out of the x86 zip, started under Wine's 32-bit loader.

Where the kernel runs no 32-bit code, that loader (an i386 Linux program) runs under
qemu-user-static, registered by scripts/x86-emulation.sh for the length of the module and taken
away again if it was not there before. Everything else the module starts (the probe, the fixture
program, Wine's services) is 64-bit and native, so only Zorvane pays the emulator's cost.

The zip is ZORVANE_X86_ZIP if set, else the one in dist/ (scripts/release.sh makes it; run here
when there is none).
"""

from __future__ import annotations

import os
import subprocess
import sys
import time
import zipfile
from pathlib import Path

import pytest

E2E = Path(__file__).resolve().parents[1] / "e2e"
sys.path.insert(0, str(E2E))

# scripts/wine-env.sh points every Wine program at the 64-bit loader; here the loader follows
# each exe's own architecture (the probe stays 64-bit, Zorvane is 32-bit).
os.environ.pop("ZORVANE_WINE", None)

import harness  # noqa: E402
import zorvane as z  # noqa: E402
from harness import Rect  # noqa: E402

REPO = harness.REPO
I386_BUILTINS = Path("/usr/lib/i386-linux-gnu/wine/i386-windows")
# Emulation is slow: the first start translated for minutes on a loaded machine. These bound a
# wait that never ends; no check depends on how fast anything is.
START = 1800
SLOW = 600

# The lock area: takes in the tray corner, so the icon's menu stays in reach while it is held.
AREA = Rect(600, 500, 1280, 1024)


def x86_zip() -> Path:
    given = os.environ.get("ZORVANE_X86_ZIP")
    if given:
        return Path(given)
    path = REPO / "dist" / f"Zorvane-{harness.version_text()}-x86.zip"
    if not path.exists():
        subprocess.run(["bash", "scripts/release.sh"], cwd=REPO, check=True,
                       stdout=subprocess.DEVNULL)
    return path


def emulation(command: str) -> str:
    r = subprocess.run(["bash", str(REPO / "scripts/x86-emulation.sh"), command],
                       capture_output=True, text=True, timeout=120)
    if r.returncode != 0:
        raise harness.HarnessError(f"x86-emulation.sh {command}: {r.stderr.strip()}")
    return r.stdout.strip()


@pytest.fixture(scope="session")
def x86_loader():
    """Wine's 32-bit loader made to start: natively where the kernel can, else emulated. The
    templates are booted first: a prefix booted while i386 programs run emulated starts its
    32-bit half under the emulator too, which takes many minutes."""
    harness.ensure_template("single")
    before = emulation("status")
    if before == "none":
        if os.geteuid() != 0:
            pytest.skip("Wine's 32-bit loader does not start here, and registering the "
                        "emulator needs root (bash scripts/x86-emulation.sh on)")
        emulation("on")
    try:
        yield before
    finally:
        if before == "none":
            emulation("off")


def link_i386_builtins(prefix: Path) -> None:
    """The prefix's 32-bit half: Wine's i386 builtin DLLs and programs in syswow64 (a boot by
    the 64-bit loader leaves it empty where 32-bit code cannot run). Hard links where they can
    be made; the clone's files are its own, so the template is never written through."""
    target = prefix / "drive_c/windows/syswow64"
    target.mkdir(parents=True, exist_ok=True)
    for source in I386_BUILTINS.iterdir():
        dest = target / source.name
        dest.unlink(missing_ok=True)
        try:
            os.link(source, dest)
        except OSError:
            dest.write_bytes(source.read_bytes())


def held_program(sc: harness.Scenario) -> str:
    """Where the held program's copy goes (fixture_app.Fixture's default folder)."""
    return sc.windows_path(sc.dir / "apps" / "fixture_windows.exe")


class Resident:
    """The one Zorvane of the module, its scenario and the exe it was started from."""

    def __init__(self, sc: harness.Scenario, exe: Path, proc: subprocess.Popen, output: Path):
        self.sc, self.exe, self.proc, self.output = sc, exe, proc, output


def settle(sc: harness.Scenario) -> None:
    sc.wait_idle(quiet=1, timeout=SLOW)


@pytest.fixture(scope="module")
def resident(x86_loader, request):
    sc = harness.Scenario("single", name="x86")
    sc.start()
    try:
        with zipfile.ZipFile(x86_zip()) as bundle:
            exe = sc.dir / "x86" / "Zorvane.exe"
            exe.parent.mkdir()
            exe.write_bytes(bundle.read("Zorvane.exe"))
        assert harness._pe_machine(exe) == 0x14C, "the x86 zip holds no 32-bit exe"
        link_i386_builtins(sc.prefix)
        # Wine's desktop, tray and services are started by the 64-bit probe, natively.
        sc.find()
        settle(sc)
        sc.write_ini({"Links": {"Catalogue": z.NO_CATALOGUE}, "Display": {"DisplayOptions": 1},
                      "General": {"GoGo": 0},
                      "Xy": {"x1": AREA.left, "y1": AREA.top, "x2": AREA.right, "y2": AREA.bottom}})
        # One rule, for the fixture program a check starts later.
        sc.write_ini(f"[Options]\nAnyFullScreen=0\n[Program1]\nExe={held_program(sc)}\n"
                     "Hold=Inner\nOn=1\n", sc.settings_dir() / "Programs.ini")
        started = time.monotonic()
        # Wine traces the calls Zorvane makes to the notification area into its output.
        sc.env["WINEDEBUG"] = "+systray"
        output = sc.dir / f"{exe.stem}-{len(sc.processes)}.out"  # where the harness puts it
        proc = sc.start_zorvane(exe=exe)
        sc.env["WINEDEBUG"] = "-all"
        sc.wait_window("Tftrans", timeout=START, hidden=True)
        settle(sc)
        print(f"\nthe 32-bit Zorvane was ready after {time.monotonic() - started:.0f} s")
        yield Resident(sc, exe, proc, output)
    finally:
        sc.stop(keep_logs=request.session.testsfailed > 0)
