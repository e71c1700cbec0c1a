"""A fresh clone of the repository, in a folder with nothing beside it, has everything the
two-monitor scenarios need: their X servers start from the clone alone."""

import subprocess
import sys

import pytest

from harness import REPO


def test_a_fresh_clone_starts_both_two_monitor_displays(tmp_path):
    if subprocess.run(["git", "-C", str(REPO), "rev-parse"], capture_output=True).returncode != 0:
        pytest.skip("not a git checkout")
    clone = tmp_path / "zorvane"
    subprocess.run(["git", "clone", "-q", str(REPO), str(clone)], check=True, timeout=120)
    assert not (tmp_path / "shared").exists()
    start_both = """
import sys
from pathlib import Path
import harness
for name in ("dual", "dual-left"):
    proc, display = harness.start_x_server(harness.LAYOUTS[name], Path(sys.argv[1]) / name)
    harness._terminate(proc)
    print(name, display)
"""
    run = subprocess.run([sys.executable, "-c", start_both, str(tmp_path / "logs")],
                         cwd=clone / "tests/e2e", capture_output=True, text=True, timeout=180)
    assert run.returncode == 0, run.stderr
    assert [line.split()[0] for line in run.stdout.splitlines()] == ["dual", "dual-left"]
