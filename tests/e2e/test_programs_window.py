"""The Programs window, the real exe under Wine: opened from the tray menu, used by mouse and by
keyboard (a running program added through the picker, its hold changed, turned off, removed),
with Programs.ini read back after a restart. The other program is fixture_windows.exe, run from
a folder of the prefix's C: drive as a game would be."""

from __future__ import annotations

import re

import harness
import zorvane as z
from fixture_app import Fixture
from harness import Rect, _poll

PROGRAMS_CLASS = "ZorvanePrograms"
TITLE = "Zorvane - Programs"
QUARRY = r"C:\Games\Quarry\Quarry.exe"
SKETCH = r"C:\Apps\Sketchbook\Sketchbook.exe"
INNER = "Window without title bar and borders"
# Control ids, in Tab order.
LIST, HOLD, ANY_FULL_SCREEN, ADD_RUNNING, ADD_FILE, REMOVE, CLOSE = 100, 102, 103, 104, 105, 106, 107
_QUOTED = re.compile(r'"((?:[^"\\]|\\.)*)"')


def run_program(sc: harness.Scenario, path: str, title: str, rect: Rect) -> Fixture:
    exe = sc.linux_path(path)
    exe.parent.mkdir(parents=True, exist_ok=True)
    return Fixture(sc, [(title, rect)], name=exe.name, folder=exe.parent)


def rules_file(sc: harness.Scenario):
    return sc.read_ini(sc.settings_dir() / "Programs.ini")


def rules(sc: harness.Scenario) -> list[tuple[str, str, str]]:
    """The rules Programs.ini holds now: (Exe, Hold, On), in section order."""
    ini = rules_file(sc) or {}
    return [(s["Exe"], s["Hold"], s["On"]) for name, s in ini.items() if name.lower().startswith("program")]


def wait_rules(sc: harness.Scenario, want: list[tuple[str, str, str]]) -> None:
    _poll(lambda: rules(sc), 10, 0.1, f"Programs.ini to hold {want}", until=lambda got: got == want)


class Row:
    def __init__(self, line: str):
        fields = line.split()
        self.selected = fields[0] == "1"
        self.rect = Rect(*map(int, fields[1:5]))
        self.on_cell = Rect(*map(int, fields[5:9]))
        self.texts = [harness._unquote(t) for t in _QUOTED.findall(line)]


def list_rows(sc: harness.Scenario) -> list[Row]:
    rc, out = sc.probe_rc("listview", f"{controls(sc)[LIST].hwnd:x}")
    assert rc == 0, out
    return [Row(line) for line in out.splitlines() if line.strip()]


def wait_rows(sc: harness.Scenario, want: list[list[str]], selected: int | None = None) -> list[Row]:
    def shown():
        rows = list_rows(sc)
        picked = next((i for i, r in enumerate(rows) if r.selected), None)
        return [r.texts for r in rows], picked, rows
    texts, picked, rows = _poll(shown, 10, 0.1, f"the list to show {want}",
                                until=lambda s: s[0] == want and (selected is None or s[1] == selected))
    return rows


def window(sc: harness.Scenario):
    return sc.wait_window(PROGRAMS_CLASS, TITLE)


def controls(sc: harness.Scenario) -> dict:
    return {c.id: c for c in sc.children(window(sc).hwnd)}


def open_programs(sc: harness.Scenario):
    z.menu(sc, z.PROGRAMS)
    win = window(sc)
    z.wait_front(sc, cls=PROGRAMS_CLASS)
    return win


def click(sc: harness.Scenario, control_id: int) -> None:
    z.click_win(sc, controls(sc)[control_id].rect)


def choose_hold_by_mouse(sc: harness.Scenario, index: int) -> None:
    """Drops the "Hold" list down and clicks its entry `index`."""
    click(sc, HOLD)
    drop = sc.wait_window("ComboLBox")
    item_h = drop.rect.height // 3
    sc.click(*sc.win_to_x(drop.rect.left + drop.rect.width // 2, drop.rect.top + item_h * index + item_h // 2))
    sc.wait_gone("ComboLBox")


def test_by_mouse_add_running_program_hold_off_remove_and_read_back_after_a_restart(scenario):
    sc = scenario
    quarry = run_program(sc, QUARRY, "Quarry - Level 3", Rect(120, 90, 760, 560))
    proc = z.start(sc)
    open_programs(sc)
    c = controls(sc)
    assert [c[i].text for i in (ADD_RUNNING, ADD_FILE, REMOVE, CLOSE, ANY_FULL_SCREEN)] == [
        "Add running program", "Add file", "Remove", "Close", "Any full-screen program"]
    assert not c[REMOVE].enabled and not c[HOLD].enabled  # no rule to act on yet
    assert list_rows(sc) == []
    # Looking is not opting in: no file yet.
    assert rules_file(sc) is None

    click(sc, ADD_RUNNING)
    z.pick_card(sc, "Quarry - Level 3")
    wait_rows(sc, [["Quarry.exe", QUARRY, INNER, "On"]], selected=0)
    wait_rules(sc, [(QUARRY, "Inner", "1")])
    c = controls(sc)
    assert c[REMOVE].enabled and c[HOLD].enabled and c[HOLD].state == 1

    choose_hold_by_mouse(sc, 2)
    wait_rows(sc, [["Quarry.exe", QUARRY, "Its monitor", "On"]])
    wait_rules(sc, [(QUARRY, "Monitor", "1")])

    row = list_rows(sc)[0]
    z.click_win(sc, row.on_cell)
    wait_rows(sc, [["Quarry.exe", QUARRY, "Its monitor", "Off"]])
    wait_rules(sc, [(QUARRY, "Monitor", "0")])

    click(sc, ANY_FULL_SCREEN)
    _poll(lambda: (rules_file(sc) or {}).get("Options", {}).get("AnyFullScreen"), 10, 0.1,
          "AnyFullScreen=1", until=lambda v: v == "1")

    click(sc, REMOVE)
    wait_rows(sc, [])
    wait_rules(sc, [])
    assert not controls(sc)[REMOVE].enabled

    # Once more, and read back by a new Zorvane.
    click(sc, ADD_RUNNING)
    z.pick_card(sc, "Quarry - Level 3")
    wait_rules(sc, [(QUARRY, "Inner", "1")])
    click(sc, CLOSE)
    sc.wait_gone(PROGRAMS_CLASS)
    # The rule holds from the moment it is listed: Quarry in front is held by its inside.
    quarry.command("front 0")
    z.wait_clip(sc, sc.client_rect(sc.wait_window(title="Quarry - Level 3").hwnd))
    # Minimised, it lets the pointer go to the tray for "Exit".
    quarry.command("minimize 0")
    z.wait_unclipped(sc)
    z.restart(sc, proc)
    open_programs(sc)
    wait_rows(sc, [["Quarry.exe", QUARRY, INNER, "On"]], selected=0)
    assert controls(sc)[ANY_FULL_SCREEN].state == 1


def test_by_keyboard_tab_order_space_hold_delete_and_escape(scenario):
    sc = scenario
    run_program(sc, QUARRY, "Quarry - Level 3", Rect(120, 90, 760, 560))
    run_program(sc, SKETCH, "Sketchbook", Rect(640, 380, 1200, 900))
    z.start(sc)
    open_programs(sc)
    # Tab from the list: the controls that take input, in order ("Remove" and "Hold" are off).
    assert z.tab_cycle(sc) == [LIST, ANY_FULL_SCREEN, ADD_RUNNING, ADD_FILE, CLOSE]

    # Space, then Enter, on "Add running program".
    for title, key in (("Quarry - Level 3", "space"), ("Sketchbook", "Return")):
        while z.focused_id(sc) != ADD_RUNNING:
            sc.key("Tab")
        sc.key(key)
        z.pick_card(sc, title)
        z.wait_front(sc, cls=PROGRAMS_CLASS)
    wait_rows(sc, [["Quarry.exe", QUARRY, INNER, "On"], ["Sketchbook.exe", SKETCH, INNER, "On"]], selected=1)
    # Back from the picker, the keyboard is where it was; with a rule selected, all take part.
    assert z.tab_cycle(sc) == [ADD_RUNNING, ADD_FILE, REMOVE, CLOSE, LIST, HOLD, ANY_FULL_SCREEN]

    while z.focused_id(sc) != LIST:
        sc.key("Tab")
    sc.key("Up")
    wait_rows(sc, [["Quarry.exe", QUARRY, INNER, "On"], ["Sketchbook.exe", SKETCH, INNER, "On"]], selected=0)
    sc.key("space")
    wait_rows(sc, [["Quarry.exe", QUARRY, INNER, "Off"], ["Sketchbook.exe", SKETCH, INNER, "On"]], selected=0)
    wait_rules(sc, [(QUARRY, "Inner", "0"), (SKETCH, "Inner", "1")])

    # The drop-down follows the selected rule; an arrow in it chooses the next hold.
    sc.key("Down")
    sc.key("Tab")
    assert z.focused_id(sc) == HOLD
    sc.key("Up")
    wait_rows(sc, [["Quarry.exe", QUARRY, INNER, "Off"], ["Sketchbook.exe", SKETCH, "Window", "On"]], selected=1)
    wait_rules(sc, [(QUARRY, "Inner", "0"), (SKETCH, "Window", "1")])

    sc.key("shift+Tab")
    assert z.focused_id(sc) == LIST
    sc.key("Delete")
    wait_rows(sc, [["Quarry.exe", QUARRY, INNER, "Off"]], selected=0)
    wait_rules(sc, [(QUARRY, "Inner", "0")])

    sc.key("Escape")
    sc.wait_gone(PROGRAMS_CLASS)


def test_add_file_takes_the_program_chosen_in_the_open_file_dialog(scenario):
    sc = scenario
    exe = sc.linux_path(SKETCH)
    exe.parent.mkdir(parents=True, exist_ok=True)
    exe.write_bytes((harness.PROBE_EXE.parent / "fixture_windows.exe").read_bytes())
    z.start(sc)
    open_programs(sc)

    # Cancelled: nothing is added, and no file is written.
    click(sc, ADD_FILE)
    sc.wait_window("#32770", "Open", 20)
    sc.key("Escape")
    sc.wait_gone("#32770", "Open")
    z.wait_front(sc, cls=PROGRAMS_CLASS)
    assert list_rows(sc) == []
    assert rules_file(sc) is None

    # The file's name typed where the dialog puts the keyboard, then Enter.
    click(sc, ADD_FILE)
    sc.wait_window("#32770", "Open", 20)
    sc.xdotool("type", "--delay", "20", SKETCH)
    sc.key("Return")
    sc.wait_gone("#32770", "Open")
    wait_rows(sc, [["Sketchbook.exe", SKETCH, INNER, "On"]], selected=0)
    wait_rules(sc, [(SKETCH, "Inner", "1")])


def test_scaled_display_scales_the_window_and_its_list(scenario):
    # 150 %: the layout, the columns and the buttons grow; a click in the "On" cell still finds it.
    sc = scenario
    sc.set_dpi(144)
    sc.write_ini({"Options": {"AnyFullScreen": 0}, "Program1": {"Exe": QUARRY, "Hold": "Window", "On": 1}},
                 sc.settings_dir() / "Programs.ini")
    z.start(sc)
    win = open_programs(sc)
    client = sc.client_rect(win.hwnd)
    assert (client.width, client.height) == (1140, 600)
    (row,) = wait_rows(sc, [["Quarry.exe", QUARRY, "Window", "On"]], selected=0)
    assert row.on_cell.width == 68  # 45 layout pixels, rounded as MulDiv rounds
    assert controls(sc)[CLOSE].rect.width == 113  # 75
    z.click_win(sc, row.on_cell)
    wait_rows(sc, [["Quarry.exe", QUARRY, "Window", "Off"]])
    wait_rules(sc, [(QUARRY, "Window", "0")])


def test_a_refused_write_shows_the_error_box_and_the_list_stays(scenario):
    """What a handler throws comes back through the window to the error box, and Zorvane goes on."""
    sc = scenario
    path = sc.write_ini({"Options": {"AnyFullScreen": 0}, "Program1": {"Exe": QUARRY, "Hold": "Inner", "On": 1}},
                        sc.settings_dir() / "Programs.ini")
    z.start(sc)
    open_programs(sc)
    row = wait_rows(sc, [["Quarry.exe", QUARRY, INNER, "On"]], selected=0)[0]
    release = sc.dir / "release"
    holder = z.hold_file(sc, path, release)
    z.click_win(sc, row.on_cell)
    box = sc.wait_window("#32770", "Zorvane", timeout=30)
    texts = [c.text for c in sc.children(box.hwnd)]
    assert any(t.startswith("Unable to write to ") and t.endswith("Programs.ini") for t in texts), texts
    z.click_control(sc, "#32770", "OK")
    sc.wait_gone("#32770", "Zorvane")
    wait_rows(sc, [["Quarry.exe", QUARRY, INNER, "On"]], selected=0)
    release.write_bytes(b"")
    assert holder.wait(30) == 0
    z.click_win(sc, row.on_cell)
    wait_rules(sc, [(QUARRY, "Inner", "0")])


def test_a_hand_edit_while_zorvane_runs_survives_the_next_change_in_the_window(scenario):
    """Programs.ini edited in a text editor while the window is open: the next change made in the
    window keeps the edit, and a file saved as Notepad's "Unicode" stays UTF-16."""
    sc = scenario
    path = sc.write_ini({"Options": {"AnyFullScreen": 0}, "Program1": {"Exe": QUARRY, "Hold": "Inner", "On": 1}},
                        sc.settings_dir() / "Programs.ini")
    z.start(sc)
    open_programs(sc)
    row = wait_rows(sc, [["Quarry.exe", QUARRY, INNER, "On"]], selected=0)[0]

    # A rule added by hand, in UTF-8, then Quarry turned off in the window.
    path.write_bytes(path.read_bytes() + f"[Program2]\r\nExe={SKETCH}\r\nHold=Window\r\nOn=1\r\n; mine\r\n".encode())
    z.click_win(sc, row.on_cell)
    wait_rules(sc, [(QUARRY, "Inner", "0"), (SKETCH, "Window", "1")])
    wait_rows(sc, [["Quarry.exe", QUARRY, INNER, "Off"], ["Sketchbook.exe", SKETCH, "Window", "On"]], selected=0)
    assert b"; mine\r\n" in path.read_bytes()

    # Saved again as "Unicode" with one more rule, whose path is no ASCII; then Quarry removed.
    kaese = r"C:\Spiel\Käse.exe"
    text = path.read_bytes().decode() + f"[Program3]\r\nExe={kaese}\r\nHold=Monitor\r\nOn=1\r\n"
    path.write_bytes(b"\xff\xfe" + text.encode("utf-16-le"))
    click(sc, REMOVE)
    wait_rules(sc, [(SKETCH, "Window", "1"), (kaese, "Monitor", "1")])
    wait_rows(sc, [["Sketchbook.exe", SKETCH, "Window", "On"], ["Käse.exe", kaese, "Its monitor", "On"]], selected=0)
    raw = path.read_bytes()
    assert raw.startswith(b"\xff\xfe") and "; mine\r\n" in raw[2:].decode("utf-16-le"), raw[:80]
