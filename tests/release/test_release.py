"""The release: `scripts/release.sh` run twice from the same sources, in two folders, at two times
and in two time zones, gives the same bytes; what it writes is what a Windows user and the two
package managers need, and every checksum in it is right.

The two runs build both exes from scratch (no compiler cache), a few minutes each.
"""

import hashlib
import json
import os
import re
import shutil
import stat
import struct
import subprocess
import time
import zipfile
from pathlib import Path

import pytest
import yaml

REPO = Path(__file__).resolve().parents[2]
BASE = "https://downloads.zorvane.example/releases"
PACKAGE = "Quesmyr.Zorvane"


def source_version() -> str:
    """The version as res/version.h states it, read here on its own."""
    text = (REPO / "res/version.h").read_text()
    parts = [re.search(rf"#define ZORVANE_VERSION_{p} (\d+)", text).group(1)
             for p in ("MAJOR", "MINOR", "PATCH", "BUILD")]
    return ".".join(parts)


def commit_time() -> int:
    return int(subprocess.run(["git", "-C", str(REPO), "log", "-1", "--format=%ct"],
                              capture_output=True, text=True, check=True).stdout)


def copy_checkout(to: Path) -> None:
    """The files git tracks, as they are in the working tree (uncommitted edits included)."""
    names = subprocess.run(["git", "-C", str(REPO), "ls-files", "-z"], capture_output=True,
                           check=True).stdout.decode().split("\0")
    for name in filter(None, names):
        source = REPO / name
        if source.is_file():
            (to / name).parent.mkdir(parents=True, exist_ok=True)
            shutil.copy2(source, to / name)


def release(checkout: Path, epoch: int, zone: str, *args: str) -> subprocess.CompletedProcess:
    env = {k: v for k, v in os.environ.items() if not k.startswith("CCACHE")}
    env.update(SOURCE_DATE_EPOCH=str(epoch), TZ=zone, CCACHE_DISABLE="1")
    return subprocess.run(["bash", "scripts/release.sh", *args], cwd=checkout, env=env,
                          capture_output=True, text=True, timeout=3600)


def tree(folder: Path) -> dict[str, bytes]:
    return {str(p.relative_to(folder)): p.read_bytes()
            for p in sorted(folder.rglob("*")) if p.is_file()}


@pytest.fixture(scope="module")
def epoch() -> int:
    """The commit's time, read once: a commit made while the test runs changes nothing."""
    return commit_time()


@pytest.fixture(scope="module")
def two_releases(tmp_path_factory, epoch):
    """Two releases of the same sources: in folders of different names and depths, in two time
    zones, and some seconds apart. Both copies are made before the first build starts."""
    runs = []
    for where, zone in (("one/zorvane", "UTC"), ("second/folder/with a longer name", "Asia/Tokyo")):
        checkout = tmp_path_factory.mktemp("release") / where
        checkout.mkdir(parents=True)
        copy_checkout(checkout)
        runs.append((checkout, zone))
    for checkout, zone in runs:
        done = release(checkout, epoch, zone, "--url", BASE)
        assert done.returncode == 0, done.stdout[-3000:] + done.stderr[-3000:]
        time.sleep(2)
    return [checkout for checkout, _ in runs]


@pytest.fixture(scope="module")
def dist(two_releases) -> Path:
    return two_releases[0] / "dist"


def first_difference(a: bytes, b: bytes) -> str:
    if len(a) != len(b):
        return f"{len(a)} against {len(b)} bytes"
    at = next(i for i in range(len(a)) if a[i] != b[i])
    return f"first at byte {at:#x}: {a[at:at + 16].hex()} against {b[at:at + 16].hex()}"


def test_two_builds_give_the_same_bytes(two_releases):
    first, second = two_releases
    # The exes themselves, then everything written to dist/.
    for arch in ("i686", "x86_64"):
        exe = f"build/release/{arch}/src/win32/Zorvane.exe"
        a, b = (first / exe).read_bytes(), (second / exe).read_bytes()
        assert a == b, f"{exe} differs: {first_difference(a, b)}"
    a, b = tree(first / "dist"), tree(second / "dist")
    assert a.keys() == b.keys()
    differing = {name: first_difference(a[name], b[name]) for name in a if a[name] != b[name]}
    assert not differing


def test_no_build_folder_in_the_exes(two_releases):
    for checkout in two_releases:
        for arch in ("i686", "x86_64"):
            raw = (checkout / f"build/release/{arch}/src/win32/Zorvane.exe").read_bytes()
            for folder in (str(checkout), str(checkout.parent)):
                assert folder.encode() not in raw
                assert folder.encode("utf-16-le") not in raw


def pe_machine_and_time(exe: bytes) -> tuple[int, int]:
    pe = struct.unpack_from("<I", exe, 0x3C)[0]
    assert exe[pe:pe + 4] == b"PE\0\0"
    machine, _, stamp = struct.unpack_from("<HHI", exe, pe + 4)
    return machine, stamp


def test_each_zip_holds_the_exe_readme_and_licence(dist, epoch):
    version = source_version()
    assert sorted(p.name for p in dist.glob("*.zip")) == [f"Zorvane-{version}-x64.zip",
                                                          f"Zorvane-{version}-x86.zip"]
    stamp = time.gmtime(epoch)[:5]
    licence = (REPO / "LICENSE").read_text()
    for part, machine in (("x86", 0x14C), ("x64", 0x8664)):
        with zipfile.ZipFile(dist / f"Zorvane-{version}-{part}.zip") as z:
            assert z.testzip() is None
            infos = z.infolist()
            assert [i.filename for i in infos] == ["Zorvane.exe", "README.txt", "LICENSE"]
            for info in infos:
                # The commit's time (zips keep even seconds), and one mode per kind of file.
                assert info.date_time[:5] == stamp, info.filename
                mode = info.external_attr >> 16
                assert stat.S_ISREG(mode)
                assert stat.S_IMODE(mode) == (0o755 if info.filename.endswith(".exe") else 0o644)
            exe = z.read("Zorvane.exe")
            # The right architecture, with no link time in its header.
            assert pe_machine_and_time(exe) == (machine, 0)
            readme = z.read("README.txt").decode()
            assert "\r\n" in readme and "\n" not in readme.replace("\r\n", "")
            assert f"Zorvane {version}" in readme
            for needed in ("Exit", r"%LOCALAPPDATA%\Zorvane", "Load at Startup Windows",
                           "Quesmyr-Zorvane", "Ctrl+Alt+I", "SmartScreen"):
                assert needed in readme, needed
            assert z.read("LICENSE").decode().replace("\r\n", "\n") == licence
    assert "Copyright (c) 2026 Zorvane contributors" in licence and "MIT License" in licence


def test_the_x86_zip_holds_the_shipped_build(two_releases, dist):
    version = source_version()
    for part, arch in (("x86", "i686"), ("x64", "x86_64")):
        with zipfile.ZipFile(dist / f"Zorvane-{version}-{part}.zip") as z:
            built = two_releases[0] / f"build/release/{arch}/src/win32/Zorvane.exe"
            assert z.read("Zorvane.exe") == built.read_bytes()


def test_checksums_are_read_by_sha256sum(dist):
    lines = (dist / "SHA256SUMS").read_text().splitlines()
    assert sorted(line.split("  ")[1] for line in lines) == sorted(p.name for p in dist.glob("*.zip"))
    checked = subprocess.run(["sha256sum", "-c", "--strict", "SHA256SUMS"], cwd=dist,
                             capture_output=True, text=True)
    assert checked.returncode == 0, checked.stdout + checked.stderr
    # And sha256sum does fail on a zip that is not the one listed.
    spoilt = dist.parent / "spoilt"
    shutil.copytree(dist, spoilt)
    zip_path = next(spoilt.glob("*-x86.zip"))
    zip_path.write_bytes(zip_path.read_bytes() + b"\0")
    assert subprocess.run(["sha256sum", "-c", "SHA256SUMS"], cwd=spoilt,
                          capture_output=True).returncode != 0


def zip_hashes(dist: Path) -> dict[str, str]:
    return {p.name: hashlib.sha256(p.read_bytes()).hexdigest() for p in dist.glob("*.zip")}


def test_winget_manifest_set(dist):
    version = source_version()
    folder = dist / f"winget/manifests/q/Quesmyr/Zorvane/{version}"
    files = {p.name: yaml.safe_load(p.read_text()) for p in folder.iterdir()}
    assert set(files) == {f"{PACKAGE}.yaml", f"{PACKAGE}.installer.yaml",
                          f"{PACKAGE}.locale.en-US.yaml"}
    for name, doc in files.items():
        assert doc["PackageIdentifier"] == PACKAGE, name
        assert doc["PackageVersion"] == version, name
        assert doc["ManifestVersion"] == "1.6.0", name

    assert files[f"{PACKAGE}.yaml"]["ManifestType"] == "version"
    assert files[f"{PACKAGE}.yaml"]["DefaultLocale"] == "en-US"

    locale = files[f"{PACKAGE}.locale.en-US.yaml"]
    assert locale["ManifestType"] == "defaultLocale"
    assert locale["PackageLocale"] == "en-US"
    for field in ("Publisher", "PackageName", "License", "ShortDescription"):
        assert isinstance(locale.get(field), str) and locale[field].strip(), field
    assert locale["License"] == "MIT"

    installer = files[f"{PACKAGE}.installer.yaml"]
    assert installer["ManifestType"] == "installer"
    assert installer["InstallerType"] == "zip"
    assert installer["NestedInstallerType"] == "portable"
    assert [f["RelativeFilePath"] for f in installer["NestedInstallerFiles"]] == ["Zorvane.exe"]
    hashes = zip_hashes(dist)
    by_arch = {i["Architecture"]: i for i in installer["Installers"]}
    assert set(by_arch) == {"x86", "x64"}
    for arch, entry in by_arch.items():
        name = f"Zorvane-{version}-{arch}.zip"
        assert entry["InstallerUrl"] == f"{BASE}/{name}"
        assert re.fullmatch(r"[0-9A-F]{64}", entry["InstallerSha256"])
        assert entry["InstallerSha256"].lower() == hashes[name], arch


def test_scoop_manifest(dist):
    version = source_version()
    manifest = json.loads((dist / "scoop/zorvane.json").read_text())
    assert manifest["version"] == version
    for field in ("description", "homepage", "license"):
        assert isinstance(manifest.get(field), str) and manifest[field], field
    hashes = zip_hashes(dist)
    assert set(manifest["architecture"]) == {"32bit", "64bit"}
    for scoop, part in (("32bit", "x86"), ("64bit", "x64")):
        name = f"Zorvane-{version}-{part}.zip"
        entry = manifest["architecture"][scoop]
        assert entry["url"] == f"{BASE}/{name}"
        assert entry["hash"] == hashes[name], scoop
        # autoupdate makes the same address for this version.
        pattern = manifest["autoupdate"]["architecture"][scoop]["url"]
        assert pattern.replace("$version", version) == entry["url"]
    assert manifest["bin"] == "Zorvane.exe"
    assert ["Zorvane.exe", "Zorvane"] in manifest["shortcuts"]
    # checkver reads the published SHA256SUMS and finds this version in it.
    checkver = manifest["checkver"]
    assert checkver["url"] == f"{BASE}/SHA256SUMS"
    found = re.search(checkver["regex"], (dist / "SHA256SUMS").read_text())
    assert found and found.group(1) == version
    assert manifest["autoupdate"]["hash"]["url"] == "$baseurl/SHA256SUMS"


def test_without_an_address_no_manifest_is_written(two_releases, epoch, tmp_path):
    # The packing step alone, on the exes the run built.
    checkout = two_releases[0]
    env = dict(os.environ, SOURCE_DATE_EPOCH=str(epoch))
    subprocess.run(["python3", "scripts/release.py", str(checkout),
                    "build/release/i686/src/win32/Zorvane.exe",
                    "build/release/x86_64/src/win32/Zorvane.exe", str(tmp_path / "dist")],
                   cwd=checkout, env=env, check=True, capture_output=True)
    written = tree(tmp_path / "dist")
    version = source_version()
    assert sorted(written) == ["SHA256SUMS", f"Zorvane-{version}-x64.zip",
                               f"Zorvane-{version}-x86.zip"]
    # The same zips as the run with an address.
    for name, data in written.items():
        assert data == (checkout / "dist" / name).read_bytes(), name


@pytest.mark.parametrize("args, message", [
    (["--url"], "--url needs an address"),
    (["--url", "ftp://example.org/zorvane"], "http or https address"),
    (["--url", "downloads.example.org"], "http or https address"),
    (["--sign"], "usage:"),
])
def test_wrong_arguments_build_nothing(tmp_path, args, message):
    checkout = tmp_path / "zorvane"
    checkout.mkdir()
    copy_checkout(checkout)
    done = subprocess.run(["bash", "scripts/release.sh", *args], cwd=checkout,
                          capture_output=True, text=True, timeout=60)
    assert done.returncode == 2
    assert message in done.stderr
    assert not (checkout / "build").exists() and not (checkout / "dist").exists()
