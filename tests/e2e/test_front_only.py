"""The Windows application lock with "Only while it is in front", the real exe under Wine: the
fixture program runs as two processes, and a program of the same file name from another folder
stands for any other program. Each program brings its window to the front itself, as when the
user switches to it."""

from __future__ import annotations

import zorvane as z
from fixture_app import Fixture
from harness import Rect

FRONT_ONLY = "Only while it is in front"


def held_in(sc, title: str) -> Rect:
    """The clip once it holds the pointer in the window with this title, checked by a move."""
    frame = sc.wait_window(title=title).rect
    z.wait_clip(sc, frame)
    assert z.pointer_after_move(sc, 1270, 1000) == (frame.right - 1, frame.bottom - 1)
    return frame


def free(sc) -> None:
    z.wait_unclipped(sc)
    assert z.pointer_after_move(sc, 1000, 990) == (1000, 990)


def still_free(sc) -> None:
    z.settle(sc)
    free(sc)


def test_lock_follows_the_program_in_front_and_finds_it_again(scenario):
    sc = scenario
    first = Fixture(sc, [("First", Rect(200, 150, 700, 550))])
    second = Fixture(sc, [("Second", Rect(750, 150, 1150, 450))], instance="-2")
    other = Fixture(sc, [("Other", Rect(100, 600, 1200, 950))], folder="elsewhere")
    proc = z.start(sc)

    # First's window chosen, the option ticked, OK.
    z.open_picker(sc)
    card = next(c for c in z.picker_cards(sc) if c.title == "FIRST")
    sc.click(*sc.win_to_x(card.rect.left + 21, card.rect.top + 35))
    sc.wait_gone("TFselectWindow")
    z.click_control(sc, "Tfmain", FRONT_ONLY)
    z.click_control(sc, "Tfmain", "OK")
    sc.wait_gone("Tfmain")
    stored = sc.read_ini()["App"]
    assert (stored["FrontOnly"], stored["Exe"]) == ("1", first.path)

    z.menu(sc, z.LOCK)
    first.command("front 0")
    held_in(sc, "First")

    other.command("front 0")
    free(sc)
    first.command("front 0")
    held_in(sc, "First")
    # The same program in a process of its own is another program.
    second.command("front 0")
    free(sc)
    first.command("front 0")
    held_in(sc, "First")

    # Closed: the lock waits, and holds the program's next window once it is in front.
    first.command("close 0")
    free(sc)
    third = Fixture(sc, [("Third", Rect(300, 250, 900, 700))], instance="-3")
    still_free(sc)
    other.command("front 0")
    still_free(sc)
    third.command("front 0")
    held_in(sc, "Third")

    # Released, the lock is still on. Auto lock at start-up, then Exit and a new start: armed
    # for the program.
    other.command("front 0")
    free(sc)
    assert z.tray_tooltip(sc, "Windows application [Locked]") == "Windows application [Locked]"
    z.menu(sc, z.AUTO_LOCK)
    z.menu(sc, z.EXIT)
    proc.wait(20)
    settings = {s: dict(v) for s, v in sc.read_ini().items()}
    assert settings["Config"]["autostart"] == "1" and settings["General"]["GoGo"] == "999"
    z.start(sc, settings)
    other.command("front 0")
    still_free(sc)
    third.command("front 0")
    held_in(sc, "Third")


def test_left_off_the_lock_holds_whatever_is_in_front(scenario):
    sc = scenario
    target = Fixture(sc, [("Target", Rect(200, 150, 700, 550))])
    other = Fixture(sc, [("Other", Rect(100, 600, 1200, 950))], folder="elsewhere")
    z.start(sc)
    z.lock_to_window(sc, "Target")
    other.command("front 0")
    z.settle(sc)
    held_in(sc, "Target")
    assert "App" not in sc.read_ini()
