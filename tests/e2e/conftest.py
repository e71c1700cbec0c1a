"""Fixtures for the end-to-end scenarios.

    @pytest.mark.layout("dual-left")        # "single" (default), "dual", "dual-left", "triple"
    def test_something(scenario):
        scenario.start_zorvane()
        ...
"""

import re
import sys
from pathlib import Path

import pytest

sys.path.insert(0, str(Path(__file__).resolve().parent))

import harness  # noqa: E402


def pytest_configure(config):
    config.addinivalue_line("markers", "layout(name): screen layout of the scenario fixture")


@pytest.hookimpl(tryfirst=True)
def pytest_sessionstart(session):
    # Every Wine template is booted before the first scenario starts, by the run's controller
    # alone: a boot takes both cores for half a minute, and scenarios of another worker that run
    # beside it wait out their time limits.
    if hasattr(session.config, "workerinput"):
        return
    for name in harness.TEMPLATE_REG:
        harness.ensure_template(name)


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item, call):
    # Lets the fixture know at teardown whether the test failed, to keep a screenshot.
    outcome = yield
    report = outcome.get_result()
    setattr(item, f"rep_{report.when}", report)


@pytest.fixture
def scenario(request):
    marker = request.node.get_closest_marker("layout")
    layout = marker.args[0] if marker else "single"
    sc = harness.Scenario(layout, name=re.sub(r"\W+", "_", request.node.name))
    sc.start()
    try:
        yield sc
    finally:
        rep = getattr(request.node, "rep_call", None)
        failed = rep is None or rep.failed  # no call report: setup or the call itself broke
        if failed:
            try:
                shot = sc.screenshot(sc.dir / "failure.png")
                request.node.add_report_section("teardown", "scenario",
                                                f"kept {sc.dir} ({shot.name})")
            except Exception:  # the display may be what failed
                pass
        sc.stop(keep_logs=failed)
