"""Runs the real Zorvane.exe under Wine on an X display of its own and drives it from outside,
as a user would: pointer and keys through xdotool, window state through probe.exe.

Each Scenario gets its own X server (Xvfb, or Xorg with two dummy monitors), its own Wine prefix
(a hard-link clone of a template booted once per run) and its own HOME, and leaves no process
behind when it stops.
"""

from __future__ import annotations

import fcntl
import functools
import hashlib
import itertools
import os
import pwd
import re
import select
import shutil
import signal
import subprocess
import tempfile
import time
from dataclasses import dataclass
from pathlib import Path
from typing import Iterable, Mapping, NamedTuple

REPO = Path(__file__).resolve().parents[2]
XORG_CONFIGS = Path(__file__).resolve().parent / "xorg"


def _repo_path(env: str, default: str) -> Path:
    p = Path(os.environ.get(env, default))
    return p if p.is_absolute() else REPO / p


WINE32 = "/usr/lib/wine/wine"
WINE64 = "/usr/lib/wine/wine64"
WINESERVER = (os.environ.get("ZORVANE_WINESERVER") or shutil.which("wineserver")
              or "/usr/lib/wine/wineserver")


@functools.lru_cache(maxsize=None)
def can_run_32bit() -> bool:
    """False on kernels without 32-bit user mode, where Wine's 32-bit loader cannot start."""
    try:
        return subprocess.run([WINE32, "--version"], capture_output=True,
                              timeout=30).returncode == 0
    except OSError:
        return False


@functools.lru_cache(maxsize=None)
def runs_32bit_natively() -> bool:
    """False also where Wine's 32-bit loader answers only through an emulator
    (scripts/x86-emulation.sh): there every 32-bit process is minutes slower."""
    status = subprocess.run(["bash", str(REPO / "scripts/x86-emulation.sh"), "status"],
                            capture_output=True, text=True, timeout=60).stdout.strip()
    return status == "native"


def _default_build() -> str:
    # The 32-bit build is the product; its 64-bit twin stands in where 32-bit code cannot run.
    win32 = REPO / "build/win32/src/win32/Zorvane.exe"
    if win32.exists() and runs_32bit_natively():
        return "build/win32"
    if (REPO / "build/win64/src/win32/Zorvane.exe").exists():
        return "build/win64"
    return "build/win32"


_BUILD = os.environ.get("ZORVANE_BUILD") or _default_build()
ZORVANE_EXE = _repo_path("ZORVANE_EXE", f"{_BUILD}/src/win32/Zorvane.exe")
PROBE_EXE = _repo_path("ZORVANE_PROBE", f"{_BUILD}/tests/e2e/tools/probe.exe")
WORK = _repo_path("ZORVANE_E2E_WORK", "build/e2e")
KEEP = os.environ.get("ZORVANE_E2E_KEEP") == "1"  # keep whole scenario dirs, prefix included

PROBE_END = "probe: end"  # the probe's last line once it has run its command

@functools.lru_cache(maxsize=None)
def source_version() -> tuple[int, int, int, int]:
    """The version the sources give the exe (res/version.h), as four numbers."""
    text = (REPO / "res/version.h").read_text()
    return tuple(int(re.search(rf"#define ZORVANE_VERSION_{part} (\d+)", text).group(1))
                 for part in ("MAJOR", "MINOR", "PATCH", "BUILD"))


def version_text() -> str:
    """The version as About shows it: "8.6.0.1"."""
    return ".".join(map(str, source_version()))


# Menu geometry of Wine's popup menus, measured with an owner-drawn menu: the first item starts
# 3 px below the top of the #32768 window.
MENU_BORDER = 3
MENU_ITEM_H = 22
MENU_SEPARATOR_H = 8


class HarnessError(RuntimeError):
    pass


class Rect(NamedTuple):
    left: int
    top: int
    right: int
    bottom: int

    @property
    def center(self) -> tuple[int, int]:
        return (self.left + self.right) // 2, (self.top + self.bottom) // 2

    @property
    def width(self) -> int:
        return self.right - self.left

    @property
    def height(self) -> int:
        return self.bottom - self.top

    def contains(self, x: int, y: int) -> bool:
        return self.left <= x < self.right and self.top <= y < self.bottom


@dataclass(frozen=True)
class Window:
    hwnd: int
    rect: Rect
    cls: str
    title: str
    visible: bool = True


@dataclass(frozen=True)
class Control:
    hwnd: int
    rect: Rect
    cls: str
    text: str
    visible: bool
    enabled: bool
    id: int
    state: int | None  # check state, selection or position where the class has one


@dataclass(frozen=True)
class Layered:
    exstyle: int
    key: int | None  # COLORREF 0x00BBGGRR
    alpha: int | None
    flags: int | None


@dataclass(frozen=True)
class Layout:
    name: str
    template: str
    size: tuple[int, int]  # X screen size
    x_offset: int  # Windows x = X x - x_offset
    xorg_conf: str | None = None


LAYOUTS = {
    "single": Layout("single", "single", (1280, 1024), 0),
    "dual": Layout("dual", "dual", (2304, 1024), 0, "xorg-dual.conf"),
    "dual-left": Layout("dual-left", "dual", (2304, 1024), 1024, "xorg-dual-left.conf"),
    # Three monitors in an L: the primary, one to its right and one below it.
    "triple": Layout("triple", "dual", (2304, 1624), 0, "xorg-triple.conf"),
}

# Registry of each template, imported after the first boot. ShowCrashDialog off: a crash must end
# the process rather than leave a dialog waiting on a display nobody looks at.
_COMMON_REG = """\
[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]
"ShowCrashDialog"=dword:00000000
"""
TEMPLATE_REG = {
    "single": _COMMON_REG + """
[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]
"Desktop"="shell"

[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]
"shell"="1280x1024"
""",
    # Without a virtual desktop; Wine 8 crashes on the dummy driver unless both are off.
    "dual": _COMMON_REG + """
[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]
"UseXVidMode"="N"
"UseXRandR"="N"
""",
}

# Files wineserver rewrites in place: a clone gets real copies so the template stays untouched.
_PRIVATE_FILES = ("system.reg", "user.reg", "userdef.reg", ".update-timestamp")


# --------------------------------------------------------------------------------------------
# Processes and Wine


def _pe_machine(exe: Path) -> int:
    with open(exe, "rb") as f:
        head = f.read(4096)
    off = int.from_bytes(head[0x3C:0x40], "little")
    if head[:2] != b"MZ" or head[off:off + 4] != b"PE\0\0":
        raise HarnessError(f"{exe} is not a PE executable")
    return int.from_bytes(head[off + 4:off + 6], "little")


@functools.lru_cache(maxsize=None)
def wine_loader(exe: Path) -> str:
    """The Wine loader matching the executable's architecture."""
    override = os.environ.get("ZORVANE_WINE")
    if override:
        return override
    machine = _pe_machine(exe)
    if machine == 0x8664:
        return WINE64
    if machine == 0x14C:
        if not can_run_32bit():
            raise HarnessError(f"{exe} is 32-bit, and this kernel runs no 32-bit code: "
                               "test the 64-bit build (ZORVANE_EXE, ZORVANE_PROBE)")
        return WINE32
    raise HarnessError(f"{exe}: unsupported PE machine {machine:#x}")


def _boot_loader() -> str:
    # A 64-bit prefix runs both kinds of executable where the kernel allows 32-bit code.
    return WINE64 if os.access(WINE64, os.X_OK) else WINE32


def _wine_env(prefix: Path, display: int, home: Path) -> dict[str, str]:
    # No TMPDIR: Debian's Wine would then look for the server folder we name (in /tmp) there.
    env = {k: v for k, v in os.environ.items()
           if not k.startswith(("WINE", "DBUS_", "XDG_", "WAYLAND")) or k == "WINELOADER"}
    env.pop("DISPLAY", None)
    env.pop("TMPDIR", None)
    env.update(
        WINEPREFIX=str(prefix),
        DISPLAY=f":{display}",
        HOME=str(home),
        XDG_RUNTIME_DIR=str(home),
        WINEDEBUG=os.environ.get("ZORVANE_E2E_WINEDEBUG", "-all"),
        # No menu entries in HOME, and no Mono/Gecko install dialogs waiting for a click.
        WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d",
        # Wine names the profile folder after the user: the same name at boot and in clones.
        USER=pwd.getpwuid(os.getuid()).pw_name,
        LOGNAME=pwd.getpwuid(os.getuid()).pw_name,
        LANG="C.UTF-8",
        LC_ALL="C.UTF-8",
    )
    return env


def _procs_with_env(key: str, value: str) -> list[int]:
    needle = f"{key}={value}".encode()
    pids = []
    for d in os.listdir("/proc"):
        if not d.isdigit() or int(d) == os.getpid():
            continue
        try:
            with open(f"/proc/{d}/environ", "rb") as f:
                if needle in f.read().split(b"\0"):
                    pids.append(int(d))
        except OSError:
            pass
    return pids


def _alive(pid: int) -> bool:
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def _cpu_ticks(pid: int) -> int:
    return _cpu_state(pid)[0]


def _cpu_state(pid: int) -> tuple[int, bool]:
    """CPU time used so far (clock ticks), and whether the process is runnable: on a CPU, or
    waiting for one on a busy machine, where it has work to do but shows no CPU time yet."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12]), fields[0] == "R"  # utime + stime, state
    except (OSError, IndexError, ValueError):
        return 0, False


def _poll(fn, timeout: float, interval: float = 0.05, what: str = "condition", until=bool):
    """Calls fn until `until` holds for what it returns (by default: until it is truthy) and
    returns that; after `timeout` s raises TimeoutError naming what it waited for and what fn
    gave last."""
    deadline = time.monotonic() + timeout
    while True:
        result = fn()
        if until(result):
            return result
        if time.monotonic() >= deadline:
            raise TimeoutError(f"timed out after {timeout}s waiting for {what}; saw {result!r}")
        time.sleep(interval)


def _terminate(proc: subprocess.Popen, timeout: float = 10) -> None:
    if proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(timeout)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


# --------------------------------------------------------------------------------------------
# X servers

_display_counter = itertools.count()


def _worker_index() -> int:
    m = re.search(r"\d+", os.environ.get("PYTEST_XDIST_WORKER", ""))
    return int(m.group()) if m else 0


def _display_in_use(n: int) -> bool:
    return Path(f"/tmp/.X11-unix/X{n}").exists() or Path(f"/tmp/.X{n}-lock").exists()


def start_x_server(layout: Layout, logdir: Path) -> tuple[subprocess.Popen, int]:
    """Starts the X server for a layout on a free display; returns when it accepts clients.

    Each xdist worker draws from its own block of display numbers, so workers never race for
    one; numbers still in use by anything else are skipped."""
    logdir.mkdir(parents=True, exist_ok=True)
    base = 110 + 40 * _worker_index()
    conf = None
    if layout.xorg_conf:
        src = XORG_CONFIGS / layout.xorg_conf
        if not src.exists():
            raise HarnessError(f"missing {src}")
        conf = logdir / layout.xorg_conf  # Xorg gets a copy of its own beside its log
        shutil.copyfile(src, conf)
    for _ in range(40):
        n = base + next(_display_counter) % 40
        if _display_in_use(n):
            continue
        if conf:
            argv = ["Xorg", f":{n}", "-config", str(conf), "-noreset", "-nolisten", "tcp",
                    "-logfile", str(logdir / "xorg.log"), "-novtswitch", "-sharevts"]
        else:
            w, h = layout.size
            argv = ["Xvfb", f":{n}", "-screen", "0", f"{w}x{h}x24", "-nolisten", "tcp",
                    "-noreset"]
        r, wfd = os.pipe()
        with open(logdir / "xserver.out", "ab") as log:
            proc = subprocess.Popen(argv + ["-displayfd", str(wfd)], pass_fds=(wfd,),
                                    stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                    start_new_session=True)
        os.close(wfd)
        # The server writes its display number to the pipe once it accepts clients.
        ready, got = time.monotonic() + 30, b""
        try:
            while b"\n" not in got and time.monotonic() < ready:
                if select.select([r], [], [], 0.2)[0]:
                    chunk = os.read(r, 64)
                    if not chunk:
                        break
                    got += chunk
                elif proc.poll() is not None:
                    break
        finally:
            os.close(r)
        if got.strip() == str(n).encode():
            return proc, n
        _terminate(proc)
    raise HarnessError(f"no X server would start; see {logdir}/xserver.out")


# --------------------------------------------------------------------------------------------
# Templates and clones


@functools.lru_cache(maxsize=None)
def _template_stamp(name: str) -> str:
    wine = subprocess.run([_boot_loader(), "--version"], capture_output=True, text=True).stdout
    recipe = "2"  # bump when ensure_template boots differently
    return hashlib.sha256((recipe + TEMPLATE_REG[name] + wine).encode()).hexdigest()


def _server_tmpdir(prefix: Path) -> Path | None:
    # Debian's Wine keeps the server socket in a /tmp/wine-XXXXXX named by the prefix's
    # `wineserver` file.
    f = prefix / "wineserver"
    try:
        name = f.read_text().strip()
    except OSError:
        return None
    return Path("/tmp") / name if re.fullmatch(r"wine-\w+", name) else None


def _make_server_tmpdir(prefix: Path) -> None:
    """Names the server folder before Wine starts. Left to Wine, the first two processes of a
    fresh prefix race: one reads the file the other is still writing, deletes it and exits."""
    tmp = tempfile.mkdtemp(prefix="wine-", dir="/tmp")
    f = prefix / "wineserver"
    f.unlink(missing_ok=True)
    fd = os.open(f, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o400)
    with os.fdopen(fd, "w") as out:
        out.write(Path(tmp).name)
    f.chmod(0o400)  # Wine discards the file unless its mode is exactly this


def _wineserver(env: dict[str, str], *args: str, timeout: float = 60) -> None:
    try:
        subprocess.run([WINESERVER, *args], env=env, timeout=timeout,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    except subprocess.TimeoutExpired:
        pass


def _kill_prefix_processes(prefix: Path, timeout: float = 10) -> None:
    pids = _procs_with_env("WINEPREFIX", str(prefix))
    for pid in pids:
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    _poll(lambda: not any(_alive(p) for p in pids), timeout, what="Wine processes to die")


def ensure_template(name: str) -> Path:
    """Boots the named template prefix once; concurrent callers (xdist workers) wait for it."""
    root = WORK / "templates"
    root.mkdir(parents=True, exist_ok=True)
    tdir = root / name
    prefix = tdir / "prefix"
    stamp = tdir / "stamp"
    with open(root / f"{name}.lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        want = _template_stamp(name)
        if stamp.exists() and stamp.read_text() == want:
            return prefix
        shutil.rmtree(tdir, ignore_errors=True)
        (tdir / "home").mkdir(parents=True)
        prefix.mkdir()
        _make_server_tmpdir(prefix)
        xproc, display = start_x_server(LAYOUTS["single"], tdir)
        env = _wine_env(prefix, display, tdir / "home")
        try:
            loader = _boot_loader()
            subprocess.run([loader, "wineboot", "-i"], env=env, check=True, timeout=300,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            _wineserver(env, "-w")
            reg = tdir / "template.reg"
            reg.write_text("Windows Registry Editor Version 5.00\n\n" + TEMPLATE_REG[name])
            subprocess.run([loader, "reg", "import", str(reg)], env=env, check=True,
                           timeout=120, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            _wineserver(env, "-w")
        finally:
            _wineserver(env, "-k")
            _wineserver(env, "-w")
            _kill_prefix_processes(prefix)
            _terminate(xproc)
            tmp = _server_tmpdir(prefix)
            if tmp:
                shutil.rmtree(tmp, ignore_errors=True)
        (prefix / "wineserver").unlink()  # each clone gets its own server folder
        if b"ShowCrashDialog" not in (prefix / "user.reg").read_bytes():
            raise HarnessError("the template's registry import did not stick")
        stamp.write_text(want)
        return prefix


def clone_prefix(template: Path, dest: Path) -> None:
    subprocess.run(["cp", "-al", str(template), str(dest)], check=True)
    for name in _PRIVATE_FILES:
        (dest / name).unlink(missing_ok=True)
        if (template / name).exists():
            shutil.copy2(template / name, dest / name)
    _make_server_tmpdir(dest)


# --------------------------------------------------------------------------------------------
# INI


class CIDict(dict):
    """A dict whose str keys compare case-insensitively (stored lower-case)."""

    def __init__(self, items: Iterable = ()):
        super().__init__()
        for k, v in dict(items).items():
            self[k] = v

    def __setitem__(self, k, v):
        super().__setitem__(k.lower(), v)

    def __getitem__(self, k):
        return super().__getitem__(k.lower())

    def __contains__(self, k):
        return super().__contains__(k.lower())

    def get(self, k, default=None):
        return super().get(k.lower(), default)


def parse_ini(text: str) -> CIDict:
    """{section: {key: value}}, names case-insensitive; keys before any section go under ""."""
    data = CIDict()
    section = CIDict()
    data[""] = section
    for raw in text.splitlines():
        line = raw.strip()
        if not line or line[0] in ";#":
            continue
        if line.startswith("[") and line.endswith("]"):
            section = data.get(line[1:-1].strip())
            if section is None:
                section = CIDict()
                data[line[1:-1].strip()] = section
        elif "=" in line:
            k, v = line.split("=", 1)
            section[k.strip()] = v.strip()
    if not data[""]:
        del data[""]
    return data


def _decode(raw: bytes) -> str:
    if raw.startswith((b"\xff\xfe", b"\xfe\xff")):
        return raw.decode("utf-16")
    return raw.decode("utf-8-sig")


# --------------------------------------------------------------------------------------------
# Probe output


_LINE = re.compile(r'^([0-9a-f]+) (-?\d+) (-?\d+) (-?\d+) (-?\d+) (\S*) "((?:[^"\\]|\\.)*)"(.*)$')
_UNESCAPE = {"n": "\n", "r": "\r", "t": "\t"}


def _unquote(s: str) -> str:
    return re.sub(r"\\(.)", lambda m: _UNESCAPE.get(m.group(1), m.group(1)), s)


def _parse_window(line: str) -> tuple[Window, list[str]]:
    m = _LINE.match(line)
    if not m:
        raise HarnessError(f"unexpected probe line: {line!r}")
    rest = m.group(8).split()
    win = Window(int(m.group(1), 16), Rect(*map(int, m.group(2, 3, 4, 5))), m.group(6),
                 _unquote(m.group(7)))
    return win, rest


def _window(line: str) -> Window:
    w, rest = _parse_window(line)
    return Window(w.hwnd, w.rect, w.cls, w.title, rest != ["0"])  # flag only if hidden asked


def _opt_int(s: str, base: int = 10) -> int | None:
    return None if s == "-" else int(s, base)


# --------------------------------------------------------------------------------------------
# Scenario



@functools.cache
def _libx11():
    import ctypes
    x11 = ctypes.CDLL("libX11.so.6")
    ptr, ulong = ctypes.c_void_p, ctypes.c_ulong
    x11.XOpenDisplay.argtypes, x11.XOpenDisplay.restype = [ctypes.c_char_p], ptr
    x11.XDefaultRootWindow.argtypes, x11.XDefaultRootWindow.restype = [ptr], ulong
    x11.XGetImage.argtypes = [ptr, ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint, ulong,
                              ctypes.c_int]
    x11.XGetImage.restype = ptr
    x11.XGetPixel.argtypes, x11.XGetPixel.restype = [ptr, ctypes.c_int, ctypes.c_int], ulong
    x11.XDestroyImage.argtypes, x11.XDestroyImage.restype = [ptr], ctypes.c_int
    x11.XCloseDisplay.argtypes, x11.XCloseDisplay.restype = [ptr], ctypes.c_int
    return x11


class Scenario:
    """One test's private world: X server, Wine prefix, HOME. Use as a context manager."""

    def __init__(self, layout: str = "single", name: str = "scenario"):
        if layout not in LAYOUTS:
            raise HarnessError(f"unknown layout {layout!r}; one of {sorted(LAYOUTS)}")
        self.layout = LAYOUTS[layout]
        safe = re.sub(r"[^\w.-]+", "_", name)[:80]
        self.dir = WORK / "scenarios" / f"{safe}-{os.getpid()}-{next(_display_counter)}"
        self.prefix = self.dir / "prefix"
        self.home = self.dir / "home"
        self.display: int | None = None
        self.dpi = 96  # Windows' DPI setting in the prefix; the menu's items scale with it
        self.env: dict[str, str] = {}
        self.processes: list[subprocess.Popen] = []
        self._x: subprocess.Popen | None = None
        self._started = self._stopped = False

    # -- life cycle --------------------------------------------------------------------------

    def __enter__(self) -> "Scenario":
        self.start()
        return self

    def __exit__(self, *exc) -> None:
        self.stop()

    def start(self) -> None:
        for exe in (ZORVANE_EXE, PROBE_EXE):
            if not exe.is_file():
                raise HarnessError(f"{exe} not built (set ZORVANE_EXE / ZORVANE_PROBE)")
        self._started = True
        try:
            template = ensure_template(self.layout.template)
            shutil.rmtree(self.dir, ignore_errors=True)
            self.home.mkdir(parents=True)
            self.home.chmod(0o700)
            clone_prefix(template, self.prefix)
            self._x, self.display = start_x_server(self.layout, self.dir)
            self.env = _wine_env(self.prefix, self.display, self.home)
        except BaseException:
            self.stop()
            raise

    def stop_wine(self) -> None:
        """Ends every Windows process of the prefix, keeping the prefix and the display."""
        if not self.env:
            return
        _wineserver(self.env, "-k", timeout=30)
        _wineserver(self.env, "-w", timeout=30)
        _kill_prefix_processes(self.prefix)
        for p in self.processes:
            _terminate(p)

    def stop(self, keep_logs: bool = False) -> None:
        """Ends everything the scenario started; removes its folder unless `keep_logs` (then
        only the prefix goes) or ZORVANE_E2E_KEEP=1."""
        if self._stopped or not self._started:
            return
        self._stopped = True
        try:
            self.stop_wine()
        finally:
            if self._x:
                _terminate(self._x)
            tmp = _server_tmpdir(self.prefix)
            if tmp:
                shutil.rmtree(tmp, ignore_errors=True)
            if not KEEP:
                shutil.rmtree(self.prefix if keep_logs else self.dir, ignore_errors=True)

    # -- Zorvane -----------------------------------------------------------------------------

    def start_zorvane(self, *args: str, exe: Path | None = None) -> subprocess.Popen:
        """Starts Zorvane.exe (does not wait). The Popen is the Windows process itself."""
        return self.run_exe(exe or ZORVANE_EXE, *args)

    def run_exe(self, exe: Path, *args: str) -> subprocess.Popen:
        n = len(self.processes)
        out = open(self.dir / f"{Path(exe).stem}-{n}.out", "wb")
        with out:
            proc = subprocess.Popen([wine_loader(Path(exe)), str(exe), *args], env=self.env,
                                    cwd=self.dir, stdin=subprocess.DEVNULL, stdout=out,
                                    stderr=subprocess.STDOUT, start_new_session=True)
        self.processes.append(proc)
        return proc

    def wine_pids(self) -> list[int]:
        return [p for p in _procs_with_env("WINEPREFIX", str(self.prefix)) if _alive(p)]

    def wait_idle(self, quiet: float = 0.5, timeout: float = 30) -> None:
        """Waits until the prefix's processes and the X server have had nothing to do for `quiet`
        seconds: (almost) no CPU used and none of them waiting for a CPU. Wine has then finished
        starting, painting and handling the input so far. On a busy machine a process with work
        left may get no CPU for a while: it is runnable then, which counts as busy too."""
        def sample() -> tuple[int, list[int]]:
            pids = self.wine_pids() + ([self._x.pid] if self._x else [])
            states = {p: _cpu_state(p) for p in pids}
            return sum(t for t, _ in states.values()), [p for p, (_, run) in states.items() if run]
        deadline = time.monotonic() + timeout
        (last, _), since = sample(), time.monotonic()
        while True:
            time.sleep(0.1)
            now, runnable = sample()
            # A tick (10 ms) or two of background timers is idle; a process ready to run is not.
            if now - last > 1 or runnable:
                last, since = now, time.monotonic()
            elif time.monotonic() - since >= quiet:
                return
            if time.monotonic() >= deadline:
                raise TimeoutError(f"Wine still busy after {timeout}s: {now - last} CPU ticks in the "
                                   f"last 100 ms, runnable: {runnable}")

    # -- probe -------------------------------------------------------------------------------

    def run_console(self, argv: list[str], timeout: float = 60,
                    with_stderr: bool = False) -> tuple[int, str]:
        """Runs a Wine console program to completion; (exit code, stdout, and stderr after it
        if `with_stderr`).

        Output goes through a file, not a pipe: a Wine process may start wineserver or the
        desktop, which would inherit a pipe and hold it open long after the program ended."""
        with tempfile.TemporaryFile(dir=self.dir) as out, \
                tempfile.TemporaryFile(dir=self.dir) as err:
            proc = subprocess.Popen(argv, env=self.env, cwd=self.dir, stdin=subprocess.DEVNULL,
                                    stdout=out, stderr=err if with_stderr else subprocess.DEVNULL,
                                    start_new_session=True)
            try:
                rc = proc.wait(timeout)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
                raise
            out.seek(0)
            err.seek(0)
            return rc, (out.read() + err.read()).decode("utf-8", "replace")

    def probe_rc(self, *args, timeout: float = 60) -> tuple[int, str]:
        """The probe's exit code and answer. Now and then Wine fails to start a process (seen
        once in several hundred scenarios: exit 1, nothing said); a probe that did not reach the
        end of its command, which it always announces, is started again."""
        argv = [wine_loader(PROBE_EXE), str(PROBE_EXE), *map(str, args)]
        for _ in range(3):
            rc, out = self.run_console(argv, timeout, with_stderr=True)
            lines = out.splitlines()
            if PROBE_END in lines:
                end = lines.index(PROBE_END)
                return rc, "".join(line + "\n" for line in lines[:end])
        raise HarnessError(f"probe {' '.join(map(str, args))} did not run: exit {rc}, {out!r}")

    def probe(self, *args: str, timeout: float = 60) -> str:
        """stdout of a probe command that must succeed."""
        rc, out = self.probe_rc(*args, timeout=timeout)
        if rc != 0:
            raise HarnessError(f"probe {' '.join(map(str, args))} exited {rc}: {out!r}")
        return out

    def clip(self) -> Rect:
        return Rect(*map(int, self.probe("clip").split()))

    def cursor(self) -> tuple[int, int]:
        x, y = map(int, self.probe("cursor").split())
        return x, y

    def monitors(self) -> list[Rect]:
        return [Rect(*map(int, ln.split())) for ln in self.probe("monitors").splitlines()]

    def find(self, cls: str | None = None, title: str | None = None,
             hidden: bool = False, timeout: float = 60) -> list[Window]:
        """Top-level windows by exact class and/or title (None = any); hidden ones too if asked.
        A probe that fails is an error, never an empty answer."""
        out = self.probe("findall" if hidden else "find", cls or "-", title or "-", timeout=timeout)
        return [_window(line) for line in out.splitlines()]

    def wait_window(self, cls: str | None = None, title: str | None = None,
                    timeout: float = 15, hidden: bool = False) -> Window:
        """The first top-level window matching, once one exists (visible, unless `hidden`)."""
        rc, out = self.probe_rc("wait", cls or "-", title or "-", int(timeout * 1000),
                                *(["hidden"] if hidden else []), timeout=timeout + 60)
        if rc != 0:
            try:
                shown = [(w.cls, w.title) for w in self.find(timeout=20)]
            except (HarnessError, subprocess.TimeoutExpired):
                shown = "(none could be listed: Wine does not answer)"
            raise TimeoutError(f"no window class={cls!r} title={title!r} after {timeout}s; "
                               f"visible: {shown}")
        return _window(out.splitlines()[0])

    def wait_gone(self, cls: str | None = None, title: str | None = None,
                  timeout: float = 15, hidden: bool = False) -> None:
        rc, out = self.probe_rc("wait", cls or "-", title or "-", int(timeout * 1000), "gone",
                                *(["hidden"] if hidden else []), timeout=timeout + 60)
        if rc != 0:
            raise TimeoutError(f"window class={cls!r} title={title!r} still there after {timeout}s: "
                               f"{out.strip() or f'(the probe ended with {rc} and said nothing)'}")

    def children(self, hwnd: int) -> list[Control]:
        rc, out = self.probe_rc("children", f"{hwnd:x}")
        if rc != 0:
            raise HarnessError(f"no window {hwnd:#x}")
        result = []
        for line in out.splitlines():
            w, rest = _parse_window(line)
            vis, en, cid, state = rest
            result.append(Control(w.hwnd, w.rect, w.cls, w.title, vis == "1", en == "1",
                                  int(cid), _opt_int(state)))
        return result

    def client_rect(self, hwnd: int) -> Rect:
        """A window's client area in screen pixels (Windows coordinates)."""
        return Rect(*map(int, self.probe("client", f"{hwnd:x}").split()))

    def enabled(self, hwnd: int) -> bool:
        """Whether the window takes input (a modal window of its program disables it)."""
        return self.probe("enabled", f"{hwnd:x}").strip() == "1"

    def layered(self, hwnd: int) -> Layered:
        ex, key, alpha, flags = self.probe("layered", f"{hwnd:x}").split()
        return Layered(int(ex, 16), _opt_int(key, 16), _opt_int(alpha), _opt_int(flags))

    def foreground(self) -> Window | None:
        """The foreground window; None when there is none."""
        rc, out = self.probe_rc("foreground")
        if rc == 1:
            return None
        if rc != 0:
            raise HarnessError(f"probe foreground exited {rc}: {out!r}")
        return _window(out.splitlines()[0])

    def menu_rect(self, timeout: float = 10) -> Rect:
        """Rect (Windows coordinates) of the open popup menu, waiting for it to appear."""
        return self.wait_window("#32768", None, timeout).rect

    # -- X input -----------------------------------------------------------------------------

    def xdotool(self, *args) -> str:
        r = subprocess.run(["xdotool", *map(str, args)], env=self.env, capture_output=True,
                           text=True, timeout=30)
        if r.returncode != 0:
            raise HarnessError(f"xdotool {args} failed: {r.stderr.strip()}")
        return r.stdout

    def win_to_x(self, x: int, y: int) -> tuple[int, int]:
        return x + self.layout.x_offset, y

    def x_to_win(self, x: int, y: int) -> tuple[int, int]:
        return x - self.layout.x_offset, y

    def mouse_move(self, x: int, y: int) -> None:
        """Moves the X pointer (X coordinates; the X server clamps them to its screens);
        Wine may confine where it lands."""
        self.xdotool("mousemove", "--", x, y)

    def mouse_location(self) -> tuple[int, int]:
        out = self.xdotool("getmouselocation", "--shell")
        v = dict(line.split("=", 1) for line in out.split())
        return int(v["X"]), int(v["Y"])

    def mouse_move_win(self, x: int, y: int) -> None:
        self.mouse_move(*self.win_to_x(x, y))

    def mouse_location_win(self) -> tuple[int, int]:
        return self.x_to_win(*self.mouse_location())

    def click(self, x: int, y: int, button: int = 1) -> None:
        """Moves to (x, y) in X coordinates, then presses and releases the button there."""
        self.xdotool("mousemove", "--", x, y)
        # Wine acts on a press only after it has seen the pointer arrive.
        self.xdotool("mousedown", button)
        self.xdotool("mouseup", button)

    def drag(self, x1: int, y1: int, x2: int, y2: int, button: int = 1, steps: int = 10) -> None:
        self.xdotool("mousemove", "--", x1, y1)
        self.xdotool("mousedown", button)
        args = []
        for i in range(1, steps + 1):
            args += ["mousemove", "--", x1 + (x2 - x1) * i // steps, y1 + (y2 - y1) * i // steps,
                     "sleep", "0.02"]
        self.xdotool(*args)
        self.xdotool("mouseup", button)

    def key(self, *keys: str) -> None:
        """xdotool key names, e.g. key("ctrl+alt+z")."""
        self.xdotool("key", *keys)

    def xfocus(self, title_regex: str = "^Wine System Tray$") -> None:
        """Gives the X focus to a Wine window. Without a virtual desktop no window manager does
        this, and Wine delivers keys (hotkeys too) only while one of its windows has it."""
        wid = _poll(lambda: self.xdotool("search", "--name", title_regex).split(), 15, 0.1,
                    f"an X window named {title_regex}")[0]
        self.xdotool("windowfocus", wid)

    def pixels(self, points: Iterable[tuple[int, int]]) -> list[tuple[int, int, int]]:
        """The colours of these X pixels, read straight from the X server. A screenshot takes
        a good part of a second on a busy machine, enough to miss something shown for one."""
        x11 = _libx11()
        display = x11.XOpenDisplay(self.env["DISPLAY"].encode())
        if not display:
            raise HarnessError(f"cannot open X display {self.env['DISPLAY']}")
        try:
            root = x11.XDefaultRootWindow(display)
            colours = []
            for x, y in points:
                image = x11.XGetImage(display, root, x, y, 1, 1, 0xFFFFFFFF, 2)  # AllPlanes, ZPixmap
                if not image:
                    raise HarnessError(f"cannot read the X pixel at {x}, {y}")
                value = x11.XGetPixel(image, 0, 0)
                x11.XDestroyImage(image)
                colours.append(((value >> 16) & 255, (value >> 8) & 255, value & 255))
            return colours
        finally:
            x11.XCloseDisplay(display)

    def screenshot(self, path: str | Path) -> Path:
        path = Path(path)
        subprocess.run(["import", "-window", "root", str(path)], env=self.env, check=True,
                       capture_output=True, timeout=60)
        return path

    # -- tray and menu -----------------------------------------------------------------------

    def tray_icon_pos(self, index: int = 0, timeout: float = 15) -> tuple[int, int]:
        """X coordinates of the centre of tray icon `index` (0 = first added)."""
        if self.layout.xorg_conf is None:
            w, h = self.layout.size
            return w - 10 - 20 * index, h - 10
        # Without a virtual desktop the tray is a window of its own, icons left to right.
        def geometry():
            r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                                "^Wine System Tray$", "getwindowgeometry", "--shell"],
                               env=self.env, capture_output=True, text=True, timeout=30)
            v = dict(ln.split("=", 1) for ln in r.stdout.split() if "=" in ln)
            return v if "X" in v else None
        g = _poll(geometry, timeout, 0.1, "the Wine System Tray window")
        x, y, h = int(g["X"]), int(g["Y"]), int(g["HEIGHT"])
        return x + h // 2 + h * index, y + h // 2

    def tray_click(self, button: int = 1, index: int = 0) -> None:
        self.click(*self.tray_icon_pos(index), button=button)

    def menu_click(self, index: int, separators_before: int = 0, timeout: float = 10,
                   wait_closed: bool = True) -> Rect:
        """Clicks item `index` (0-based, counting items, not separators) of the open popup menu;
        `separators_before` separators lie above it. Waits until the menu has closed, so a click
        that missed fails here. Returns the menu's rect (Windows coordinates)."""
        rect = self.menu_rect(timeout)
        item_h, separator_h = (v * self.dpi // 96 for v in (MENU_ITEM_H, MENU_SEPARATOR_H))
        y = rect.top + MENU_BORDER + item_h * index + separator_h * separators_before + item_h // 2
        if y >= rect.bottom - MENU_BORDER:
            raise HarnessError(f"menu item {index} is below the menu {rect}")
        self.click(*self.win_to_x(rect.center[0], y))
        if wait_closed:
            self.wait_gone("#32768", None, timeout)
        return rect

    def tray_menu(self, index: int, separators_before: int = 0, icon: int = 0) -> Rect:
        """Right-clicks tray icon `icon` and chooses item `index` of its menu."""
        self.tray_click(3, icon)
        return self.menu_click(index, separators_before)

    # -- files and registry ------------------------------------------------------------------

    def user_name(self) -> str:
        users = [d.name for d in (self.prefix / "drive_c" / "users").iterdir()
                 if d.is_dir() and d.name != "Public"]
        if len(users) != 1:
            raise HarnessError(f"expected one Wine user profile, found {users}")
        return users[0]

    def linux_path(self, windows_path: str) -> Path:
        """The Linux path of a C:\\ or Z:\\ path in this prefix."""
        drive, rest = windows_path[0].lower(), windows_path[2:].replace("\\", "/").lstrip("/")
        if drive == "c":
            return self.prefix / "drive_c" / rest
        if drive == "z":
            return Path("/") / rest
        raise HarnessError(f"no mapping for {windows_path}")

    @staticmethod
    def windows_path(path: Path) -> str:
        """The Z:\\ path by which a program in the prefix reaches a Linux path."""
        return "Z:" + str(path).replace("/", "\\")

    def settings_dir(self) -> Path:
        """%LOCALAPPDATA%\\Zorvane in this prefix (may not exist yet)."""
        return (self.prefix / "drive_c" / "users" / self.user_name() / "AppData" / "Local"
                / "Zorvane")

    def ini_path(self) -> Path:
        return self.settings_dir() / "Zorvane.cfg"

    def read_ini(self, path: Path | None = None) -> CIDict | None:
        """Zorvane.cfg as {section: {key: value}} with case-insensitive names; None if absent."""
        path = path or self.ini_path()
        return parse_ini(_decode(path.read_bytes())) if path.exists() else None

    def write_ini(self, data: Mapping[str, Mapping[str, object]] | str,
                  path: Path | None = None) -> Path:
        """Writes sections (or raw text) as a CRLF INI file, creating the folder."""
        path = path or self.ini_path()
        if isinstance(data, str):
            text = data
        else:
            text = "".join(f"[{s}]\n" + "".join(f"{k}={v}\n" for k, v in kv.items()) + "\n"
                           for s, kv in data.items())
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(text.replace("\r\n", "\n").replace("\n", "\r\n").encode("utf-8"))
        return path

    def reg(self, *args: str, timeout: float = 60, with_stderr: bool = False) -> tuple[int, str]:
        """`reg.exe` of the prefix: (exit code, output)."""
        return self.run_console([_boot_loader(), "reg", *args], timeout, with_stderr)

    def reg_query(self, key: str, value: str | None) -> str | None:
        """Data of a registry value as `reg query` prints it (None = the default value);
        None when the key or value is missing. Any other failure of reg.exe is an error."""
        rc, out = self.reg("query", key, *(["/v", value] if value is not None else ["/ve"]),
                           with_stderr=True)
        if rc != 0:
            if re.search(r"unable to find the specified registry (key|value)", out, re.I):
                return None
            raise HarnessError(f"reg query {key} {value} exited {rc}: {out!r}")
        for line in out.splitlines():
            m = re.match(r"^\s+(.*?)\s{4}(REG_\w+)(?:\s{4}(.*))?$", line)
            if m:
                return m.group(3) or ""
        raise HarnessError(f"reg query {key} {value}: no value in {out!r}")

    def set_dpi(self, dpi: int) -> None:
        """Windows' DPI setting, for the next program started (Wine's server restarts)."""
        self.reg_add(r"HKCU\Control Panel\Desktop", "LogPixels", str(dpi), kind="REG_DWORD")
        self.stop_wine()
        self.dpi = dpi

    def reg_add(self, key: str, value: str, data: str, kind: str = "REG_SZ") -> None:
        rc, out = self.reg("add", key, "/v", value, "/t", kind, "/d", data, "/f")
        if rc != 0:
            raise HarnessError(f"reg add {key} {value} failed: {out!r}")
