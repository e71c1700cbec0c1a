#!/usr/bin/env python3
"""What Zorvane costs while it sits in the tray, against the least such a program can do:
footprint_reference.exe (a tray icon and a 125 ms timer that re-applies a clip, nothing else).

    bash scripts/build.sh && source scripts/wine-env.sh
    /usr/bin/python3 tests/bench/footprint_wine_bench.py [--seconds 60] [--rounds 3]
        [--states unlocked,locked,blur]

Each program runs alone, in a fresh Wine prefix on a private 1280 x 1024 display, for the given
number of seconds after it has finished starting. Each round runs the reference once and Zorvane
once per state: "unlocked" (started, nothing locked), "locked" (auto-locked to a rectangle, no
overlay) and "blur" (the same with "Blur Unselected area"). Printed per run: the process's CPU seconds over the
measured span, its peak resident memory (VmHWM), the CPU that Wine's server and the X server spent
meanwhile, and the ratios to the reference. A Wine process's CPU time over a minute varies by up to
half between runs on a shared machine, so the programs run in turn for the given number of
rounds and each figure is the median of its rounds.

Targets: unlocked no timer (CPU 0) and peak memory <= 1.2x; locked CPU <= 1.2x and memory <= 1.2x;
with the overlay CPU <= 1.2x and memory <= 1.2x plus the overlay's own 32-bit surface (4 bytes per
pixel of the screen). Exit status 1 when a target is missed.
"""

from __future__ import annotations

import argparse
import os
import statistics
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "e2e"))

import harness  # noqa: E402
import zorvane as z  # noqa: E402

REFERENCE = harness.PROBE_EXE.parents[3] / "tests/bench/win/footprint_reference.exe"
AREA = (100, 100, 900, 700)
SCREEN = (1280, 1024)
TICK = os.sysconf("SC_CLK_TCK")

# A catalogue host that refuses at once, so no run waits on the network.
_QUIET = {"Display": {"DisplayOptions": 1},
          "Links": {"Catalogue": "https://localhost:9/oapps/oapps.dat"}}
_LOCKED = {"Xy": {"x1": AREA[0], "y1": AREA[1], "x2": AREA[2], "y2": AREA[3]},
           "General": {"GoGo": 0}}
STATES = {
    "unlocked": {**_QUIET, "Config": {"Mark": 0, "Blur": 0}},
    "locked": {**_QUIET, **_LOCKED, "Config": {"autostart": 1, "Mark": 0, "Blur": 0}},
    "blur": {**_QUIET, **_LOCKED, "Config": {"autostart": 1, "Mark": 0, "Blur": 1}},
}


def pid_of(sc: harness.Scenario, image: str) -> int:
    def find():
        for pid in sc.wine_pids():
            try:
                with open(f"/proc/{pid}/cmdline", "rb") as f:
                    if image.encode() in f.read():
                        return pid
            except OSError:
                pass
        return None
    return harness._poll(find, 30, 0.1, image)


def cpu_ticks(pid: int) -> int:
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def peak_kb(pid: int) -> int:
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise harness.HarnessError("no VmHWM")


def others(sc: harness.Scenario, pid: int) -> list[int]:
    """Wine's server and the X server: where a clip call's work partly lands."""
    return [p for p in sc.wine_pids() if p != pid] + [sc._x.pid]


def wait_steady(pid: int, side: list[int], timeout: float = 120) -> None:
    """Waits until start-up is over: one second in which the program, Wine's server and the X
    server together used under a fifth of a core. A locked program's ticks never leave Wine
    fully idle, and on a slow machine they can keep a strict idle wait from ever ending."""
    def ticks() -> int:
        return cpu_ticks(pid) + sum(harness._cpu_ticks(p) for p in side)
    deadline = time.monotonic() + timeout
    last = ticks()
    while True:
        time.sleep(1.0)
        now = ticks()
        if now - last < TICK / 5:
            return
        if time.monotonic() >= deadline:
            raise harness.HarnessError(f"still starting after {timeout:.0f}s")
        last = now


def measure(name: str, seconds: float, launch) -> dict:
    with harness.Scenario("single", name=f"footprint-{name}") as sc:
        image = launch(sc)
        pid = pid_of(sc, image)
        side = others(sc, pid)
        wait_steady(pid, side)
        start, side_start = cpu_ticks(pid), sum(harness._cpu_ticks(p) for p in side)
        time.sleep(seconds)
        if not harness._alive(pid):
            raise harness.HarnessError(f"{name}: the process ended during the run")
        result = {
            "cpu": (cpu_ticks(pid) - start) / TICK,
            "side": (sum(harness._cpu_ticks(p) for p in side) - side_start) / TICK,
            "peak_mb": peak_kb(pid) / 1024,
        }
        sc.stop_wine()
        return result


def launch_reference(sc: harness.Scenario) -> str:
    sc.run_exe(REFERENCE, *map(str, AREA))
    sc.tray_icon_pos()
    return REFERENCE.name


def launch_zorvane(settings: dict):
    def launch(sc: harness.Scenario) -> str:
        z.start(sc, settings)
        if settings.get("Config", {}).get("autostart"):
            z.wait_clip(sc, AREA)
        return "Zorvane.exe"
    return launch


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--states", default=",".join(STATES))
    args = parser.parse_args()
    states = [s for s in args.states.split(",") if s]
    for s in states:
        if s not in STATES:
            parser.error(f"unknown state {s!r}; one of {', '.join(STATES)}")
    if args.rounds < 1:
        parser.error("--rounds must be at least 1")
    if not REFERENCE.exists():
        parser.error(f"{REFERENCE} is not built: bash scripts/build.sh")

    runs: dict[str, list[dict]] = {name: [] for name in ["reference", *states]}
    for _ in range(args.rounds):
        runs["reference"].append(measure("reference", args.seconds, launch_reference))
        for s in states:
            runs[s].append(measure(s, args.seconds, launch_zorvane(STATES[s])))
    median = {name: {key: statistics.median(r[key] for r in rs) for key in ("cpu", "side", "peak_mb")}
              for name, rs in runs.items()}

    ref = median["reference"]
    rows = [("reference", ref, "", True)]
    overlay_mb = SCREEN[0] * SCREEN[1] * 4 / 2**20
    for s in states:
        r = median[s]
        cpu_ratio = r["cpu"] / ref["cpu"] if ref["cpu"] else float("inf")
        mem_limit = 1.2 * ref["peak_mb"] + (overlay_mb if s == "blur" else 0)
        cpu_ok = r["cpu"] == 0 if s == "unlocked" else cpu_ratio <= 1.2
        ok = cpu_ok and r["peak_mb"] <= mem_limit
        note = f"CPU {cpu_ratio:.2f}x, memory {r['peak_mb'] / ref['peak_mb']:.2f}x (limit {mem_limit:.1f} MB)"
        rows.append((s, r, note, ok))

    for name, rs in runs.items():
        if len(rs) > 1:
            print(f"{name:<12} CPU s per round: " + " ".join(f"{r['cpu']:.2f}" for r in rs))
    print(f"{args.seconds:.0f} s per program, median of {args.rounds} round(s), under Wine "
          f"({harness.ZORVANE_EXE.parents[2].name} build), {SCREEN[0]} x {SCREEN[1]} display")
    print(f"{'program':<12} {'CPU s':>7} {'peak MB':>8} {'wine+X CPU s':>13}  vs reference")
    for name, r, note, ok in rows:
        verdict = "" if name == "reference" else ("  ok" if ok else "  OVER")
        print(f"{name:<12} {r['cpu']:>7.2f} {r['peak_mb']:>8.1f} {r['side']:>13.2f}  {note}{verdict}")
    return 0 if all(ok for *_, ok in rows) else 1


if __name__ == "__main__":
    sys.exit(main())
