"""Programs held by themselves, the real exe under Wine (two monitors side by side where a hold
of the second is shown): rules in Programs.ini, written before the start, hold each listed
program while a window of it is in front and let go when another program comes forward or the
window is minimised; a Store app is told apart by the app inside its frame. Each program brings
its window to the front itself, as when the user switches to it; Wine reports no foreground
change to other programs, so the tick finds each one."""

from __future__ import annotations

import pytest

import zorvane as z
from fixture_app import Fixture, windows_path
from harness import Rect

SECOND_MONITOR = Rect(1280, 0, 2304, 768)


def start(sc, rules: str):
    """Zorvane started with these rules and "Move freely while held" on Ctrl+Alt+F; the file."""
    sc.write_ini({"Options": {"HotKey7": "Ctrl+Alt+F"}}, sc.settings_dir() / "Zorvane.set")
    path = sc.write_ini(rules, sc.settings_dir() / "Programs.ini")
    z.start(sc)
    return path


def tip_while_free(sc, want: str, held: Rect) -> str:
    """The tray's tip, read with the pointer let out by "Move freely while held" (the rule holds
    it away from the tray otherwise); held again in `held` once the key is up. Only for a hold on
    the first monitor: on this X server a key pressed while the pointer is on the second one
    reaches no Wine window, so no hotkey fires."""
    sc.xdotool("keydown", "ctrl+alt+f")
    try:
        z.wait_unclipped(sc)
        return z.tray_tooltip(sc, want)
    finally:
        sc.xdotool("keyup", "ctrl+alt+f")
        z.wait_clip(sc, held)


def to_front(sc, program: Fixture, title: str) -> None:
    program.command("front 0")
    z.wait_front(sc, title=title)


@pytest.mark.layout("dual")
def test_each_listed_program_is_held_by_its_rule_while_in_front(scenario):
    sc = scenario
    first = Fixture(sc, [("First", Rect(200, 150, 700, 550))])
    second = Fixture(sc, [("Second", Rect(1400, 100, 1900, 500))], name="sketch.exe", folder="sketchbook")
    other = Fixture(sc, [("Other", Rect(100, 600, 900, 950))], name="other.exe", folder="elsewhere")
    # The first rule's path in other letter case: Windows paths are matched without it.
    rules = start(sc, "[Options]\nAnyFullScreen=0\n"
                      f"[Program1]\nExe={first.path.upper()}\nHold=Inner\nOn=1\n"
                      f"[Program2]\nExe={second.path}\nHold=Monitor\nOn=1\n")
    written = rules.read_bytes()

    to_front(sc, first, "First")
    inside = sc.client_rect(sc.wait_window(title="First").hwnd)
    z.wait_clip(sc, inside)
    assert z.pointer_after_move(sc, 1270, 1000) == (inside.right - 1, inside.bottom - 1)
    assert tip_while_free(sc, "fixture_windows.exe [Locked]", inside) == "fixture_windows.exe [Locked]"

    # The other listed program: its hold at once, on the monitor holding its window.
    to_front(sc, second, "Second")
    z.wait_clip(sc, SECOND_MONITOR)
    x, y = z.pointer_after_move(sc, 300, 300)
    assert SECOND_MONITOR.contains(x, y)

    # An unlisted program in front: free.
    to_front(sc, other, "Other")
    z.wait_unclipped(sc)
    assert z.pointer_after_move(sc, 2000, 300) == (2000, 300)

    # Held again, then minimised: free.
    to_front(sc, first, "First")
    z.wait_clip(sc, inside)
    first.command("minimize 0")
    z.wait_unclipped(sc)
    z.settle(sc)
    assert z.pointer_after_move(sc, 2000, 300) == (2000, 300)
    assert rules.read_bytes() == written  # holding writes nothing


@pytest.mark.layout("dual")
def test_any_full_screen_program_is_held_on_its_monitor(scenario):
    sc = scenario
    game = Fixture(sc, [("Full", SECOND_MONITOR)], name="blaze.exe", folder="games")
    other = Fixture(sc, [("Windowed", Rect(1300, 100, 1800, 500))], name="other.exe", folder="elsewhere")
    start(sc, "[Options]\nAnyFullScreen=1\n")

    to_front(sc, game, "Full")
    z.wait_clip(sc, SECOND_MONITOR)
    x, y = z.pointer_after_move(sc, 300, 300)
    assert SECOND_MONITOR.contains(x, y)

    # A window that does not cover its monitor is no full-screen program.
    to_front(sc, other, "Windowed")
    z.wait_unclipped(sc)
    z.clip_holds(sc, z.screen_rect(sc))


CORE_WINDOW = "Windows.UI.Core.CoreWindow"


def store_app(sc, title: str, frame_rect: Rect, app: str, instance: str) -> Fixture:
    """A Store app as Windows shows one: a frame of a process named ApplicationFrameHost.exe with
    the app's core window, from the app's own process, inside it. Returns the frame's program."""
    frame = Fixture(sc, [(title, frame_rect)], name="ApplicationFrameHost.exe", folder="system32",
                    instance=instance)
    hwnd = sc.wait_window("ZvFixtureWindow", title).hwnd
    inside = sc.client_rect(hwnd)
    Fixture(sc, [("", Rect(0, 0, inside.width, inside.height))], name=app, folder="windowsapps",
            child_of=(hwnd, CORE_WINDOW))
    return frame


def test_a_store_app_is_matched_by_the_app_inside_its_frame(scenario):
    sc = scenario
    calc = store_app(sc, "Calculator", Rect(200, 150, 700, 550), "calc.exe", "")
    notes = store_app(sc, "Notes", Rect(400, 300, 1000, 800), "notes.exe", "-2")
    start(sc, f"[Program1]\nExe={windows_path(sc.dir / 'windowsapps' / 'calc.exe')}\nHold=Window\n")

    to_front(sc, calc, "Calculator")
    frame = z.wait_clip(sc, sc.wait_window(title="Calculator").rect)
    assert z.pointer_after_move(sc, 1270, 1000) == (frame.right - 1, frame.bottom - 1)
    # Another Store app's frame, of the same frame host program: not held.
    to_front(sc, notes, "Notes")
    z.wait_unclipped(sc)
    z.clip_holds(sc, z.screen_rect(sc))
