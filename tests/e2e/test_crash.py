"""A Zorvane that crashes while it holds the pointer frees it at once. Windows keeps a faulting
process alive while its error report is on screen, and a clip outlives the process that made
it; here the prefix's stand-in debugger keeps the process alive for some seconds in the same
way, and a test tool makes the real exe fault."""

from __future__ import annotations

import time

import harness
import zorvane as z
from harness import Rect, _poll

AEDEBUG = r"HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug"
FAULT_EXE = harness.PROBE_EXE.with_name("fault_thread.exe")
HELD_FOR = 8  # seconds the stand-in debugger keeps a faulting process


def hold_faulting_processes(sc: harness.Scenario) -> None:
    """Wine runs a faulting process's own filter, then starts the system's debugger and waits
    for it: one that only waits stands in for Windows' error report. Started through
    `cmd /c ... >nul` it ended within a second here, so ping runs by itself. (The template's
    WineDbg ShowCrashDialog only concerns winedbg, the debugger this replaces.)"""
    sc.reg_add(AEDEBUG, "Debugger", f"ping -n {HELD_FOR} 127.0.0.1")
    sc.reg_add(AEDEBUG, "Auto", "1")


def wait_for(read, want, deadline: float, what: str):
    """Reads until `read()` gives `want`, until the time.monotonic() `deadline`; a timeout says
    what it read last."""
    last = []

    def check():
        last[:] = [read()]
        return last[0] == want
    try:
        _poll(check, round(max(deadline - time.monotonic(), 0), 2), 0.05, what)
    except TimeoutError as e:
        raise TimeoutError(f"{e}; read last: {last[0] if last else 'nothing'}") from None


def test_a_fault_frees_the_pointer_at_once(scenario):
    sc = scenario
    area = Rect(300, 250, 800, 650)
    hold_faulting_processes(sc)
    proc = z.start(sc, {"General": {"GoGo": 0}, "Config": {"autostart": 1},
                        "Xy": {"x1": area.left, "y1": area.top, "x2": area.right, "y2": area.bottom}})
    z.wait_clip(sc, area)
    free = z.screen_rect(sc)

    rc, out = sc.run_console([harness.wine_loader(FAULT_EXE), str(FAULT_EXE), "TStartForm"])
    assert rc == 0, f"fault_thread exited {rc}: {out!r}"
    faulted = time.monotonic()
    # Within about a second, where the system holds the process for HELD_FOR.
    wait_for(sc.clip, free, faulted + 2, "the clip to go after the fault")
    wait_for(lambda: z.pointer_after_move(sc, 50, 1000), (50, 1000), faulted + 2,
             "the pointer to leave the area after the fault")
    assert proc.poll() is None, (f"the process ended before its pointer was seen free "
                                 f"({time.monotonic() - faulted:.2f} s after the fault)")

    # Nothing takes the pointer again while the system holds the process, and then the process
    # ends as a crashed one does.
    seen = []
    while proc.poll() is None and time.monotonic() - faulted < HELD_FOR + 20:
        seen.append(sc.clip())
    assert proc.poll() is not None, f"still running {HELD_FOR + 20} s after the fault"
    assert proc.returncode == 0xC0000005 & 0xFF  # the access violation's code, as Linux keeps it
    assert seen and set(seen) == {free}, seen
