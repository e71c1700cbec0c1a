#!/usr/bin/env python3
"""A long session with one Zorvane process: --cycles lock/unlock cycles by hotkey (1,000 by
default), --grabs select-and-lock grabs (50) and --picks openings of the window picker (50),
the real Zorvane.exe under Wine on a private 1280 x 1024 display, with another program's
windows for the picker to list.

    bash scripts/build.sh && source scripts/wine-env.sh
    nice /usr/bin/python3 tests/bench/soak_wine_bench.py [--cycles 1000] [--grabs 50] [--picks 50]

The work is spread over rounds (as many as the larger of --grabs and --picks); each round runs
its share of the cycles, then one grab and one picker opening. Every action is checked where
the user would notice it:

- a cycle presses Ctrl+Alt+I (User defined area) and waits until the pointer, pushed past the
  area's corner, stops at it; then presses it again and waits until the pointer goes past;
- a grab left-clicks the tray icon, waits for the frozen desktop, drags a rectangle (two
  rectangles take turns), and waits until the clip and the pointer keep to it; Ctrl+Alt+I
  then frees the pointer again;
- an opening of the picker goes "Settings", "Windows application", waits for the list with
  its cards, "Close", "User defined " and "OK".

Responsive: each action is seen within its bound (a lock or unlock within 2 s of the key; the
grab within 10 s of the click; the picker's list within 15 s), and after every round Zorvane's
tray window answers a message sent with a 5 s limit. Memory: Zorvane's resident set (VmRSS of
its Wine process) is read after every round; after the last round it must be within 2 MB of
where it stood after the first. Prints PASS or FAIL with the figures; exit status 1 on FAIL.
"""

from __future__ import annotations

import argparse
import statistics
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "e2e"))

import harness  # noqa: E402
import zorvane as z  # noqa: E402
from fixture_app import Fixture  # noqa: E402
from harness import Rect  # noqa: E402

AREAS = (Rect(200, 150, 1000, 800), Rect(260, 120, 940, 760))  # grabs alternate between them
INSIDE = (600, 450)  # within both
OUTSIDE = (1200, 950)  # beyond both, towards their bottom-right corners
LOCK_BOUND_S = 2.0
GRAB_BOUND_S = 10.0
PICKER_BOUND_S = 15.0
PING_BOUND_MS = 5000
GROWTH_LIMIT_KB = 2 * 1024
FIXTURE_WINDOWS = [(f"Soak window {i}", Rect(40 + 60 * i, 40 + 50 * i, 440 + 60 * i, 340 + 50 * i))
                   for i in range(5)]


class Failure(Exception):
    pass


def pointer_pushed_out(sc: harness.Scenario) -> tuple[int, int]:
    """Where the pointer lands when moved from inside the areas to beyond their corner."""
    out = sc.xdotool("mousemove", "--", *INSIDE, "mousemove", "--", *OUTSIDE, "sleep", "0.03",
                     "getmouselocation", "--shell")
    v = dict(line.split("=", 1) for line in out.split())
    return sc.x_to_win(int(v["X"]), int(v["Y"]))


def wait_pointer(sc: harness.Scenario, want: tuple[int, int], what: str, since: float) -> float:
    """Seconds from `since` until the pushed-out pointer lands at `want` and stays there."""
    deadline = since + LOCK_BOUND_S
    while True:
        if pointer_pushed_out(sc) == want:
            seen = time.monotonic() - since
            # A lock that is still being applied could let one push through: ask once more.
            time.sleep(0.05)
            if pointer_pushed_out(sc) == want:
                return seen
        if time.monotonic() > deadline:
            raise Failure(f"{what}: the pointer did not land at {want} within {LOCK_BOUND_S} s "
                          f"(last at {pointer_pushed_out(sc)})")
        time.sleep(0.02)


def held_at(area: Rect) -> tuple[int, int]:
    return area.right - 1, area.bottom - 1


def toggle(sc: harness.Scenario, want: tuple[int, int], what: str) -> float:
    pressed = time.monotonic()
    sc.key("ctrl+alt+i")
    return wait_pointer(sc, want, what, pressed)


def keys_to_desktop(sc: harness.Scenario) -> None:
    # A click on Wine's taskbar leaves the X focus on the taskbar's own X window; Wine then
    # hears no keys, hotkeys included, until the desktop has it back.
    sc.xfocus("^shell - Wine desktop$")


def grab(sc: harness.Scenario, area: Rect) -> float:
    """Left-click on the tray icon, drag `area` on the frozen desktop; seconds to the grab."""
    clicked = time.monotonic()
    sc.tray_click(1)
    try:
        sc.wait_window("TfGrab", timeout=GRAB_BOUND_S)
    except TimeoutError:
        raise Failure(f"no grab within {GRAB_BOUND_S} s of the click") from None
    shown = time.monotonic() - clicked
    # Dragged from the bottom-right corner's last pixel to the top-left.
    sc.drag(*sc.win_to_x(area.right, area.bottom), *sc.win_to_x(area.left, area.top))
    sc.wait_gone("TfGrab", timeout=GRAB_BOUND_S)
    try:
        z.wait_clip(sc, area, timeout=LOCK_BOUND_S)
    except TimeoutError:
        raise Failure(f"the grab of {area} left the clip at {sc.clip()}") from None
    wait_pointer(sc, held_at(area), "after the grab", time.monotonic())
    return shown


def pick(sc: harness.Scenario, cards: int) -> float:
    """Opens the picker from the lock-area dialog, closes it, and leaves the dialog with User
    defined; seconds from the click to a usable list."""
    z.menu(sc, z.SETTINGS)
    clicked = time.monotonic()
    z.click_control(sc, "Tfmain", "Windows application")
    try:
        z.wait_picker_ready(sc, timeout=PICKER_BOUND_S)
    except TimeoutError:
        raise Failure(f"the picker's list was not usable within {PICKER_BOUND_S} s") from None
    ready = time.monotonic() - clicked
    shown = len(z.picker_cards(sc))
    if shown != cards:
        raise Failure(f"the picker showed {shown} cards, not {cards}")
    z.click_control(sc, "TFselectWindow", "Close")
    sc.wait_gone("TFselectWindow")
    z.click_control(sc, "Tfmain", "User defined ")
    z.click_control(sc, "Tfmain", "OK")
    sc.wait_gone("Tfmain")
    return ready


def ping_ms(sc: harness.Scenario) -> int:
    rc, out = sc.probe_rc("ping", "TStartForm", "-", PING_BOUND_MS, timeout=PING_BOUND_MS / 1000 + 60)
    if rc != 0:
        raise Failure(f"the tray window did not answer within {PING_BOUND_MS} ms ({out.strip()})")
    return int(out.split()[0])


def memory_kb(pid: int) -> tuple[int, int]:
    """(VmRSS, VmHWM) of a process, in kB."""
    fields = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key, _, value = line.partition(":")
            fields[key] = value.split()[0] if value.split() else ""
    return int(fields["VmRSS"]), int(fields["VmHWM"])


def share(total: int, parts: int, i: int) -> int:
    return total * (i + 1) // parts - total * i // parts


def summary(name: str, seconds: list[float]) -> str:
    if not seconds:
        return f"{name}: none"
    return (f"{name}: {len(seconds)}, median {statistics.median(seconds) * 1000:.0f} ms, "
            f"worst {max(seconds) * 1000:.0f} ms")


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--cycles", type=int, default=1000)
    parser.add_argument("--grabs", type=int, default=50)
    parser.add_argument("--picks", type=int, default=50)
    args = parser.parse_args()
    if min(args.cycles, args.grabs, args.picks) < 0:
        parser.error("counts are not negative")
    rounds = max(1, args.grabs, args.picks)

    lock_times, unlock_times, grab_times, pick_times, pings = [], [], [], [], []
    rss: list[int] = []
    peak_hwm = 0
    failure = None
    started = time.monotonic()
    with harness.Scenario("single", name="soak") as sc:
        Fixture(sc, FIXTURE_WINDOWS)
        area = AREAS[0]
        z.start(sc, {"Xy": {"x1": area.left, "y1": area.top, "x2": area.right, "y2": area.bottom},
                     "General": {"GoGo": 0}})
        pid = z.zorvane_pid(sc)
        free = OUTSIDE
        grabs = picks = cycles = 0
        try:
            keys_to_desktop(sc)
            wait_pointer(sc, free, "at start", time.monotonic())
            for r in range(rounds):
                for _ in range(share(args.cycles, rounds, r)):
                    lock_times.append(toggle(sc, held_at(area), f"lock {cycles + 1}"))
                    unlock_times.append(toggle(sc, free, f"unlock {cycles + 1}"))
                    cycles += 1
                if r < args.grabs:
                    area = AREAS[(grabs + 1) % len(AREAS)]
                    grab_times.append(grab(sc, area))
                    grabs += 1
                    keys_to_desktop(sc)
                    unlock_times.append(toggle(sc, free, f"unlock after grab {grabs}"))
                if r < args.picks:
                    pick_times.append(pick(sc, len(FIXTURE_WINDOWS)))
                    picks += 1
                    keys_to_desktop(sc)
                pings.append(ping_ms(sc))
                now, hwm = memory_kb(pid)
                rss.append(now)
                peak_hwm = max(peak_hwm, hwm)
                print(f"round {r + 1}/{rounds}: {cycles} cycles, {grabs} grabs, {picks} picks; "
                      f"resident {now / 1024:.1f} MB, ping {pings[-1]} ms, "
                      f"{time.monotonic() - started:.0f} s", flush=True)
        except (Failure, TimeoutError, harness.HarnessError) as e:
            failure = f"round {len(rss) + 1}: {e}"
        if not harness._alive(pid):
            failure = failure or "Zorvane's process ended during the soak"

    minutes = (time.monotonic() - started) / 60
    print(f"\n{cycles} lock/unlock cycles, {grabs} grabs, {picks} picker openings in {minutes:.1f} min "
          f"({harness.ZORVANE_EXE.parents[2].name} build)")
    print(summary("lock seen after the key", lock_times))
    print(summary("unlock seen after the key", unlock_times))
    print(summary("grab shown after the click", grab_times))
    print(summary("picker usable after the click", pick_times))
    if pings:
        print(f"tray window round trip: median {statistics.median(pings):.0f} ms, worst {max(pings)} ms")
    if rss:
        growth = rss[-1] - rss[0]
        print(f"resident memory: after round 1 {rss[0] / 1024:.1f} MB, peak {max(rss) / 1024:.1f} MB "
              f"(VmHWM {peak_hwm / 1024:.1f} MB), final {rss[-1] / 1024:.1f} MB, "
              f"growth {growth:+d} kB (limit {GROWTH_LIMIT_KB} kB)")
        if growth > GROWTH_LIMIT_KB and failure is None:
            failure = f"resident memory grew {growth} kB after round 1"
    if failure:
        print(f"FAIL: {failure}")
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
