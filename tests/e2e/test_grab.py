"""Dragging an area on the frozen desktop and locking it, the dim / mark overlay and the
unlock button — the real exe under Wine."""

import pytest

import zorvane as z
from harness import Rect

GREY = (97, 97, 97)
WHITE = (255, 255, 255)
RED = (255, 0, 0)
LAYERED, TRANSPARENT, TOPMOST = 0x80000, 0x20, 0x8


def test_tray_click_grabs_and_locks_the_dragged_area(scenario):
    z.start(scenario)
    scenario.tray_click(1)
    grab = scenario.wait_window("TfGrab", timeout=30)
    assert grab.rect == Rect(0, 0, 1280, 1024)
    scenario.drag(700, 600, 300, 200)  # bottom-right to top-left
    scenario.wait_gone("TfGrab", timeout=30)
    z.wait_clip(scenario, (300, 200, 700, 600))
    assert z.pointer_after_move(scenario, 1000, 900) == (699, 599)
    assert z.pointer_after_move(scenario, 10, 10) == (300, 200)
    assert scenario.read_ini()["Xy"] == {"x1": "300", "y1": "200", "x2": "700", "y2": "600"}


def test_too_small_area_is_refused_and_esc_changes_nothing(scenario):
    # Locked from the start; the area takes in the tray corner, so the menu stays in reach.
    area = Rect(600, 500, 1280, 1024)
    z.start(scenario, {"General": {"GoGo": 0}, "Config": {"autostart": 1},
                       "Xy": {"x1": 600, "y1": 500, "x2": 1280, "y2": 1024}})
    z.wait_clip(scenario, area)
    # Esc on the grab: nothing stored, and the lock holds the same area as before.
    z.menu(scenario, z.SELECT_AREA)
    scenario.wait_window("TfGrab", timeout=30)
    z.escape_grab(scenario)
    z.clip_holds(scenario, area)
    z.menu(scenario, z.LOCK)
    z.wait_unclipped(scenario)
    # The menu's command ran after the cancelled grab had ended: it stored nothing.
    assert scenario.read_ini()["Xy"] == {"x1": "600", "y1": "500", "x2": "1280", "y2": "1024"}

    # 5 x 200: the message box; the small area is stored, the lock stays off.
    z.grab_and_drag(scenario, (400, 300), (405, 500), via_menu=True)
    box = scenario.wait_window("#32770", "Zorvane", timeout=30)
    assert "The selected area is too small." in [c.text for c in scenario.children(box.hwnd)]
    z.click_control(scenario, "#32770", "OK")
    scenario.wait_gone("#32770", "Zorvane")
    assert scenario.read_ini()["Xy"] == {"x1": "400", "y1": "300", "x2": "405", "y2": "500"}
    z.clip_holds(scenario, z.screen_rect(scenario))
    assert z.pointer_after_move(scenario, 1000, 900) == (1000, 900)


def test_a_grab_after_esc_mid_drag_starts_afresh(scenario):
    z.start(scenario)
    scenario.tray_click(1)
    scenario.wait_window("TfGrab", timeout=30)
    scenario.mouse_move(300, 200)
    scenario.xdotool("mousedown", 1)
    scenario.xdotool("mousemove", 400, 300, "sleep", "0.05", "mousemove", 450, 350)
    z.escape_grab(scenario)  # the button still down
    scenario.xdotool("mouseup", 1)
    assert "Xy" not in scenario.read_ini()

    z.grab_and_drag(scenario, (500, 400), (800, 700), via_menu=True)
    z.wait_clip(scenario, (500, 400, 800, 700))
    assert scenario.read_ini()["Xy"] == {"x1": "500", "y1": "400", "x2": "800", "y2": "700"}


def test_the_grabs_strips_are_not_the_picture(scenario):
    z.start(scenario)
    scenario.tray_click(1)
    scenario.wait_window("TfGrab", timeout=30)
    instructions, read_out = (456, 24), (128, 48)  # the centres of the two strips
    for x, y in (instructions, read_out):
        for button in (1, 3):
            scenario.click(x, y, button)
    # Still open: the next drag is the one that counts. It ends over the read-out, where the
    # drag it began keeps following the pointer.
    z.settle(scenario)
    assert scenario.find("TfGrab")
    scenario.drag(500, 400, 100, 50)
    scenario.wait_gone("TfGrab", timeout=30)
    z.wait_clip(scenario, (100, 50, 500, 400))
    assert scenario.read_ini()["Xy"] == {"x1": "100", "y1": "50", "x2": "500", "y2": "400"}
    assert scenario.find("#32770", "Zorvane") == []


def test_blur_dims_outside_the_area(scenario):
    z.start(scenario)
    before = z.Picture(scenario, "before.png")
    z.grab_and_drag(scenario, (300, 200), (700, 600))
    overlay = scenario.wait_window("Tftrans")
    assert overlay.rect == Rect(0, 0, 1280, 1024)
    layered = scenario.layered(overlay.hwnd)
    assert layered.exstyle & (LAYERED | TRANSPARENT | TOPMOST) == LAYERED | TRANSPARENT | TOPMOST
    assert (layered.key, layered.alpha) == (0xEF96AA, 150)  # RGB(170, 150, 239)
    scenario.mouse_move(500, 400)
    shot = z.picture_when(scenario, lambda p: p(100, 100) == GREY and p(298, 400) == WHITE,
                          "the overlay painted")
    # The virtual desktop ignores alpha: outside is the plain grey, inside the untouched desktop
    # within a 2-pixel white outline at (x1 - 2, y1 - 2)-(x2 + 1, y2 + 1).
    for x, y in [(100, 100), (1200, 900), (297, 400), (702, 400)]:
        assert shot(x, y) == GREY, (x, y)
    for x, y in [(298, 400), (299, 400), (700, 400), (500, 198), (500, 600)]:
        assert shot(x, y) == WHITE, (x, y)
    for x, y in [(300, 201), (650, 560), (698, 598)]:
        assert shot(x, y) == before(x, y), (x, y)


def test_mark_frames_the_area_in_red(scenario):
    z.start(scenario)
    z.menu(scenario, z.MARK)
    before = z.Picture(scenario, "before.png")
    z.grab_and_drag(scenario, (300, 200), (700, 600))
    overlay = scenario.wait_window("Tftrans")
    assert scenario.layered(overlay.hwnd).key == 0x616161  # RGB(97, 97, 97)
    scenario.mouse_move(500, 400)
    shot = z.picture_when(scenario, lambda p: RED in [p(298, y) for y in range(200, 600)],
                          "the red frame painted")
    # A dashed 1-pixel frame along columns x1 - 2 and x2, rows y1 - 2 and y2; all else clear.
    left = [shot(298, y) for y in range(200, 600)]
    right = [shot(700, y) for y in range(200, 600)]
    top = [shot(x, 198) for x in range(300, 700)]
    assert all(p in (RED, before(298, 300)) for p in left)
    for edge in (left, right, top):
        assert 0.2 < edge.count(RED) / len(edge) < 0.9  # dashed, not solid
    for x, y in [(100, 100), (297, 400), (299, 400), (500, 400), (701, 400), (1200, 900)]:
        assert shot(x, y) == before(x, y), (x, y)


def test_unlock_button_in_the_corner(scenario):
    z.start(scenario)
    z.grab_and_drag(scenario, (300, 200), (700, 600))
    z.wait_clip(scenario, (300, 200, 700, 600))
    scenario.mouse_move(500, 400)
    z.holds(lambda: scenario.find("TfClose") == [], "no unlock button away from the corner")
    scenario.mouse_move(318, 218)  # within 19 pixels of the left and top edges
    button = scenario.wait_window("TfClose", timeout=2)
    assert (button.rect.left, button.rect.top) == (299, 199)
    scenario.mouse_move(319, 210)  # just outside the corner: hidden at the next tick
    scenario.wait_gone("TfClose", timeout=2)

    scenario.mouse_move(305, 205)
    button = scenario.wait_window("TfClose", timeout=2)
    scenario.click(*button.rect.center)
    z.wait_unclipped(scenario)
    scenario.wait_gone("TfClose", timeout=2)
    scenario.wait_gone("Tftrans", timeout=2)
    assert z.pointer_after_move(scenario, 1000, 900) == (1000, 900)


def test_set_area_applies_only_after_ok_with_user_defined(scenario):
    z.start(scenario)
    z.menu(scenario, z.SETTINGS)
    z.click_control(scenario, "Tfmain", "Set area")
    scenario.wait_window("TfGrab", timeout=30)
    # The dialog waits out of the picture, above the screen.
    assert [w.rect.top for w in scenario.find("Tfmain")] == [-1500]
    scenario.drag(200, 150, 800, 700)
    scenario.wait_gone("TfGrab", timeout=30)
    dialog = scenario.wait_window("Tfmain")
    assert dialog.rect.top > 0
    assert any(c.text == "Selection: 200, 150 ;  600 x 550" for c in scenario.children(dialog.hwnd))
    assert scenario.read_ini()["Xy"] == {"x1": "200", "y1": "150", "x2": "800", "y2": "700"}

    # Monitor 1 is still the mode: OK and lock hold the whole monitor, not the new area.
    z.click_control(scenario, "Tfmain", "OK")
    scenario.wait_gone("Tfmain")
    z.menu(scenario, z.LOCK)
    z.clip_holds(scenario, z.screen_rect(scenario))
    assert z.pointer_after_move(scenario, 1000, 900) == (1000, 900)
    z.menu(scenario, z.LOCK)

    z.menu(scenario, z.SETTINGS)
    z.click_control(scenario, "Tfmain", "User defined ")
    z.click_control(scenario, "Tfmain", "OK")
    scenario.wait_gone("Tfmain")
    z.menu(scenario, z.LOCK)
    z.wait_clip(scenario, (200, 150, 800, 700))


def test_fifty_grabs_leave_no_capture_behind(scenario):
    z.start(scenario)
    pid = z.zorvane_pid(scenario)

    def grab_once(painted=False):
        scenario.tray_click(1)
        scenario.wait_window("TfGrab", timeout=30)
        if painted:
            # The grab window's surface is shared memory that counts as resident only once
            # painted: a first grab closed before its paint would leave the reference 5 MB low.
            z.settle(scenario)
        z.escape_grab(scenario)

    def resident_once_done():
        # The picture is freed just after the window hides, and Wine releases surfaces
        # through the X server: read only once both have finished with the Esc.
        z.settle(scenario)
        return z.resident_kb(pid)

    grab_once(painted=True)
    after_first = resident_once_done()
    for _ in range(49):
        grab_once()
    growth = resident_once_done() - after_first
    print(f"resident memory after 50 grabs: {growth:+d} kB against the first")
    assert growth < 5 * 1024


def test_scaled_display_keeps_every_pixel_in_place(scenario):
    # 150 %: the grab picture, the dragged rectangle, the clip and the overlay's clear area
    # must still land on the same screen pixels.
    scenario.set_dpi(144)
    z.start(scenario)
    before = z.Picture(scenario, "before.png")
    scenario.tray_click(1)
    grab = scenario.wait_window("TfGrab", timeout=30)
    assert grab.rect == Rect(0, 0, 1280, 1024)
    scenario.drag(700, 600, 300, 200)
    scenario.wait_gone("TfGrab", timeout=30)
    z.wait_clip(scenario, (300, 200, 700, 600))
    scenario.mouse_move(500, 400)
    shot = z.picture_when(scenario, lambda p: p(100, 100) == GREY, "the overlay painted")
    assert shot(297, 400) == GREY and shot(298, 400) == WHITE
    assert shot(300, 400) == before(300, 400) and shot(698, 598) == before(698, 598)
