#!/usr/bin/env bash
# Where the shipped exe's bytes come from: links build/win32's Zorvane.exe once more, unstripped and
# with a linker map (build/win32/Zorvane.map), and lists what each object and library member adds
# to each section, largest first. The map also names, for each library member, the symbol that
# pulled it in (its first part, "Archive member included to satisfy reference by file").
#   bash scripts/size-map.sh [BUILD_DIR] [LINES]     (after scripts/build.sh; default build/win32, 40)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/win32}" && pwd)"
lines="${2:-40}"
cd "$build/src/win32"
link="$(tail -n 1 CMakeFiles/Zorvane.dir/link.txt)"
link="${link/ -s / }"
link="${link/-o Zorvane.exe/-o $build/Zorvane-unstripped.exe -Wl,-Map=$build/Zorvane.map}"
link="${link/-Wl,--out-implib,libZorvane.dll.a/}"
eval "$link"
echo "shipped: $(stat -c %s Zorvane.exe) bytes; map: $build/Zorvane.map"
python3 - "$build/Zorvane.map" "$lines" <<'EOF'
import collections, re, sys

text = open(sys.argv[1]).read().split("\n")
text = text[next(i for i, l in enumerate(text) if l.startswith("Linker script and memory map")):]
per, sections, output, name = collections.Counter(), collections.Counter(), None, None
for line in text:
    if m := re.match(r"^(\.\S+)\s+0x", line):
        output = m.group(1)
    elif m := re.match(r"^ (\S+)\s*$", line):
        name = m.group(1)  # an input section whose name fills the line; its numbers follow
    elif (m := re.match(r"^ (\S+)?\s+0x[0-9a-f]+\s+0x([0-9a-f]+)\s+(\S.*)$", line)) and output:
        size = int(m.group(2), 16)
        if size and not output.startswith(".debug"):
            source = re.sub(r"^.*/", "", m.group(3))
            per[source, output] += size
            sections[output] += size
        name = None
print("  ".join(f"{s} {n}" for s, n in sections.most_common()))
totals = collections.Counter()
for (source, _), size in per.items():
    totals[source] += size
for source, size in totals.most_common(int(sys.argv[2])):
    parts = " ".join(f"{s}:{per[source, s]}" for s in sections if per[source, s])
    print(f"{size:8d} {source}  {parts}")
EOF
