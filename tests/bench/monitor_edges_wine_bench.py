#!/usr/bin/env python3
"""What the monitor edges cost, against the least a clip program can do: footprint_reference.exe
(a tray icon and a 125 ms timer that re-applies a clip, nothing else), holding the same monitor.

    bash scripts/build.sh && source scripts/wine-env.sh
    /usr/bin/python3 tests/bench/monitor_edges_wine_bench.py [--seconds 60] [--rounds 3]

On two monitors (the second left of the primary), each program runs alone in a fresh Wine prefix
while the pointer is moved continuously across the second monitor, away from its edges, at about
60 reports a second, for the given number of seconds. Zorvane holds the pointer there by a sticky
edge into the primary. Printed: the process's CPU seconds over the span, its peak resident memory
(VmHWM), and the ratios to the reference (median of the rounds).

Targets: CPU <= the reference's, peak memory <= 1.15x. Exit status 1 when one is missed.
"""

from __future__ import annotations

import argparse
import statistics
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "e2e"))
sys.path.insert(0, str(Path(__file__).resolve().parent))

import harness  # noqa: E402
import zorvane as z  # noqa: E402
from footprint_wine_bench import REFERENCE, TICK, cpu_ticks, peak_kb, pid_of, others, wait_steady  # noqa: E402

SECOND = harness.Rect(-1024, 0, 0, 768)
EDGES = ("[Options]\nPush=120\n[Edge1]\nFrom=-1024,0,0,768\nTo=0,0,1280,1024\nIs=Sticky\n")
QUIET = {"Display": {"DisplayOptions": 1}, "Links": {"Catalogue": "https://localhost:9/oapps/oapps.dat"}}
Y = 400


def sweep(sc: harness.Scenario, seconds: float) -> subprocess.Popen:
    """xdotool moving the pointer to and fro across the second monitor, clear of its edges."""
    args, x, step = [], -900, 20
    for _ in range(int(seconds * 60)):
        args += ["mousemove", "--", *sc.win_to_x(x, Y), "sleep", "0.016"]
        x += step
        if not -900 <= x <= -100:
            step = -step
            x += 2 * step
    return subprocess.Popen(["xdotool", *map(str, args)], env=sc.env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)


def measure(name: str, seconds: float, launch) -> dict:
    with harness.Scenario("dual-left", name=f"edges-bench-{name}") as sc:
        sc.mouse_move_win(-500, Y)
        image = launch(sc)
        pid = pid_of(sc, image)
        side = others(sc, pid)
        wait_steady(pid, side)
        start = cpu_ticks(pid)
        mover = sweep(sc, seconds)
        mover.wait(seconds * 3 + 60)
        if not harness._alive(pid):
            raise harness.HarnessError(f"{name}: the process ended during the run")
        result = {"cpu": (cpu_ticks(pid) - start) / TICK, "peak_mb": peak_kb(pid) / 1024}
        sc.stop_wine()
        return result


def launch_reference(sc: harness.Scenario) -> str:
    sc.run_exe(REFERENCE, *map(str, SECOND))
    return REFERENCE.name


def launch_zorvane(sc: harness.Scenario) -> str:
    sc.write_ini(EDGES, sc.settings_dir() / "Edges.ini")
    z.start(sc, QUIET)
    z.wait_clip(sc, SECOND)
    return "Zorvane.exe"


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--rounds", type=int, default=3)
    args = parser.parse_args()
    if not REFERENCE.exists():
        parser.error(f"{REFERENCE} is not built: bash scripts/build.sh")
    runs = {"reference": [], "zorvane": []}
    for _ in range(args.rounds):
        runs["reference"].append(measure("reference", args.seconds, launch_reference))
        runs["zorvane"].append(measure("zorvane", args.seconds, launch_zorvane))
    med = {n: {k: statistics.median(r[k] for r in rs) for k in ("cpu", "peak_mb")} for n, rs in runs.items()}
    ref, zor = med["reference"], med["zorvane"]
    cpu_ok = zor["cpu"] <= ref["cpu"]
    mem_ok = zor["peak_mb"] <= 1.15 * ref["peak_mb"]
    print(f"{args.seconds:.0f} s of pointer motion per program, median of {args.rounds} round(s), under Wine")
    print(f"{'program':<10} {'CPU s':>7} {'peak MB':>8}")
    for name, r in med.items():
        print(f"{name:<10} {r['cpu']:>7.2f} {r['peak_mb']:>8.1f}")
    print(f"CPU {'ok' if cpu_ok else 'OVER'}; memory {zor['peak_mb'] / ref['peak_mb']:.2f}x "
          f"{'ok' if mem_ok else 'OVER'}")
    return 0 if cpu_ok and mem_ok else 1


if __name__ == "__main__":
    sys.exit(main())
