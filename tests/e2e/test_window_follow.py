"""The window lock fed by the system's reports of window moves, the real exe under Wine. Wine
reports no moves of another program's windows by itself, so the fixture program raises the
location-change event of each of its moves, as Windows does for every window."""

from __future__ import annotations

import zorvane as z
from fixture_app import Fixture
from harness import Rect


def test_reported_moves_of_the_target_carry_the_clip_until_the_lock_goes_off(scenario):
    sc = scenario
    apps = Fixture(sc, [("Target", Rect(200, 150, 700, 550)), ("Sibling", Rect(800, 600, 1200, 900))],
                   announce_moves=True)
    z.start(sc)
    z.lock_to_window(sc, "Target")

    for x, y in [(420, 380), (40, 30), (300, 200)]:
        apps.command(f"move 0 {x} {y}")
        z.wait_clip(sc, Rect(x, y, x + 500, y + 400), timeout=2)
    held = Rect(300, 200, 800, 600)
    assert z.pointer_after_move(sc, 1200, 1000) == (799, 599)

    # The program's other window reports its move too; the clip stays on the target.
    apps.command("move 1 100 100 300 200")
    z.clip_holds(sc, held)

    # Unlocked (by the button in the area's corner), the target's moves no longer touch the
    # pointer; locked again, they do.
    sc.mouse_move_win(305, 205)
    sc.click(*sc.win_to_x(*sc.wait_window("TfClose", timeout=2).rect.center))
    z.wait_unclipped(sc)
    apps.command("move 0 500 400")
    z.clip_holds(sc, z.screen_rect(sc))
    z.menu(sc, z.LOCK)
    z.wait_clip(sc, Rect(500, 400, 1000, 800))
    apps.command("move 0 100 100 600 500")
    z.wait_clip(sc, Rect(100, 100, 700, 600), timeout=2)
