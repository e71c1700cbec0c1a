"""A real printer for the printing scenarios: a CUPS queue on the cups-pdf backend, whose jobs
land as PDF files that pdftotext reads back.

CUPS is one scheduler per machine. The scheduler is started here only when none runs, and then
stopped again; the queue gets a name of its own and is removed afterwards, so a scheduler that
was already running is left as it was found."""

from __future__ import annotations

import contextlib
import fcntl
import os
import pwd
import re
import subprocess
import time
import zlib
from pathlib import Path

from harness import WORK, _poll, _terminate

CUPSD = "/usr/sbin/cupsd"
PPD = "lsb/usr/cups-pdf/CUPS-PDF_opt.ppd"
CUPS_PDF_CONF = Path("/etc/cups/cups-pdf.conf")


def _run(*argv: str) -> subprocess.CompletedProcess:
    return subprocess.run(argv, capture_output=True, text=True, timeout=60)


def scheduler_running() -> bool:
    return re.search(r"^scheduler is running", _run("lpstat", "-r").stdout, re.M) is not None


def _output_dir() -> Path:
    """Where cups-pdf puts a job of ours: its `Out` setting for the user who submits it."""
    user = pwd.getpwuid(os.getuid())
    out = "${HOME}/PDF"
    if CUPS_PDF_CONF.exists():
        for line in CUPS_PDF_CONF.read_text(errors="replace").splitlines():
            m = re.match(r"^\s*Out\s+(\S+)", line)
            if m:
                out = m.group(1)
    return Path(out.replace("${HOME}", user.pw_dir).replace("${USER}", user.pw_name))


class PdfPrinter:
    def __init__(self, name: str):
        self.name = name
        self.output = _output_dir()

    def jobs(self, which: str = "all") -> list[int]:
        """Ids of this queue's jobs (`all`, or `completed`), oldest first."""
        out = _run("lpstat", "-W", which, "-o", self.name).stdout
        return sorted(int(m.group(1)) for m in re.finditer(rf"^{re.escape(self.name)}-(\d+)\s", out, re.M))

    def wait_job(self, known: list[int], timeout: float = 60) -> tuple[int, Path]:
        """The first job not in `known`, once it has completed and its PDF is written."""
        def done():
            fresh = [j for j in self.jobs("completed") if j not in known]
            if not fresh:
                return None
            pdfs = list(self.output.glob(f"*job_{fresh[0]}.pdf"))
            return (fresh[0], pdfs[0]) if pdfs and pdfs[0].stat().st_size > 0 else None
        return _poll(done, timeout, 0.2, f"a completed job on {self.name}")

    def refuse_jobs(self) -> None:
        """The queue turns every new job away, as a printer out of service does."""
        r = _run("cupsreject", self.name)
        if r.returncode != 0:
            raise RuntimeError(f"cupsreject: {r.stderr.strip()}")

    @staticmethod
    def text(pdf: Path) -> str:
        r = subprocess.run(["pdftotext", "-layout", str(pdf), "-"], capture_output=True, text=True,
                           timeout=60, check=True)
        # The PostScript hyphen glyph comes back as a soft hyphen.
        return r.stdout.replace("\u00ad", "-")


    @staticmethod
    def font_sizes(pdf: Path) -> set[float]:
        """The sizes, in points on the page, at which the PDF's text is set: each text font's size
        (Tf) scaled by the drawing matrices in force (cm, within q / Q) and the text matrix (Tm)."""
        sizes = set()
        data = pdf.read_bytes()
        for m in re.finditer(rb"stream\r?\n(.*?)endstream", data, re.S):
            try:
                content = zlib.decompress(m.group(1))
            except zlib.error:
                continue
            scale, stack, operands, font = 1.0, [], [], None
            for tok in re.findall(rb"\((?:\\.|[^\\)])*\)|/[^\s/\[\]()<>]+|-?[\d.]+|[A-Za-z'\"*]+|\S", content):
                if re.fullmatch(rb"-?[\d.]+", tok):
                    operands.append(float(tok))
                    continue
                if tok == b"q":
                    stack.append(scale)
                elif tok == b"Q" and stack:
                    scale = stack.pop()
                elif tok == b"cm" and len(operands) >= 6:
                    a, b, c, d = operands[-6:-2]
                    scale *= abs(a * d - b * c) ** 0.5
                elif tok == b"Tf" and operands:
                    font = operands[-1]
                elif tok == b"Tm" and len(operands) >= 6 and font is not None:
                    a, b, c, d = operands[-6:-2]
                    sizes.add(round(font * scale * abs(a * d - b * c) ** 0.5, 2))
                operands = []
        return sizes


@contextlib.contextmanager
def pdf_printer():
    """Yields a PdfPrinter whose queue exists for the length of the block."""
    WORK.mkdir(parents=True, exist_ok=True)
    with open(WORK / "cups.lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)  # one printing scenario of this run at a time
        started = None
        if not scheduler_running():
            log = open(WORK / "cupsd.log", "ab")
            with log:
                started = subprocess.Popen([CUPSD, "-f"], stdin=subprocess.DEVNULL, stdout=log,
                                           stderr=subprocess.STDOUT, start_new_session=True)
            _poll(scheduler_running, 30, 0.1, "the CUPS scheduler")
        printer = PdfPrinter(f"ZorvaneE2E_{os.getpid()}_{int(time.time())}")
        made = []
        try:
            r = _run("lpadmin", "-p", printer.name, "-E", "-v", "cups-pdf:/", "-m", PPD)
            if r.returncode != 0:
                raise RuntimeError(f"lpadmin: {r.stderr.strip()}")
            made.append(printer.name)
            printer.output.mkdir(parents=True, exist_ok=True)
            yield printer
        finally:
            for name in made:
                _run("lpadmin", "-x", name)
            if started:
                _terminate(started)
