#!/usr/bin/env python3
"""Takes the README's pictures of the real Zorvane.exe under Wine, each on a private display of its
own, and writes them, cropped to what they show, to docs/screenshots/. Run by screenshots.sh."""

from __future__ import annotations

import contextlib
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tests/e2e"))

import harness  # noqa: E402
import zorvane as z  # noqa: E402
from fixture_app import Fixture  # noqa: E402
from harness import Rect  # noqa: E402

OUT = ROOT / "docs/screenshots"
AREA = Rect(360, 250, 920, 640)
HOTKEYS = {"Options": {"HotKey1": "Ctrl+Alt+I", "HotKey2": "Ctrl+Alt+S", "HotKey3": "", "HotKey4": "",
                       "HotKey5": "Ctrl+Alt+P", "HotKey6": "Ctrl+Alt+M", "HotKey7": "Ctrl+Alt+F"}}
# Two other programs with a window each, so the desktop has something on it. They run from
# folders of the Wine prefix's C: drive, as they would on Windows: the picker and the lock-area
# dialog show a program's path, which must not be the folder of the machine that took the pictures.
APPS = [("Quarry - Level 3", Rect(120, 90, 760, 560), r"Games\Quarry\Quarry.exe"),
        ("Sketchbook", Rect(640, 380, 1200, 900), r"Apps\Sketchbook\Sketchbook.exe")]


def save(sc: harness.Scenario, name: str, crop: Rect, scale: int = 100) -> None:
    """The screen, cut to `crop` (Windows coordinates, kept within the screen), as a small PNG."""
    shot = sc.screenshot(sc.dir / "full.png")
    w, h = sc.layout.size
    box = Rect(max(0, crop.left), max(0, crop.top), min(w, crop.right), min(h, crop.bottom))
    OUT.mkdir(parents=True, exist_ok=True)
    subprocess.run(["convert", str(shot), "-crop", f"{box.width}x{box.height}+{box.left}+{box.top}", "+repage",
                    "-resize", f"{scale}%", "-strip", "-define", "png:compression-level=9",
                    str(OUT / name)], check=True)
    print(f"{OUT / name}: {(OUT / name).stat().st_size // 1024} KB")


def around(r: Rect, margin: int) -> Rect:
    return Rect(r.left - margin, r.top - margin, r.right + margin, r.bottom + margin)


@contextlib.contextmanager
def scene(name: str, settings: dict | None = None, hotkeys: bool = True, apps: bool = True,
          layout: str = "single", files: dict | None = None):
    """A scenario with Zorvane started on it (and the fixture's windows behind it), with `files`
    (name: sections) in its settings folder."""
    with harness.Scenario(layout, name=f"screenshot-{name}") as sc:
        if hotkeys:
            sc.write_ini(HOTKEYS, sc.settings_dir() / "Zorvane.set")
        for file, sections in (files or {}).items():
            sc.write_ini(sections, sc.settings_dir() / file)
        if apps:
            for title, rect, path in APPS:
                exe = sc.linux_path("C:\\" + path)
                exe.parent.mkdir(parents=True, exist_ok=True)
                Fixture(sc, [(title, rect)], name=exe.name, folder=exe.parent)
        z.start(sc, settings)
        yield sc


def tray_menu() -> None:
    with scene("menu", apps=False) as sc:
        menu = z.open_menu(sc)
        # Over "Lock / Unlock cursor ", the second item, which shows its selected colour.
        sc.mouse_move_win(menu.left + 40, menu.top + harness.MENU_BORDER + harness.MENU_ITEM_H * 3 // 2)
        z.settle(sc)
        w, h = sc.layout.size
        save(sc, "tray-menu.png", Rect(menu.left - 20, menu.top - 20, w, h))


def lock_area_dialog() -> None:
    with scene("dialog") as sc:
        z.choose_window(sc, "Quarry - Level 3")
        z.click_control(sc, "Tfmain", "Only while it is in front")
        z.click_control(sc, "Tfmain", "Without title bar and borders")
        dialog = sc.wait_window("Tfmain")
        sc.mouse_move_win(dialog.rect.right + 40, dialog.rect.top)
        z.settle(sc)
        save(sc, "lock-area-dialog.png", around(dialog.rect, 1))


def picker() -> None:
    with scene("picker") as sc:
        win = z.open_picker(sc)
        z.settle(sc)
        save(sc, "window-picker.png", around(win.rect, 1))


def grab() -> None:
    with scene("grab") as sc:
        sc.tray_click(1)
        sc.wait_window("TfGrab", timeout=10)
        sc.mouse_move_win(AREA.left, AREA.top)
        sc.xdotool("mousedown", 1)
        for i in range(1, 11):
            sc.mouse_move_win(AREA.left + AREA.width * i // 10, AREA.top + AREA.height * i // 10)
        z.settle(sc)
        save(sc, "grab.png", Rect(0, 0, 1000, 720), scale=70)
        sc.xdotool("mouseup", 1)
        sc.wait_gone("TfGrab", timeout=10)


def blur() -> None:
    # Wine's virtual desktop draws layered windows opaque: this one runs on the X server itself,
    # with a compositor, so the overlay is translucent as on Windows.
    settings = {"Xy": {"x1": AREA.left, "y1": AREA.top, "x2": AREA.right, "y2": AREA.bottom},
                "General": {"GoGo": 0}, "Config": {"autostart": 1}}
    with scene("blur", settings, layout="dual") as sc:
        compositor = subprocess.Popen(["xcompmgr", "-n"], env=sc.env, stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL)
        try:
            z.wait_clip(sc, AREA)
            sc.mouse_move_win(AREA.center[0], AREA.center[1])
            first = sc.monitors()[0]
            z.picture_when(sc, lambda p: p(50, 50) != p(AREA.left + 50, AREA.top + 50), "the overlay painted")
            save(sc, "blur-overlay.png", first, scale=50)
        finally:
            compositor.terminate()
            compositor.wait()


def shortcuts() -> None:
    with scene("shortcuts", apps=False) as sc:
        win = z.open_shortcuts(sc)
        sc.mouse_move_win(win.rect.right + 40, win.rect.top)
        z.settle(sc)
        save(sc, "shortcuts.png", around(win.rect, 1))


def programs() -> None:
    (quarry_title, _, _), (_, _, sketchbook) = APPS
    # One rule from before; the other added as a user would, from the picker.
    rules = {"Options": {"AnyFullScreen": 0}, "Program1": {"Exe": "C:\\" + sketchbook, "Hold": "Monitor", "On": 0}}
    with scene("programs", files={"Programs.ini": rules}) as sc:
        z.menu(sc, z.PROGRAMS)
        win = sc.wait_window("ZorvanePrograms", "Zorvane - Programs")
        z.click_control(sc, "ZorvanePrograms", "Add running program")
        z.pick_card(sc, quarry_title)
        sc.mouse_move_win(win.rect.right + 40, win.rect.top)
        z.settle(sc)
        save(sc, "programs.png", around(win.rect, 1))


def edges() -> None:
    # Two monitors, the second left of the primary: its way in sticky, the way back blocked.
    edges_file = {"Options": {"Push": 150},
                  "Edge1": {"From": "0,0,1280,1024", "To": "-1024,0,0,768", "Is": "Sticky"},
                  "Edge2": {"From": "-1024,0,0,768", "To": "0,0,1280,1024", "Is": "Blocked"}}
    with scene("edges", apps=False, layout="dual-left", files={"Edges.ini": edges_file}) as sc:
        sc.mouse_move_win(100, 900)
        z.menu(sc, z.MONITOR_EDGES)
        win = sc.wait_window("ZorvaneEdges", "Zorvane - Monitor edges")
        sc.mouse_move_win(win.rect.right + 40, win.rect.top)
        z.settle(sc)
        r, dx = around(win.rect, 1), sc.layout.x_offset  # the picture is in X coordinates
        save(sc, "monitor-edges.png", Rect(r.left + dx, r.top, r.right + dx, r.bottom))


SHOTS = {"menu": tray_menu, "dialog": lock_area_dialog, "picker": picker, "grab": grab, "blur": blur,
         "shortcuts": shortcuts, "programs": programs, "edges": edges}

if __name__ == "__main__":
    for name in sys.argv[1:] or SHOTS:
        SHOTS[name]()
