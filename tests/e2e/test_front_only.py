"""The Windows application lock with "Only while it is in front", the real exe under Wine: the
fixture program runs as two processes, and a program of the same file name from another folder
stands for any other program. Each program brings its window to the front itself, as when the
user switches to it."""

from __future__ import annotations

import time

import pytest

import zorvane as z
from fixture_app import Fixture
from harness import Rect, _poll

FRONT_ONLY = "Only while it is in front"
INNER = "Without title bar and borders"


def held_in(sc, title: str) -> Rect:
    """The clip once it holds the pointer in the window with this title, checked by a move."""
    frame = sc.wait_window(title=title).rect
    z.wait_clip(sc, frame)
    assert z.pointer_after_move(sc, 1270, 1000) == (frame.right - 1, frame.bottom - 1)
    return frame


def free(sc) -> None:
    z.wait_unclipped(sc)
    assert z.pointer_after_move(sc, 1000, 990) == (1000, 990)


def to_front(sc, program: Fixture, title: str) -> None:
    """The program brings its window to the front; returns once the system says it is there."""
    program.command("front 0")
    z.wait_front(sc, title=title)


def stays(check, sc) -> None:
    """`check` still holds after several ticks."""
    time.sleep(1)
    check(sc)


def test_lock_follows_the_program_in_front_and_finds_it_again(scenario):
    sc = scenario
    first = Fixture(sc, [("First", Rect(200, 150, 700, 550))])
    second = Fixture(sc, [("Second", Rect(750, 150, 1150, 450))], instance="-2")
    other = Fixture(sc, [("Other", Rect(100, 600, 1200, 950))], folder="elsewhere")
    proc = z.start(sc)

    # First's window chosen, the option ticked, OK.
    z.choose_window(sc, "First")
    z.click_control(sc, "Tfmain", FRONT_ONLY)
    z.click_control(sc, "Tfmain", "OK")
    sc.wait_gone("Tfmain")
    stored = sc.read_ini()["App"]
    assert (stored["FrontOnly"], stored["Exe"]) == ("1", first.path)

    z.menu(sc, z.LOCK)
    to_front(sc, first, "First")
    held_in(sc, "First")

    to_front(sc, other, "Other")
    free(sc)
    to_front(sc, first, "First")
    held_in(sc, "First")
    # The same program in a process of its own is another program.
    to_front(sc, second, "Second")
    free(sc)
    to_front(sc, first, "First")
    held_in(sc, "First")
    # From here on, Third is the program's only window: any window of it in front is held.
    second.command("close 0")

    # Closed: the lock waits, and holds the program's next window once it is in front.
    first.command("close 0")
    free(sc)
    third = Fixture(sc, [("Third", Rect(300, 250, 900, 700))], instance="-3")
    stays(free, sc)
    to_front(sc, other, "Other")
    stays(free, sc)
    to_front(sc, third, "Third")
    held_in(sc, "Third")

    # Released, the lock is still on. Auto lock at start-up, then Exit and a new start: armed
    # for the program.
    to_front(sc, other, "Other")
    free(sc)
    assert z.tray_tooltip(sc, "Windows application [Locked]") == "Windows application [Locked]"
    z.menu(sc, z.AUTO_LOCK)
    z.menu(sc, z.EXIT)
    proc.wait(20)
    ini = sc.read_ini()
    assert (ini["Config"]["autostart"], ini["General"]["GoGo"], ini["App"]["FrontOnly"]) == ("1", "999", "1")
    sc.start_zorvane()
    z.wait_ready(sc)
    to_front(sc, other, "Other")
    stays(free, sc)
    to_front(sc, third, "Third")
    held_in(sc, "Third")


def test_left_off_the_lock_holds_whatever_is_in_front(scenario):
    sc = scenario
    Fixture(sc, [("Target", Rect(200, 150, 700, 550))])
    other = Fixture(sc, [("Other", Rect(100, 600, 1200, 950))], folder="elsewhere")
    z.start(sc)
    z.lock_to_window(sc, "Target")
    to_front(sc, other, "Other")
    stays(lambda s: held_in(s, "Target"), sc)
    assert "App" not in sc.read_ini()


@pytest.mark.parametrize("dpi", [96, 144])
def test_the_options_show_only_with_windows_application(scenario, dpi):
    """With any mode but "Windows application" the dialog is its own layout and keys: the options
    are not there and Tab goes round the mode boxes and the unlock-button box. Ticking "Windows
    application" shows them under its path, next in the Tab order; another mode hides them again,
    ticked as they were."""
    sc = scenario
    if dpi != 96:
        sc.set_dpi(dpi)
    Fixture(sc, [("Target", Rect(200, 150, 700, 550))])
    z.start(sc)
    z.menu(sc, z.SETTINGS)
    kids = z.main_dialog_controls(sc)
    rb0, rb4, front = kids[z.RB0_ID].rect, kids[z.RB4_ID].rect, kids[z.FRONT_ONLY_ID].rect
    assert kids[z.FRONT_ONLY_ID].text == FRONT_ONLY

    def scaled(v: int) -> int:
        return v * dpi // 96

    # Against "User defined " at (56, 80): the unlock-button box at (56, 412), the option at
    # (72, 358), between the path label (ending at 355) and the separator (at 377).
    assert (rb4.left - rb0.left, rb4.top - rb0.top) == (0, scaled(412 - 80))
    assert (front.left - rb0.left, front.top - rb0.top) == (scaled(72 - 56), scaled(358 - 80))
    assert front.bottom - rb0.top <= scaled(377 - 80)
    # "Without title bar and borders" beside it in the same row, clear of it.
    inner = kids[z.INNER_ID].rect
    assert kids[z.INNER_ID].text == INNER
    assert inner.top == front.top and inner.left > front.right

    def options_shown(want: bool) -> dict:
        return _poll(lambda: z.main_dialog_controls(sc), 5, 0.1, f"the options {'shown' if want else 'hidden'}",
                     until=lambda c: c[z.FRONT_ONLY_ID].visible == want and c[z.INNER_ID].visible == want)

    # Monitor 1 (one monitor: "Monitor 2" is hidden and skipped).
    options_shown(False)
    _poll(lambda: z.focused_id(sc), 10, 0.1, "the focus on \"User defined \"",
          until=lambda focus: focus == z.RB0_ID)
    original = [z.RB0_ID, z.RB0_ID + 1, z.RB0_ID + 3, z.RB4_ID]
    assert z.tab_cycle(sc) == original

    # "Windows application": the options show at once, while the picker is still open.
    z.click_control(sc, "Tfmain", "Windows application")
    z.wait_picker_ready(sc)
    options_shown(True)
    z.pick_card(sc, "Target")
    z.wait_front(sc, cls="Tfmain")
    cycle = z.tab_cycle(sc)
    at = cycle.index(z.RB0_ID)
    assert cycle[at:] + cycle[:at] == [z.RB0_ID, z.RB0_ID + 1, z.RB0_ID + 3, z.FRONT_ONLY_ID, z.INNER_ID,
                                       z.RB4_ID]
    z.click_control(sc, "Tfmain", FRONT_ONLY)
    _poll(lambda: z.main_dialog_controls(sc)[z.FRONT_ONLY_ID].state, 5, 0.1, "the option ticked",
          until=lambda state: state == 1)

    # Another mode hides them, and the dialog's keys are its own again.
    z.click_control(sc, "Tfmain", "User defined ")
    options_shown(False)
    assert z.tab_cycle(sc) == original
    # Back to "Windows application" (the window is chosen: no picker): as they were.
    z.click_control(sc, "Tfmain", "Windows application")
    kids = options_shown(True)
    assert (kids[z.FRONT_ONLY_ID].state, kids[z.INNER_ID].state) == (1, 0)
    z.settle(sc)
    assert sc.find("TFselectWindow") == []
    sc.screenshot(sc.dir / f"dialog-{dpi}.png")
