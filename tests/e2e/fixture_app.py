"""fixture_windows.exe, another program with windows of its own, for the picker's scenarios and
its benchmark: copied into the scenario, started with the windows asked for, and told to move,
hide or close them, or to stop answering."""

from __future__ import annotations

import os
import shutil

import harness
from harness import Rect, _poll

TOOLS = harness.PROBE_EXE.parent
FIXTURE_FILL = (0, 200, 90)  # the fixture icon's colour (tools/make_fixture_icon.py)


def windows_path(path) -> str:
    return "Z:" + str(path).replace("/", "\\")


class Fixture:
    """A copy of the fixture program under the scenario's "apps" folder (or `folder`), with
    these windows (title, outer rectangle), numbered in this order for its commands. With
    `announce_moves` its windows raise the location-change event of each move themselves, as
    Windows does; with `announce_front` the foreground event when brought to the front. With
    `child_of` (a window handle, a class name) its windows are child windows of that class inside
    that window of another program, placed in its client area. A copy already there is started again as one more process, told apart by
    `instance` for its commands. With `runner`, that starts it (given the exe and its arguments)
    in place of the scenario, as another program would."""

    def __init__(self, sc: harness.Scenario, windows: list[tuple[str, Rect]], plain: bool = False,
                 name: str | None = None, announce_moves: bool = False, folder: str = "apps",
                 instance: str = "", announce_front: bool = False,
                 child_of: tuple[int, str] | None = None, runner=None):
        source = TOOLS / ("fixture_windows_plain.exe" if plain else "fixture_windows.exe")
        folder = sc.dir / folder
        folder.mkdir(exist_ok=True)
        self.sc = sc
        self.exe = folder / (name or source.name)
        if not self.exe.exists():  # never overwrite a program that runs
            shutil.copy(source, self.exe)
        self.commands = folder / f"{self.exe.stem}{instance}.commands"
        args = [f"{r.left},{r.top},{r.width},{r.height},{title}" for title, r in windows]
        options = (["--announce-moves"] if announce_moves else []) + (["--announce-front"] if announce_front else [])
        if child_of:
            options += ["--child-of", f"{child_of[0]:x}", child_of[1]]
        self.process = (runner or sc.run_exe)(self.exe, "--commands", windows_path(self.commands), *options, *args)
        wanted = sorted(title for title, _ in windows)

        def all_open():
            if child_of:
                titles = [c.text for c in sc.children(child_of[0]) if c.cls == child_of[1]]
            else:
                titles = [w.title for w in sc.find("ZvFixtureWindow")]
            return all(titles.count(t) >= wanted.count(t) for t in set(wanted))

        _poll(all_open, 30, 0.1, f"the windows of {self.exe.name}")

    @property
    def path(self) -> str:
        """The executable's path as Windows names it."""
        return windows_path(self.exe)

    def command(self, line: str) -> None:
        """Hands the program one command and waits until it has taken it."""
        staged = self.commands.with_suffix(".staged")
        staged.write_text(line + "\n")
        os.replace(staged, self.commands)
        _poll(lambda: not self.commands.exists(), 10, 0.02, f"the fixture to run {line!r}")
