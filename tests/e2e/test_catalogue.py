"""The catalogue of the maker's applications: fetched over HTTPS in the background from start-up
on, from a real local server whose throwaway authority the scenario's Wine prefix trusts, saved
as oaps.dat, and shown by "Apps by Quesmyr" — the real exe under Wine, observed from outside."""

from __future__ import annotations

import time
from pathlib import Path
from typing import NamedTuple

import pytest

import zorvane as z
from catalogue_host import CatalogueServer, SilentHost, closed_port_url, make_pki, trusted
from harness import Rect, Scenario, _poll

HORSE = "Žluťoučký kůň"
# Entries 1 (flag 0) and 3 (flag 2) are not shown: only a flag of exactly 1 shows an entry.
CATALOGUE = (
    "[img]\r\ns1=0\r\ns2=1\r\ns3=2\r\ns5=1\r\n"
    f"[title]\r\nN2={HORSE}\r\nN3=Not Yet\r\nN5=Zorvane Pro\r\n"
    "[txt]\r\nT2=Příliš žluťoučký kůň úpěl ďábelské ódy.\r\nT5=Holds the pointer where it belongs.\r\n"
    "[link]\r\nL2=http://apps.quesmyr.example/horse\r\nL5=ftp://apps.quesmyr.example/pro\r\n"
).encode("cp1250")
SHOWN = [
    (2, HORSE, "Příliš žluťoučký kůň úpěl ďábelské ódy."),
    (5, "Zorvane Pro", "Holds the pointer where it belongs."),
]
# A later catalogue than CATALOGUE, to tell a new save from the copy already there.
NEWER = (
    "[img]\r\ns1=1\r\ns2=1\r\n[title]\r\nN1=Zorvane Lite\r\nN2=Zorvane Pro\r\n"
    "[txt]\r\nT1=Holds the pointer.\r\nT2=Holds the pointer where it belongs.\r\n"
).encode("cp1250")
DEADLINE = 5.0  # the download is given up after this long
PANEL_HEIGHT = 209
NAME, DESCRIPTION, MORE = 1, 2, 3  # control ids in a panel


@pytest.fixture(scope="module")
def pki(tmp_path_factory):
    return make_pki(tmp_path_factory.mktemp("pki"))


def catalogue_file(sc: Scenario) -> Path:
    return sc.settings_dir() / "oaps.dat"


def start(sc: Scenario, catalogue_url: str):
    """Starts Zorvane with this catalogue address and waits until start-up is over: the
    overlay, the last window, exists then. The download may still be under way."""
    sc.write_ini({"Display": {"DisplayOptions": 1}, "Links": {"Catalogue": catalogue_url}})
    proc = sc.start_zorvane()
    sc.wait_window("Tftrans", hidden=True, timeout=60)
    return proc


def download_over(sc: Scenario, host, connections: int = 1) -> None:
    """Waits until the host has taken `connections` connections in all and closed each, then
    until Wine has gone quiet: Zorvane has then done what the download's end asks, a save
    included, so a file that did not change will not."""
    _poll(lambda: (host.connections, host.open_connections), 30, 0.1, "the download to end",
          until=lambda c: c[0] >= connections and c[1] == 0)
    z.settle(sc)


def saved(sc: Scenario, content: bytes) -> None:
    """Waits until the download has left this catalogue in the file."""
    path = catalogue_file(sc)
    _poll(lambda: path.read_bytes() if path.exists() else None, 30, 0.1, "the catalogue to be saved",
          until=lambda got: got == content)


def exit_zorvane(sc: Scenario, proc, item=z.EXIT_WITH_APPS) -> None:
    z.menu(sc, item)
    assert proc.wait(20) == 0


class Panel(NamedTuple):
    entry: int
    rect: Rect
    name: str
    description: str
    more: Rect


def shown_panels(sc: Scenario) -> list[Panel]:
    """The entry panels the catalogue window shows, top to bottom."""
    win = sc.wait_window("TfOurApps")
    # "Close" is a flat button as well: only the panels' "MORE" id is theirs.
    groups = z.child_groups(sc, win.hwnd, "ZorvaneCataloguePanel",
                            lambda c: (c.cls == "Static" and c.id in (NAME, DESCRIPTION))
                            or (c.cls == "ZorvaneFlatButton" and c.id == MORE))
    panels = [Panel(p.id, p.rect, ids[NAME].text, ids[DESCRIPTION].text, ids[MORE].rect)
              for p, ids in groups if p.visible]
    return sorted(panels, key=lambda p: p.rect.top)


def open_catalogue_window(sc: Scenario):
    z.menu(sc, z.APPS)
    return sc.wait_window("TfOurApps")


def record_browser(sc: Scenario) -> Path:
    """Points Wine's browser launcher at a script that writes down every address it gets."""
    log = sc.dir / "browser.log"
    script = sc.dir / "browser.sh"
    script.write_text(f'#!/bin/sh\nprintf "%s\\n" "$@" >> "{log}"\n')
    script.chmod(0o755)
    sc.reg_add(r"HKCU\Software\Wine\WineBrowser", "Browsers", str(script))
    return log


def press_escape_on(sc: Scenario, cls: str) -> None:
    # Keys go to the foreground window once the desktop has the X focus.
    sc.xfocus("^shell - Wine desktop$")
    z.wait_front(sc, cls=cls)
    sc.key("Escape")


def test_served_catalogue_is_saved_listed_and_opened(scenario, pki):
    log = record_browser(scenario)
    with CatalogueServer(pki.cert, pki.key) as server, trusted(scenario, pki):
        server.serve(200, CATALOGUE)
        proc = start(scenario, server.url)
        saved(scenario, CATALOGUE)

        assert len(server.requests) == 1
        request = server.requests[0]
        assert (request.method, request.path) == ("GET", "/oapps/oapps.dat")
        assert request.headers.get("User-Agent") == "MyApp"
        assert request.headers.get("Pragma") == "no-cache"

        win = open_catalogue_window(scenario)
        assert win.title == "Quesmyr Software"
        panels = shown_panels(scenario)
        assert [(p.entry, p.name, p.description) for p in panels] == SHOWN
        # Stacked from the top of the list without a gap.
        entry_list = next(c for c in scenario.children(win.hwnd) if c.cls == "ZorvaneCatalogueList")
        assert panels[0].rect.top == entry_list.rect.top
        assert panels[1].rect.top == panels[0].rect.top + PANEL_HEIGHT

        shot = z.Picture(scenario)
        assert shot(win.rect.center[0], entry_list.rect.top - 5) == (89, 176, 255)  # header
        # Its caption, white, drawn from the client area's left edge after three blanks.
        header = Rect(entry_list.rect.left, entry_list.rect.top - 41, entry_list.rect.right,
                      entry_list.rect.top)
        caption = z.find_text(scenario, header, ("Segoe UI", 27, "ffffff", "59b0ff"),
                              "   Our Applications - Quesmyr Software")
        assert caption and caption[2] == header.left, caption
        assert shot(panels[0].more.left + 3, panels[0].more.top + 3) == (51, 121, 217)  # "MORE"

        # The ftp link first: had it been opened, its launch would be in the log before the
        # web page's.
        z.click_win(scenario, panels[1].more)
        z.click_win(scenario, panels[0].more)
        _poll(lambda: log.exists() and not z.programs_running(scenario, "winebrowser"), 20, 0.1,
              "the browser launch to end")
        assert log.read_text().splitlines() == ["http://apps.quesmyr.example/horse"]

        press_escape_on(scenario, "TfOurApps")
        scenario.wait_gone("TfOurApps")
        exit_zorvane(scenario, proc)


def test_failed_downloads_keep_the_earlier_copy(scenario, pki):
    with CatalogueServer(pki.cert, pki.key) as server, trusted(scenario, pki):
        server.serve(200, CATALOGUE)
        proc = start(scenario, server.url)
        saved(scenario, CATALOGUE)
        exit_zorvane(scenario, proc)

        # An error page, then an answer cut off before its announced length.
        for status, body, cut in [(404, b"<html><body>Not Found</body></html>", None),
                                  (200, b"[img]\r\ns1=1\r\n" + b"x" * 4000, 100)]:
            server.serve(status, body, cut)
            before = len(server.requests)
            proc = start(scenario, server.url)
            download_over(scenario, server, before + 1)
            assert len(server.requests) == before + 1
            assert catalogue_file(scenario).read_bytes() == CATALOGUE
            exit_zorvane(scenario, proc)

    # No server at all: the copy of the earlier run is what the window shows.
    proc = start(scenario, closed_port_url())
    z.settle(scenario)
    assert catalogue_file(scenario).read_bytes() == CATALOGUE
    win = open_catalogue_window(scenario)
    panels = shown_panels(scenario)
    assert [(p.entry, p.name, p.description) for p in panels] == SHOWN

    # Dragged wider by its right border, the window snaps back to 800 pixels.
    edge_x, middle_y = win.rect.right - 2, win.rect.center[1]
    scenario.drag(*scenario.win_to_x(edge_x, middle_y), *scenario.win_to_x(edge_x + 250, middle_y))
    win = _poll(lambda: scenario.wait_window("TfOurApps"), 5, 0.1, "the width to settle at 800",
                until=lambda w: w.rect.width == 800)
    # Made lower than the two entries, then three wheel notches down: 8 pixels each.
    centre_x, edge_y = win.rect.center[0], win.rect.bottom - 2
    scenario.drag(*scenario.win_to_x(centre_x, edge_y), *scenario.win_to_x(centre_x, edge_y - 250))
    _poll(lambda: scenario.wait_window("TfOurApps").rect.height, 5, 0.1, "the window to get lower",
          until=lambda height: height == win.rect.height - 250)
    scenario.mouse_move_win(*win.rect.center)
    scenario.xdotool("click", "--repeat", 3, "--delay", 50, 5)
    _poll(lambda: shown_panels(scenario)[0].rect.top, 5, 0.1, "the list to scroll",
          until=lambda top: top == panels[0].rect.top - 24)

    z.click_control(scenario, "TfOurApps", "Close")
    scenario.wait_gone("TfOurApps")
    exit_zorvane(scenario, proc)


def test_untrusted_and_silent_hosts_save_nothing(scenario, pki):
    with trusted(scenario, pki):
        # A certificate from an authority the prefix does not trust: refused at the handshake.
        with CatalogueServer(pki.rogue_cert, pki.rogue_key) as rogue:
            rogue.serve(200, CATALOGUE)
            proc = start(scenario, rogue.url)
            download_over(scenario, rogue)
            assert rogue.requests == []
            assert not catalogue_file(scenario).exists()
            exit_zorvane(scenario, proc, z.EXIT)  # no "Apps by Quesmyr" above it

        # A host that accepts and never answers (under Wine the secure handshake it leaves
        # hanging is never let go, so only the time tells whether Zorvane waited for it): the
        # lock key holds well within the download's deadline of the tray form's showing up.
        with SilentHost() as silent:
            scenario.write_ini({"Display": {"DisplayOptions": 1}, "Links": {"Catalogue": silent.url},
                                "Xy": {"x1": 600, "y1": 500, "x2": 1280, "y2": 1024}, "General": {"GoGo": 0}})
            tray_form = z.watch_window(scenario, "TStartForm")
            proc = scenario.start_zorvane()
            scenario.wait_window("Tftrans", hidden=True, timeout=60)
            scenario.key("ctrl+alt+i")
            z.wait_clip(scenario, Rect(600, 500, 1280, 1024))
            locked = time.monotonic()
            assert locked - tray_form() < DEADLINE, "the lock waited for the download"
            _poll(lambda: silent.accepted, 30, 0.1, "Zorvane to reach the host")
            scenario.key("ctrl+alt+i")
            z.wait_unclipped(scenario)
            assert not catalogue_file(scenario).exists()
            # The menu works and "Exit" ends the process, the download's thread still held.
            exit_zorvane(scenario, proc, z.EXIT)
            assert not catalogue_file(scenario).exists()

    # The trust ended with the block: the authority's own certificate is refused now.
    with CatalogueServer(pki.cert, pki.key) as server:
        server.serve(200, CATALOGUE)
        proc = start(scenario, server.url)
        download_over(scenario, server)
        assert server.requests == []
        assert not catalogue_file(scenario).exists()
        exit_zorvane(scenario, proc, z.EXIT)


def test_a_slow_host_holds_up_neither_start_up_nor_the_keys(scenario, pki):
    area = Rect(600, 500, 1280, 1024)
    with CatalogueServer(pki.cert, pki.key) as server, trusted(scenario, pki):
        release = server.hold(200, CATALOGUE)
        scenario.write_ini({"Display": {"DisplayOptions": 1}, "Links": {"Catalogue": server.url},
                            "Xy": {"x1": 600, "y1": 500, "x2": 1280, "y2": 1024}, "General": {"GoGo": 0}})
        proc = scenario.start_zorvane()
        scenario.wait_window("Tftrans", hidden=True, timeout=60)
        scenario.key("ctrl+alt+i")
        z.wait_clip(scenario, area)
        # All that while the download is still under way: had start-up waited for it, Zorvane
        # would have given up on the host by now, and the host seen its connection close.
        assert server.closed == [], "the lock came only after Zorvane had given up on the download"
        assert not catalogue_file(scenario).exists()
        scenario.key("ctrl+alt+i")
        z.wait_unclipped(scenario)

        # The answer comes: saved, and "Apps by Quesmyr" is in the menu from now on.
        release.set()
        saved(scenario, CATALOGUE)
        open_catalogue_window(scenario)
        assert [(p.entry, p.name, p.description) for p in shown_panels(scenario)] == SHOWN
        z.click_control(scenario, "TfOurApps", "Close")
        scenario.wait_gone("TfOurApps")
        exit_zorvane(scenario, proc)


def earlier_copy(sc: Scenario) -> Path:
    """The catalogue file as an earlier run left it."""
    path = catalogue_file(sc)
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(CATALOGUE)
    return path


def test_only_a_body_whose_end_is_known_is_saved(scenario, pki):
    path = earlier_copy(scenario)
    half = len(NEWER) // 2
    # Zorvane asks for HTTP/1.0, whose answers come with a length or with none; these hosts may
    # still answer otherwise. Under Wine the internet service reads a chunked body as whole
    # however it ends, so chunks say nothing of where the body ends.
    rows = [
        ("half the body with no length, then the connection closes", "none", half, False),
        ("chunks, and the connection closes before the last, empty one", "chunked", half, False),
        ("chunks, and the connection closes inside the second", "chunked", half + 10, False),
        ("whole chunks, which nothing tells from cut ones", "chunked", None, False),
        # Chunks, cut, to an HTTP/1.1 request; the whole body and its length to an HTTP/1.0 one.
        ("a host that streams", "streamed", half, True),
    ]
    with CatalogueServer(pki.cert, pki.key) as server, trusted(scenario, pki):
        for what, framing, cut, whole in rows:
            server.serve(200, NEWER, cut, framing=framing)
            before = server.connections
            proc = start(scenario, server.url)
            if whole:
                saved(scenario, NEWER)
            else:
                download_over(scenario, server, before + 1)
                assert path.read_bytes() == CATALOGUE, what
            exit_zorvane(scenario, proc)
        assert len(server.requests) == len(rows)


def test_a_trickling_host_is_let_go_at_the_deadline(scenario, pki):
    path = earlier_copy(scenario)
    interval = 2.0
    with CatalogueServer(pki.cert, pki.key) as server, trusted(scenario, pki):
        # The whole answer announced at once, then its body one byte every two seconds: each
        # wait for the network is short, the whole download would take minutes.
        server.serve(200, NEWER, drip=interval)
        proc = start(scenario, server.url)
        _poll(lambda: len(server.requests), 30, 0.1, "the request", until=lambda n: n == 1)
        assert server.connections == 1
        # Zorvane closes its connection once the deadline has passed; the server notices at its
        # next byte at the latest.
        opened = server.accepted[0]
        _poll(lambda: server.open_connections, opened + DEADLINE + interval + 2.0 - time.monotonic(), 0.1,
              "Zorvane to close its connection to the host", until=lambda n: n == 0)
        assert server.closed[0] - opened >= DEADLINE - 0.5  # not given up early
        assert path.read_bytes() == CATALOGUE
        exit_zorvane(scenario, proc)
        assert path.read_bytes() == CATALOGUE


def test_refused_save_leaves_the_earlier_copy_whole(scenario, pki):
    path = catalogue_file(scenario)
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(CATALOGUE)
    # Another program keeps the earlier copy open until the test lets it go: the system refuses
    # to replace it for longer than Zorvane tries.
    release = scenario.dir / "release"
    holder = z.hold_file(scenario, path, release)
    with CatalogueServer(pki.cert, pki.key) as server, trusted(scenario, pki):
        server.serve(200, b"[img]\r\ns1=1\r\n[title]\r\nN1=Newer\r\n")
        scenario.write_ini({"Display": {"DisplayOptions": 1}, "Links": {"Catalogue": server.url}})
        proc = scenario.start_zorvane()
        box = scenario.wait_window("#32770", "Zorvane", timeout=60)
        texts = [c.text for c in scenario.children(box.hwnd)]
        # The path, then the reason of the call that failed: the replace, refused.
        assert any(t.startswith('Cannot create file "C:\\') and t.endswith('\\oaps.dat". Access denied.')
                   for t in texts), texts
        z.click_control(scenario, "#32770", "OK")
        scenario.wait_window("Tftrans", hidden=True)
        release.write_bytes(b"")
        assert holder.wait(30) == 0
        assert server.requests and path.read_bytes() == CATALOGUE
        # The new copy that could not take its place is gone.
        assert sorted(p.name for p in path.parent.iterdir()) == ["Zorvane.cfg", "oaps.dat"]
        # The entries are not read after a failed save: the window is empty.
        open_catalogue_window(scenario)
        assert shown_panels(scenario) == []
        exit_zorvane(scenario, proc)


def test_redirects_stay_on_https_and_no_cookie_is_sent(scenario, pki):
    # Every answer of the https host hands the client a cookie that would last.
    cookie = {"Set-Cookie": "visitor=zorvane-test; Expires=Fri, 01 Jan 2100 00:00:00 GMT; Path=/"}
    with CatalogueServer(pki.cert, pki.key) as server, CatalogueServer(None, None) as plain, \
            trusted(scenario, pki):
        server.serve(200, CATALOGUE, headers=cookie)
        plain.serve(200, CATALOGUE)
        # A valid catalogue behind a redirect to plain http, where anyone on the way could have
        # changed it: counted as a failed download.
        server.redirect("/downgraded/oapps.dat", plain.url, headers=cookie)
        proc = start(scenario, server.url_of("/downgraded/oapps.dat"))
        download_over(scenario, server)
        download_over(scenario, plain, 0)
        assert [r.path for r in server.requests] == ["/downgraded/oapps.dat"]
        assert not catalogue_file(scenario).exists()
        exit_zorvane(scenario, proc, z.EXIT)

        # Another https address is fine.
        server.redirect("/moved/oapps.dat", server.url, headers=cookie)
        proc = start(scenario, server.url_of("/moved/oapps.dat"))
        saved(scenario, CATALOGUE)
        assert [r.path for r in server.requests][1:] == ["/moved/oapps.dat", "/oapps/oapps.dat"]
        exit_zorvane(scenario, proc)

    # The cookies offered on the way were never sent back, in the same run or a later one.
    sent = [(r.path, r.headers["Cookie"]) for r in server.requests + plain.requests
            if "Cookie" in r.headers]
    assert sent == []

