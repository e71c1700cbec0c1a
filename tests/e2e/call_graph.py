"""What the exe's other threads can reach, read from the object files it is linked from.

The exe is built with -fno-threadsafe-statics: a static inside a function is made at its first
use without a lock, so no thread besides the UI thread may reach one (src/win32/threads.h). This
walks the calls from every function of threads.cpp (each thread's start and every function the
system calls on another thread) and of the toolchain's handlers that run on whichever thread
fails, and reports each way to a function-local static's guard variable or into a function that
has one.

Every function is a section of its own (-ffunction-sections, -fdata-sections), so the
relocations of a section name what it calls and reads. The walk follows them through code, data
that holds addresses (a vtable, a table of functions) and, for virtual calls, the vtables of
classes that a reached function names (a shared_ptr's control block for the record it shares).
It stops at what lies outside our objects: the system's DLLs and the compiler's libraries, which
make their statics under a lock.

    python3 tests/e2e/call_graph.py [BUILD_DIR] [TARGET_PREFIX]
        (default build/win32 i686-w64-mingw32; prints each way found, exits 1 if any)
"""

from __future__ import annotations

import collections
import re
import subprocess
import sys
from dataclasses import dataclass, field
from pathlib import Path

# Where every thread starts and every function the system calls on another thread: threads.cpp;
# the terminate handler and the stack guard's end run on whichever thread fails.
ROOT_OBJECTS = ("threads.cpp.obj", "terminate_handler.cpp.obj", "stack_guard.cpp.obj")
# Calls that start a thread or hand the system a function to call on one of its threads: only
# threads.cpp may make them.
THREAD_STARTERS = {
    "CreateThread", "CreateRemoteThread", "CreateRemoteThreadEx", "_beginthread", "_beginthreadex",
    "RegisterWaitForSingleObject", "QueueUserWorkItem", "CreateTimerQueueTimer",
    "BindIoCompletionCallback", "CreateThreadpoolWork", "CreateThreadpoolWait",
    "CreateThreadpoolTimer", "CreateThreadpoolIo", "TrySubmitThreadpoolCallback",
    "SetUnhandledExceptionFilter", "AddVectoredExceptionHandler", "AddVectoredContinueHandler",
    "SetConsoleCtrlHandler",
}
# Sections many functions of an object share: string literals, jump tables, constants. A jump
# table's addresses lie inside the function that reads it, so none of them leads anywhere new.
SHARED_SECTIONS = re.compile(r"^\.(text|data|rdata|bss)(\$zzz)?$")


@dataclass
class Section:
    obj: str
    name: str
    targets: set[str] = field(default_factory=set)  # symbol or section names its relocations use


@dataclass
class Program:
    sections: dict[tuple[str, str], Section]
    # Defined symbol -> the sections defining it: globals by name, locals as (object, name).
    globals: dict[str, list[tuple[str, str]]]
    locals: dict[tuple[str, str], tuple[str, str]]


def _objects(build: Path) -> list[Path]:
    """The exe's own objects, as its link lists them (no leftover of a source since removed),
    and the core's library."""
    exe = build / "src/win32"
    listed = (exe / "CMakeFiles/Zorvane.dir/objects1").read_text().split()
    return [exe / name for name in listed] + [build / "libzorvane_core.a"]


def read_program(build: Path, prefix: str) -> Program:
    """Sections, their relocations and the symbols they define, of every object the exe is
    linked from."""
    underscore = prefix.startswith("i686")  # 32-bit names carry one more leading underscore
    program = Program({}, collections.defaultdict(list), {})
    for path in _objects(build):
        dump = subprocess.run([f"{prefix}-objdump", "-t", "-r", str(path)], capture_output=True,
                              text=True, check=True).stdout
        # One part per object; an archive's members each have theirs.
        for part in re.split(r"^(?=\S+:\s+file format )", dump, flags=re.M)[1:]:
            member = part.split(":", 1)[0]
            obj = f"{path.name}({member})" if path.suffix == ".a" else path.name
            _read_object(program, obj, part, underscore)
    return program


def _read_object(program: Program, obj: str, dump: str, underscore: bool) -> None:
    symbols = re.findall(r"^\[\s*\d+\]\(sec\s+(-?\d+)\)\(fl \S+\)\(ty\s+\S+\)\(scl\s+(\d+)\) "
                         r"\(nx \d+\) 0x[0-9a-f]+ (\S+)$", dump, flags=re.M)
    # A section's own symbol carries its name; the functions in it may be listed first.
    sections = {int(index): name for index, storage, name in symbols
                if name.startswith(".") and storage == "3" and int(index) > 0}
    for name in sections.values():
        program.sections.setdefault((obj, name), Section(obj, name))
    for index, storage, name in symbols:
        if int(index) <= 0 or name.startswith(".") or int(index) not in sections:
            continue  # undefined, absolute, debugging, or a section's own
        place, symbol = (obj, sections[int(index)]), _plain(name, underscore)
        if storage == "2":
            program.globals[symbol].append(place)
        else:
            program.locals[(obj, symbol)] = place
    current = None
    for line in dump.splitlines():
        if m := re.match(r"^RELOCATION RECORDS FOR \[(.+)\]:$", line):
            current = program.sections.setdefault((obj, m.group(1)), Section(obj, m.group(1)))
        elif current and (m := re.match(r"^[0-9a-f]+ \S+\s+(\S+)$", line)):
            value = m.group(1)
            current.targets.add(value if value.startswith(".") else _plain(value, underscore))


def _plain(symbol: str, underscore: bool) -> str:
    """A symbol as the compiler named it: no target underscore, no stdcall suffix."""
    if symbol.startswith("__imp_"):
        return "__imp_" + _plain(symbol[len("__imp_"):], underscore)
    if underscore and symbol.startswith("_"):
        symbol = symbol[1:]
    return re.sub(r"@\d+$", "", symbol)


def _function_name(section: str) -> str:
    return section.split("$", 1)[1] if "$" in section else section


def demangle(names: list[str], prefix: str) -> dict[str, str]:
    out = subprocess.run([f"{prefix}-c++filt", "-n"], input="\n".join(names), capture_output=True,
                         text=True, check=True).stdout.splitlines()
    return dict(zip(names, out))


@dataclass
class Finding:
    path: list[str]  # demangled, from a root to the function that touches the static
    what: str


def walk(program: Program, prefix: str) -> tuple[list[str], set[str], list[Finding]]:
    """The roots, every function reached from them, and each way from one to a function-local
    static."""
    roots = [key for key in program.sections
             if key[0] in ROOT_OBJECTS and key[1].startswith(".text$")]

    # Every vtable, and the classes reached functions name, for the virtual calls.
    vtables = {key: _function_name(key[1]) for key in program.sections
               if _function_name(key[1]).startswith("_ZTV")}
    guards = {t for s in program.sections.values() for t in s.targets if "_ZGV" in t}
    guards |= {_function_name(k[1]) for k in program.sections if "_ZGV" in k[1]}
    names = demangle(sorted({_function_name(k[1]) for k in program.sections} | guards
                            | {g.split("$", 1)[-1] for g in guards}), prefix)
    # The functions that own a guarded static ("guard variable for f()::name" -> "f()").
    owners = {names.get(g.split("$", 1)[-1], g).removeprefix("guard variable for ")
              .rsplit("::", 1)[0] for g in guards}

    parent: dict[tuple[str, str], tuple[str, str] | None] = {r: None for r in roots}
    queue = collections.deque(roots)
    entered_vtables: set[tuple[str, str]] = set()
    named_classes: dict[str, tuple[str, str]] = {}  # our class -> a reached function naming it
    findings: list[Finding] = []

    def path_to(key):
        chain = []
        while key is not None:
            chain.append(names.get(_function_name(key[1]), key[1]))
            key = parent[key]
        return chain[::-1]

    def visit(key, via):
        if key in program.sections and key not in parent:
            parent[key] = via
            queue.append(key)

    while True:
        while queue:
            key = queue.popleft()
            section = program.sections[key]
            name = names.get(_function_name(key[1]), key[1])
            if key[1].startswith(".text$"):
                for named in _our_names(name):
                    named_classes.setdefault(named, key)
                if any(name.startswith(owner + "::") for owner in owners):
                    findings.append(Finding(path_to(key), "inside a function with a static: "
                                            "its initialiser"))
            for target in sorted(section.targets):
                if "_ZGV" in target:
                    findings.append(Finding(path_to(key), names.get(target.split("$", 1)[-1],
                                                                    target)))
                    continue
                if target.startswith("."):
                    places = [(key[0], target)]
                elif (key[0], target) in program.locals:
                    places = [program.locals[(key[0], target)]]
                else:
                    places = program.globals.get(target, [])
                for place in places:
                    # Shared data holds jump tables of the functions that read it: not followed
                    # into code.
                    if SHARED_SECTIONS.match(key[1]) and place[1].startswith(".text"):
                        continue
                    visit(place, key)
        # A virtual call leaves no relocation: enter the vtables of the classes reached so far.
        more = {k: by for k, v in vtables.items() if k not in entered_vtables
                for by in [named_classes[c] for c in _our_names(names.get(v, v), prefixes=False)
                           if c in named_classes][:1]}
        if not more:
            break
        for k, by in more.items():
            entered_vtables.add(k)
            visit(k, by)
    reached = {names.get(_function_name(k[1]), k[1]) for k in parent if k[1].startswith(".text$")}
    return [names.get(_function_name(r[1]), r[1]) for r in roots], reached, findings


NAMESPACES = {"zorvane", "zorvane::win", "zorvane::win::(anonymous namespace)",
              "zorvane::(anonymous namespace)"}


def _our_names(text: str, prefixes: bool = True) -> set[str]:
    """Our qualified names in a demangled name (with every enclosing class when `prefixes`)."""
    found = set()
    for name in re.findall(r"zorvane(?:::(?:\w+|\(anonymous namespace\)))+", text):
        parts = name.split("::")
        found.update("::".join(parts[:n]) for n in (range(2, len(parts) + 1) if prefixes
                                                     else [len(parts)]))
    return found - NAMESPACES


def thread_starters_outside(program: Program) -> list[tuple[str, str, str]]:
    """Calls that start a thread, made anywhere but threads.cpp: (object, caller, call)."""
    found = []
    for (obj, name), section in program.sections.items():
        if obj == "threads.cpp.obj":
            continue
        for target in section.targets:
            if (called := target.removeprefix("__imp_")) in THREAD_STARTERS:
                found.append((obj, _function_name(name), called))
    return sorted(found)


def check(build: Path, prefix: str) -> tuple[list[str], set[str], list[str]]:
    """The roots walked, the functions reached, and the problems found (empty when none)."""
    program = read_program(build, prefix)
    roots, reached, findings = walk(program, prefix)
    problems = [" -> ".join(f.path) + f"  touches {f.what}" for f in findings]
    starters = thread_starters_outside(program)
    names = demangle([caller for _, caller, _ in starters], prefix)
    problems += [f"{obj}: {names[caller]} calls {called}, outside threads.cpp"
                 for obj, caller, called in starters]
    return roots, reached, problems


def main(argv: list[str]) -> int:
    root = Path(__file__).resolve().parents[2]
    build = Path(argv[1]) if len(argv) > 1 else root / "build/win32"
    prefix = argv[2] if len(argv) > 2 else "i686-w64-mingw32"
    roots, reached, problems = check(build, prefix)
    print(f"from {len(roots)} functions of {', '.join(ROOT_OBJECTS)}: {len(reached)} reached")
    if "-v" in argv:
        print("\n".join(sorted(reached)))
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
