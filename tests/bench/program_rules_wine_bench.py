#!/usr/bin/env python3
"""What program rules cost and how soon they hold: the real Zorvane.exe under Wine.

    bash scripts/build.sh && source scripts/wine-env.sh
    /usr/bin/python3 tests/bench/program_rules_wine_bench.py [--seconds 60] [--rounds 3]
        [--switches 40] [--parts footprint,switch]

Footprint: each program runs alone in a fresh Wine prefix on a private 1280 x 1024 display with
one window of another program in front, for the given number of seconds after start-up:
footprint_reference.exe (a tray icon and a 125 ms timer that re-applies a clip, nothing else),
Zorvane with no Programs.ini ("no rules"), with 20 rules none of which names the program in front
("20 rules, idle"), and with 20 rules the last of which holds that program's window ("20 rules,
holding"). Printed per run: the process's CPU seconds, its peak resident memory (VmHWM), the CPU
of Wine's server and the X server meanwhile, and the ratios to the reference; the median of the
rounds. Targets as for the tray footprint: CPU and memory within 1.2x the reference, and no CPU
at all with no rules (no tick runs then).

Switch: two programs, each held by its frame by a rule, come to the front in turn (--switches
times, at pauses that fall at every phase of the 125 ms tick); front_switch_bench.exe reads the
clip every millisecond until it holds the window now in front. Three runs, each in a fresh
scenario:

- "system": Zorvane.exe with only the reports the system makes. Wine 8 reports no foreground
  change of another program, so under Wine this run shows the tick path.
- "reported": Zorvane.exe, with each switch raising the foreground event as Windows raises it.
- "tick only": Zorvane_timer_only.exe (no event hooks; built here on demand), events raised as
  in "reported".

Printed: the median, the 95th percentile and the worst time of each run, and whether the worst
of the tick paths, less what applying a clip takes once the switch is judged (the "reported"
run's median), stays within one tick (125 ms). Nothing is asserted: timings on a shared machine
are shown, not judged.
"""

from __future__ import annotations

import argparse
import statistics
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "e2e"))
sys.path.insert(0, str(Path(__file__).resolve().parent))

import footprint_wine_bench as fp  # noqa: E402
from window_follow_wine_bench import percentile, tool_times  # noqa: E402
import harness  # noqa: E402
import zorvane as z  # noqa: E402
from fixture_app import Fixture  # noqa: E402
from harness import Rect  # noqa: E402

TICK_MS = 125.0
RULE_COUNT = 20
BUILD = harness.ZORVANE_EXE.parents[2]
TIMER_ONLY_EXE = harness.ZORVANE_EXE.with_name("Zorvane_timer_only.exe")
SWITCH_BENCH = BUILD / "tests/bench/win/front_switch_bench.exe"
FRONT = ("Front", Rect(200, 150, 700, 550))
QUIET = {"Config": {"Mark": 0, "Blur": 0}}


def rules_text(paths: list[str]) -> str:
    lines = ["[Options]", "AnyFullScreen=0"]
    for i, path in enumerate(paths, 1):
        lines += [f"[Program{i}]", f"Exe={path}", "Hold=Window", "On=1"]
    return "\n".join(lines) + "\n"


def write_rules(sc: harness.Scenario, paths: list[str]) -> None:
    sc.write_ini(rules_text(paths), sc.settings_dir() / "Programs.ini")


def others(count: int) -> list[str]:
    return [f"C:\\Games\\Game{i}\\game{i}.exe" for i in range(1, count + 1)]


def launch_zorvane(rules: int, holding: bool):
    def launch(sc: harness.Scenario) -> str:
        program = Fixture(sc, [FRONT])
        if rules:
            write_rules(sc, others(rules - 1) + [program.path if holding else "C:\\Games\\Last\\last.exe"])
        z.start(sc, QUIET)
        program.command("front 0")
        z.wait_front(sc, title=FRONT[0])
        if holding:
            z.wait_clip(sc, FRONT[1])
        return "Zorvane.exe"
    return launch


def launch_reference(sc: harness.Scenario) -> str:
    program = Fixture(sc, [FRONT])
    image = fp.launch_reference(sc)
    program.command("front 0")
    z.wait_front(sc, title=FRONT[0])
    return image


FOOTPRINT_RUNS = [("reference", launch_reference), ("no rules", launch_zorvane(0, False)),
                  ("20 rules, idle", launch_zorvane(RULE_COUNT, False)),
                  ("20 rules, holding", launch_zorvane(RULE_COUNT, True))]


def footprint(seconds: float, rounds: int) -> None:
    runs: dict[str, list[dict]] = {name: [] for name, _ in FOOTPRINT_RUNS}
    for _ in range(rounds):
        for name, launch in FOOTPRINT_RUNS:
            runs[name].append(fp.measure(name.replace(" ", "-").replace(",", ""), seconds, launch))
    median = {name: {key: statistics.median(r[key] for r in rs) for key in ("cpu", "side", "peak_mb")}
              for name, rs in runs.items()}
    ref = median["reference"]
    print(f"Footprint: {seconds:.0f} s per program, median of {rounds} round(s), under Wine "
          f"({BUILD.name} build)")
    print(f"{'program':<18} {'CPU s':>7} {'peak MB':>8} {'wine+X CPU s':>13}  vs reference")
    for name, r in median.items():
        if name == "reference":
            print(f"{name:<18} {r['cpu']:>7.2f} {r['peak_mb']:>8.1f} {r['side']:>13.2f}")
            continue
        cpu_ratio = r["cpu"] / ref["cpu"] if ref["cpu"] else float("inf")
        mem_ratio = r["peak_mb"] / ref["peak_mb"]
        ok = (r["cpu"] == 0 if name == "no rules" else cpu_ratio <= 1.2) and mem_ratio <= 1.2
        print(f"{name:<18} {r['cpu']:>7.2f} {r['peak_mb']:>8.1f} {r['side']:>13.2f}  "
              f"CPU {cpu_ratio:.2f}x, memory {mem_ratio:.2f}x  {'ok' if ok else 'OVER'}")


def switch_times(exe: Path, switches: int, announced: bool) -> list[float]:
    """Milliseconds from each change of the window in front to the clip that holds it."""
    with harness.Scenario("single", name=f"front_switch_{exe.stem}") as sc:
        first = Fixture(sc, [("Switch A", Rect(100, 100, 600, 500))])
        second = Fixture(sc, [("Switch B", Rect(650, 200, 1200, 700))], name="other.exe", folder="other")
        write_rules(sc, [first.path, second.path])
        z.start(sc, QUIET, exe=exe)
        a = sc.wait_window("ZvFixtureWindow", "Switch A")
        b = sc.wait_window("ZvFixtureWindow", "Switch B")
        sc.wait_idle()
        args = [f"{a.hwnd:x}", f"{b.hwnd:x}", str(switches)] + (["announce"] if announced else [])
        return tool_times(sc, SWITCH_BENCH, args, timeout=60 + switches)


def switching(switches: int) -> None:
    subprocess.run(["cmake", "--build", str(BUILD), "--target", "Zorvane_timer_only", "front_switch_bench"],
                   check=True, stdout=subprocess.DEVNULL)
    runs = [("system", harness.ZORVANE_EXE, False), ("reported", harness.ZORVANE_EXE, True),
            ("tick only", TIMER_ONLY_EXE, True)]
    results = {}
    print(f"Front change to the rule's clip, {switches} switches per run:")
    for label, exe, announced in runs:
        times = switch_times(exe, switches, announced)
        results[label] = times
        print(f"{label:10s} ({exe.name}): median {statistics.median(times):.1f} ms, "
              f"95th percentile {percentile(times, 95):.1f} ms, worst {max(times):.1f} ms")
    # What a switch costs once judged (Wine applies a clip by grabbing the X pointer): the
    # reported run's median. The tick path waits for the next tick on top of that.
    apply_ms = statistics.median(results["reported"])
    worst_tick = max(max(results["system"]), max(results["tick only"]))
    within = "within" if worst_tick - apply_ms <= TICK_MS else "OVER"
    print(f"tick path: worst {worst_tick:.1f} ms = {worst_tick - apply_ms:.1f} ms of waiting + "
          f"{apply_ms:.1f} ms to apply the clip; the wait is {within} one tick ({TICK_MS:.0f} ms)")


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--switches", type=int, default=40)
    parser.add_argument("--parts", default="footprint,switch")
    args = parser.parse_args()
    parts = [p for p in args.parts.split(",") if p]
    if any(p not in ("footprint", "switch") for p in parts):
        parser.error("--parts takes footprint and/or switch")
    if args.rounds < 1 or args.switches < 1:
        parser.error("--rounds and --switches must be at least 1")
    if "footprint" in parts:
        footprint(args.seconds, args.rounds)
    if "switch" in parts:
        switching(args.switches)
    return 0


if __name__ == "__main__":
    sys.exit(main())
