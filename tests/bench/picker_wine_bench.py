#!/usr/bin/env python3
"""How soon the window picker can be used after it opens, with many windows on the desktop:
the real Zorvane.exe under Wine, another program showing --windows windows (50 by default).

    source scripts/wine-env.sh && python3 tests/bench/picker_wine_bench.py [--windows 50] [--runs 3]

Each run starts Zorvane afresh (the list is built at the first showing of a run), clicks
"Windows application" in the lock-area dialog and times, from that click, the picker's window
appearing and its list being usable (the bottom bar with "Close" shows once every card is
built). Probes watch from before the click, polling every 20 to 50 ms, so each time is an
upper bound by about that much. The budget is 2 s from the picker opening to a usable list.
Exit status 1 when a run is over the budget.
"""

from __future__ import annotations

import argparse
import sys
import threading
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "e2e"))

import harness  # noqa: E402
import zorvane as z  # noqa: E402
from fixture_app import Fixture  # noqa: E402
from harness import Rect  # noqa: E402

BUDGET_S = 2.0


def watch(sc: harness.Scenario, argv: list, out: dict, key: str) -> threading.Thread:
    def run():
        rc, _ = sc.probe_rc(*argv, timeout=120)
        out[key] = time.monotonic() if rc == 0 else None

    t = threading.Thread(target=run)
    t.start()
    return t


def one_run(sc: harness.Scenario) -> tuple[float, float, int]:
    proc = z.start(sc)
    z.menu(sc, z.SETTINGS)
    box = z.control(sc, "Tfmain", "Windows application")
    seen: dict[str, float | None] = {}
    watchers = [watch(sc, ["wait", "TFselectWindow", "-", 60000], seen, "open"),
                watch(sc, ["waitchild", "TFselectWindow", "-", "Close", 60000], seen, "usable")]
    time.sleep(1.5)  # both probes are polling
    clicked = time.monotonic()
    sc.click(*sc.win_to_x(*box.rect.center))
    for w in watchers:
        w.join()
    if seen.get("open") is None or seen.get("usable") is None:
        raise harness.HarnessError("the picker never became usable")
    cards = len(z.picker_cards(sc))
    z.click_control(sc, "TFselectWindow", "Close")
    sc.wait_gone("TFselectWindow")
    z.click_control(sc, "Tfmain", "OK")
    z.menu(sc, z.EXIT)
    proc.wait(30)
    return seen["open"] - clicked, seen["usable"] - clicked, cards


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--windows", type=int, default=50)
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()

    with harness.Scenario("single", name="picker_bench") as sc:
        # Cascaded over the screen, each with its own title.
        windows = [(f"Bench window {i:02d}", Rect(20 + (i % 25) * 30, 20 + (i % 20) * 30,
                                                  420 + (i % 25) * 30, 320 + (i % 20) * 30))
                   for i in range(args.windows)]
        Fixture(sc, windows)
        worst = 0.0
        for run in range(1, args.runs + 1):
            opened, usable, cards = one_run(sc)
            worst = max(worst, usable - opened)
            print(f"run {run}: {cards} cards; picker open after {opened:.2f} s, usable after {usable:.2f} s "
                  f"({usable - opened:.2f} s after it opened)")
    verdict = "within" if worst <= BUDGET_S else "OVER"
    print(f"{args.windows} windows: worst {worst:.2f} s from open to usable, {verdict} the {BUDGET_S:.0f} s budget")
    return 0 if worst <= BUDGET_S else 1


if __name__ == "__main__":
    sys.exit(main())
