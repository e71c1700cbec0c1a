#!/usr/bin/env python3
"""How much a dead catalogue host delays start-up: the real Zorvane.exe under Wine, started
against a live local HTTPS host serving a catalogue, against an address where nothing listens,
and against a host that accepts the connection and never answers.

    source scripts/wine-env.sh && python3 tests/bench/catalogue_startup_wine_bench.py [--runs 3]

Each run times, from starting Zorvane.exe, the moment its last window exists: start-up is over
and the message loop serves the tray menu (each run then ends Zorvane through the menu's
"Exit", which shows the menu works). A probe polls every 50 ms from before the start, so each
time is an upper bound by about that much. The download runs in the background: with a dead or
silent host, start-up takes at most 0.3 s longer than with a live one. Exit status 1 when the
refused or the silent host's median is over that budget.
"""

from __future__ import annotations

import argparse
import statistics
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "e2e"))

import harness  # noqa: E402
import zorvane as z  # noqa: E402
from catalogue_host import CatalogueServer, SilentHost, closed_port_url, make_pki, trusted  # noqa: E402

BUDGET_S = 0.3
CATALOGUE = b"[img]\r\ns2=1\r\n[title]\r\nN2=Zorvane Pro\r\n"


def start_up_seconds(sc: harness.Scenario, url: str, apps_shown: bool) -> float:
    sc.write_ini({"Display": {"DisplayOptions": 1}, "Links": {"Catalogue": url}})
    (sc.settings_dir() / "oaps.dat").unlink(missing_ok=True)
    # The overlay, the last window, exists once start-up is over.
    started_up = z.watch_window(sc, "Tftrans")
    time.sleep(1.5)  # the probe is polling
    started = time.monotonic()
    proc = sc.start_zorvane()
    ended = started_up()
    if ended is None:
        raise harness.HarnessError("start-up never ended")
    if apps_shown:  # the download ends after start-up; "Apps by Quesmyr" shows once it has
        harness._poll(lambda: (sc.settings_dir() / "oaps.dat").exists(), 30, 0.1, "the catalogue")
    z.menu(sc, z.EXIT_WITH_APPS if apps_shown else z.EXIT)
    if proc.wait(30) != 0:
        raise harness.HarnessError("Zorvane did not end cleanly")
    return ended - started


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()

    times: dict[str, list[float]] = {"live": [], "refused": [], "silent": []}
    with tempfile.TemporaryDirectory() as tmp, harness.Scenario("single", "catalogue_bench") as sc:
        pki = make_pki(Path(tmp))
        with trusted(sc, pki), CatalogueServer(pki.cert, pki.key) as live, SilentHost() as silent:
            live.serve(200, CATALOGUE)
            for run in range(args.runs):
                times["live"].append(start_up_seconds(sc, live.url, apps_shown=True))
                times["refused"].append(start_up_seconds(sc, closed_port_url(), apps_shown=False))
                times["silent"].append(start_up_seconds(sc, silent.url, apps_shown=False))
                print(f"run {run + 1}: " + ", ".join(f"{k} {v[-1]:.2f} s" for k, v in times.items()), flush=True)

    live = statistics.median(times["live"])
    print(f"median start-up: live host {live:.2f} s, refused {statistics.median(times['refused']):.2f} s, "
          f"silent {statistics.median(times['silent']):.2f} s")
    extra = {k: statistics.median(times[k]) - live for k in ("refused", "silent")}
    print(f"a refused host adds {extra['refused']:.2f} s, a silent one {extra['silent']:.2f} s "
          f"(budget {BUDGET_S:.1f} s)")
    return 0 if max(extra.values()) <= BUDGET_S else 1


if __name__ == "__main__":
    sys.exit(main())
