#include "http_win.h"

#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include "core/app.h"
#include "handles.h"
#include "system_functions.h"
#include "text.h"
#include "threads.h"

namespace zorvane::win {
namespace {

class CriticalSection {
public:
    CriticalSection() { InitializeCriticalSection(&section_); }
    ~CriticalSection() { DeleteCriticalSection(&section_); }
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;
    void enter() { EnterCriticalSection(&section_); }
    void leave() { LeaveCriticalSection(&section_); }

private:
    CRITICAL_SECTION section_;
};

class Locked {
public:
    explicit Locked(CriticalSection& section) : section_(section) { section_.enter(); }
    ~Locked() { section_.leave(); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    CriticalSection& section_;
};

}  // namespace

// One request and its answer. The UI thread and the worker thread each hold a share: a worker
// the UI thread stopped waiting for writes here only, and the last one to let go frees it.
struct Download {
    const WininetFunctions* net = nullptr;  // complete; made before the worker starts
    std::wstring address, agent;
    std::size_t maxBytes = 0;
    ULONGLONG deadline = 0;  // GetTickCount64() by which the answer must be whole
    std::optional<HttpAnswer> answer;
    // Where the worker reports its end: the UI thread's window, with this download's number.
    HWND reportTo = nullptr;
    UINT_PTR number = 0;

    // The internet handles the worker has open. Whichever side is done first closes them: the
    // worker when it has its answer, the UI thread when the deadline passes. Closing them fails
    // the worker's next call, so the connection ends then and the thread with it.
    CriticalSection lock;
    std::array<HINTERNET, 3> open = {};  // session, connection, request
    std::size_t opened = 0;
    bool abandoned = false;  // the UI thread has stopped waiting: no report is posted
};

namespace {

// Milliseconds left until the deadline; zero once it has passed.
DWORD Remaining(const Download& d) {
    ULONGLONG now = GetTickCount64();
    return now >= d.deadline ? 0 : static_cast<DWORD>(std::min<ULONGLONG>(d.deadline - now, MAXDWORD - 1));
}

bool Abandoned(Download& d) {
    Locked locked(d.lock);
    return d.abandoned;
}

// Takes a new handle into the download's keeping; false (and the handle closed) when the caller
// has given up meanwhile.
bool Keep(const WininetFunctions& net, Download& d, HINTERNET handle) {
    if (!handle) return false;
    {
        Locked locked(d.lock);
        if (!d.abandoned && d.opened < d.open.size()) {
            d.open[d.opened++] = handle;
            return true;
        }
    }
    net.InternetCloseHandle(handle);
    return false;
}

// Newest first: the request before its connection before the session. Closed outside the
// lock, so that neither side waits on the other while the service tears a connection down.
void CloseAll(const WininetFunctions& net, Download& d) {
    std::array<HINTERNET, 3> handles;
    std::size_t count = 0;
    {
        Locked locked(d.lock);
        handles = d.open;
        count = std::exchange(d.opened, 0);
    }
    while (count > 0) net.InternetCloseHandle(handles[--count]);
}

// The connection's waits, each no longer than what is left of the deadline. The service reads a
// time-out of zero as none at all, so at least one millisecond.
void LimitWaits(const WininetFunctions& net, HINTERNET handle, DWORD remaining) {
    DWORD ms = std::max<DWORD>(remaining, 1);
    for (DWORD option :
         {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT})
        net.InternetSetOptionW(handle, option, &ms, sizeof ms);
}

// Where the answer finally came from, once the service has followed any redirects.
bool CameOverHttps(const WininetFunctions& net, HINTERNET request) {
    std::wstring address(INTERNET_MAX_URL_LENGTH, L'\0');
    DWORD bytes = static_cast<DWORD>(address.size() * sizeof(wchar_t));
    if (!net.InternetQueryOptionW(request, INTERNET_OPTION_URL, address.data(), &bytes)) {
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return false;
        address.assign(bytes / sizeof(wchar_t) + 1, L'\0');
        bytes = static_cast<DWORD>(address.size() * sizeof(wchar_t));
        if (!net.InternetQueryOptionW(request, INTERNET_OPTION_URL, address.data(), &bytes)) return false;
    }
    if (auto end = address.find(L'\0'); end != std::wstring::npos) address.resize(end);
    return IsHttpsAddress(Narrow(address));
}

// Whether the body read so far is all the server sent. A connection that closes mid-body reads
// as a clean end, so only a length the body came up to says it is whole. The request asks for
// HTTP/1.0, which a server answers with a length (or with none, ended by closing). An answer in
// chunks is refused whatever it says besides: the service reports no sign of the last chunk
// (under Wine 8 a body cut before it reads as whole).
bool EndIsKnown(const WininetFunctions& net, HINTERNET request, std::size_t bodySize) {
    wchar_t coding[32] = {};
    DWORD size = sizeof coding;
    if (net.HttpQueryInfoW(request, HTTP_QUERY_TRANSFER_ENCODING, coding, &size, nullptr)) return false;
    DWORD length = 0;
    size = sizeof length;
    return net.HttpQueryInfoW(request, HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER, &length, &size, nullptr) &&
           bodySize == length;
}

struct Target {
    std::wstring host, object;
    INTERNET_PORT port = INTERNET_DEFAULT_HTTPS_PORT;
};

// Host, port, and path with query of a well-formed https address. The fragment is for the
// browser, never sent.
std::optional<Target> Split(const WininetFunctions& net, const std::wstring& address) {
    URL_COMPONENTSW parts = {};
    parts.dwStructSize = sizeof parts;
    parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength = 1;  // point into address
    if (!net.InternetCrackUrlW(address.c_str(), static_cast<DWORD>(address.size()), 0, &parts)) return std::nullopt;
    if (parts.nScheme != INTERNET_SCHEME_HTTPS || !parts.dwHostNameLength) return std::nullopt;
    Target t;
    t.host.assign(parts.lpszHostName, parts.dwHostNameLength);
    t.port = parts.nPort;
    if (parts.dwUrlPathLength) t.object.assign(parts.lpszUrlPath, parts.dwUrlPathLength);
    if (parts.dwExtraInfoLength) t.object.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    if (auto hash = t.object.find(L'#'); hash != std::wstring::npos) t.object.resize(hash);
    if (t.object.empty()) t.object = L"/";
    return t;
}

std::optional<HttpAnswer> Fetch(const WininetFunctions& net, Download& d) {
    std::optional<Target> target = Split(net, d.address);
    if (!target) return std::nullopt;
    HINTERNET session = net.InternetOpenW(d.agent.c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    if (!Keep(net, d, session)) return std::nullopt;
    // Always from the server: nothing taken from or left in the local cache, and a proxy is
    // told not to answer from its own. No flag relaxes the certificate check. The request speaks
    // for nobody: no cookies, no logging on with the user's credentials, no dialog.
    constexpr DWORD kFlags = INTERNET_FLAG_SECURE | INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                             INTERNET_FLAG_PRAGMA_NOCACHE | INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_NO_AUTH |
                             INTERNET_FLAG_NO_UI;
    HINTERNET connection = net.InternetConnectW(session, target->host.c_str(), target->port, nullptr, nullptr,
                                       INTERNET_SERVICE_HTTP, kFlags, 0);
    if (!Keep(net, d, connection)) return std::nullopt;
    // The session's own time-outs do not reach a connection everywhere; the connection's are
    // what its requests start from.
    LimitWaits(net, connection, Remaining(d));
    const wchar_t* anyType[] = {L"*/*", nullptr};
    HINTERNET request = net.HttpOpenRequestW(connection, L"GET", target->object.c_str(), L"HTTP/1.0", nullptr,
                                        anyType, kFlags, 0);
    if (!Keep(net, d, request)) return std::nullopt;
    DWORD remaining = Remaining(d);
    if (remaining == 0) return std::nullopt;
    LimitWaits(net, request, remaining);
    if (!net.HttpSendRequestW(request, nullptr, 0, nullptr, 0)) return std::nullopt;
    // A redirect may have led to plain http, where anyone on the way can change the answer.
    if (!CameOverHttps(net, request)) return std::nullopt;

    HttpAnswer answer;
    DWORD status = 0, size = sizeof status;
    if (!net.HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr))
        return std::nullopt;
    answer.status = static_cast<int32_t>(status);
    // Only what has come is read, so that each wait is one for the network and the deadline is
    // looked at between them: a read of a whole piece would wait for all of it however slowly
    // it trickles in.
    char piece[1024];
    for (;;) {
        if (Remaining(d) == 0 || Abandoned(d)) return std::nullopt;
        DWORD ready = 0;
        if (!net.InternetQueryDataAvailable(request, &ready, 0, 0)) return std::nullopt;
        DWORD got = 0;
        DWORD want = std::clamp<DWORD>(ready, 1, sizeof piece);
        if (!net.InternetReadFile(request, piece, want, &got)) return std::nullopt;
        if (got == 0) break;
        answer.body.append(piece, got);
        if (answer.body.size() > d.maxBytes) return answer;  // too long to keep; no need to read on
    }
    if (!EndIsKnown(net, request, answer.body.size())) return std::nullopt;
    return answer;
}

}  // namespace

// On the download's worker (threads.h): touches only its download (under the lock where the UI
// thread reads too), the internet service and the report it posts.
void RunDownload(Download& d) noexcept {
    std::optional<HttpAnswer> answer;
    try {
        answer = Fetch(*d.net, d);
    } catch (...) {
        answer.reset();
    }
    CloseAll(*d.net, d);
    d.answer = std::move(answer);
    // Under the lock, so that once the UI thread has set `abandoned` no report can come after.
    Locked locked(d.lock);
    if (!d.abandoned) PostMessageW(d.reportTo, WinHttp::kDownloadEnded, d.number, 0);
}

namespace {

void Abandon(Download& d) {
    {
        Locked locked(d.lock);
        d.abandoned = true;
    }
    if (d.net) CloseAll(*d.net, d);
}

}  // namespace

// Nothing is waited for here: each download's deadline is a timer of this window, and its worker
// posts the end to it.
void WinHttp::get(const std::string& address, const std::string& agent, std::size_t maxBytes, int timeoutMs,
                  Done done) {
    if (!hwnd()) {
        Register(kClassName);
        if (!Create(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE)) return;
    }
    std::shared_ptr<Download> download(new Download);  // make_shared links 3 KB more without RTTI
    download->net = Wininet();
    download->address = Widen(address);
    download->agent = Widen(agent);
    download->maxBytes = maxBytes;
    const DWORD wait = static_cast<DWORD>(std::max(timeoutMs, 0));
    download->deadline = GetTickCount64() + wait;
    download->reportTo = hwnd();
    download->number = ++lastNumber_;
    pending_.push_back(Pending{download, std::move(done)});

    const bool started =
        download->net && SetTimer(hwnd(), download->number, wait, nullptr) && StartDownloadThread(download);
    // Told in the same way as any other download that came to nothing.
    if (!started) PostMessageW(hwnd(), kDownloadEnded, download->number, 0);
}

WinHttp::~WinHttp() {
    for (Pending& p : pending_) {
        KillTimer(hwnd(), p.download->number);
        Abandon(*p.download);
    }
}

LRESULT WinHttp::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == kDownloadEnded || msg == WM_TIMER) {
        End(static_cast<UINT_PTR>(wp), msg == kDownloadEnded);
        return 0;
    }
    return Default(msg, wp, lp);
}

void WinHttp::End(UINT_PTR number, bool reported) {
    KillTimer(hwnd(), number);
    auto it = std::find_if(pending_.begin(), pending_.end(),
                           [number](const Pending& p) { return p.download->number == number; });
    if (it == pending_.end()) return;  // ended already: the deadline and the report crossed
    Pending ended = std::move(*it);
    pending_.erase(it);
    std::optional<HttpAnswer> answer;
    if (reported) {
        answer = std::move(ended.download->answer);
    } else {
        // The deadline passed. The service's time-outs bound each wait, not the whole download,
        // and not every wait everywhere (a host silent during the secure handshake holds it
        // under Wine): closing the handles fails the worker's next call and so ends it.
        Abandon(*ended.download);
    }
    ended.done(std::move(answer));
}

}  // namespace zorvane::win
