"""Monitor edges in the real exe on two monitors: the primary (0,0)-(1280,1024) and the second
(-1024,0)-(0,768) to its left. The pointer is pushed with relative moves, as a mouse pushes it:
the clip stops the pointer at the edge, the raw motion (WM_INPUT, which Wine delivers with the
pointer clipped) still reports the push.

The pushes go from the second monitor into the primary: on the test display's X server a relative
move past the right side of a clip on the left X screen is not stopped at the side but thrown
back to x 1023 (a fault of the X server's confinement across its screens, seen with the lock's
own monitor clip too), so a push on that side would never rest on the edge."""

import time

import pytest

import harness
import zorvane as z
from harness import Rect

PRIMARY = Rect(0, 0, 1280, 1024)
SECOND = Rect(-1024, 0, 0, 768)
INTO_PRIMARY = "[Options]\nPush=120\n[Edge1]\nFrom=-1024,0,0,768\nTo=0,0,1280,1024\nIs={}\n"
Y = 400

pytestmark = pytest.mark.layout("dual-left")


def start_with_edges(sc, edges: str, hotkeys: dict | None = None):
    sc.write_ini(edges, sc.settings_dir() / "Edges.ini")
    if hotkeys:
        sc.write_ini({"Options": hotkeys}, sc.settings_dir() / "Zorvane.set")
    sc.mouse_move_win(-500, Y)
    return z.start(sc)


def to_the_edge(sc) -> None:
    """The pointer to the second monitor's right side, and time for a tick to see it there."""
    sc.mouse_move_win(SECOND.right - 1, Y)
    time.sleep(0.4)


def push(sc, pixels: int, step: int = 10) -> tuple[int, int]:
    """Pushes right by `pixels` in steps a mouse would report; where the pointer is then."""
    args = []
    for _ in range(pixels // step):
        args += ["mousemove_relative", "--", step, 0, "sleep", "0.02"]
    sc.xdotool(*args)
    z.settle(sc)
    return sc.mouse_location_win()


def test_a_blocked_edge_holds_against_any_push(scenario):
    sc = scenario
    start_with_edges(sc, INTO_PRIMARY.format("Blocked"))
    z.wait_clip(sc, SECOND)
    to_the_edge(sc)
    assert push(sc, 400) == (SECOND.right - 1, Y)
    z.clip_holds(sc, SECOND)


def test_a_sticky_edge_holds_a_short_push_and_gives_way_to_a_long_one(scenario):
    sc = scenario
    start_with_edges(sc, INTO_PRIMARY.format("Sticky"))
    z.wait_clip(sc, SECOND)
    to_the_edge(sc)
    assert push(sc, 60) == (SECOND.right - 1, Y)
    time.sleep(0.8)  # a rest starts the push again
    assert push(sc, 60) == (SECOND.right - 1, Y)
    z.clip_holds(sc, SECOND)
    time.sleep(0.8)
    x, y = push(sc, 200)
    # Across at the same height; the rest of the push carried it on into the primary.
    assert y == Y and PRIMARY.left <= x <= PRIMARY.left + 100, (x, y)
    z.wait_clip(sc, z.screen_rect(sc))
    # The way back is free: nothing holds the pointer on the primary, and it goes left at will,
    # to be held on the second monitor again.
    z.clip_holds(sc, z.screen_rect(sc))
    assert z.pointer_after_move(sc, -500, Y) == (-500, Y)
    z.wait_clip(sc, SECOND)


def test_a_monitor_kept_off_is_not_entered_and_can_be_left(scenario):
    sc = scenario
    start_with_edges(sc, "[Off1]\nMonitor=-1024,0,0,768\n")
    # Already on it, the pointer leaves freely; on the primary it is held off it.
    z.clip_holds(sc, z.screen_rect(sc))
    sc.mouse_move_win(600, Y)
    z.wait_clip(sc, PRIMARY)
    assert z.pointer_after_move(sc, -500, Y)[0] == PRIMARY.left


def test_the_free_move_key_lets_the_pointer_through(scenario):
    sc = scenario
    start_with_edges(sc, INTO_PRIMARY.format("Blocked"), {"HotKey7": "Ctrl+Alt+F"})
    z.wait_clip(sc, SECOND)
    sc.xfocus()
    sc.xdotool("keydown", "ctrl+alt+f")
    z.wait_clip(sc, z.screen_rect(sc))
    assert z.pointer_after_move(sc, 600, Y) == (600, Y)
    sc.mouse_move_win(-500, Y)
    sc.xdotool("keyup", "ctrl+alt+f")
    z.wait_clip(sc, SECOND)


def test_the_next_monitor_key_jumps_through_a_blocked_edge_and_takes_the_lock_along(scenario):
    sc = scenario
    start_with_edges(sc, INTO_PRIMARY.format("Blocked"),
                     {"HotKey6": "Ctrl+Alt+M", "HotKey8": "Ctrl+Alt+N", "HotKey9": "Ctrl+Alt+B"})
    z.wait_clip(sc, SECOND)
    sc.mouse_move_win(-512, 384)  # the middle of the second monitor
    sc.xfocus()
    sc.key("ctrl+alt+n")  # the next monitor in enumeration order wraps round to the primary
    z.wait_clip(sc, z.screen_rect(sc))
    assert sc.mouse_location_win() == (640, 512)
    sc.key("ctrl+alt+b")
    z.wait_clip(sc, SECOND)
    assert sc.mouse_location_win() == (-512, 384)
    # The monitor lock moves along, and the tray says where it went.
    sc.key("ctrl+alt+m")
    sc.key("ctrl+alt+n")
    z.wait_clip(sc, PRIMARY)
    assert z.tray_tooltip(sc, "Monitor 1 [Locked]") == "Monitor 1 [Locked]"




def open_edges_window(sc):
    z.menu(sc, z.MONITOR_EDGES)
    return sc.wait_window("ZorvaneEdges", "Zorvane - Monitor edges")


def wait_edges_file(sc, text: str) -> None:
    """Edges.ini once it holds `text` (lines ended by a bare newline here)."""
    path = sc.settings_dir() / "Edges.ini"
    harness._poll(lambda: path.read_text() if path.exists() else "", 5, 0.1, f"Edges.ini with {text!r}",
                  until=lambda t: text in t)


def test_the_window_by_keyboard_and_mouse_and_the_file_read_back(scenario):
    sc = scenario
    proc = z.start(sc)
    sc.mouse_move_win(600, Y)
    win = open_edges_window(sc)
    z.wait_front(sc, "ZorvaneEdges")
    sc.xfocus("^Zorvane - Monitor edges$")  # no window manager gives it the X focus
    # The list has the keyboard, its first row selected: the primary into the second monitor.
    sc.key("space")
    wait_edges_file(sc, "From=0,0,1280,1024\nTo=-1024,0,0,768\nIs=Sticky")
    z.wait_clip(sc, PRIMARY)  # held at once
    # Down to the other direction, twice round to Blocked.
    sc.key("Down")
    sc.key("space")
    sc.key("space")
    wait_edges_file(sc, "From=-1024,0,0,768\nTo=0,0,1280,1024\nIs=Blocked")

    # A click near the drawn edge, on the primary's side, cycles the way out of the primary:
    # Sticky to Blocked. The map: desktop -1024..1280 x 0..1024 scaled into 500 x 170 client
    # pixels from (10, 10), centred across: 1/6 of a pixel per pixel, the edge at x 69 + 170.
    lst = next(c for c in sc.children(win.hwnd) if c.cls == "SysListView32")
    client_left, client_top = lst.rect.left - 10, lst.rect.top - 190
    scale = 170 / 1024
    edge_x = client_left + 69 + round(1024 * scale)
    sc.click(*sc.win_to_x(edge_x + 4, client_top + 10 + round(Y * scale)))
    wait_edges_file(sc, "From=0,0,1280,1024\nTo=-1024,0,0,768\nIs=Blocked")

    # Read back after a restart: both ways blocked hold the pointer on the primary at once.
    z.menu(sc, z.on_the_menu(sc, z.EXIT))
    assert proc.wait(20) == 0
    sc.mouse_move_win(600, Y)
    sc.start_zorvane()
    z.wait_ready(sc)
    z.wait_clip(sc, PRIMARY)


@pytest.mark.layout("single")
def test_the_menu_item_is_absent_on_one_monitor(scenario):
    sc = scenario
    z.start(sc)
    z.menu(sc, z.MONITOR_EDGES)  # one monitor: that place is "Shortcuts"
    sc.wait_window("TFHOT")
    z.settle(sc)
    assert sc.find("ZorvaneEdges") == []
