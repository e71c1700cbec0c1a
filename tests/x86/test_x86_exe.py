"""The shipped 32-bit Zorvane.exe, out of the x86 zip, end to end: started once for the module
(under emulation where the kernel runs no 32-bit code, see conftest.py) and driven through its
tray icon, hotkeys, windows, the command-line channel from a second 32-bit process, a program
rule and Exit, in this order. Every wait is long, since the emulator translates each new piece
of code first; no check depends on how long anything takes."""

from __future__ import annotations

import re

import harness
import zorvane as z
from conftest import AREA, SLOW, held_program
from fixture_app import Fixture
from harness import Rect, _poll

PROGRAMS_CLASS = "ZorvanePrograms"
NIM_DELETE = 2
PROGRAMS_LIST, PROGRAMS_CLOSE = 100, 107  # the Programs window's list and Close button


def icon_shows(sc: harness.Scenario) -> bool:
    """Whether tray icon 0 shows: any pixel of its 16 x 16 square differs from the taskbar."""
    x, y = sc.tray_icon_pos()
    square = [(x - 8 + i, y - 8 + j) for j in range(16) for i in range(16)]
    taskbar = sc.pixels([(x - 200, y)])[0]
    return any(p != taskbar for p in sc.pixels(square))


def menu(sc: harness.Scenario, item: tuple[int, int]) -> None:
    """Right-click on the icon, then the item, each waited for as long as emulation needs."""
    sc.tray_click(3)
    sc.menu_click(*item, timeout=SLOW)


def hotkey(sc: harness.Scenario, keys: str) -> None:
    sc.xfocus("^shell - Wine desktop$")
    sc.key(keys)


def wait_clip(sc: harness.Scenario, rect) -> None:
    z.wait_clip(sc, rect, timeout=SLOW)


def wait_unclipped(sc: harness.Scenario) -> None:
    wait_clip(sc, z.screen_rect(sc))


def test_the_tray_icon_shows(resident):
    sc = resident.sc
    assert resident.proc.poll() is None
    _poll(lambda: icon_shows(sc), SLOW, 0.5, "the tray icon")
    assert sc.clip() == z.screen_rect(sc)  # nothing held yet


def test_the_lock_hotkey_holds_the_pointer_in_the_area_and_the_unlock_hotkey_frees_it(resident):
    sc = resident.sc
    hotkey(sc, "ctrl+alt+i")
    wait_clip(sc, AREA)
    assert z.pointer_after_move(sc, 100, 100) == (AREA.left, AREA.top)
    hotkey(sc, "ctrl+alt+i")
    wait_unclipped(sc)
    assert z.pointer_after_move(sc, 100, 100) == (100, 100)


def test_the_programs_window_opens_and_closes(resident):
    sc = resident.sc
    menu(sc, z.PROGRAMS)
    window = sc.wait_window(PROGRAMS_CLASS, timeout=SLOW)
    # Its list and buttons are there. What the list holds is not read here: the probe reads a
    # list view's items through memory it places in the list's process; from the emulated exe
    # that gives back nothing, and a second read ends the emulated exe with a fault.
    controls = {c.id: c for c in sc.children(window.hwnd)}
    assert controls[PROGRAMS_LIST].cls == "SysListView32" and controls[PROGRAMS_LIST].visible
    close = controls[PROGRAMS_CLOSE]
    assert close.text == "Close" and close.enabled
    sc.click(*sc.win_to_x(*close.rect.center))
    sc.wait_gone(PROGRAMS_CLASS, timeout=SLOW)
    assert resident.proc.poll() is None


def test_toggle_from_a_second_32bit_process_drives_it_through_the_pipe(resident):
    sc = resident.sc
    assert sc.start_zorvane("--toggle", exe=resident.exe).wait(SLOW) == 0
    wait_clip(sc, AREA)
    assert sc.start_zorvane("--toggle", exe=resident.exe).wait(SLOW) == 0
    wait_unclipped(sc)
    assert len(sc.find("TStartForm", hidden=True)) == 1  # no second resident


def test_a_rule_holds_the_program_while_it_is_in_front(resident):
    sc = resident.sc
    program = Fixture(sc, [("Held", Rect(200, 150, 700, 550))])
    assert program.path == held_program(sc)
    program.command("front 0")
    z.wait_front(sc, title="Held", timeout=SLOW)
    inside = sc.client_rect(sc.wait_window(title="Held").hwnd)
    wait_clip(sc, inside)
    assert z.pointer_after_move(sc, 1270, 1000) == (inside.right - 1, inside.bottom - 1)
    program.command("minimize 0")
    wait_unclipped(sc)


def test_exit_frees_the_pointer_and_leaves_no_icon(resident):
    sc = resident.sc
    hotkey(sc, "ctrl+alt+i")
    wait_clip(sc, AREA)
    menu(sc, z.EXIT)
    assert resident.proc.wait(SLOW) == 0
    wait_unclipped(sc)
    # The fixture program keeps the desktop, and its tray, up.
    _poll(lambda: not icon_shows(sc), SLOW, 0.5, "the tray icon to go")
    # Wine hides the icons of a window that is destroyed by itself; Windows keeps them until the
    # pointer passes over them. So it is Zorvane that must take its icon away.
    output = resident.output.read_text(errors="replace")
    calls = [int(m) for m in re.findall(r"Shell_NotifyIconW dwMessage = (\d+)", output)]
    assert calls and calls[-1] == NIM_DELETE, f"the shell calls, in order: {calls}"
    assert z.pointer_after_move(sc, 100, 100) == (100, 100)
