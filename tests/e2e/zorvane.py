"""What a user does with Zorvane, in terms of the harness: start it, pick menu items, click the
controls of its windows, and read back what the system shows."""

from __future__ import annotations

import threading
import time

from pathlib import Path

from harness import PROBE_EXE, HarnessError, Rect, Scenario, _poll

# Tray menu items (no catalogue file: "Apps by Quesmyr" is hidden), with the separators above.
SELECT_AREA = (0, 0)
LOCK = (1, 0)
SETTINGS = (2, 0)
PROGRAMS = (3, 0)
SHORTCUTS = (4, 0)
MARK = (5, 0)
BLUR = (6, 0)
AUTO_LOCK = (7, 0)
LOAD_AT_STARTUP = (8, 0)
MONITOR_DETAILS = (9, 0)
ABOUT = (11, 0)
EXIT = (12, 1)
# While the catalogue file exists "Apps by Quesmyr" shows, and the items below it move down.
APPS = (11, 0)
EXIT_WITH_APPS = (13, 1)
# With two or more monitors "Monitor edges" shows after "Programs", and the items below it move
# down by one.
MONITOR_EDGES = (4, 0)


def on_the_menu(sc: Scenario, item: tuple[int, int]) -> tuple[int, int]:
    """Where `item` (as placed above, for one monitor) is on this display's menu."""
    index, separators = item
    if index >= MONITOR_EDGES[0] and len(sc.monitors()) >= 2:
        index += 1
    return index, separators

NO_CATALOGUE = "https://localhost:9/oapps/oapps.dat"

RUN_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Run"
RUN_VALUE = "Quesmyr-Zorvane"


def start(sc: Scenario, settings: dict | None = None, hint: bool = False, exe=None, args=()):
    """Starts Zorvane (the build's, or a copy at `exe`, with these command-line `args`) with these
    settings (the first-use hint silenced unless `hint`) and waits until it sits in the tray."""
    settings = {k: dict(v) for k, v in (settings or {}).items()}
    # The scenarios run without a network: unless a test serves a catalogue, the start-up fetch
    # goes to a local port that refuses at once instead of waiting on a name lookup.
    settings.setdefault("Links", {}).setdefault("Catalogue", NO_CATALOGUE)
    if not hint:
        settings.setdefault("Display", {})["DisplayOptions"] = 1
    if settings:
        sc.write_ini(settings)
    proc = sc.start_zorvane(*args, exe=exe)
    if not hint:
        wait_ready(sc)
    return proc


def wait_ready(sc: Scenario, timeout: float = 30) -> None:
    """Waits until start-up is over. The overlay is the last window start-up creates, after the
    first-use hint and every other creation handler have run, and only a running Zorvane makes
    it; a settings file seeded by the test or left by an earlier run cannot stand in for it."""
    sc.wait_window("Tftrans", timeout=timeout, hidden=True)
    sc.tray_icon_pos()
    settle(sc)


def settle(sc: Scenario) -> None:
    """Waits until Zorvane has done what the last input asked: Wine has gone quiet (see
    Scenario.wait_idle). For checks that something did NOT happen (no window, no lock), where
    there is nothing to wait for; anything that does happen is waited for by its own condition."""
    sc.wait_idle()


def holds(check, what: str, seconds: float = 0.5) -> None:
    """`check()` is true now and at every look for `seconds` (four supervision ticks in 0.5 s)."""
    deadline = time.monotonic() + seconds
    while True:
        assert check(), f"no longer {what}"
        if time.monotonic() >= deadline:
            return
        time.sleep(0.1)


def clip_holds(sc: Scenario, rect: Rect | tuple, seconds: float = 0.5) -> None:
    """The clip is `rect` now and at every look for `seconds`."""
    want = Rect(*rect)
    deadline = time.monotonic() + seconds
    while True:
        clip = sc.clip()
        assert clip == want, f"clip {clip}, not {want}"
        if time.monotonic() >= deadline:
            return
        time.sleep(0.1)


def open_menu(sc: Scenario) -> Rect:
    """Right-clicks the tray icon; the menu's rect once it is open."""
    # Wine's tray sometimes swallows the first right-click on a fresh icon (seen with the
    # "User defined" tooltip); a user clicks again.
    for attempt in range(3):
        sc.tray_click(3)
        try:
            return sc.menu_rect(timeout=3)
        except TimeoutError:
            if attempt == 2:
                raise
    raise AssertionError("unreachable")


def menu(sc: Scenario, item: tuple[int, int]) -> None:
    open_menu(sc)
    sc.menu_click(*item)


def control(sc: Scenario, parent_cls: str, text: str):
    """A visible child control of a visible top-level window, by its text."""
    win = sc.wait_window(parent_cls)
    for c in sc.children(win.hwnd):
        if c.text == text and c.visible:
            return c
    raise HarnessError(f"no control {text!r} in {parent_cls}")


def click_control(sc: Scenario, parent_cls: str, text: str) -> None:
    c = control(sc, parent_cls, text)
    sc.click(*sc.win_to_x(*c.rect.center))


def wait_clip(sc: Scenario, rect: Rect | tuple, timeout: float = 5) -> Rect:
    """The clip once it equals `rect` (the first tick comes within 125 ms of a lock)."""
    want = Rect(*rect)
    return _poll(sc.clip, timeout, 0.1, f"clip {want}", until=lambda clip: clip == want)


def wait_front(sc: Scenario, cls: str | None = None, title: str | None = None,
               timeout: float = 10):
    """The foreground window, once it has this class and/or title."""
    def fits(w) -> bool:
        return w is not None and cls in (None, w.cls) and title in (None, w.title)
    return _poll(sc.foreground, timeout, 0.1, f"{cls or title} in front", until=fits)


def pointer_after_move(sc: Scenario, x: int, y: int) -> tuple[int, int]:
    """Where the pointer lands, in Windows coordinates, after the user moves it to (x, y): once it
    is inside the clip the system reports."""
    sc.mouse_move_win(x, y)
    clip = sc.clip()
    return _poll(sc.mouse_location_win, 5, 0.05, f"the pointer inside the clip {clip}",
                 until=lambda p: clip.contains(*p))


def screen_rect(sc: Scenario) -> Rect:
    """The clip the system reports when nothing is clipped: the whole virtual screen."""
    mons = sc.monitors()
    return Rect(min(m.left for m in mons), min(m.top for m in mons),
                max(m.right for m in mons), max(m.bottom for m in mons))


def wait_unclipped(sc: Scenario, timeout: float = 5) -> None:
    wait_clip(sc, screen_rect(sc), timeout)


def grab_and_drag(sc: Scenario, start: tuple[int, int], end: tuple[int, int], button: int = 1,
                  via_menu: bool = False) -> None:
    """Left-click on the tray icon (or "Select area and Lock "), wait for the frozen desktop,
    and drag on it from `start` to `end` (Windows coordinates)."""
    if via_menu:
        menu(sc, SELECT_AREA)
    else:
        sc.tray_click(1)
    sc.wait_window("TfGrab", timeout=30)
    sc.drag(*sc.win_to_x(*start), *sc.win_to_x(*end), button=button)
    sc.wait_gone("TfGrab", timeout=30)


def escape_grab(sc: Scenario) -> None:
    """Esc on the grab, once it has the keyboard."""
    # A click on Wine's taskbar leaves the X focus on the taskbar's own X window, which then
    # takes the keys; on Windows they go to the foreground window. Give them back to the desktop.
    sc.xfocus("^shell - Wine desktop$")
    wait_front(sc, cls="TfGrab")
    sc.key("Escape")
    sc.wait_gone("TfGrab", timeout=30)


def watch_window(sc: Scenario, cls: str, timeout: float = 120):
    """Starts watching for a top-level window of this class, hidden ones too, and returns a
    function that waits for the watch to end and gives the time.monotonic() at which the window
    was first seen (None if never). The probe polls every 50 ms once it runs."""
    seen: dict[str, float] = {}

    def watch():
        rc, _ = sc.probe_rc("wait", cls, "-", int(timeout * 1000), "hidden", timeout=timeout + 60)
        if rc == 0:
            seen["at"] = time.monotonic()

    watcher = threading.Thread(target=watch)
    watcher.start()

    def result() -> float | None:
        watcher.join()
        return seen.get("at")
    return result


def zorvane_pid(sc: Scenario) -> int:
    """The Linux process that runs Zorvane.exe in this scenario."""
    return _poll(lambda: next(iter(programs_running(sc, "Zorvane.exe")), None), 10, 0.1,
                 "the Zorvane process")


def hold_file(sc: Scenario, path: Path, release: Path, delay_ms: int = 0):
    """Another program keeps `path` open as a virus scanner does (others may read and write, not
    replace it) until `delay_ms` after the file `release` appears. Returns once it holds it."""
    holder = sc.run_exe(PROBE_EXE.parent / "file_holder.exe", sc.windows_path(path),
                        sc.windows_path(release), str(delay_ms))
    sc.wait_window(title="file held", hidden=True, timeout=30)
    return holder


def programs_running(sc: Scenario, program: str) -> list[int]:
    """The scenario's Linux processes whose command line names this program."""
    pids = []
    for pid in sc.wine_pids():
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                if program.encode() in f.read():
                    pids.append(pid)
        except OSError:
            pass
    return pids


def resident_kb(pid: int) -> int:
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise HarnessError("no VmRSS")


def picture_when(sc: Scenario, shows, what: str, name: str = "shot.png", timeout: float = 10):
    """A screenshot, once `shows(picture)` holds for it (the screen has been painted so far)."""
    return _poll(lambda: Picture(sc, name), timeout, 0.2, what, until=shows)


class Picture:
    """A screenshot's pixels, read once."""

    def __init__(self, sc: Scenario, name: str = "shot.png"):
        import subprocess
        path = sc.screenshot(sc.dir / name)
        ppm = subprocess.run(["convert", str(path), "-depth", "8", "ppm:-"], capture_output=True,
                             check=True).stdout
        fields = ppm.split(maxsplit=4)  # P6, width, height, maxval, data
        self.width, self.height = int(fields[1]), int(fields[2])
        self.data = fields[4]

    def __call__(self, x: int, y: int) -> tuple[int, int, int]:
        i = 3 * (y * self.width + x)
        return tuple(self.data[i:i + 3])


# -- Window picker ---------------------------------------------------------------------------

from typing import NamedTuple  # noqa: E402

MODE_BOXES = ("User defined ", "Monitor 1", "Monitor 2", "Windows application")
LABEL1_ID = 109  # the dialog's path label (Label1)
# "User defined ", the unlock-button box, "Only while it is in front", "Without title bar and borders"
RB0_ID, RB4_ID, FRONT_ONLY_ID, INNER_ID = 100, 104, 110, 111
CARD_TITLE, CARD_PATH, CARD_STATE, CARD_HIGHLIGHT, CARD_FOLDER = 1, 2, 3, 4, 5  # control ids in a card


class Card(NamedTuple):
    """One window card of the picker, in Windows coordinates."""
    rect: Rect
    title: str
    path: str
    state: str
    highlight: Rect
    folder: Rect


def wait_picker_ready(sc: Scenario, timeout: float = 15):
    """The picker once its list is built: the bottom bar's "Close" only shows then."""
    rc, out = sc.probe_rc("waitchild", "TFselectWindow", "-", "Close", int(timeout * 1000),
                          timeout=timeout + 60)
    if rc != 0:
        raise TimeoutError(f"no picker with its list built after {timeout}s")
    return sc.wait_window("TFselectWindow")


def open_picker(sc: Scenario):
    """"Settings", then "Windows application": with no application chosen yet the picker opens
    at once. Returns the picker once its list is built."""
    menu(sc, SETTINGS)
    click_control(sc, "Tfmain", "Windows application")
    return wait_picker_ready(sc)


def child_groups(sc: Scenario, hwnd: int, group_cls: str, member) -> list[tuple]:
    """The descendants of class `group_cls` of a window (cards, panels), each with the controls
    listed after it, its own, that `member(control)` accepts, by control id."""
    groups = []
    for c in sc.children(hwnd):
        if c.cls == group_cls:
            groups.append((c, {}))
        elif groups and member(c):
            groups[-1][1].setdefault(c.id, c)
    return groups


def picker_cards(sc: Scenario) -> list[Card]:
    """The cards the picker shows, top to bottom."""
    win = sc.wait_window("TFselectWindow")
    groups = child_groups(sc, win.hwnd, "ZorvanePickerCard",
                          lambda c: c.cls in ("Static", "ZorvaneCardButton"))
    cards = [Card(card.rect, ids[CARD_TITLE].text, ids[CARD_PATH].text, ids[CARD_STATE].text,
                  ids[CARD_HIGHLIGHT].rect, ids[CARD_FOLDER].rect)
             for card, ids in groups if card.visible]
    return sorted(cards, key=lambda c: c.rect.top)


def click_win(sc: Scenario, rect: Rect) -> None:
    sc.click(*sc.win_to_x(*rect.center))


def dialog_state(sc: Scenario) -> tuple[dict[str, int | None], str]:
    """The lock-area dialog's mode boxes (text -> check state) and Label1's text, shown or not."""
    dlg = sc.find("Tfmain", hidden=True)[0]
    kids = sc.children(dlg.hwnd)
    boxes = {c.text: c.state for c in kids if c.text in MODE_BOXES}
    label1 = next(c.text for c in kids if c.id == LABEL1_ID)
    return boxes, label1


# -- Shortcuts window and hotkeys ------------------------------------------------------------

HOTKEY_ENTRY_ID = 200  # + slot: the entry control of a slot in the Shortcuts window
HOTKEYF_SHIFT, HOTKEYF_CONTROL, HOTKEYF_ALT = 1, 2, 4


def open_shortcuts(sc: Scenario):
    """"Shortcuts" from the tray menu; returns the window once it shows."""
    menu(sc, on_the_menu(sc, SHORTCUTS))
    return sc.wait_window("TFHOT")


def hotkey_entry(sc: Scenario, slot: int):
    """The entry control of a slot in the open Shortcuts window."""
    win = sc.wait_window("TFHOT")
    return next(c for c in sc.children(win.hwnd) if c.id == HOTKEY_ENTRY_ID + slot)


def type_hotkey(sc: Scenario, slot: int, keys: str) -> None:
    """Clicks the slot's entry control and presses the combination (xdotool names) on it."""
    entry = hotkey_entry(sc, slot)
    click_win(sc, entry.rect)
    wait_front(sc, cls="TFHOT")
    sc.key(keys)


def tray_tooltip(sc: Scenario, want: str, timeout: float = 15) -> str:
    """The tip the tray shows while the pointer rests on Zorvane's icon, once it reads `want`
    (the last one seen otherwise, for the failure message)."""
    x, y = sc.tray_icon_pos()
    seen = [""]

    def shown():
        sc.mouse_move(x - 4, y)
        sc.mouse_move(x, y)
        deadline = time.monotonic() + 2
        while time.monotonic() < deadline:
            rc, out = sc.probe_rc("find", "tooltips_class32", "-")
            for line in out.splitlines() if rc == 0 else []:
                hwnd = int(line.split()[0], 16)
                rc2, text = sc.probe_rc("text", f"{hwnd:x}")
                text = text.strip()
                if rc2 == 0 and len(text) >= 2:
                    seen[0] = text[1:-1]
                    if seen[0] == want:
                        return True
            time.sleep(0.2)
        return False

    try:
        _poll(shown, timeout, 0.1, f"the tray tip {want!r}")
    except TimeoutError:
        return seen[0]
    return want


def find_text(sc: Scenario, area: Rect, font: tuple[str, int, str, str], text: str,
              bold: bool = False) -> tuple[int, int, int, int] | None:
    """Where `text`, drawn in `font` (face, pixel height, text and background colour as RRGGBB),
    shows on the screen within `area`: its ink's top-left, then the point it was drawn from (which
    leading blanks move); None when it is not there."""
    rc, out = sc.probe_rc("findtext", area.left, area.top, area.width, area.height, *font, text,
                          *(["bold"] if bold else []))
    return tuple(map(int, out.split())) if rc == 0 else None


def restart(sc: Scenario, proc) -> None:
    """"Exit" from the tray menu, then a new start with the settings as they are."""
    menu(sc, EXIT)
    assert proc.wait(20) == 0
    sc.start_zorvane()
    wait_ready(sc)


def focused_id(sc: Scenario) -> int | None:
    """The control id of the keyboard focus in the foreground window."""
    rc, out = sc.probe_rc("focus")
    return int(out.split()[-1]) if rc == 0 else None


def pick_card(sc: Scenario, title: str) -> None:
    """In the open picker, the card of the window with this title (on its icon); returns once the
    picker is gone."""
    wait_picker_ready(sc)
    card = next(c for c in picker_cards(sc) if c.title == title.upper())
    sc.click(*sc.win_to_x(card.rect.left + 21, card.rect.top + 35))
    sc.wait_gone("TFselectWindow")


def choose_window(sc: Scenario, title: str) -> None:
    """"Settings", "Windows application", and the card of the window with this title (on its icon);
    the lock-area dialog is then up with the window chosen."""
    open_picker(sc)
    pick_card(sc, title)


def main_dialog_controls(sc: Scenario) -> dict:
    """The lock-area dialog's child controls by control id, shown or not."""
    dlg = sc.wait_window("Tfmain")
    return {c.id: c for c in sc.children(dlg.hwnd)}


def tab_cycle(sc: Scenario, limit: int = 12) -> list[int]:
    """The control ids the Tab key visits in the foreground window, from the one with the focus
    until the focus comes back to it (listed once, first)."""
    start = _poll(lambda: focused_id(sc), 10, 0.1, "a control with the keyboard focus",
                  until=lambda focus: focus is not None)
    order = [start]
    for _ in range(limit):
        sc.key("Tab")
        focus = _poll(lambda: focused_id(sc), 5, 0.05, f"the focus to leave control {order[-1]}",
                      until=lambda focus: focus not in (None, order[-1]))
        if focus == start:
            return order
        order.append(focus)
    raise AssertionError(f"Tab did not come back to control {start}: {order}")


def lock_to_window(sc: Scenario, title: str) -> None:
    """Picks the window with this title in the picker, confirms the Windows application mode and
    locks from the tray menu; returns once the clip holds the window."""
    choose_window(sc, title)
    click_control(sc, "Tfmain", "OK")
    sc.wait_gone("Tfmain")
    menu(sc, LOCK)
    wait_clip(sc, sc.wait_window(title=title).rect)
