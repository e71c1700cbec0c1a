"""The opt-in locks for games and many monitors, the real exe under Wine: the window's client
area instead of its frame, the monitor under the pointer (hotkey slot 6) on a real two-monitor X
server, and a moment's freedom while slot 7's key is held down. And never in a game's way: its own
clip is left alone, and a window being dragged is not chased."""

from __future__ import annotations

import time

import pytest

import zorvane as z
from fixture_app import Fixture
from harness import Rect, _poll

INNER = "Without title bar and borders"
AREA = Rect(300, 200, 900, 700)


def test_window_lock_holds_the_client_area_and_follows_a_move(scenario):
    sc = scenario
    apps = Fixture(sc, [("Game", Rect(200, 150, 700, 550))])
    z.start(sc)
    z.choose_window(sc, "Game")
    z.click_control(sc, "Tfmain", INNER)
    z.click_control(sc, "Tfmain", "OK")
    sc.wait_gone("Tfmain")
    assert sc.read_ini()["App"] == {"inner": "1"}
    z.menu(sc, z.LOCK)

    game = sc.wait_window(title="Game")
    client = sc.client_rect(game.hwnd)
    assert client.top > game.rect.top + 10  # below the title bar: not the frame
    z.wait_clip(sc, client)
    assert z.pointer_after_move(sc, 100, 100) == (client.left, client.top)
    apps.command("move 0 500 300")
    moved = sc.client_rect(game.hwnd)
    assert moved != client
    z.wait_clip(sc, moved)
    assert z.pointer_after_move(sc, 1270, 1000) == (moved.right - 1, moved.bottom - 1)


def test_the_close_box_keeps_the_option_for_the_next_start(scenario):
    """The box works from its click on; closed with the title bar's close box instead of "OK",
    the dialog stores it all the same, so it is still on after Zorvane is started again."""
    sc = scenario
    Fixture(sc, [("Game", Rect(200, 150, 700, 550))])
    proc = z.start(sc)
    z.choose_window(sc, "Game")
    z.click_control(sc, "Tfmain", INNER)
    dialog = sc.wait_window("Tfmain")
    sc.click(*sc.win_to_x(dialog.rect.right - 12, dialog.rect.top + 12))
    sc.wait_gone("Tfmain")
    assert sc.read_ini()["App"] == {"inner": "1"}

    z.restart(sc, proc)
    # The window chosen again (a restart keeps no window): the box comes back ticked, and the lock
    # holds the window's inside.
    z.choose_window(sc, "Game")
    kids = z.main_dialog_controls(sc)
    assert kids[z.INNER_ID].visible and kids[z.INNER_ID].state == 1
    z.click_control(sc, "Tfmain", "OK")
    sc.wait_gone("Tfmain")
    z.menu(sc, z.LOCK)
    game = sc.wait_window(title="Game")
    z.wait_clip(sc, sc.client_rect(game.hwnd))


@pytest.mark.layout("dual")
def test_slot_6_holds_the_monitor_under_the_pointer(scenario):
    sc = scenario
    sc.write_ini({"Options": {"HotKey6": "Ctrl+Alt+M"}}, sc.settings_dir() / "Zorvane.set")
    z.start(sc)
    first, second = sc.monitors()
    free = z.screen_rect(sc)
    sc.xfocus()

    sc.mouse_move_win(second.left + 300, second.top + 300)
    sc.key("ctrl+alt+m")
    z.wait_clip(sc, second)
    assert z.pointer_after_move(sc, 100, 100) == (second.left, 100)
    sc.key("ctrl+alt+m")  # again: free
    z.wait_clip(sc, free)
    assert z.pointer_after_move(sc, 100, 100) == (100, 100)

    sc.key("ctrl+alt+m")  # now on the first monitor
    z.wait_clip(sc, first)
    assert z.pointer_after_move(sc, second.left + 300, 300) == (first.right - 1, 300)
    sc.key("ctrl+alt+i")  # any other unlock ends it
    z.wait_clip(sc, free)
    assert z.pointer_after_move(sc, second.left + 300, 300) == (second.left + 300, 300)


def test_slot_7_lets_the_pointer_out_while_its_key_is_held(scenario):
    sc = scenario
    sc.write_ini({"Options": {"HotKey7": "Ctrl+Alt+F"}}, sc.settings_dir() / "Zorvane.set")
    z.start(sc, {"Xy": {"x1": AREA.left, "y1": AREA.top, "x2": AREA.right, "y2": AREA.bottom},
                 "General": {"GoGo": 0}, "Config": {"autostart": 1}})
    z.wait_clip(sc, AREA)
    free = z.screen_rect(sc)
    for _ in range(2):
        sc.mouse_move_win(600, 400)
        sc.xdotool("keydown", "ctrl+alt+f")
        z.wait_clip(sc, free)
        assert z.pointer_after_move(sc, 1100, 900) == (1100, 900)
        # Still held a while later: the ticks leave it free.
        z.clip_holds(sc, free)
        sc.xdotool("keyup", "ctrl+alt+f")
        z.wait_clip(sc, AREA)
        assert z.pointer_after_move(sc, 1100, 900) == (AREA.right - 1, AREA.bottom - 1)


def test_a_games_own_clip_inside_the_area_is_left_alone(scenario):
    sc = scenario
    game = Fixture(sc, [("Game", Rect(350, 250, 850, 650))])
    # No overlay here; unlocking with the overlay up is the next scenario.
    proc = z.start(sc, {"Xy": {"x1": AREA.left, "y1": AREA.top, "x2": AREA.right, "y2": AREA.bottom},
                        "General": {"GoGo": 0}, "Config": {"autostart": 1, "Blur": 0}})
    z.wait_clip(sc, AREA)
    own = Rect(400, 300, 600, 500)  # the game's clip, inside the area, set again and again
    game.command(f"clip 0 {own.left} {own.top} {own.right} {own.bottom}")
    z.wait_clip(sc, own)
    z.clip_holds(sc, own, seconds=1.5)  # the ticks leave it in force
    assert z.pointer_after_move(sc, 100, 100) == (own.left, own.top)

    game.command("still 0")  # the game stops confining it again: what is in force stays
    z.clip_holds(sc, own, seconds=1.0)
    sc.key("ctrl+alt+i")  # unlock
    z.clip_holds(sc, own, seconds=1.5)
    # The game lets go: nothing holds the pointer any more, so Zorvane did unlock.
    game.command("unclip 0")
    z.wait_unclipped(sc)
    z.clip_holds(sc, z.screen_rect(sc))
    assert z.pointer_after_move(sc, 100, 100) == (100, 100)

    # Exit leaves the game's clip alone too (the pointer cannot reach the tray: Exit as the
    # system's close of the tray window).
    game.command(f"clip 0 {own.left} {own.top} {own.right} {own.bottom}")
    z.wait_clip(sc, own)
    game.command("still 0")
    sc.probe("close", f"{sc.wait_window('TStartForm', hidden=True).hwnd:x}")
    assert proc.wait(20) == 0
    z.clip_holds(sc, own, seconds=1.0)


@pytest.mark.parametrize("unlock", ["the lock hotkey", "--unlock", "the unlock button"])
def test_unlocking_leaves_a_games_own_clip_in_force(scenario, unlock):
    """Locked to an area with its overlay shown, a program in front confines the pointer inside
    it; unlocking leaves that program's clip as it is, whichever way the user unlocks."""
    sc = scenario
    game = Fixture(sc, [("Game", Rect(250, 150, 950, 750))])
    z.start(sc, {"Xy": {"x1": AREA.left, "y1": AREA.top, "x2": AREA.right, "y2": AREA.bottom},
                 "General": {"GoGo": 0}, "Config": {"autostart": 1}})
    z.wait_clip(sc, AREA)
    sc.wait_window("Tftrans")  # the area's overlay is up
    own = Rect(AREA.left, AREA.top, AREA.left + 300, AREA.top + 250)  # it holds the area's corner
    game.command(f"clip 0 {own.left} {own.top} {own.right} {own.bottom}")
    z.wait_clip(sc, own)
    game.command("still 0")
    z.clip_holds(sc, own)

    if unlock == "the lock hotkey":
        sc.key("ctrl+alt+i")
    elif unlock == "--unlock":
        assert sc.start_zorvane("--unlock").wait(timeout=30) == 0
    else:
        sc.mouse_move_win(AREA.left + 3, AREA.top + 3)
        button = sc.wait_window("TfClose", timeout=5)
        z.clip_holds(sc, own)  # showing the button took nothing away
        sc.click(*sc.win_to_x(*button.rect.center))
    sc.wait_gone("Tftrans")
    z.clip_holds(sc, own, seconds=1.5)
    # The program lets go: nothing holds the pointer any more, so Zorvane did unlock.
    game.command("unclip 0")
    z.wait_unclipped(sc)
    z.clip_holds(sc, z.screen_rect(sc))


def test_a_window_dragged_by_its_title_bar_is_not_chased(scenario):
    sc = scenario
    Fixture(sc, [("Game", Rect(500, 450, 1000, 850))])
    z.start(sc)
    z.lock_to_window(sc, "Game")
    before = sc.wait_window(title="Game").rect
    # Press on the title bar and drag 200 px up and 150 px left in small steps.
    x, y = before.left + 150, before.top + 10
    sc.mouse_move_win(x, y)
    sc.xdotool("mousedown", 1)
    steps = 25
    for i in range(1, steps + 1):
        sc.mouse_move_win(x - 150 * i // steps, y - 200 * i // steps)
        time.sleep(0.04)
    sc.xdotool("mouseup", 1)

    def moved():
        r = sc.wait_window(title="Game").rect
        return r if abs(r.left - (before.left - 150)) <= 8 and abs(r.top - (before.top - 200)) <= 8 else None

    after = _poll(moved, 5, 0.1, "the window where it was let go")
    assert after.width == before.width and after.height == before.height
    z.wait_clip(sc, after)
