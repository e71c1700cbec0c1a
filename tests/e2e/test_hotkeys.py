"""The five system-wide hotkeys, the Shortcuts window and the printed shortcut sheet — the real
exe under Wine, keys pressed on the X server, the sheet printed on a real CUPS PDF printer."""

import datetime
import re

import pytest

import cups_pdf
import harness
import zorvane as z
from harness import MENU_BORDER, MENU_ITEM_H, Rect

MONITOR_1 = Rect(0, 0, 1280, 1024)
# The menu's skin: the texts the menu draws, in white on its grey.
MENU_FONT = ("Segoe UI", 13, "ffffff", "525252")


def hotkey_file(sc) -> harness.CIDict:
    return sc.read_ini(sc.settings_dir() / "Zorvane.set")


@pytest.mark.layout("dual")
def test_ctrl_alt_i_locks_and_frees_also_with_the_lock_area_dialog_open(scenario):
    z.start(scenario)
    free = z.screen_rect(scenario)
    scenario.xfocus()
    scenario.key("ctrl+alt+i")
    z.wait_clip(scenario, MONITOR_1)
    x, _ = z.pointer_after_move(scenario, 1800, 300)
    assert x <= 1279
    scenario.key("ctrl+alt+i")
    z.wait_clip(scenario, free)
    assert z.pointer_after_move(scenario, 1800, 300) == (1800, 300)

    # With the lock-area dialog open and holding the keyboard, the key still reaches Zorvane;
    # the dialog keeps the pointer free while the area is being chosen, and stays open.
    z.menu(scenario, z.SETTINGS)
    scenario.wait_window("Tfmain")
    scenario.xfocus("^   Zorvane$")
    scenario.key("ctrl+alt+i")
    z.clip_holds(scenario, free)
    assert scenario.find("Tfmain")
    z.click_control(scenario, "Tfmain", "OK")
    scenario.wait_gone("Tfmain")
    scenario.xfocus()
    scenario.key("ctrl+alt+i")
    z.wait_clip(scenario, MONITOR_1)
    scenario.key("ctrl+alt+i")
    z.wait_clip(scenario, free)


def test_menu_shows_the_shortcut_right_of_lock_unlock_cursor_until_it_is_cleared(scenario):
    # The area takes in the tray corner, so the menu stays in reach.
    area = Rect(600, 500, 1280, 1024)
    z.start(scenario, {"Xy": {"x1": 600, "y1": 500, "x2": 1280, "y2": 1024}, "General": {"GoGo": 0}})


    def find(menu: Rect, text: str, item: int):
        top = menu.top + MENU_BORDER + MENU_ITEM_H * item
        return z.find_text(scenario, Rect(menu.left, top, menu.right, top + MENU_ITEM_H), MENU_FONT, text)

    menu = z.open_menu(scenario)
    caption = find(menu, "Lock / Unlock cursor", 1)
    shortcut = find(menu, "Ctrl+Alt+I", 1)
    assert caption and shortcut, (caption, shortcut)
    assert shortcut[0] > caption[0] + 120  # at the right of the item, not in its caption
    assert shortcut[0] > menu.left + menu.width // 2
    # Slot 2 holds no shortcut: "Select area and Lock " shows none.
    assert find(menu, "Select area and Lock", 0)
    assert find(menu, "Ctrl+Alt+I", 0) is None

    # Slot 1 cleared in the window (Backspace empties an entry) and saved.
    scenario.menu_click(*z.SHORTCUTS)
    scenario.wait_window("TFHOT")
    z.type_hotkey(scenario, 1, "BackSpace")
    harness._poll(lambda: z.hotkey_entry(scenario, 1).state, 5, 0.1, "slot 1's entry to empty",
                  until=lambda state: state == 0)
    z.click_control(scenario, "TFHOT", "OK")
    scenario.wait_gone("TFHOT")
    assert hotkey_file(scenario)["Options"]["HotKey1"] == ""
    scenario.xfocus("^shell - Wine desktop$")
    scenario.key("ctrl+alt+i")
    z.settle(scenario)
    assert scenario.clip() == z.screen_rect(scenario)
    menu = z.open_menu(scenario)
    assert find(menu, "Lock / Unlock cursor", 1)
    assert find(menu, "Ctrl+Alt+I", 1) is None
    scenario.menu_click(*z.LOCK)  # the item itself still locks
    z.wait_clip(scenario, area)


def test_keys_typed_in_the_window_are_stored_by_name_and_fire_after_a_restart(scenario):
    area = Rect(600, 500, 1280, 1024)
    proc = z.start(scenario, {"Xy": {"x1": 600, "y1": 500, "x2": 1280, "y2": 1024},
                              "General": {"GoGo": 0}})
    z.open_shortcuts(scenario)
    z.type_hotkey(scenario, 3, "KP_Add")  # named as the keyboard layout names it: Wine's X name
    z.type_hotkey(scenario, 4, "Pause")
    z.type_hotkey(scenario, 2, "shift+F5")
    # A slip onto a bare letter: shown in the entry, but never taken as a system-wide key.
    z.type_hotkey(scenario, 5, "a")
    harness._poll(lambda: z.hotkey_entry(scenario, 5).state, 5, 0.1, "slot 5's entry to show A",
                  until=lambda state: state == ord("A"))
    z.click_control(scenario, "TFHOT", "OK")
    scenario.wait_gone("TFHOT")
    stored = hotkey_file(scenario)["Options"]
    assert dict(stored) == {"hotkey1": "Ctrl+Alt+I", "hotkey2": "Shift+F5", "hotkey3": "KP_Add",
                            "hotkey4": "Pause", "hotkey5": ""}
    free = z.screen_rect(scenario)
    scenario.xfocus("^shell - Wine desktop$")
    scenario.key("a")
    z.settle(scenario)
    assert scenario.clip() == free

    z.restart(scenario, proc)
    scenario.xfocus("^shell - Wine desktop$")
    scenario.key("KP_Add")
    z.wait_clip(scenario, area)
    scenario.key("Pause")
    z.wait_clip(scenario, free)
    scenario.key("shift+F5")
    scenario.wait_window("TfGrab", timeout=30)
    z.escape_grab(scenario)
    scenario.key("a")
    z.settle(scenario)
    assert scenario.clip() == free
    assert scenario.find("TfGrab") == []


def test_pin_and_lock_keys_set_in_the_shortcuts_window(scenario):
    # The area takes in the tray corner, so the tray's tip can be read while locked.
    area = Rect(600, 500, 1280, 1024)
    z.start(scenario, {"Xy": {"x1": 600, "y1": 500, "x2": 1280, "y2": 1024}, "General": {"GoGo": 0}})
    z.open_shortcuts(scenario)
    assert z.hotkey_entry(scenario, 1).state == ord("I") | (z.HOTKEYF_CONTROL | z.HOTKEYF_ALT) << 8
    z.type_hotkey(scenario, 5, "ctrl+alt+p")
    z.type_hotkey(scenario, 3, "ctrl+alt+l")
    z.type_hotkey(scenario, 4, "ctrl+alt+u")
    assert z.hotkey_entry(scenario, 5).state == ord("P") | (z.HOTKEYF_CONTROL | z.HOTKEYF_ALT) << 8
    z.click_control(scenario, "TFHOT", "OK")
    scenario.wait_gone("TFHOT")
    stored = hotkey_file(scenario)["Options"]
    assert dict(stored) == {"hotkey1": "Ctrl+Alt+I", "hotkey2": "", "hotkey3": "Ctrl+Alt+L",
                            "hotkey4": "Ctrl+Alt+U", "hotkey5": "Ctrl+Alt+P"}
    free = z.screen_rect(scenario)

    # The pin: the pointer stays where it was, whatever the mouse does, until the key again.
    scenario.mouse_move(400, 300)
    scenario.key("ctrl+alt+p")
    z.wait_clip(scenario, (400, 300, 401, 301))
    assert z.pointer_after_move(scenario, 900, 800) == (400, 300)
    assert z.pointer_after_move(scenario, 10, 10) == (400, 300)
    scenario.key("ctrl+alt+p")
    z.wait_clip(scenario, free)
    assert z.pointer_after_move(scenario, 900, 800) == (900, 800)

    # Lock and unlock, each with its own tip.
    scenario.key("ctrl+alt+l")
    z.wait_clip(scenario, area)
    assert z.pointer_after_move(scenario, 100, 100) == (600, 500)
    assert z.tray_tooltip(scenario, "User defined [ Lock ]") == "User defined [ Lock ]"
    scenario.key("ctrl+alt+u")
    z.wait_clip(scenario, free)
    assert z.tray_tooltip(scenario, "User defined [ Unlock ]") == "User defined [ Unlock ]"
    assert z.pointer_after_move(scenario, 100, 100) == (100, 100)

    # While the lock-area dialog is open, the keys are heard: lock, then unlock sets its tip.
    scenario.key("ctrl+alt+l")
    z.wait_clip(scenario, area)
    z.menu(scenario, z.SETTINGS)
    scenario.wait_window("Tfmain")
    scenario.key("ctrl+alt+u")
    assert z.tray_tooltip(scenario, "User defined [ Unlock ]") == "User defined [ Unlock ]"
    assert scenario.find("Tfmain")


def test_shortcuts_window_keyboard_and_cancel(scenario):
    z.start(scenario)
    z.open_shortcuts(scenario)
    # The five rows where they always were, 40 pixels apart, and the later slots' rows below.
    tops = [z.hotkey_entry(scenario, slot).rect.top for slot in (1, 3, 4, 2, 5, 6, 7, 8, 9)]
    assert [t - tops[0] for t in tops] == [0, 40, 80, 120, 160, 200, 240, 280, 320]
    # Tab walks the entry controls top to bottom, slots 1, 3, 4, 2, 5, 6, 7, 8, 9, and never the
    # buttons.
    z.click_win(scenario, z.hotkey_entry(scenario, 1).rect)
    order = [z.focused_id(scenario)]
    for _ in range(9):
        scenario.key("Tab")
        order.append(harness._poll(lambda: z.focused_id(scenario), 5, 0.05, "the focus to move",
                                   until=lambda focus: focus != order[-1]))
    assert order == [z.HOTKEY_ENTRY_ID + s for s in (1, 3, 4, 2, 5, 6, 7, 8, 9, 1)]

    # Neither Enter nor Esc closes it; an edit left by "Cancel" is gone on the next opening.
    z.type_hotkey(scenario, 1, "ctrl+alt+k")
    assert z.hotkey_entry(scenario, 1).state == ord("K") | (z.HOTKEYF_CONTROL | z.HOTKEYF_ALT) << 8
    scenario.key("Return")
    scenario.key("Escape")
    # Keys are handled in order: once the next one shows in the entry, those two have been too.
    scenario.key("ctrl+alt+j")
    harness._poll(lambda: z.hotkey_entry(scenario, 1).state, 5, 0.1, "Ctrl+Alt+J in the entry",
                  until=lambda state: state == ord("J") | (z.HOTKEYF_CONTROL | z.HOTKEYF_ALT) << 8)
    assert scenario.find("TFHOT")
    z.click_control(scenario, "TFHOT", "Cancel")
    scenario.wait_gone("TFHOT")
    assert not (scenario.settings_dir() / "Zorvane.set").exists()
    z.open_shortcuts(scenario)
    assert z.hotkey_entry(scenario, 1).state == ord("I") | (z.HOTKEYF_CONTROL | z.HOTKEYF_ALT) << 8
    # The registered key is still Ctrl+Alt+I: it never reaches the entry control, it locks.
    z.click_win(scenario, z.hotkey_entry(scenario, 2).rect)
    scenario.key("ctrl+alt+i")
    assert z.tray_tooltip(scenario, "Monitor 1 [Locked]") == "Monitor 1 [Locked]"
    assert z.hotkey_entry(scenario, 2).state == 0


@pytest.mark.layout("dual")
def test_combination_held_by_another_program(scenario):
    log = scenario.dir / "holder.log"
    # MOD_ALT | MOD_CONTROL and 'I', registered before Zorvane starts.
    scenario.run_exe(harness.PROBE_EXE.parent / "hotkey_holder.exe", "3", str(ord("I")),
                     "Z:" + str(log).replace("/", "\\"))
    scenario.wait_window("ZvHotkeyHolder", "hotkey held", hidden=True)
    z.start(scenario)
    # Silently: no message box of any kind.
    assert scenario.find("#32770") == []
    free = z.screen_rect(scenario)

    scenario.xfocus()
    scenario.key("ctrl+alt+i")
    harness._poll(lambda: log.read_text() if log.exists() else None, 10, 0.1,
                  "the other program to hear the key",
                  until=lambda heard: heard is not None and heard.count("pressed") == 1)
    z.clip_holds(scenario, free)

    # The slot keeps, shows and saves its shortcut.
    z.open_shortcuts(scenario)
    assert z.hotkey_entry(scenario, 1).state == ord("I") | (z.HOTKEYF_CONTROL | z.HOTKEYF_ALT) << 8
    z.click_control(scenario, "TFHOT", "OK")
    scenario.wait_gone("TFHOT")
    assert hotkey_file(scenario)["Options"]["HotKey1"] == "Ctrl+Alt+I"
    # The other slots still work: the menu's lock item takes over.
    z.menu(scenario, z.LOCK)
    z.wait_clip(scenario, MONITOR_1)


@pytest.fixture
def pdf_printer():
    with cups_pdf.pdf_printer() as printer:
        yield printer


def _sheet_lines(text: str) -> list[str]:
    return [" ".join(line.split()) for line in text.splitlines() if line.strip()]


def test_print_shortcuts_on_a_pdf_printer(scenario, pdf_printer):
    # Wine takes the CUPS default printer as its own; the user's own date and time formats.
    scenario.env["PRINTER"] = pdf_printer.name
    scenario.reg_add(r"HKCU\Control Panel\International", "sShortDate", "dd.MM.yyyy")
    scenario.reg_add(r"HKCU\Control Panel\International", "sTimeFormat", "HH:mm:ss")
    z.start(scenario)
    z.open_shortcuts(scenario)
    known = pdf_printer.jobs()
    # An edit not yet confirmed with OK: kept in its entry throughout, never printed.
    typed = ord("L") | (z.HOTKEYF_CONTROL | z.HOTKEYF_ALT) << 8
    z.type_hotkey(scenario, 3, "ctrl+alt+l")

    def printer_setup(answer: str) -> None:
        z.click_control(scenario, "TFHOT", "Print Shortcuts")
        scenario.wait_window("#32770", "Print Setup", timeout=20)
        scenario.xfocus("^shell - Wine desktop$")
        scenario.key(answer)
        scenario.wait_gone("#32770", "Print Setup", timeout=20)

    printer_setup("Escape")  # cancelled: nothing is printed
    assert z.hotkey_entry(scenario, 3).state == typed
    before = datetime.datetime.now().replace(microsecond=0)
    printer_setup("Return")
    job, pdf = pdf_printer.wait_job(known)
    after = datetime.datetime.now()
    assert pdf_printer.jobs() == known + [job]  # the cancelled set-up made no job
    try:
        lines = _sheet_lines(pdf_printer.text(pdf))
        sizes = pdf_printer.font_sizes(pdf)
    finally:
        pdf.unlink()
    m = re.fullmatch(r"Zorvane - ShortCuts \( (\d\d\.\d\d\.\d{4}) (\d\d:\d\d:\d\d) \)", lines[0])
    assert m, lines[0]
    printed = datetime.datetime.strptime(" ".join(m.groups()), "%d.%m.%Y %H:%M:%S")
    assert before <= printed <= after
    assert lines[1:] == [
        "_" * 56,
        "Ctrl+Alt+I : Lock / Unlock Cursor",
        "None : Lock Cursor",
        "None : Unlock Cursor",
        "None : Select area and Lock",
        "None : Lock/Unlock Cursor to Current Position",
    ]
    assert sizes == {12.0}  # every line in 12-point type
    # The window is still open for more, the edit still in its entry.
    assert scenario.find("TFHOT")
    assert z.hotkey_entry(scenario, 3).state == typed


def test_printer_that_refuses_the_job_gives_the_error_box(scenario, pdf_printer):
    pdf_printer.refuse_jobs()
    scenario.env["PRINTER"] = pdf_printer.name
    z.start(scenario)
    z.open_shortcuts(scenario)
    z.click_control(scenario, "TFHOT", "Print Shortcuts")
    scenario.wait_window("#32770", "Print Setup", timeout=20)
    scenario.xfocus("^shell - Wine desktop$")
    scenario.key("Return")
    scenario.wait_gone("#32770", "Print Setup", timeout=20)
    box = scenario.wait_window("#32770", "Zorvane", timeout=20)
    assert "Error Printing text." in [c.text for c in scenario.children(box.hwnd)]
    z.click_control(scenario, "#32770", "OK")
    scenario.wait_gone("#32770", "Zorvane")
    assert pdf_printer.jobs() == []
    assert scenario.find("TFHOT")
