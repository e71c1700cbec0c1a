#!/usr/bin/env python3
"""Cost of one mouse move during a drag on the grab (3200 x 1080 picture), measured by
grab_bench.exe under Wine on a private display. Budget: 2 ms per move.

    source scripts/wine-env.sh && /usr/bin/python3 tests/bench/grab_wine_bench.py
"""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "e2e"))

import harness  # noqa: E402

BENCH = harness.PROBE_EXE.parents[3] / "tests/bench/win/grab_bench.exe"

with harness.Scenario("single", name="grab-bench") as sc:
    rc, out = sc.run_console([harness.wine_loader(BENCH), str(BENCH)], timeout=300)
    print(out.strip())
    sys.exit(rc)
