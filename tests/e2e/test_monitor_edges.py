"""Monitor edges in the real exe on two monitors: the primary (0,0)-(1280,1024) and the second
(-1024,0)-(0,768) to its left. The pointer is pushed with relative moves, as a mouse pushes it:
the clip stops the pointer at the edge, the raw motion (WM_INPUT, which Wine delivers with the
pointer clipped) still reports the push.

The pushes go from the second monitor into the primary: on the test display's X server a relative
move past the right side of a clip on the left X screen is not stopped at the side but thrown
back to x 1023 (a fault of the X server's confinement across its screens, seen with the lock's
own monitor clip too), so a push on that side would never rest on the edge. Pushing into the
primary, now and then (about one motion in fifty) the X server still reports the pointer far
off the edge for a moment: that starts the push again, as leaving the edge does, so a push meant
to cross is made again until one is not thrown off (`push_across`)."""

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


def push(sc, pixels: int, step: int = 10, dx: int = 1, dy: int = 0) -> tuple[int, int]:
    """Pushes by `pixels` (right, unless told) in steps a mouse would report; where the pointer
    is then."""
    args = []
    for _ in range(pixels // step):
        args += ["mousemove_relative", "--", dx * step, dy * step, "sleep", "0.02"]
    sc.xdotool(*args)
    z.settle(sc)
    return sc.mouse_location_win()


def push_across(sc, to_the_edge, across, pixels: int, dx: int = 1, dy: int = 0) -> tuple[int, int]:
    """A push of `pixels` from the edge, made again (up to five times in all) until `across`
    says the pointer went over: see the X server's fault above. Where the pointer is then."""
    for _ in range(5):
        to_the_edge()
        at = push(sc, pixels, dx=dx, dy=dy)
        if across(at):
            return at
        time.sleep(0.6)  # a rest: the next push starts afresh
    raise AssertionError(f"five pushes of {pixels} pixels did not cross; the pointer is at {at}")


def test_a_blocked_edge_holds_against_any_push(scenario):
    sc = scenario
    start_with_edges(sc, INTO_PRIMARY.format("Blocked"))
    z.wait_clip(sc, SECOND)
    to_the_edge(sc)
    assert SECOND.contains(*push(sc, 400))
    z.clip_holds(sc, SECOND)


def test_a_sticky_edge_holds_a_short_push_and_gives_way_to_a_long_one(scenario):
    sc = scenario
    start_with_edges(sc, INTO_PRIMARY.format("Sticky"))
    z.wait_clip(sc, SECOND)
    to_the_edge(sc)
    assert SECOND.contains(*push(sc, 60))
    time.sleep(0.8)  # a rest starts the push again
    assert SECOND.contains(*push(sc, 60))
    z.clip_holds(sc, SECOND)
    time.sleep(0.8)
    x, y = push_across(sc, lambda: to_the_edge(sc), lambda p: PRIMARY.contains(*p), 200)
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


@pytest.mark.layout("triple")
def test_three_monitors_in_an_l_each_way_its_own_and_the_keys_reach_every_one(scenario):
    """The primary with one monitor to its right and one below it. The pushes go into the
    primary: on this X server a relative push out of the primary's clip is thrown back, as on
    the two-monitor one."""
    sc = scenario
    primary, right, below = Rect(0, 0, 1280, 1024), Rect(1280, 0, 2304, 768), Rect(0, 1024, 800, 1624)
    monitors = sc.monitors()
    assert sorted(monitors) == sorted([primary, right, below])
    sc.write_ini("[Edge1]\nFrom=0,1024,800,1624\nTo=0,0,1280,1024\nIs=Blocked\n"
                 "[Edge2]\nFrom=1280,0,2304,768\nTo=0,0,1280,1024\nIs=Sticky\n", sc.settings_dir() / "Edges.ini")
    sc.write_ini({"Options": {"HotKey8": "Ctrl+Alt+N", "HotKey9": "Ctrl+Alt+B"}}, sc.settings_dir() / "Zorvane.set")
    sc.mouse_move_win(1800, Y)
    z.start(sc)

    def at_the_edge(x: int, y: int):
        def go() -> None:
            sc.mouse_move_win(x, y)
            time.sleep(0.4)  # a tick sees the pointer there
        return go

    # Right into the primary is sticky: a short push is held, a long one crosses at the same
    # height.
    z.wait_clip(sc, right)
    at_the_edge(right.left, Y)()
    assert right.contains(*push(sc, 60, dx=-1))
    time.sleep(0.6)
    x, y = push_across(sc, at_the_edge(right.left, Y), lambda p: primary.contains(*p), 200, dx=-1)
    assert y == Y, (x, y)
    # Nothing holds the pointer on the primary (both ways out free); below it, up is blocked.
    z.clip_holds(sc, z.screen_rect(sc))
    sc.mouse_move_win(400, 1300)
    z.wait_clip(sc, below)
    at_the_edge(400, below.top)()
    assert below.contains(*push(sc, 300, dx=0, dy=-1))
    z.clip_holds(sc, below)

    # The keys take the pointer through every monitor in enumeration order and round again, to
    # the same relative point of each, through the blocked way too; "previous" goes back.
    def middle(m: Rect) -> tuple[int, int]:
        return m.left + (m.right - m.left) // 2, m.top + (m.bottom - m.top) // 2
    sc.mouse_move_win(*middle(below))
    sc.xfocus()
    at = monitors.index(below)
    for step, key in [(1, "ctrl+alt+n")] * 3 + [(-1, "ctrl+alt+b")]:
        at = (at + step) % 3
        sc.key(key)
        harness._poll(sc.mouse_location_win, 5, 0.1, f"the pointer on {monitors[at]}",
                      until=lambda p, m=monitors[at]: p == middle(m))
