"""Stand-ins for the maker's catalogue host on this machine: a throwaway certificate authority
with a certificate for `localhost`, an HTTPS server that gives a chosen answer (or a redirect;
cut short, without a length, in chunks, one byte at a time, or only when the test lets it go),
the same over plain HTTP, a host that accepts and never answers, and the trust of the authority
inside one Wine prefix.

The authority is trusted only in the scenario's own prefix (its machine root store, through
certstore.exe) and only inside `trusted(...)`; the host's trust store is never touched.
"""

from __future__ import annotations

import contextlib
import http.server
import select
import socket
import ssl
import subprocess
import threading
import time
from dataclasses import dataclass
from pathlib import Path

import harness

CERTSTORE_EXE = harness.PROBE_EXE.with_name("certstore.exe")
CATALOGUE_PATH = "/oapps/oapps.dat"


# --------------------------------------------------------------------------------------------
# Certificates


@dataclass(frozen=True)
class Pki:
    ca_der: Path  # the authority the scenarios trust
    cert: Path  # localhost, issued by that authority
    key: Path
    rogue_cert: Path  # localhost, issued by an authority nobody trusts
    rogue_key: Path


def _openssl(cwd: Path, *args: str) -> None:
    subprocess.run(["openssl", *args], cwd=cwd, check=True, capture_output=True, timeout=120)


def _authority(cwd: Path, name: str) -> None:
    _openssl(cwd, "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
             "-keyout", f"{name}-ca.key", "-out", f"{name}-ca.pem", "-subj", f"/CN=Zorvane test {name} CA",
             "-addext", "basicConstraints=critical,CA:TRUE",
             "-addext", "keyUsage=critical,keyCertSign,cRLSign")


def _localhost_cert(cwd: Path, name: str) -> None:
    (cwd / f"{name}.ext").write_text("subjectAltName=DNS:localhost\nbasicConstraints=CA:FALSE\n"
                                      "keyUsage=digitalSignature,keyEncipherment\n"
                                      "extendedKeyUsage=serverAuth\n")
    _openssl(cwd, "req", "-newkey", "rsa:2048", "-nodes", "-keyout", f"{name}.key",
             "-out", f"{name}.csr", "-subj", "/CN=localhost")
    _openssl(cwd, "x509", "-req", "-in", f"{name}.csr", "-CA", f"{name}-ca.pem",
             "-CAkey", f"{name}-ca.key", "-CAcreateserial", "-days", "2",
             "-out", f"{name}.pem", "-extfile", f"{name}.ext")


def make_pki(folder: Path) -> Pki:
    folder.mkdir(parents=True, exist_ok=True)
    for name in ("trusted", "rogue"):
        _authority(folder, name)
        _localhost_cert(folder, name)
    _openssl(folder, "x509", "-in", "trusted-ca.pem", "-outform", "der", "-out", "trusted-ca.der")
    return Pki(folder / "trusted-ca.der", folder / "trusted.pem", folder / "trusted.key",
               folder / "rogue.pem", folder / "rogue.key")


def windows_path(path: Path) -> str:
    return "Z:" + str(path).replace("/", "\\")


@contextlib.contextmanager
def trusted(sc: harness.Scenario, pki: Pki):
    """The scenario's Wine prefix trusts the throwaway authority for the block's length."""
    loader = harness.wine_loader(CERTSTORE_EXE)
    rc, _ = sc.run_console([loader, str(CERTSTORE_EXE), "add", windows_path(pki.ca_der)])
    if rc != 0:
        raise harness.HarnessError(f"certstore add exited {rc}")
    try:
        yield
    finally:
        rc, _ = sc.run_console([loader, str(CERTSTORE_EXE), "remove", windows_path(pki.ca_der)])
        if rc != 0:
            raise harness.HarnessError(f"certstore remove exited {rc}")


# --------------------------------------------------------------------------------------------
# Servers


@dataclass(frozen=True)
class Request:
    method: str
    path: str
    headers: dict[str, str]
    version: str  # "HTTP/1.0", "HTTP/1.1"


@dataclass(frozen=True)
class Answer:
    status: int
    body: bytes
    sent: int  # bytes of the body sent before the connection ends
    headers: dict[str, str]
    framing: str = "length"  # "length": Content-Length; "none": ended by closing; "chunked"; "streamed"
    drip: float | None = None  # seconds between single bytes of the body
    release: threading.Event | None = None  # the answer waits until this is set


class _Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    timeout = 30

    def setup(self):
        self.request.settimeout(self.timeout)
        if isinstance(self.request, ssl.SSLSocket):
            self.request.do_handshake()  # a refused certificate ends the connection here
        super().setup()

    def do_GET(self):
        host: CatalogueServer = self.server.host
        host.requests.append(Request("GET", self.path, dict(self.headers), self.request_version))
        answer = host.answers.get(self.path, host.answer)
        if answer.release is not None:
            while not answer.release.is_set():
                if self._client_gone(0.1):
                    return
        framing, sent = answer.framing, answer.sent
        if framing == "streamed":
            # As a server that streams its answers does: chunks to an HTTP/1.1 client, which may
            # take them; the whole body and its length to an HTTP/1.0 one, which may not.
            framing = "chunked"
            if self.request_version == "HTTP/1.0":
                framing, sent = "length", len(answer.body)
        self.send_response(answer.status)
        for name, value in answer.headers.items():
            self.send_header(name, value)
        if framing == "length":
            self.send_header("Content-Length", str(len(answer.body)))
        elif framing == "chunked":
            self.send_header("Transfer-Encoding", "chunked")
        self.send_header("Connection", "close")
        self.end_headers()
        self.close_connection = True
        if framing == "chunked":
            self._chunks(answer.body, sent)
        elif answer.drip is None:
            self.wfile.write(answer.body[:sent])
        else:
            self._drip(answer.body[:sent], answer.drip)
        self.wfile.flush()

    def _chunks(self, body: bytes, sent: int) -> None:
        """The body in two chunks, then the last, empty one that says it is whole. Cut after
        `sent` bytes, the stream ends there, inside a chunk or between two, without the last."""
        stream, left = b"", sent
        for chunk in (body[:len(body) // 2], body[len(body) // 2:]):
            if not chunk or left <= 0:
                continue
            stream += b"%x\r\n%s" % (len(chunk), chunk[:left])
            if left >= len(chunk):
                stream += b"\r\n"
            left -= len(chunk)
        if sent >= len(body):
            stream += b"0\r\n\r\n"
        self.wfile.write(stream)

    def _drip(self, body: bytes, interval: float) -> None:
        """One byte every `interval` s, until the body is out, the client has closed the
        connection or the server stops."""
        for i in range(len(body)):
            if self._client_gone(interval):
                return
            try:
                self.wfile.write(body[i:i + 1])
            except OSError:
                return

    def _client_gone(self, wait: float) -> bool:
        """Waits up to `wait` s; True as soon as the client has closed its end (or the server
        stops). The client sends nothing after its request, so anything readable is the end."""
        end = time.monotonic() + wait
        while (left := end - time.monotonic()) > 0:
            if self.server.host.stopping.is_set():
                return True
            readable, _, _ = select.select([self.request], [], [], min(left, 0.1))
            if readable:
                try:
                    return self.request.recv(1) == b""
                except (OSError, ValueError):
                    return True
        return False

    def log_message(self, *args):
        pass


class _Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, host: "CatalogueServer", context: ssl.SSLContext | None):
        self.host = host
        self.context = context
        super().__init__(("127.0.0.1", 0), _Handler)

    def get_request(self):
        sock, addr = self.socket.accept()
        with self.host.lock:
            self.host.connections += 1
            self.host.accepted.append(time.monotonic())
        if self.context is None:
            return sock, addr
        return self.context.wrap_socket(sock, server_side=True, do_handshake_on_connect=False), addr

    def shutdown_request(self, request):
        super().shutdown_request(request)
        with self.host.lock:
            self.host.closed.append(time.monotonic())

    def handle_error(self, request, client_address):
        pass  # refused handshakes are what some scenarios are about


class CatalogueServer:
    """An HTTPS server on localhost (plain HTTP when given no certificate) answering every GET
    with `answer`, or a path with its own; records each request and counts connections (a
    refused handshake makes a connection and no request), and when each was accepted and
    closed."""

    def __init__(self, cert: Path | None, key: Path | None):
        context = None
        if cert is not None:
            context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            context.load_cert_chain(cert, key)
        self.answer = Answer(404, b"", 0, {})
        self.answers: dict[str, Answer] = {}
        self.requests: list[Request] = []
        self.connections = 0
        self.lock = threading.Lock()
        self.accepted: list[float] = []  # time.monotonic() of each connection's start
        self.closed: list[float] = []  # ... and of each connection's end
        self.stopping = threading.Event()
        self._scheme = "http" if context is None else "https"
        self._server = _Server(self, context)
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)

    @property
    def url(self) -> str:
        return self.url_of(CATALOGUE_PATH)

    def url_of(self, path: str) -> str:
        return f"{self._scheme}://localhost:{self._server.server_address[1]}{path}"

    def serve(self, status: int, body: bytes, cut_after: int | None = None,
              headers: dict[str, str] | None = None, framing: str = "length",
              drip: float | None = None) -> None:
        """Answers with `status`, these headers and `body`; with `cut_after`, the connection
        ends after that many bytes of the body. `framing` says where the body ends: "length"
        announces it in Content-Length, "none" leaves the closed connection to say it, "chunked"
        sends it in chunks ended by the last, empty one (never sent when the body is cut),
        "streamed" sends chunks (cut or whole) to an HTTP/1.1 request and the whole body with
        its length to an HTTP/1.0 one. With `drip`, the body comes one byte every `drip`
        seconds."""
        assert framing in ("length", "none", "chunked", "streamed")
        self.answer = Answer(status, body, len(body) if cut_after is None else cut_after, headers or {},
                             framing, drip)

    def hold(self, status: int, body: bytes) -> threading.Event:
        """Answers with `status` and `body` (and its length) only once the returned event is
        set; until then the request waits, its connection open, unless the client gives up."""
        release = threading.Event()
        self.answer = Answer(status, body, len(body), {}, release=release)
        return release

    def redirect(self, path: str, to: str, headers: dict[str, str] | None = None) -> None:
        """Answers a GET of `path` with 302, sending the client on to the address `to`."""
        self.answers[path] = Answer(302, b"", 0, {"Location": to, **(headers or {})})

    @property
    def open_connections(self) -> int:
        """Connections accepted and not yet closed: a client that closed its end of one that is
        still being answered counts as closed once the server notices (within 0.1 s)."""
        with self.lock:
            return len(self.accepted) - len(self.closed)

    def __enter__(self) -> "CatalogueServer":
        self._thread.start()
        return self

    def __exit__(self, *exc) -> None:
        self.stopping.set()
        self._server.shutdown()
        self._server.server_close()
        self._thread.join(10)


class SilentHost:
    """Accepts connections on localhost and never sends a byte, as a stuck host does."""

    def __init__(self):
        self._sock = socket.socket()
        self._sock.bind(("127.0.0.1", 0))
        self._sock.listen(16)
        self._held: list[socket.socket] = []
        self.accepted: list[float] = []  # time.monotonic() of each connection
        self._stop = False
        self._thread = threading.Thread(target=self._accept, daemon=True)

    @property
    def url(self) -> str:
        return f"https://localhost:{self._sock.getsockname()[1]}{CATALOGUE_PATH}"

    def _accept(self) -> None:
        self._sock.settimeout(0.2)
        while not self._stop:
            try:
                conn, _ = self._sock.accept()
            except (socket.timeout, OSError):
                continue
            self.accepted.append(time.monotonic())
            self._held.append(conn)

    def __enter__(self) -> "SilentHost":
        self._thread.start()
        return self

    def __exit__(self, *exc) -> None:
        self._stop = True
        self._thread.join(10)
        for conn in self._held:
            conn.close()
        self._sock.close()


def closed_port_url() -> str:
    """An address on localhost where nothing listens: the connection is refused."""
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        port = s.getsockname()[1]
    return f"https://localhost:{port}{CATALOGUE_PATH}"
