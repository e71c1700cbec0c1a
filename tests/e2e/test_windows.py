"""The monitor details window, the About box and what start-up makes, the real exe under Wine:
the report of the test display, appended again when the window is left and activated again; the
name, version and place of the About box, which opens only once; no window made before it is
needed."""

from __future__ import annotations

import zorvane as z
from harness import Rect, Scenario, _poll, version_text

SEPARATOR = " ".join(["."] * 71)
# Wine on one Xvfb screen of 1280 x 1024 at 24 bits: one adapter output, read back at 32 bits
# per pixel; device index 1 fails, which leaves only its blank line.
REPORT = "".join(line + "\r\n" for line in [
    " ", "Monitor 1", "\\\\.\\DISPLAY1", "Wine Adapter", "Resolution 1280 x 1024",
    "Bits per pixels 32", SEPARATOR, " "])


def memo_text(sc: Scenario) -> str:
    win = sc.wait_window("TfDetail")
    return next(c.text for c in sc.children(win.hwnd) if c.cls == "Edit")


def wait_memo(sc: Scenario, text: str) -> None:
    _poll(lambda: memo_text(sc), 10, 0.1, f"{text.count('Monitor 1')} report(s)",
          until=lambda shown: shown == text)


def offset(r: Rect, origin: Rect) -> tuple[int, int, int, int]:
    """r's place and size against another control's top-left."""
    return r.left - origin.left, r.top - origin.top, r.width, r.height


def test_monitor_details_reports_the_display_again_on_every_activation(scenario):
    sc = scenario
    z.start(sc)
    z.menu(sc, z.MONITOR_DETAILS)
    detail = sc.wait_window("TfDetail", "Zorvane")
    assert detail.rect[:2] == (590, 285)
    wait_memo(sc, REPORT)
    kids = {c.cls: c for c in sc.children(detail.hwnd)}
    memo, close = kids["Edit"].rect, kids["ZorvaneFlatButton"]
    assert close.text == "Close"
    # Report box at (9, 31), 590 x 381; "Close" at (512, 8) on the bar at the bottom, 75 x 25.
    assert offset(close.rect, memo) == (512 - 9, 412 + 8 - 31, 75, 25)
    assert (memo.width, memo.height) == (590, 381)
    # The header's caption, bold white on the panel, drawn from the client area's left edge: its
    # two leading blanks put the ink after them.
    client = Rect(memo.left - 9, memo.top - 31, memo.left - 9 + 608, memo.top)
    caption = z.find_text(sc, client, ("MS Sans Serif", 11, "ffffff", "525252"), "  Monitor details",
                          bold=True)
    assert caption and caption[2] == client.left, caption

    # The user goes to another window of Zorvane, then clicks the report window again.
    z.menu(sc, z.SETTINGS)
    main = sc.wait_window("Tfmain")
    z.wait_front(sc, cls="Tfmain")
    assert memo_text(sc) == REPORT
    x = (max(main.rect.right, memo.left) + memo.right) // 2
    sc.click(*sc.win_to_x(x, memo.top + memo.height // 2))
    wait_memo(sc, REPORT * 2)
    sc.wait_idle()
    assert memo_text(sc) == REPORT * 2

    # "Close" hides it; shown again, it keeps what it held and adds a report.
    z.click_control(sc, "TfDetail", "Close")
    sc.wait_gone("TfDetail")
    z.menu(sc, z.MONITOR_DETAILS)
    wait_memo(sc, REPORT * 3)


def test_about_shows_name_and_version_centred_and_opens_only_once(scenario):
    sc = scenario
    z.start(sc)
    z.menu(sc, z.ABOUT)
    about = sc.wait_window("Tfabout", "About")
    screen = sc.monitors()[0]
    centred = (screen.width // 2 - about.rect.width // 2, screen.height // 2 - about.rect.height // 2)
    assert about.rect[:2] == centred
    kids = {c.text: c for c in sc.children(about.hwnd)}
    version = version_text()
    assert {"Zorvane", version, "Close"} <= kids.keys()
    close = kids["Close"].rect
    # Against "Close" at (190, 255), 75 x 25: the name's box at (64, 34) and the version's at (148, 86).
    assert offset(close, close)[2:] == (75, 25)
    assert offset(kids["Zorvane"].rect, close) == (64 - 190, 34 - 255, 326, 37)
    assert offset(kids[version].rect, close) == (148 - 190, 86 - 255, 158, 17)

    # Neither Enter nor Esc closes it: "Close" is neither the default nor the cancel button.
    sc.xfocus("^shell - Wine desktop$")
    z.wait_front(sc, cls="Tfabout")
    sc.key("Escape", "Return")
    sc.wait_idle()
    assert sc.find("Tfabout")

    # Dragged aside by its title bar, it stays there when "About" is chosen again.
    grip = (about.rect.left + 60, about.rect.top + 10)
    sc.drag(*sc.win_to_x(*grip), *sc.win_to_x(grip[0] - 300, grip[1] - 200))
    moved = _poll(lambda: next((w for w in sc.find("Tfabout") if w.rect != about.rect), None), 10,
                  0.1, "the About box to move")
    z.menu(sc, z.ABOUT)
    sc.wait_idle()
    assert sc.find("Tfabout") == [moved]

    # Closed, it opens again, centred once more.
    z.click_control(sc, "Tfabout", "Close")
    sc.wait_gone("Tfabout")
    z.menu(sc, z.ABOUT)
    again = sc.wait_window("Tfabout", "About")
    assert again.rect == about.rect


def mapped(pid: int, library: str) -> bool:
    with open(f"/proc/{pid}/maps") as f:
        return library in f.read().lower()


def test_start_up_builds_only_the_windows_it_uses(scenario):
    """A Zorvane that sits in the tray has made no window the user has not opened, nor loaded the
    common controls; the lock-area dialog, made when first opened, shows what start-up loaded."""
    sc = scenario
    exe = r"C:\Games\Quarry\quarry.exe"
    z.start(sc, {"Config": {"autostart": 1}, "General": {"GoGo": 999},
                 "App": {"FrontOnly": 1, "Exe": exe}})
    pid = z.zorvane_pid(sc)
    for cls in ("Tfmain", "TfGrab", "TFHOT", "TFselectWindow", "Tfabout", "TfDetail", "TfClose",
                "TfRisiOkno", "TfOurApps"):
        sc.wait_gone(cls, hidden=True, timeout=1)
    assert not mapped(pid, "comctl32.dll")

    z.menu(sc, z.SETTINGS)
    sc.wait_window("Tfmain")
    boxes, label1 = z.dialog_state(sc)
    # Start-up armed the application lock for its program before the dialog existed.
    assert boxes["Windows application"] == 1 and label1 == exe
    assert mapped(pid, "comctl32.dll")


def test_a_modal_window_disables_the_others_until_it_closes(scenario):
    sc = scenario
    z.start(sc)
    z.menu(sc, z.MONITOR_DETAILS)
    detail = sc.wait_window("TfDetail")
    assert sc.enabled(detail.hwnd)

    z.menu(sc, z.ABOUT)
    about = sc.wait_window("Tfabout")
    _poll(lambda: sc.enabled(detail.hwnd), 5, 0.1, "Monitor details to be disabled", until=lambda on: not on)
    # Shortcuts over About: About waits too, and the tray menu still answers.
    z.menu(sc, z.SHORTCUTS)
    sc.wait_window("TFHOT")
    _poll(lambda: sc.enabled(about.hwnd), 5, 0.1, "About to be disabled", until=lambda on: not on)
    assert not sc.enabled(detail.hwnd)
    z.click_control(sc, "Tfabout", "Close")  # does nothing while Shortcuts is up
    z.settle(sc)
    assert sc.find("Tfabout")

    z.click_control(sc, "TFHOT", "Cancel")
    sc.wait_gone("TFHOT")
    _poll(lambda: sc.enabled(about.hwnd), 5, 0.1, "About to be enabled again", until=lambda on: on)
    assert not sc.enabled(detail.hwnd)
    z.click_control(sc, "Tfabout", "Close")
    sc.wait_gone("Tfabout")
    _poll(lambda: sc.enabled(detail.hwnd), 5, 0.1, "Monitor details to be enabled again", until=lambda on: on)
