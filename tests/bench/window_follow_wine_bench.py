#!/usr/bin/env python3
"""How soon the window lock catches up with a moved window: the real Zorvane.exe under Wine,
locked to a window of another program, which is then moved --moves times (50 by default).

    source scripts/wine-env.sh && /usr/bin/python3 tests/bench/window_follow_wine_bench.py [--moves 50]

window_follow_bench.exe moves the window with SetWindowPos, at varied pauses so that the moves
fall at every phase of the 125 ms supervision timer, and reads the clip every millisecond until
it holds the window's new rectangle. Three runs, each in a fresh scenario:

- "system": Zorvane.exe, with only the reports the system makes. Wine 8 reports no moves of
  another program's windows, so under Wine this run shows the timer path.
- "reported": Zorvane.exe, with the moved program raising the location-change event itself, as
  Windows raises it for every window: the path a move takes on Windows.
- "timer only": the same program built without the hook (the target Zorvane_timer_only, built
  here on demand), with the events raised as in "reported".

Prints the median, the 95th percentile and the worst time of each run. The target is a median
of at most 20 ms where moves are reported ("reported"); exit status 1 when it is not met.
"""

from __future__ import annotations

import argparse
import math
import statistics
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "e2e"))

import harness  # noqa: E402
import zorvane as z  # noqa: E402
from fixture_app import Fixture  # noqa: E402
from harness import Rect  # noqa: E402

TARGET_MEDIAN_MS = 20.0
BUILD = harness.ZORVANE_EXE.parents[2]
TIMER_ONLY_EXE = harness.ZORVANE_EXE.with_name("Zorvane_timer_only.exe")
BENCH = BUILD / "tests/bench/win/window_follow_bench.exe"
TITLE = "Follow target"
RUNS = [("system", harness.ZORVANE_EXE, False), ("reported", harness.ZORVANE_EXE, True),
        ("timer only", TIMER_ONLY_EXE, True)]


def build_tools() -> None:
    subprocess.run(["cmake", "--build", str(BUILD), "--target", "Zorvane_timer_only", "window_follow_bench"],
                   check=True, stdout=subprocess.DEVNULL)


def follow_times(exe: Path, moves: int, announced: bool) -> list[float]:
    """Milliseconds from each move to the clip that holds the moved window."""
    with harness.Scenario("single", name=f"follow_{exe.stem}") as sc:
        Fixture(sc, [(TITLE, Rect(200, 150, 700, 550))], announce_moves=announced)
        sc.write_ini({"Display": {"DisplayOptions": 1}})  # no first-use hint
        sc.start_zorvane(exe=exe)
        z.wait_ready(sc)
        z.lock_to_window(sc, TITLE)
        target = sc.wait_window("ZvFixtureWindow", TITLE)
        sc.wait_idle()
        return tool_times(sc, BENCH, [f"{target.hwnd:x}", str(moves)], timeout=60 + moves)


def tool_times(sc: harness.Scenario, tool: Path, args: list[str], timeout: float) -> list[float]:
    """Runs one of the timing tools of tests/bench/win in the scenario; the times it printed."""
    rc, out = sc.run_console([harness.wine_loader(tool), str(tool), *args], timeout=timeout)
    if rc != 0:
        raise harness.HarnessError(f"{tool.stem} exited {rc}: {out.strip()}")
    return [float(line) for line in out.split()]


def percentile(values: list[float], p: float) -> float:
    """Nearest rank."""
    ordered = sorted(values)
    return ordered[max(0, math.ceil(p / 100 * len(ordered)) - 1)]


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--moves", type=int, default=50)
    args = parser.parse_args()
    build_tools()

    medians = {}
    for label, exe, announced in RUNS:
        times = follow_times(exe, args.moves, announced)
        medians[label] = statistics.median(times)
        print(f"{label:10s} ({exe.name}): {len(times)} moves, median {medians[label]:.1f} ms, "
              f"95th percentile {percentile(times, 95):.1f} ms, worst {max(times):.1f} ms")
    met = medians["reported"] <= TARGET_MEDIAN_MS
    print(f"median with reported moves {'within' if met else 'OVER'} the {TARGET_MEDIAN_MS:.0f} ms target")
    return 0 if met else 1


if __name__ == "__main__":
    sys.exit(main())
