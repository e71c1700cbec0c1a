"""Saving the settings past what Windows machines put in the way — the real exe under Wine: a
folder or a read-only file with the name the temporary copy once had, and another program (a
scanner, an indexer) holding Zorvane.cfg open for a moment."""

from __future__ import annotations

import pytest

import zorvane as z
from harness import Scenario, _poll


def message_boxes(sc: Scenario) -> list[list[str]]:
    return [[c.text for c in sc.children(w.hwnd)] for w in sc.find("#32770")]


def wait_stored(sc: Scenario, section: str, key: str, value: str, timeout: float = 10) -> None:
    seen: dict = {}

    def stored() -> bool:
        seen["file"] = sc.ini_path().read_bytes() if sc.ini_path().exists() else None
        return (sc.read_ini() or {}).get(section, {}).get(key) == value

    try:
        _poll(stored, timeout, 0.1, f"[{section}] {key}={value} in Zorvane.cfg")
    except TimeoutError as e:
        raise TimeoutError(f"{e}; the file held {seen.get('file')!r}, "
                           f"message boxes {message_boxes(sc)}") from None


def settings_folder(sc: Scenario) -> list[str]:
    return sorted(p.name for p in sc.settings_dir().iterdir())


@pytest.mark.parametrize("leftover", ["folder", "read-only file"])
def test_a_leftover_temporary_name_does_not_block_saving(scenario, leftover):
    sc = scenario
    blocker = sc.ini_path().with_name("Zorvane.cfg.tmp")
    blocker.parent.mkdir(parents=True, exist_ok=True)
    if leftover == "folder":
        blocker.mkdir()
    else:
        blocker.write_bytes(b"left over")
        blocker.chmod(0o444)
    z.start(sc)
    z.menu(sc, z.MARK)
    wait_stored(sc, "Config", "Mark", "1")
    z.settle(sc)
    assert message_boxes(sc) == []  # no "Unable to write" box
    # The leftover is as it was, and the save left nothing of its own behind.
    assert blocker.is_dir() if leftover == "folder" else blocker.read_bytes() == b"left over"
    assert settings_folder(sc) == ["Zorvane.cfg", "Zorvane.cfg.tmp"]
    # A second save goes the same way.
    z.menu(sc, z.MARK)
    wait_stored(sc, "Config", "Mark", "0")
    assert settings_folder(sc) == ["Zorvane.cfg", "Zorvane.cfg.tmp"]


def test_a_save_waits_for_a_program_that_holds_the_file_a_moment(scenario):
    sc = scenario
    z.start(sc)
    # The other program lets go a fifth of a second after Zorvane's new copy appears: by then
    # Zorvane has tried to put it in place and been refused.
    new_copy = sc.ini_path().with_name("Zorvane.cfg.1.tmp")
    holder = z.hold_file(sc, sc.ini_path(), new_copy, delay_ms=200)
    z.menu(sc, z.MARK)
    wait_stored(sc, "Config", "Mark", "1")
    assert holder.wait(30) == 0
    z.settle(sc)
    assert message_boxes(sc) == []
    assert settings_folder(sc) == ["Zorvane.cfg"]
