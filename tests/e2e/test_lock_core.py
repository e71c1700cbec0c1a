"""Start-up, the first-use hint, the single instance, the lock from the tray menu on one and two
monitors, auto-lock, start with Windows, Exit and the end of the session — the real exe under
Wine."""


import pytest

import zorvane as z
from harness import Rect, _boot_loader

HINT_TEXT = "Don't show me again."


def test_first_start_hint_silenced_by_its_check_box(scenario):
    z.start(scenario, hint=True)
    hint = scenario.wait_window("TMessageForm", "Zorvane")
    texts = [c.text for c in scenario.children(hint.hwnd)]
    assert any("To unlock, move the mouse cursor at the top left of the locked area" in t for t in texts)
    assert HINT_TEXT in texts
    z.click_control(scenario, "TMessageForm", HINT_TEXT)
    assert z.control(scenario, "TMessageForm", HINT_TEXT).state == 1
    z.click_control(scenario, "TMessageForm", "OK")
    scenario.wait_gone("TMessageForm")
    z.wait_ready(scenario)
    assert scenario.read_ini()["Display"]["DisplayOptions"] == "1"

    z.menu(scenario, z.EXIT)
    scenario.processes[-1].wait(20)
    scenario.start_zorvane()
    z.wait_ready(scenario)  # past the point where the hint would show
    assert scenario.find("TMessageForm") == []


def test_hint_closed_by_title_bar_writes_nothing(scenario):
    z.start(scenario, hint=True)
    hint = scenario.wait_window("TMessageForm", "Zorvane")
    # The close box at the right end of the title bar.
    scenario.click(*scenario.win_to_x(hint.rect.right - 12, hint.rect.top + 12))
    scenario.wait_gone("TMessageForm")
    z.wait_ready(scenario)
    assert "Display" not in scenario.read_ini()


def test_second_copy_ends_and_first_keeps_lock_and_tray(scenario):
    # The area takes in the tray corner, so the pointer can still reach the icon.
    area = Rect(600, 500, 1280, 1024)
    z.start(scenario, {"Xy": {"x1": 600, "y1": 500, "x2": 1280, "y2": 1024}, "General": {"GoGo": 0}})
    z.menu(scenario, z.LOCK)
    z.wait_clip(scenario, area)

    second = scenario.start_zorvane()
    assert second.wait(30) == 0
    assert len(scenario.find("TStartForm", hidden=True)) == 1
    z.clip_holds(scenario, area)
    assert z.pointer_after_move(scenario, 100, 100) == (600, 500)
    # The first copy's icon still answers: its menu unlocks.
    z.menu(scenario, z.LOCK)
    z.wait_unclipped(scenario)


@pytest.mark.layout("dual")
def test_monitor_modes_on_two_monitors(scenario):
    z.start(scenario)
    z.menu(scenario, z.LOCK)
    z.wait_clip(scenario, (0, 0, 1280, 1024))
    x, _ = z.pointer_after_move(scenario, 1800, 300)
    assert x <= 1279
    z.menu(scenario, z.LOCK)
    z.wait_unclipped(scenario)
    assert z.pointer_after_move(scenario, 1800, 300) == (1800, 300)

    z.menu(scenario, z.SETTINGS)
    z.click_control(scenario, "Tfmain", "Monitor 2")
    z.click_control(scenario, "Tfmain", "OK")
    scenario.wait_gone("Tfmain")
    z.menu(scenario, z.LOCK)
    z.wait_clip(scenario, (1280, 0, 2304, 768))
    for target in [(100, 100), (2000, 1000), (1500, 400)]:
        x, y = z.pointer_after_move(scenario, *target)
        assert 1280 <= x <= 2303 and 0 <= y <= 767, (target, (x, y))


@pytest.mark.layout("dual-left")
def test_monitor_2_left_of_the_primary(scenario):
    z.start(scenario)
    assert scenario.monitors()[1] == Rect(-1024, 0, 0, 768)
    z.menu(scenario, z.SETTINGS)
    z.click_control(scenario, "Tfmain", "Monitor 2")
    z.click_control(scenario, "Tfmain", "OK")
    scenario.wait_gone("Tfmain")
    z.menu(scenario, z.LOCK)
    z.wait_clip(scenario, (-1024, 0, 0, 768))
    for target in [(600, 600), (-2000, 900), (-500, 300)]:
        x, y = z.pointer_after_move(scenario, *target)
        assert -1024 <= x <= -1 and 0 <= y <= 767, (target, (x, y))
    assert scenario.read_ini()["General"]["GoGo"] == "2"


def test_auto_lock_holds_the_stored_rectangle_from_start(scenario):
    z.start(scenario, {"General": {"GoGo": 0}, "Config": {"autostart": 1},
                       "Xy": {"x1": 300, "y1": 250, "x2": 800, "y2": 650}})
    z.wait_clip(scenario, (300, 250, 800, 650))
    assert z.pointer_after_move(scenario, 50, 1000) == (300, 649)


def test_lock_takes_back_a_clip_another_program_changed(scenario):
    area = Rect(100, 100, 900, 700)
    z.start(scenario, {"Xy": {"x1": 100, "y1": 100, "x2": 900, "y2": 700}, "General": {"GoGo": 0},
                       "Config": {"autostart": 1}})
    z.wait_clip(scenario, area)
    screen = z.screen_rect(scenario)
    for change, changed in [(["none"], screen), ([0, 0, 400, 300], Rect(0, 0, 400, 300))]:
        # The other program reads the clip back at once after changing it: the change took
        # effect. (Zorvane is not stopped meanwhile: in whole-suite runs the other program's
        # ClipCursor now and then waited a full minute on a stopped Zorvane.) Should a tick fall
        # between the two calls, the change is made again.
        for _ in range(3):
            seen = Rect(*map(int, scenario.probe("clipto", *change).split()))
            if seen != area:
                break
        assert seen == changed
        z.wait_clip(scenario, area)
        assert z.pointer_after_move(scenario, 1200, 1000) == (899, 699)
        assert z.pointer_after_move(scenario, 10, 10) == (100, 100)


def test_load_at_startup_and_exit(scenario):
    # The area takes in the tray corner, so "Exit" can still be reached once it is locked.
    proc = z.start(scenario, {"Xy": {"x1": 600, "y1": 500, "x2": 1280, "y2": 1024}})
    assert scenario.reg_query(z.RUN_KEY, z.RUN_VALUE) is None
    z.menu(scenario, z.LOAD_AT_STARTUP)
    value = scenario.reg_query(z.RUN_KEY, z.RUN_VALUE)
    assert value is not None and value.startswith('"') and value.endswith('Zorvane.exe"')
    z.menu(scenario, z.LOAD_AT_STARTUP)
    assert scenario.reg_query(z.RUN_KEY, z.RUN_VALUE) is None
    z.menu(scenario, z.LOAD_AT_STARTUP)  # ticked again: Exit stores load=1
    assert "load" not in scenario.read_ini().get("Config", {})

    scenario.write_ini({**scenario.read_ini(), "General": {"GoGo": 0},
                        "Xy": {"x1": 100, "y1": 100, "x2": 500, "y2": 400}})
    z.menu(scenario, z.SETTINGS)
    z.click_control(scenario, "Tfmain", "User defined ")
    z.click_control(scenario, "Tfmain", "OK")
    z.menu(scenario, z.LOCK)
    z.wait_clip(scenario, (600, 500, 1280, 1024))  # StartupArea: the file as it was at start
    z.menu(scenario, z.EXIT)
    assert proc.wait(20) == 0
    cfg = scenario.read_ini()
    assert cfg["Config"]["load"] == "1" and cfg["Config"]["start"] == "0"
    # It held a rectangle until the end; a process that dies holding one leaves an empty clip.
    z.wait_unclipped(scenario)


def test_end_of_the_windows_session_writes_what_exit_writes(scenario):
    proc = z.start(scenario, {"General": {"GoGo": 0}, "Xy": {"x1": 600, "y1": 500, "x2": 1280, "y2": 1024}})
    z.menu(scenario, z.LOAD_AT_STARTUP)
    z.menu(scenario, z.LOCK)
    z.wait_clip(scenario, (600, 500, 1280, 1024))
    # Wine ends the session as Windows does: it asks every window, then tells them.
    rc, out = scenario.run_console([_boot_loader(), "wineboot", "--end-session"], 120, with_stderr=True)
    assert rc == 0, out
    assert proc.wait(20) == 0
    cfg = scenario.read_ini()
    assert cfg["Config"]["load"] == "1" and cfg["Config"]["start"] == "0"
