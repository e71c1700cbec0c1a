"""The command line, the real exe under Wine: --launch starts a program held while it is in front
and ends with it, giving back its exit code, whether this process is the resident Zorvane or one
already runs; the verbs drive the running Zorvane and start nothing when none runs; a wrong line
shows the usage and ends with 2."""

from __future__ import annotations

import shutil

import pytest

import harness
import zorvane as z
from fixture_app import Fixture, windows_path
from harness import Rect, _poll

QUARRY = [("Quarry Game", Rect(200, 150, 600, 450))]  # a title with a blank: the arguments go on as written
OTHER = [("Other", Rect(700, 500, 1100, 800))]


def launched(sc, *hold: str, resident: bool):
    """Quarry started by `Zorvane.exe --launch [hold] -- quarry.exe …` from a folder with a blank
    in its name; with `resident`, that process is the resident Zorvane."""
    zorvane = None

    def runner(exe, *args):
        nonlocal zorvane
        line = ("--launch", *hold, "--", windows_path(exe), *args)
        zorvane = z.start(sc, args=line) if resident else sc.start_zorvane(*line)
        return zorvane

    quarry = Fixture(sc, QUARRY, name="quarry.exe", folder="Games Quarry", runner=runner)
    return quarry, zorvane


def held_while_in_front(sc, quarry: Fixture) -> None:
    other = Fixture(sc, OTHER, name="other.exe", folder="elsewhere")
    quarry.command("front 0")
    z.wait_front(sc, title="Quarry Game")
    z.wait_clip(sc, sc.client_rect(sc.wait_window(title="Quarry Game").hwnd))
    other.command("front 0")
    z.wait_front(sc, title="Other")
    z.wait_unclipped(sc)
    quarry.command("front 0")
    z.wait_front(sc, title="Quarry Game")
    z.wait_clip(sc, sc.client_rect(sc.wait_window(title="Quarry Game").hwnd))


def test_launch_holds_the_program_and_ends_with_its_exit_code(scenario):
    sc = scenario
    quarry, zorvane = launched(sc, "--hold", "inner", resident=True)
    assert sc.find("TStartForm", hidden=True), "the launching process is the resident Zorvane"
    quarry.command("cwd")
    cwd = quarry.commands.with_suffix(".commands.cwd")
    folder = _poll(lambda: cwd.exists() and cwd.read_bytes().decode("utf-16-le"), 10, 0.05, "the program's folder")
    assert folder.rstrip("\\").lower() == windows_path(quarry.exe.parent).lower()
    held_while_in_front(sc, quarry)

    quarry.command("quit 7")
    assert zorvane.wait(timeout=30) == 7
    z.wait_unclipped(sc)
    assert sc.find("TStartForm", hidden=True) == []
    assert not (sc.settings_dir() / "Programs.ini").exists(), "a launch stores nothing"


def test_launch_through_the_running_zorvane(scenario):
    sc = scenario
    resident = z.start(sc)
    quarry, launcher = launched(sc, resident=False)  # the default hold: the inside
    held_while_in_front(sc, quarry)
    assert len(sc.find("TStartForm", hidden=True)) == 1, "the launcher is no second resident"

    quarry.command("quit 7")
    assert launcher.wait(timeout=30) == 7
    z.wait_unclipped(sc)
    assert resident.poll() is None
    z.open_menu(sc)  # the resident one still answers
    sc.key("Escape")


def test_verbs_drive_the_running_zorvane_and_start_nothing_alone(scenario):
    sc = scenario
    assert sc.start_zorvane("--toggle").wait(timeout=30) == 1
    assert sc.find("TStartForm", hidden=True) == [] and sc.find("#32770") == []

    resident = z.start(sc)
    primary = sc.monitors()[0]
    assert sc.start_zorvane("--toggle").wait(timeout=30) == 0
    z.wait_clip(sc, primary)
    assert sc.start_zorvane("--toggle").wait(timeout=30) == 0
    z.wait_unclipped(sc)
    assert sc.start_zorvane("--lock").wait(timeout=30) == 0
    z.wait_clip(sc, primary)
    assert sc.start_zorvane("--lock").wait(timeout=30) == 0
    z.clip_holds(sc, primary)
    assert sc.start_zorvane("--exit").wait(timeout=30) == 0
    assert resident.wait(timeout=30) == 0
    z.wait_unclipped(sc)


@pytest.mark.parametrize("args, first_line, code", [
    (("--frobnicate",), "Unknown option: --frobnicate", 2),
    (("--launch",), "No program after --", 2),
    (("--launch", "--hold", "sideways", "--", "C:\\x.exe"), "Unknown hold: sideways", 2),
    (("/?",), "Usage:", 0),
])
def test_help_and_wrong_lines_show_the_usage(scenario, args, first_line, code):
    sc = scenario
    proc = sc.start_zorvane(*args)
    box = sc.wait_window("#32770", "Zorvane", timeout=30)
    text = next(c.text for c in sc.children(box.hwnd) if "Usage:" in c.text)
    assert text.splitlines()[0] == first_line
    assert "--launch [--hold window|inner|monitor]" in text
    assert proc.poll() is None, "the exit code comes once the box is closed"
    z.click_control(sc, "#32770", "OK")
    assert proc.wait(timeout=30) == code
    assert sc.find("TStartForm", hidden=True) == []


def test_a_program_that_cannot_be_started_says_so(scenario):
    sc = scenario
    proc = sc.start_zorvane("--launch", "--", "C:\\Games\\Nowhere\\missing.exe")
    box = sc.wait_window("#32770", "Zorvane", timeout=30)
    assert any('Cannot start "C:\\Games\\Nowhere\\missing.exe".' in c.text for c in sc.children(box.hwnd))
    z.click_control(sc, "#32770", "OK")
    assert proc.wait(timeout=30) == 1
    assert sc.find("TStartForm", hidden=True) == []


def wait_exit(proc, code: int) -> None:
    assert proc.wait(timeout=60) == code


@pytest.mark.parametrize("resident", [False, True], ids=["launcher beside a resident", "launcher is the resident"])
def test_a_waiting_launch_lets_the_next_zorvane_start_and_answer(scenario, resident):
    sc = scenario
    first = None if resident else z.start(sc)
    quarry, launcher = launched(sc, resident=resident)
    held_while_in_front(sc, quarry)
    # Exit while the program still runs: the launcher waits on, without the instance name or the pipe.
    wait_exit(sc.start_zorvane("--exit"), 0)
    if first:
        wait_exit(first, 0)
    z.wait_unclipped(sc)
    _poll(lambda: sc.find("TStartForm", hidden=True) == [], 30, 0.1, "the tray window to go")
    assert launcher.poll() is None

    second = z.start(sc)
    assert second.poll() is None, "a new Zorvane starts"
    wait_exit(sc.start_zorvane("--toggle"), 0)
    z.wait_clip(sc, sc.monitors()[0])
    wait_exit(sc.start_zorvane("--toggle"), 0)
    z.wait_unclipped(sc)

    quarry.command("quit 7")
    wait_exit(launcher, 7)
    assert second.poll() is None
    wait_exit(sc.start_zorvane("--exit"), 0)
    wait_exit(second, 0)


PLANTED = [("Planted", Rect(300, 200, 700, 500))]


@pytest.mark.parametrize("where", ["zorvane's folder", "current folder"])
def test_a_bare_name_never_starts_a_program_planted_beside_zorvane_or_in_the_current_folder(scenario, where):
    sc = scenario
    # The program meant: in a folder of the PATH.
    real = Fixture(sc, [], name="quarry.exe", folder="games", runner=lambda exe, *a: None)
    sc.env["WINEPATH"] = windows_path(real.exe.parent)
    zorvane_copy = sc.dir / "tools" / "Zorvane.exe"
    zorvane_copy.parent.mkdir()
    shutil.copy(harness.ZORVANE_EXE, zorvane_copy)
    if where == "zorvane's folder":
        shutil.copy(real.exe, zorvane_copy.parent / "quarry.exe")
    else:
        # The system's own switch that takes the current folder out of a program search.
        sc.env["NoDefaultCurrentDirectoryInExePath"] = "1"
        shutil.copy(real.exe, sc.dir / "quarry.exe")  # the folder Zorvane is started in

    commands = sc.dir / "games" / "quarry.commands"
    (title, r), = QUARRY
    proc = z.start(sc, exe=zorvane_copy, args=("--launch", "--", "quarry", "--commands", windows_path(commands),
                                               f"{r.left},{r.top},{r.width},{r.height},{title}"))
    sc.wait_window(title="Quarry Game", timeout=60)
    real.commands = commands
    real.command("cwd")
    cwd = commands.with_suffix(".commands.cwd")
    folder = _poll(lambda: cwd.exists() and cwd.read_bytes().decode("utf-16-le"), 10, 0.05, "the program's folder")
    assert folder.rstrip("\\").lower() == windows_path(real.exe.parent).lower()
    real.command("quit 3")
    wait_exit(proc, 3)


@pytest.mark.parametrize("how", ["a PATH longer than MAX_PATH", "a given path of MAX_PATH or more"])
def test_names_and_search_paths_of_any_length_find_the_program(scenario, how):
    sc = scenario
    real = Fixture(sc, [], name="quarry.exe", folder="games", runner=lambda exe, *a: None)
    folder = windows_path(real.exe.parent)
    if how == "a PATH longer than MAX_PATH":
        # Folders that are not there first: the search reads the whole variable.
        sc.env["WINEPATH"] = ";".join([f"C:\\Nowhere\\Folder number {i} of a long search path" for i in range(12)]
                                      + [folder])
        name = "quarry"
    else:
        # The process starts from the path this names, which is short: Wine starts no program
        # whose own path is MAX_PATH or more, even by its short name.
        name = folder + "\\deeper\\.." * 30 + "\\quarry.exe"
    assert len(sc.env.get("WINEPATH", name)) >= 260
    commands = real.exe.with_suffix(".commands")
    (title, r), = QUARRY
    proc = z.start(sc, args=("--launch", "--", name, "--commands", windows_path(commands),
                             f"{r.left},{r.top},{r.width},{r.height},{title}"))
    sc.wait_window(title="Quarry Game", timeout=60)
    real.commands = commands
    real.command("quit 5")
    wait_exit(proc, 5)


@pytest.mark.parametrize("args, said, code", [
    (("--frobnicate",), "Unknown option: --frobnicate", 2),
    (("/?",), "Usage:", 0),
    (("--launch", "--", "C:\\Games\\Nowhere\\missing.exe"), 'Cannot start "C:\\Games\\Nowhere\\missing.exe".', 1),
], ids=["wrong line", "help", "failed start"])
def test_started_from_a_console_it_prints_there_and_shows_no_box(scenario, args, said, code):
    sc = scenario
    # A command prompt runs Zorvane and waits for it, as a script would.
    rc, out = sc.run_console([harness.wine_loader(harness.ZORVANE_EXE), "cmd", "/c",
                              windows_path(harness.ZORVANE_EXE), *args], timeout=60, with_stderr=True)
    assert said in out
    assert rc == code
    assert sc.find("#32770") == [] and sc.find("TStartForm", hidden=True) == []


# The messages the tray window once took commands by: a verb in the low word (Lock 2, Exit 7),
# and a launched program's end with its process id.
OLD_COMMAND, OLD_ENDED = 0x8002, 0x8003


def test_messages_from_another_program_command_nothing(scenario):
    sc = scenario
    quarry, zorvane = launched(sc, resident=True)
    other = Fixture(sc, OTHER, name="other.exe", folder="elsewhere")
    other.command("front 0")
    z.wait_front(sc, title="Other")
    z.wait_unclipped(sc)
    tray = sc.find("TStartForm", hidden=True)[0].hwnd
    quarry_pid = sc.probe("pid", hex(sc.wait_window(title="Quarry Game").hwnd)).strip()
    for message, wparam in [(OLD_COMMAND, 2), (OLD_ENDED, quarry_pid), (OLD_COMMAND, 7)]:
        sc.probe("post", hex(tray), hex(message), str(wparam), "0")
    z.settle(sc)
    z.clip_holds(sc, z.screen_rect(sc))
    assert zorvane.poll() is None, "no Exit, and the program it waits for has not ended"
    # The launched program is still held.
    quarry.command("front 0")
    z.wait_front(sc, title="Quarry Game")
    z.wait_clip(sc, sc.client_rect(sc.wait_window(title="Quarry Game").hwnd))
    quarry.command("quit 5")
    wait_exit(zorvane, 5)

