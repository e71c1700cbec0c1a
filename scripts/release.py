#!/usr/bin/env python3
"""Packs the two built exes into the release folder: two zips, their SHA256SUMS and, given the
address the zips will be published under, the winget and Scoop manifests.

Usage: release.py ROOT X86_EXE X64_EXE DIST [--url BASE]

Everything written is a function of the sources and the commit's date (SOURCE_DATE_EPOCH): the
zips hold their entries in one order, with that date and fixed modes, so two runs from the same
commit give the same bytes.
"""

import argparse
import hashlib
import json
import os
import struct
import sys
import time
import zipfile
from pathlib import Path

PACKAGE_ID = "Quesmyr.Zorvane"
PUBLISHER = "Quesmyr"
SHORT_DESCRIPTION = "Keeps the mouse pointer inside an area, a monitor or a program's window."
WINGET_MANIFEST_VERSION = "1.6.0"
ARCHITECTURES = (  # zip name part, winget name, Scoop name
    ("x86", "x86", "32bit"),
    ("x64", "x64", "64bit"),
)


def exe_version(exe: Path) -> str:
    """The file version of the exe's version record, as About shows it: "8.6.0.1"."""
    raw = exe.read_bytes()
    key = raw.find("VS_VERSION_INFO".encode("utf-16-le"))
    fixed = raw.find(struct.pack("<I", 0xFEEF04BD), key)
    if key < 0 or fixed < 0:
        sys.exit(f"{exe}: no version record")
    high, low = struct.unpack_from("<II", raw, fixed + 8)
    return f"{high >> 16}.{high & 0xFFFF}.{low >> 16}.{low & 0xFFFF}"


def windows_text(text: str) -> bytes:
    """Text for someone who opens it with Notepad: CR LF line ends."""
    return text.replace("\r\n", "\n").replace("\n", "\r\n").encode("utf-8")


def write_zip(path: Path, entries: list[tuple[str, bytes, int]], stamp: time.struct_time) -> None:
    """A zip with the entries in the order given, each dated `stamp` with the given mode."""
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for name, data, mode in entries:
            info = zipfile.ZipInfo(name, date_time=stamp[:6])
            info.create_system = 3  # Unix: the mode below is what unzip sets
            info.external_attr = (0o100000 | mode) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, data, compresslevel=9)


def sha256(path: Path) -> str:
    return hashlib.sha256(path.read_bytes()).hexdigest()


def winget_manifests(version: str, base: str, zips: dict, released: time.struct_time) -> dict:
    """The three files of a winget manifest set, by file name."""
    head = ("# Written by scripts/release.sh.\n"
            "# yaml-language-server: $schema=https://aka.ms/winget-manifest.{kind}."
            f"{WINGET_MANIFEST_VERSION}.schema.json\n\n"
            f"PackageIdentifier: {PACKAGE_ID}\nPackageVersion: {version}\n")
    tail = f"ManifestType: {{kind}}\nManifestVersion: {WINGET_MANIFEST_VERSION}\n"
    installers = "".join(
        f"- Architecture: {winget}\n"
        f"  InstallerUrl: {base}/{zips[part].name}\n"
        f"  InstallerSha256: {sha256(zips[part]).upper()}\n"
        for part, winget, _ in ARCHITECTURES)
    files = {
        f"{PACKAGE_ID}.yaml": "DefaultLocale: en-US\n",
        f"{PACKAGE_ID}.installer.yaml": (
            "InstallerType: zip\n"
            "NestedInstallerType: portable\n"
            "NestedInstallerFiles:\n"
            "- RelativeFilePath: Zorvane.exe\n"
            "  PortableCommandAlias: zorvane\n"
            "MinimumOSVersion: 10.0.0.0\n"
            f"ReleaseDate: {time.strftime('%Y-%m-%d', released)}\n"
            f"Installers:\n{installers}"),
        f"{PACKAGE_ID}.locale.en-US.yaml": (
            "PackageLocale: en-US\n"
            f"Publisher: {PUBLISHER}\n"
            "PackageName: Zorvane\n"
            "License: MIT\n"
            f"ShortDescription: {SHORT_DESCRIPTION}\n"
            "Tags:\n- mouse\n- cursor\n- multi-monitor\n- gaming\n"),
    }
    kinds = {f"{PACKAGE_ID}.yaml": "version", f"{PACKAGE_ID}.installer.yaml": "installer",
             f"{PACKAGE_ID}.locale.en-US.yaml": "defaultLocale"}
    return {name: head.format(kind=kinds[name]) + body + tail.format(kind=kinds[name])
            for name, body in files.items()}


def scoop_manifest(version: str, base: str, zips: dict, homepage: str) -> str:
    pattern = "Zorvane-$version-{}.zip"
    manifest = {
        "version": version,
        "description": SHORT_DESCRIPTION,
        "homepage": homepage,
        "license": "MIT",
        "architecture": {
            scoop: {"url": f"{base}/{zips[part].name}", "hash": sha256(zips[part])}
            for part, _, scoop in ARCHITECTURES},
        "bin": "Zorvane.exe",
        "shortcuts": [["Zorvane.exe", "Zorvane"]],
        # The address holds the newest release's SHA256SUMS, which names its zips.
        "checkver": {"url": f"{base}/SHA256SUMS", "regex": r"Zorvane-([\d.]+)-x86\.zip"},
        "autoupdate": {
            "architecture": {scoop: {"url": f"{base}/{pattern.format(part)}"}
                             for part, _, scoop in ARCHITECTURES},
            "hash": {"url": "$baseurl/SHA256SUMS"},
        },
    }
    return json.dumps(manifest, indent=4) + "\n"


def main() -> None:
    parser = argparse.ArgumentParser()
    parser.add_argument("root", type=Path)
    parser.add_argument("x86", type=Path)
    parser.add_argument("x64", type=Path)
    parser.add_argument("dist", type=Path)
    parser.add_argument("--url")
    parser.add_argument("--homepage", default="https://www.zorvane.example/")
    args = parser.parse_args()

    epoch = int(os.environ["SOURCE_DATE_EPOCH"])
    # Zip times have no zone and start in 1980.
    stamp = time.gmtime(max(epoch, 315532800))
    version = exe_version(args.x86)
    if exe_version(args.x64) != version:
        sys.exit("the two exes carry different versions")

    readme = (args.root / "res/README.txt.in").read_text().replace("@VERSION@", version)
    licence = (args.root / "LICENSE").read_text()
    args.dist.mkdir(parents=True, exist_ok=True)
    zips = {}
    for part, _, _ in ARCHITECTURES:
        zips[part] = args.dist / f"Zorvane-{version}-{part}.zip"
        exe = args.x86 if part == "x86" else args.x64
        write_zip(zips[part], [("Zorvane.exe", exe.read_bytes(), 0o755),
                               ("README.txt", windows_text(readme), 0o644),
                               ("LICENSE", windows_text(licence), 0o644)], stamp)
    (args.dist / "SHA256SUMS").write_text(
        "".join(f"{sha256(z)}  {z.name}\n" for z in zips.values()))

    if args.url:
        base = args.url.rstrip("/")
        folder = args.dist / "winget/manifests/q/Quesmyr/Zorvane" / version
        folder.mkdir(parents=True, exist_ok=True)
        for name, text in winget_manifests(version, base, zips, stamp).items():
            (folder / name).write_text(text)
        (args.dist / "scoop").mkdir(exist_ok=True)
        (args.dist / "scoop/zorvane.json").write_text(
            scoop_manifest(version, base, zips, args.homepage))
    for written in sorted(p for p in args.dist.rglob("*") if p.is_file()):
        print(written.relative_to(args.dist.parent))


if __name__ == "__main__":
    main()
