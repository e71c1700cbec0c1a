#!/usr/bin/env python3
"""Time from pressing Ctrl+Alt+I to the pointer clip changing, against the real Zorvane.exe under
Wine on a private display (User defined area, so a lock and an unlock differ in the clip).
With `free`, the time from letting go of "Move freely while held" (Ctrl+Alt+F, the area locked)
to the area's clip instead. Budget either way: one supervision tick, 125 ms.

    source scripts/wine-env.sh && /usr/bin/python3 tests/bench/hotkey_wine_bench.py [PRESSES] [free]
"""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "e2e"))

import harness  # noqa: E402
import zorvane as z  # noqa: E402

BENCH = harness.PROBE_EXE.parents[3] / "tests/bench/win/hotkey_bench.exe"
presses = sys.argv[1] if len(sys.argv) > 1 else "40"
free = sys.argv[2:3] == ["free"]

with harness.Scenario("single", name="hotkey-bench") as sc:
    settings = {"Xy": {"x1": 200, "y1": 150, "x2": 1000, "y2": 800}, "General": {"GoGo": 0},
                "Config": {"Blur": 0}}
    if free:
        sc.write_ini({"Options": {"HotKey7": "Ctrl+Alt+F"}}, sc.settings_dir() / "Zorvane.set")
        settings["Config"]["autostart"] = 1
    z.start(sc, settings)
    sc.mouse_move(600, 400)
    if free:
        z.wait_clip(sc, (200, 150, 1000, 800))
    rc, out = sc.run_console([harness.wine_loader(BENCH), str(BENCH), presses, *(["free"] if free else [])],
                             timeout=300)
    print(out.strip())
    sys.exit(rc)
