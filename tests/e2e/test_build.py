"""What ships: one small 32-bit exe that needs nothing beside Windows' own DLLs, takes none of
them from its own folder, and carries the usual protections; its 64-bit twin likewise."""

import re
import struct
import subprocess
import xml.etree.ElementTree as ET
from pathlib import Path

import pytest

import call_graph
from harness import REPO, source_version

SHIPPED = REPO / "build/win32/src/win32/Zorvane.exe"
BUILDS = {
    "win32": (SHIPPED, "i686-w64-mingw32-objdump"),
    "win64": (REPO / "build/win64/src/win32/Zorvane.exe", "x86_64-w64-mingw32-objdump"),
}
# Windows' known DLLs (the KnownDLLs key of the session manager): always taken from the system
# folder, never from the folder the exe was started from. Only these may be imported.
KNOWN_DLLS = {"advapi32.dll", "comdlg32.dll", "gdi32.dll", "imm32.dll", "kernel32.dll",
              "msvcrt.dll", "ole32.dll", "oleaut32.dll", "psapi.dll", "rpcrt4.dll",
              "setupapi.dll", "shell32.dll", "shlwapi.dll", "user32.dll", "ws2_32.dll"}

# PE header values.
RELOCS_STRIPPED = 0x0001  # file characteristics
HIGH_ENTROPY_VA, DYNAMIC_BASE, NX_COMPAT, NO_SEH = 0x0020, 0x0040, 0x0100, 0x0400
BASE_RELOCATION_DIRECTORY = 5


def built(name: str) -> Path:
    exe = BUILDS[name][0]
    if not exe.exists():
        pytest.skip(f"the {name} build is made by scripts/build.sh")
    return exe


def imported_dlls(name: str) -> set[str]:
    exe, objdump = built(name), BUILDS[name][1]
    headers = subprocess.run([objdump, "-p", str(exe)], capture_output=True, text=True,
                             check=True).stdout
    return {m.lower() for m in re.findall(r"DLL Name: (\S+)", headers)}


def pe_header(exe: Path) -> dict:
    """The header fields the protections live in, read straight from the file."""
    raw = exe.read_bytes()
    pe = struct.unpack_from("<I", raw, 0x3C)[0]
    assert raw[pe:pe + 4] == b"PE\0\0"
    coff = pe + 4
    characteristics = struct.unpack_from("<H", raw, coff + 18)[0]
    optional = coff + 20
    magic, = struct.unpack_from("<H", raw, optional)
    dll_characteristics, = struct.unpack_from("<H", raw, optional + 70)
    directories = optional + (96 if magic == 0x10B else 112)
    relocations = struct.unpack_from("<II", raw, directories + 8 * BASE_RELOCATION_DIRECTORY)
    return {"magic": magic, "characteristics": characteristics,
            "dll_characteristics": dll_characteristics, "relocation_bytes": relocations[1]}


def test_shipped_exe_is_small_static_and_32_bit():
    exe = built("win32")
    # 397 KB before the size work; 315 KB before the monitor edges (which take about 42 KB: their
    # settings file, the decision, the window and its tray item), well under the 400 KB ceiling.
    assert exe.stat().st_size <= 360 * 1024
    headers = subprocess.run(["i686-w64-mingw32-objdump", "-p", str(exe)], capture_output=True,
                             text=True, check=True).stdout
    assert "Magic\t\t\t010b" in headers  # PE32, not PE32+
    assert "Subsystem\t\t00000002" in headers  # GUI
    # The manifest asks for per-monitor DPI awareness and Common Controls 6.
    raw = exe.read_bytes()
    for needed in (b"PerMonitorV2", b"true/pm", b"Microsoft.Windows.Common-Controls", b"asInvoker"):
        assert needed in raw
    # The fixed version record: signature, structure version, then the file version of
    # res/version.h. It follows the record's key; the code that reads the record back holds the
    # signature too.
    fixed = raw.find(struct.pack("<I", 0xFEEF04BD), raw.find("VS_VERSION_INFO".encode("utf-16-le")))
    major, minor, patch, build = source_version()
    assert fixed > 0 and struct.unpack_from("<II", raw, fixed + 8) == (major << 16 | minor, patch << 16 | build)


@pytest.mark.parametrize("name", BUILDS)
def test_imports_only_known_dlls(name):
    dlls = imported_dlls(name)
    assert "kernel32.dll" in dlls  # the table was read at all
    assert dlls <= KNOWN_DLLS, f"imported from beside the exe first: {sorted(dlls - KNOWN_DLLS)}"


@pytest.mark.parametrize("name, magic, wanted, unwanted", [
    # The 32-bit image registers no exception handlers of its own; high-entropy ASLR is a
    # 64-bit matter.
    ("win32", 0x10B, DYNAMIC_BASE | NX_COMPAT | NO_SEH, HIGH_ENTROPY_VA),
    ("win64", 0x20B, DYNAMIC_BASE | NX_COMPAT | HIGH_ENTROPY_VA, 0),
])
def test_image_protections(name, magic, wanted, unwanted):
    header = pe_header(built(name))
    assert header["magic"] == magic
    flags = header["dll_characteristics"]
    assert flags & wanted == wanted, f"DllCharacteristics {flags:#06x} lacks {wanted & ~flags:#06x}"
    assert flags & unwanted == 0, f"DllCharacteristics {flags:#06x}"
    # A randomised base needs the relocations to move the image there.
    assert not header["characteristics"] & RELOCS_STRIPPED
    assert header["relocation_bytes"] > 0


def manifest(exe: Path) -> ET.Element:
    """The application manifest the exe carries, parsed."""
    raw = exe.read_bytes()
    start = raw.find(b"<?xml")
    end = raw.find(b"</assembly>", start)
    assert start >= 0 and end > start, "no manifest in the exe"
    return ET.fromstring(raw[start:end + len(b"</assembly>")])


@pytest.mark.parametrize("name, architecture", [("win32", "x86"), ("win64", "amd64")])
def test_manifest_names_no_other_architecture(name, architecture):
    # Windows matches the architectures named here against the process's own: a 64-bit exe
    # that names x86 can fail to start with a side-by-side error.
    identities = manifest(built(name)).iter("{urn:schemas-microsoft-com:asm.v1}assemblyIdentity")
    declared = {i.get("name"): i.get("processorArchitecture") for i in identities}
    assert set(declared) == {"Quesmyr.Zorvane", "Microsoft.Windows.Common-Controls"}
    assert all(arch in ("*", architecture) for arch in declared.values()), declared



# Library members that a stand-in in src/win32/toolchain replaces (its README says why), and the
# import libraries of DLLs that are loaded at run time from the system folder instead.
REPLACED_MEMBERS = ["libstdc++.a(functexcept.o)", "libstdc++.a(vterminate.o)",
                    "libstdc++.a(cp-demangle.o)", "libssp.a("]
RUN_TIME_DLLS = ["libwininet.a(", "libversion.a(", "libpsapi.a(", "libdwmapi.a(", "libmsimg32.a(",
                 "libcomdlg32.a(", "libole32.a(", "libcomctl32.a("]
STAND_INS = ["library_throws.cpp.obj", "terminate_handler.cpp.obj", "stack_guard.cpp.obj",
             "system_functions.cpp.obj"]


@pytest.mark.parametrize("name", BUILDS)
def test_toolchain_stand_ins_replace_the_library_members(name):
    link_map = built(name).with_suffix(".map")
    if not link_map.exists():
        pytest.skip("the link map is written by scripts/build.sh")
    text = link_map.read_text(errors="replace")
    # The map's first section lists each archive member the linker took in, and why.
    taken = text.split("Discarded input sections")[0]
    assert "Archive member included" in taken
    for member in REPLACED_MEMBERS + RUN_TIME_DLLS:
        assert member not in taken, f"{member} is linked: a stand-in in toolchain/ no longer replaces it"
    for stand_in in STAND_INS:
        assert stand_in in text, f"{stand_in} is not in the exe"


@pytest.mark.parametrize("name", BUILDS)
def test_other_threads_reach_no_function_local_static(name):
    # The exe makes a function's statics without a lock (-fno-threadsafe-statics): every thread
    # but the UI thread starts in threads.cpp and must reach none (src/win32/threads.h).
    exe, objdump = BUILDS[name]
    built(name)
    roots, reached, problems = call_graph.check(exe.parents[2], objdump.removesuffix("-objdump"))
    assert not problems, "\n".join(problems)
    # The walk gets into each thread's work, so that finding nothing says something.
    for work in ("RunDownload(", "Fetch(", "ServePipe(", "CommandInbox::Ended(",
                 "ReleasePointerForGood(", "__verbose_terminate_handler("):
        assert any(work in f for f in reached), f"{work} not reached from {roots}"


def test_thread_check_finds_a_static_s_initialiser_reached_on_its_own():
    # GCC builds a static's initialiser inside the function that owns it, where the guard shows;
    # one it puts outside (a lambda) is found too, reached from a thread without its owner.
    g = call_graph
    owner, lambda_ = "_ZN7zorvane3win7WininetEv", "_ZZN7zorvane3win7WininetEvENKUlvE_clEv"
    root = ("threads.cpp.obj", ".text$_ZN7zorvane3win12_GLOBAL__N_114DownloadThreadEPv")
    sections = {
        root: g.Section(*root, {lambda_}),
        ("tables.obj", f".text${owner}"): g.Section("tables.obj", f".text${owner}",
                                                   {f".data$_ZGVZ{owner[2:]}E9functions", lambda_}),
        ("tables.obj", f".text${lambda_}"): g.Section("tables.obj", f".text${lambda_}", set()),
    }
    program = g.Program(sections, {owner: [("tables.obj", f".text${owner}")],
                                   lambda_: [("tables.obj", f".text${lambda_}")]}, {})
    _, _, findings = g.walk(program, "x86_64-w64-mingw32")
    lambda_name = "zorvane::win::Wininet()::{lambda()#1}::operator()() const"
    assert [f.path[-1] for f in findings] == [lambda_name]
    assert "initialiser" in findings[0].what
