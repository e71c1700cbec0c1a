"""What any other program of the session can reach, the real exe under Wine: a registered message
sent to every window, and a named object under Zorvane's instance name. Neither leaves Zorvane's
tray icon behind nor keeps Zorvane from starting."""

from __future__ import annotations

import re

import pytest

import harness
import zorvane as z
from fixture_app import Fixture
from harness import Rect, _poll

NAME_HOLDER = harness.PROBE_EXE.with_name("name_holder.exe")
NIM_DELETE = 2


def icon_shows(sc: harness.Scenario) -> bool:
    """Whether tray icon 0 shows: any pixel of its 16 x 16 square differs from the taskbar."""
    x, y = sc.tray_icon_pos()
    square = [(x - 8 + i, y - 8 + j) for j in range(16) for i in range(16)]
    taskbar = sc.pixels([(x - 200, y)])[0]
    return any(p != taskbar for p in sc.pixels(square))


def test_taskbar_created_sent_by_another_program_leaves_no_icon_behind_at_exit(scenario):
    sc = scenario
    # Another program keeps the desktop, and its tray, up once Zorvane has ended.
    Fixture(sc, [("Bystander", Rect(100, 100, 400, 300))])
    # Wine traces the calls Zorvane makes to the notification area into Zorvane's output.
    sc.env["WINEDEBUG"] = "+systray"
    proc = z.start(sc)
    assert icon_shows(sc)

    # Explorer sends this when it starts again; any program can send it while the icon is there.
    sc.probe("broadcast", "TaskbarCreated", "10000")
    z.settle(sc)
    assert icon_shows(sc)
    z.menu(sc, z.EXIT)
    assert proc.wait(20) == 0
    _poll(lambda: not icon_shows(sc), 10, 0.1, "the tray icon to go")
    # Wine hides the icons of a window that is destroyed by itself; Windows keeps them until the
    # pointer passes over them. So it is Zorvane that must take its icon away at Exit.
    output = next(sc.dir.glob("Zorvane-*.out")).read_text(errors="replace")
    calls = [int(m) for m in re.findall(r"Shell_NotifyIconW dwMessage = (\d+)", output)]
    assert calls and calls[-1] == NIM_DELETE, f"the shell calls, in order: {calls}"


@pytest.mark.parametrize("name, mode", [
    # The name all copies of every user once shared, taken by any program.
    (r"Local\Quesmyr.Zorvane.SingleInstance", []),
    # This user's own name, taken with no access granted to anyone, as another user would.
    (r"Local\Quesmyr.Zorvane.SingleInstance.{user}", ["locked"]),
    # Taken by another account with access for everyone: Zorvane could open it, but it is not
    # this user's.
    (r"Local\Quesmyr.Zorvane.SingleInstance.{user}", ["owner", "S-1-5-21-1-2-3-1001"]),
    # This user's, but no Zorvane window answers for it.
    (r"Local\Quesmyr.Zorvane.SingleInstance.{user}", ["owner", "{user}"]),
], ids=["shared name", "own name, locked", "own name, another owner", "own name, no window"])
def test_an_instance_name_held_by_another_program_does_not_stop_zorvane(scenario, name, mode):
    sc = scenario
    sc.run_exe(NAME_HOLDER, name, *mode)
    sc.wait_window(title="name held", hidden=True, timeout=30)
    # The area takes in the tray corner, so the icon stays in reach.
    area = Rect(600, 500, 1280, 1024)
    proc = z.start(sc, {"Xy": {"x1": 600, "y1": 500, "x2": 1280, "y2": 1024}, "General": {"GoGo": 0}})
    assert proc.poll() is None
    z.menu(sc, z.LOCK)
    z.wait_clip(sc, area)
    # Still one copy per user: a second one ends at once.
    second = sc.start_zorvane()
    assert second.wait(30) == 0
    assert len(sc.find("TStartForm", hidden=True)) == 1


def test_a_program_that_would_squat_on_the_command_pipe_cannot_take_it(scenario):
    sc = scenario
    z.start(sc)
    # The pipe is Zorvane's from its start: another program of this user cannot make the name
    # for itself before the first command comes, and the command reaches Zorvane.
    squatter = sc.run_exe(NAME_HOLDER, r"\\.\pipe\Quesmyr.Zorvane.{session}.{user}", "pipe")
    assert squatter.wait(60) == 1
    toggle = sc.start_zorvane("--toggle")
    assert toggle.wait(60) == 0
    z.wait_clip(sc, sc.monitors()[0])
