"""The Windows application mode, the real exe under Wine: the picker opened from the lock-area
dialog and its cards, the lock that holds the pointer in the chosen window and follows it, and
the cards' highlight and open-folder buttons. Another program's windows come from
fixture_windows.exe, copied into the scenario and driven through its command file."""

from __future__ import annotations

import time

import harness
import zorvane as z
from fixture_app import FIXTURE_FILL, Fixture
from harness import Rect, _poll

RED = (255, 0, 0)


def fixture_rect(sc: harness.Scenario, title: str) -> Rect:
    return sc.wait_window("ZvFixtureWindow", title).rect


def state_line(r: Rect) -> str:
    return f"Normal ( {r.left}, {r.top}, {r.right}, {r.bottom} )"


def picker_takes_keys(sc: harness.Scenario) -> None:
    # The click that opened it leaves the X focus where Wine's keys do not reach the picker.
    sc.xfocus("^shell - Wine desktop$")
    z.wait_front(sc, cls="TFselectWindow")


def wait_frame(sc: harness.Scenario, points: list[tuple[int, int]]) -> None:
    """Waits until the highlight's red frame covers all these points. It shows for one second,
    so the pixels are read directly rather than from screenshots."""
    _poll(lambda: sc.pixels(sc.win_to_x(*p) for p in points), 5, 0.02,
          f"the highlight's red frame at {points}", until=lambda colours: all(c == RED for c in colours))


def test_picker_lists_other_programs_windows_sorted_with_their_paths(scenario):
    sc = scenario
    apps = Fixture(sc, [("Beta tool", Rect(100, 100, 500, 400)),
                        ("alpha notes", Rect(150, 420, 650, 620)),
                        ("Tiny", Rect(700, 100, 719, 400)),
                        ("", Rect(600, 500, 900, 700)),
                        ("Dr. Émile, Notes = week", Rect(60, 640, 460, 840))])
    Fixture(sc, [("No icon here", Rect(300, 300, 600, 500))], plain=True)
    z.start(sc)

    z.open_picker(sc)
    cards = z.picker_cards(sc)
    # Sorted by the title's first characters without blanks and accents; titled in capitals.
    assert [c.title for c in cards] == ["ALPHA NOTES", "BETA TOOL", "DR. ÉMILE, NOTES = WEEK", "EMPTY"]
    assert all(c.path == apps.path for c in cards)
    assert cards[1].state == state_line(fixture_rect(sc, "Beta tool"))
    assert cards[3].state == state_line(Rect(600, 500, 900, 700))
    # What was left out was on the screen while the list was built.
    for cls, title in [("ZvFixtureWindow", "Tiny"), ("ZvFixtureWindow", "No icon here"),
                       ("Tfmain", "   Zorvane"), ("TFselectWindow", "Zorvane")]:
        assert sc.find(cls, title), (cls, title)
    assert fixture_rect(sc, "Tiny") == Rect(700, 100, 719, 400)

    # Esc closes it without a pick: nothing chosen, so the box asks again and the same list shows.
    picker_takes_keys(sc)
    sc.key("Escape")
    sc.wait_gone("TFselectWindow")
    boxes, label1 = z.dialog_state(sc)
    assert label1 == "" and boxes["Windows application"] == 1
    z.click_control(sc, "Tfmain", "Windows application")
    z.wait_picker_ready(sc)
    assert [c.title for c in z.picker_cards(sc)] == [c.title for c in cards]
    z.click_control(sc, "TFselectWindow", "Close")
    sc.wait_gone("TFselectWindow")
    assert z.dialog_state(sc)[1] == ""


def test_chosen_window_holds_the_pointer_follows_it_and_lets_go_when_it_closes(scenario):
    sc = scenario
    apps = Fixture(sc, [("Target", Rect(200, 150, 700, 550)), ("Bystander", Rect(800, 600, 1200, 900))])
    z.start(sc)
    z.open_picker(sc)
    target = next(c for c in z.picker_cards(sc) if c.title == "TARGET")
    sc.click(*sc.win_to_x(target.rect.left + 21, target.rect.top + 35))  # on its icon
    sc.wait_gone("TFselectWindow")

    boxes, label1 = z.dialog_state(sc)
    assert label1 == apps.path
    assert boxes == {"User defined ": 0, "Monitor 1": 0, "Monitor 2": 0, "Windows application": 1}
    # Image100 shows the program's icon at (32, 332) of the dialog's client area, 32 x 32.
    label = next(c for c in sc.children(sc.wait_window("Tfmain").hwnd) if c.id == z.LABEL1_ID)
    left, top = label.rect.left - 72, label.rect.top - 342
    picture = z.Picture(sc, "dialog.png")
    assert picture(*sc.win_to_x(left + 48, top + 348)) == FIXTURE_FILL
    assert picture(*sc.win_to_x(left + 48, top + 332 + 40)) != FIXTURE_FILL

    z.click_control(sc, "Tfmain", "OK")
    sc.wait_gone("Tfmain")
    z.menu(sc, z.LOCK)
    z.wait_clip(sc, fixture_rect(sc, "Target"))
    assert z.pointer_after_move(sc, 1100, 950) == (699, 549)

    apps.command("move 0 420 380")
    moved = Rect(420, 380, 920, 780)
    assert fixture_rect(sc, "Target") == moved
    z.wait_clip(sc, moved, timeout=2)
    assert z.pointer_after_move(sc, 10, 10) == (420, 380)

    apps.command("close 0")
    z.wait_unclipped(sc, timeout=2)
    assert z.pointer_after_move(sc, 50, 1000) == (50, 1000)
    boxes, label1 = z.dialog_state(sc)
    assert set(boxes.values()) == {0} and label1 == ""
    # With no mode left the lock stays off.
    z.menu(sc, z.LOCK)
    z.clip_holds(sc, z.screen_rect(sc))


def test_card_buttons_highlight_the_window_and_open_its_folder_without_closing(scenario):
    sc = scenario
    # All four sides lie outside the dialog and the picker, so the frame shows around them.
    framed = Rect(40, 40, 1040, 220)
    apps = Fixture(sc, [("Framed", framed), ("Other", Rect(150, 420, 650, 620))])
    z.start(sc)
    z.open_picker(sc)
    card = next(c for c in z.picker_cards(sc) if c.title == "FRAMED")
    sides = [((framed.left + framed.right) // 2, framed.top), (framed.left, (framed.top + framed.bottom) // 2),
             (framed.right, (framed.top + framed.bottom) // 2), ((framed.left + framed.right) // 2, framed.bottom)]
    before = z.Picture(sc, "before.png")
    assert all(before(*sc.win_to_x(*p)) != RED for p in sides)

    clicked = time.monotonic()
    z.click_win(sc, card.highlight)
    wait_frame(sc, sides)
    seen = time.monotonic() - clicked
    sc.wait_gone("TfRisiOkno", timeout=15)
    shown_for = time.monotonic() - clicked
    print(f"highlight seen after {seen:.2f} s, gone after {shown_for:.2f} s")
    assert shown_for < 4
    # Hidden again where it was shown: over the whole desktop from its origin.
    assert sc.find("TfRisiOkno", hidden=True)[0].rect == Rect(0, 0, 1280, 1024)
    assert sc.find("TFselectWindow")

    z.click_win(sc, card.folder)
    folder = sc.wait_window(None, "apps", timeout=20)
    assert folder.cls == "ExplorerWClass"
    assert sc.find("TFselectWindow")
    assert z.dialog_state(sc)[1] == ""
    assert apps.path.endswith("\\apps\\fixture_windows.exe")


def test_window_that_stops_answering_does_not_hold_up_the_picker(scenario):
    sc = scenario
    frozen = Fixture(sc, [("Frozen", Rect(100, 100, 400, 300))], name="frozen_app.exe")
    Fixture(sc, [("Lively one", Rect(500, 100, 800, 300)), ("Lively two", Rect(500, 400, 800, 600))])
    frozen.command("hang")
    z.start(sc)
    z.menu(sc, z.SETTINGS)
    started = time.monotonic()
    z.click_control(sc, "Tfmain", "Windows application")
    z.wait_picker_ready(sc, timeout=20)
    print(f"picker ready {time.monotonic() - started:.2f} s after the click, one window not answering")
    titles = [c.title for c in z.picker_cards(sc)]
    assert titles == ["FROZEN", "LIVELY ONE", "LIVELY TWO"]


def test_wheel_scrolls_a_long_list_eight_pixels_a_notch_and_a_scrolled_card_still_picks(scenario):
    sc = scenario
    apps = Fixture(sc, [(f"Window {i}", Rect(30 * i, 30 * i, 30 * i + 300, 30 * i + 200)) for i in range(7)])
    z.start(sc)
    picker = z.open_picker(sc)
    cards = z.picker_cards(sc)
    assert [c.title for c in cards] == [f"WINDOW {i}" for i in range(7)]
    # Seven cards do not fit in 414 pixels: the scroll bar takes room from the cards.
    assert cards[0].rect.width < 743
    top = cards[0].rect.top

    sc.xfocus("^shell - Wine desktop$")
    sc.mouse_move_win(*picker.rect.center)
    for notches, expected in [(("5",), top - 8), (("5", "5", "5"), top - 32), (("4",), top - 24)]:
        for button in notches:
            sc.xdotool("click", button)
        _poll(lambda: z.picker_cards(sc)[0].rect.top, 5, 0.1, f"the list at {expected}",
              until=lambda shown: shown == expected)

    # At the end of its range the last card's bottom meets the bottom of the list area.
    sc.xdotool(*["click", "5"] * 10)
    _poll(lambda: z.picker_cards(sc)[6].rect.bottom, 5, 0.1, "the end of the list",
          until=lambda bottom: bottom == top + 414)
    last = z.picker_cards(sc)[6]
    sc.click(*sc.win_to_x(last.rect.left + 400, last.rect.top + 8))  # on the card's body
    sc.wait_gone("TFselectWindow")
    assert z.dialog_state(sc)[1] == apps.path


def test_scaled_display_scales_the_picker_and_keeps_the_frame_and_clip_on_the_window(scenario):
    # 150 %: the layout grows, the picker stays centred, and what lands on the window's
    # pixels (the highlight's frame, the clip) does not move.
    sc = scenario
    sc.set_dpi(144)  # the tray menu's items grow with the display too
    window = Rect(40, 30, 1040, 200)
    apps = Fixture(sc, [("Scaled", window)])
    z.start(sc)
    picker = z.open_picker(sc)
    (card,) = z.picker_cards(sc)
    assert card.rect.height == 105 and card.highlight.width == 45
    assert abs((picker.rect.left + picker.rect.right) // 2 - 640) <= 1
    assert abs((picker.rect.top + picker.rect.bottom) // 2 - 512) <= 1

    z.click_win(sc, card.highlight)
    wait_frame(sc, [(window.left, 120), (540, window.top)])
    sc.wait_gone("TfRisiOkno", timeout=15)

    sc.click(*sc.win_to_x(card.rect.left + 30, card.rect.top + 50))
    sc.wait_gone("TFselectWindow")
    assert z.dialog_state(sc)[1] == apps.path
    z.click_control(sc, "Tfmain", "OK")
    z.menu(sc, z.LOCK)
    z.wait_clip(sc, window)


def test_title_path_and_state_line_each_pick_their_window(scenario):
    sc = scenario
    programs = {name: Fixture(sc, [(name, Rect(60 + 200 * i, 60, 360 + 200 * i, 260))], name=f"{name.lower()}.exe")
                for i, name in enumerate(["Able", "Baker", "Charlie"])}
    z.start(sc)
    z.open_picker(sc)
    for name, (dx, dy) in [("Able", (70, 19)), ("Baker", (70, 38)), ("Charlie", (70, 54))]:
        # Title, path and state lines start 60 pixels into the card, at 13, 30 and 48 down.
        card = next(c for c in z.picker_cards(sc) if c.title == name.upper())
        sc.click(*sc.win_to_x(card.rect.left + dx, card.rect.top + dy))
        sc.wait_gone("TFselectWindow")
        assert z.dialog_state(sc)[1] == programs[name].path, name
        z.click_control(sc, "Tfmain", "Select application")
        z.wait_picker_ready(sc)


def test_of_the_keys_only_esc_closes_the_picker(scenario):
    sc = scenario
    Fixture(sc, [("Keys", Rect(100, 100, 500, 400))])
    z.start(sc)
    z.open_picker(sc)
    picker_takes_keys(sc)
    for key, stays_open in [("Return", True), ("space", True), ("Escape", False)]:
        sc.key(key)
        z.settle(sc)
        assert bool(sc.find("TFselectWindow")) == stays_open, key
    # Closed without a pick: nothing chosen, the box still ticked.
    boxes, label1 = z.dialog_state(sc)
    assert label1 == "" and boxes["Windows application"] == 1


def private_resident_kb(pid: int) -> int:
    """The process's own resident memory, in kB: what it allocated, without the files it maps
    and the memory it shares with the X server (Wine's window surfaces)."""
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("RssAnon:"):
                return int(line.split()[1])
    raise harness.HarnessError("no RssAnon")


def test_the_highlight_lets_go_of_its_desktop_picture_once_it_hides(scenario):
    sc = scenario
    framed = Rect(40, 40, 1040, 220)
    Fixture(sc, [("Framed", framed)])
    z.start(sc)
    z.open_picker(sc)
    pid = z.zorvane_pid(sc)
    card = next(c for c in z.picker_cards(sc) if c.title == "FRAMED")
    z.settle(sc)
    before = private_resident_kb(pid)
    z.click_win(sc, card.highlight)
    wait_frame(sc, [((framed.left + framed.right) // 2, framed.top)])
    sc.wait_gone("TfRisiOkno", timeout=15)
    z.settle(sc)
    # The picture of a 1280 x 1024 desktop takes 5 MB.
    growth = private_resident_kb(pid) - before
    print(f"private memory after the highlight: {growth:+d} kB")
    assert growth < 1024
