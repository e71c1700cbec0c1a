#!/usr/bin/env python3
"""What the monitor edges cost, against the least a clip program can do: footprint_reference.exe
(a tray icon and a 125 ms timer that re-applies a clip, nothing else), holding the same monitor.

    bash scripts/build.sh && source scripts/wine-env.sh
    /usr/bin/python3 tests/bench/monitor_edges_wine_bench.py [--seconds 60] [--rounds 3]

On two monitors (the second left of the primary), each program runs alone in a fresh Wine prefix
while the pointer is moved continuously across the second monitor, away from its edges, at about
60 reports a second, for the given number of seconds. Zorvane holds the pointer there by a sticky
edge into the primary; for comparison, Zorvane without edges also runs with its lock holding the
same monitor ("lock only"). Printed: the process's CPU seconds over the span, its peak resident memory
(VmHWM), and the ratios to the reference (median of the rounds).

Then the crossing time: with the pointer on the sticky edge, it is pushed in 10-pixel relative
motions (XTest, from this process), and after each the X pointer is read for 100 ms; the time
from the motion that completes the push to the pointer on the primary counts. Printed: the median
and worst of --crossings pushes.

Targets: CPU <= the reference's, peak memory <= 1.15x, crossing median <= 20 ms. Exit status 1
when one is missed.
"""

from __future__ import annotations

import argparse
import ctypes
import statistics
import subprocess
import sys
import time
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


class XPointer:
    """The X server's pointer, read and pushed from this process: no helper process in the
    timed span."""

    def __init__(self, display: str):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.x11.XQueryPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 7
        self.xtst.XTestFakeRelativeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                                           ctypes.c_ulong]
        self.dpy = self.x11.XOpenDisplay(display.encode())
        if not self.dpy:
            raise harness.HarnessError(f"cannot open X display {display}")
        self.root = self.x11.XDefaultRootWindow(self.dpy)

    def close(self) -> None:
        self.x11.XCloseDisplay(self.dpy)

    def push(self, dx: int) -> None:
        self.xtst.XTestFakeRelativeMotionEvent(self.dpy, dx, 0, 0)
        self.x11.XFlush(self.dpy)

    def where(self) -> tuple[int, int]:
        root, child = ctypes.c_ulong(), ctypes.c_ulong()
        x, y, wx, wy = (ctypes.c_int() for _ in range(4))
        mask = ctypes.c_uint()
        self.x11.XQueryPointer(self.dpy, self.root, ctypes.byref(root), ctypes.byref(child), ctypes.byref(x),
                               ctypes.byref(y), ctypes.byref(wx), ctypes.byref(wy), ctypes.byref(mask))
        return x.value, y.value


def crossing_times(count: int) -> list[float]:
    """Milliseconds from the push's last pixel to the pointer on the primary, `count` times."""
    times, pushed, again = [], [], 0
    with harness.Scenario("dual-left", name="edges-bench-crossing") as sc:
        sc.write_ini(EDGES, sc.settings_dir() / "Edges.ini")
        sc.mouse_move_win(-500, Y)
        z.start(sc, QUIET)
        z.wait_clip(sc, SECOND)
        pointer = XPointer(sc.env["DISPLAY"])
        try:
            while len(times) < count:
                if again > 2 * count:
                    raise harness.HarnessError(f"{again} pushes of 400 pixels did not cross")
                sc.mouse_move_win(SECOND.right - 1, Y)
                time.sleep(0.6)  # a tick sees it at the edge and raw input is taken; any push before is over
                # 10-pixel pushes, each watched for 100 ms (well within the half second a push
                # may rest), until one takes the pointer across: the time from that one counts.
                for pushes in range(1, 41):
                    start = time.perf_counter()
                    pointer.push(10)
                    while time.perf_counter() - start < 0.1:
                        if sc.x_to_win(*pointer.where())[0] >= 0:
                            break
                    else:
                        continue
                    times.append((time.perf_counter() - start) * 1000)
                    pushed.append(pushes * 10)
                    break
                else:
                    # This X server now and then reports the pointer far off the edge in the
                    # middle of a push (its confinement across screens), which starts the push
                    # again each time: made again from the start.
                    again += 1
                    continue
                # Back onto the second monitor, held there again before the next push.
                sc.mouse_move_win(-500, Y)
                z.wait_clip(sc, SECOND)
        finally:
            pointer.close()
    print(f"pixels pushed to cross (Push=120): {min(pushed)} to {max(pushed)}; "
          f"pushes of 400 pixels made again: {again}")
    return times


def launch_lock(sc: harness.Scenario) -> str:
    """Zorvane without edges, its lock holding the same monitor: what the edges add to it."""
    z.start(sc, {**QUIET, "Xy": {"x1": SECOND.left, "y1": SECOND.top, "x2": SECOND.right, "y2": SECOND.bottom},
                 "General": {"GoGo": 0}, "Config": {"autostart": 1, "Mark": 0, "Blur": 0}})
    z.wait_clip(sc, SECOND)
    return "Zorvane.exe"


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--rounds", type=int, default=3, help="0: no footprint rounds")
    parser.add_argument("--crossings", type=int, default=30, help="0: no crossing times")
    args = parser.parse_args()
    if not REFERENCE.exists():
        parser.error(f"{REFERENCE} is not built: bash scripts/build.sh")
    ok = True
    if args.rounds > 0:
        runs = {"reference": [], "zorvane": [], "lock only": []}
        for _ in range(args.rounds):
            runs["reference"].append(measure("reference", args.seconds, launch_reference))
            runs["zorvane"].append(measure("zorvane", args.seconds, launch_zorvane))
            runs["lock only"].append(measure("lock", args.seconds, launch_lock))
        med = {n: {k: statistics.median(r[k] for r in rs) for k in ("cpu", "peak_mb")} for n, rs in runs.items()}
        ref, zor = med["reference"], med["zorvane"]
        cpu_ok = zor["cpu"] <= ref["cpu"]
        mem_ok = zor["peak_mb"] <= 1.15 * ref["peak_mb"]
        ok = cpu_ok and mem_ok
        print(f"{args.seconds:.0f} s of pointer motion per program, median of {args.rounds} round(s), under Wine")
        print(f"{'program':<10} {'CPU s':>7} {'peak MB':>8}")
        for name, r in med.items():
            print(f"{name:<10} {r['cpu']:>7.2f} {r['peak_mb']:>8.1f}")
        print(f"CPU {'ok' if cpu_ok else 'OVER'}; memory {zor['peak_mb'] / ref['peak_mb']:.2f}x "
              f"{'ok' if mem_ok else 'OVER'} (the lock alone: {med['lock only']['peak_mb'] / ref['peak_mb']:.2f}x)")
    if args.crossings > 0:
        times = crossing_times(args.crossings)
        cross_ok = statistics.median(times) <= 20
        ok = ok and cross_ok
        print(f"crossing, last pixel to the primary, {len(times)} pushes: median {statistics.median(times):.1f} ms, "
              f"worst {max(times):.1f} ms {'ok' if cross_ok else 'OVER'}")
    return 0 if ok else 1

if __name__ == "__main__":
    sys.exit(main())
