"""Where exceptions may travel in the shipped exe.

Most files are built without exception support (it keeps their unwind tables out of the exe). A
32-bit function built so has no unwind record at all: an exception that reaches it cannot pass
and ends the process. So a file built without exceptions may call, of our own code built with
them, only functions declared `noexcept`: a handler that can fail catches what it throws itself
(`App::Guard`) and says so in its declaration. The compiler is the judge of `noexcept`: every
such call found in the object files becomes a `static_assert` that is compiled against the
headers.

The standard library's own reports (out of memory, a misused container) are not ours: in a file
built without exceptions they end Zorvane through the terminate handler, which frees the pointer
(src/win32/toolchain/terminate_handler.cpp)."""

import re
import subprocess
from pathlib import Path

import pytest

from harness import REPO

BUILD = REPO / "build/win32"
OBJECT_DIRS = [BUILD / "src/win32/CMakeFiles/Zorvane.dir", BUILD / "CMakeFiles/zorvane_core.dir"]
NM, CXX = "i686-w64-mingw32-nm", "i686-w64-mingw32-g++-win32"


def objects() -> list[Path]:
    found = [o for d in OBJECT_DIRS for o in sorted(d.rglob("*.obj"))]
    if not found:
        pytest.fail("no object files: run scripts/build.sh first")
    return found


def unwinds(obj: Path) -> bool:
    """Whether any function of the object has an unwind record (32-bit: the DWARF tables)."""
    heads = subprocess.run(["i686-w64-mingw32-objdump", "-h", str(obj)], capture_output=True,
                           text=True, check=True).stdout
    return ".eh_frame" in heads


def symbols(obj: Path, *flags: str) -> list[str]:
    out = subprocess.run([NM, "-C", *flags, str(obj)], capture_output=True, text=True, check=True)
    return [line.split(None, 2)[-1] for line in out.stdout.splitlines() if line.strip()]


def ours(name: str) -> bool:
    # Our functions, less what cannot throw by its nature: destructors are noexcept unless they
    # say otherwise, and none of ours does.
    return name.startswith("zorvane::") and "::~" not in name and "(" in name


def calls_without_unwinding() -> dict[str, set[str]]:
    """Each of our functions called from an object without unwind records, and who calls it,
    unless the function itself is defined in such an object (then it cannot pass one on)."""
    without = [o for o in objects() if not unwinds(o)]
    defined_without = {s for o in without for s in symbols(o, "--defined-only")}
    calls: dict[str, set[str]] = {}
    for o in without:
        for name in symbols(o, "--undefined-only"):
            if ours(name) and name not in defined_without:
                calls.setdefault(name, set()).add(o.name.removesuffix(".obj"))
    return calls


def split_parameters(text: str) -> list[str]:
    parts, depth, current = [], 0, ""
    for ch in text:
        if ch in "<(":
            depth += 1
        elif ch in ">)":
            depth -= 1
        if ch == "," and depth == 0:
            parts.append(current.strip())
            current = ""
        else:
            current += ch
    if current.strip():
        parts.append(current.strip())
    return parts


NAMESPACES = {"zorvane", "zorvane::win", "zorvane::ini_lines"}


def noexcept_assertion(name: str) -> str:
    """`zorvane::Form::Handler(int) const` → a static_assert that calling it is noexcept."""
    m = re.fullmatch(r"(.+?)\((.*)\)( const)?", name.replace("[abi:cxx11]", ""))
    assert m, name
    qualified, parameters, const = m.groups()
    args = ", ".join(f"std::declval<{p}>()" for p in split_parameters(parameters) if p != "void")
    scope, _, function = qualified.rpartition("::")
    if scope in NAMESPACES:
        call = f"{qualified}({args})"
    elif scope.rpartition("::")[2] == function:  # a constructor
        call = f"{scope}({args})"
    else:
        target = f"const {scope}&" if const else f"{scope}&"
        call = f"std::declval<{target}>().{function}({args})"
    return f'static_assert(noexcept({call}), "{name} is called where nothing unwinds");'


def test_what_is_built_without_exceptions_calls_only_noexcept_code(tmp_path):
    calls = calls_without_unwinding()
    assert calls, "found no calls at all: the object files are not where this test looks"
    headers = sorted(p.relative_to(REPO / "src").as_posix()
                     for p in (REPO / "src").rglob("*.h") if "toolchain" not in p.parts)
    check = tmp_path / "noexcept_check.cpp"
    check.write_text("#include <windows.h>\n#include <utility>\n"
                     + "".join(f'#include "{h}"\n' for h in headers)
                     + "".join(noexcept_assertion(n) + "\n" for n in sorted(calls)))
    result = subprocess.run(
        [CXX, "-std=c++20", "-fsyntax-only", "-fno-rtti", f"-I{REPO / 'src'}",
         f"-I{REPO / 'src/win32'}", f"-I{REPO / 'src/win32/toolchain'}", "-DUNICODE", "-D_UNICODE",
         "-DWIN32_LEAN_AND_MEAN", "-DNOMINMAX", "-D_WIN32_WINNT=0x0601", str(check)],
        capture_output=True, text=True)
    failed = sorted(set(re.findall(r'"(zorvane::[^"]*) is called where nothing unwinds"', result.stderr)))
    callers = "\n".join(f"  {n}  <- {', '.join(sorted(calls[n]))}" for n in failed)
    assert result.returncode == 0, f"not noexcept:\n{callers}\n" + ("" if failed else result.stderr[-3000:])
