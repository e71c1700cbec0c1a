#include "http_win.h"

#include <windows.h>
#include <wininet.h>

#include <memory>

#include "core/app.h"
#include "handles.h"
#include "system_functions.h"
#include "text.h"

namespace zorvane::win {
namespace {

// WinINet is not one of the DLLs Windows always takes from the system folder: it is loaded from
// there by full path at the first download, never found beside the exe.
struct InternetFunctions {
    decltype(&InternetOpenW) open = nullptr;
    decltype(&InternetOpenUrlW) openUrl = nullptr;
    decltype(&HttpQueryInfoW) queryInfo = nullptr;
    decltype(&InternetQueryOptionW) queryOption = nullptr;
    decltype(&InternetReadFile) read = nullptr;
    decltype(&InternetCloseHandle) close = nullptr;
};

// Null when the system lacks any of them. The first call comes before any worker thread starts.
const InternetFunctions* Internet() {
    static const InternetFunctions functions = [] {
        InternetFunctions f;
        f.open = SystemProc<decltype(f.open)>(L"wininet.dll", "InternetOpenW");
        f.openUrl = SystemProc<decltype(f.openUrl)>(L"wininet.dll", "InternetOpenUrlW");
        f.queryInfo = SystemProc<decltype(f.queryInfo)>(L"wininet.dll", "HttpQueryInfoW");
        f.queryOption = SystemProc<decltype(f.queryOption)>(L"wininet.dll", "InternetQueryOptionW");
        f.read = SystemProc<decltype(f.read)>(L"wininet.dll", "InternetReadFile");
        f.close = SystemProc<decltype(f.close)>(L"wininet.dll", "InternetCloseHandle");
        return f;
    }();
    const InternetFunctions& f = functions;
    return f.open && f.openUrl && f.queryInfo && f.queryOption && f.read && f.close ? &functions : nullptr;
}

struct InternetTraits {
    using Handle = HINTERNET;
    static Handle invalid() { return nullptr; }
    static void close(Handle h) { Internet()->close(h); }  // a handle exists only where it loaded
};
using UniqueInternet = UniqueHandle<InternetTraits>;

// Where the answer finally came from, once the service has followed any redirects.
bool CameOverHttps(const InternetFunctions& net, HINTERNET request) {
    std::wstring address(INTERNET_MAX_URL_LENGTH, L'\0');
    DWORD bytes = static_cast<DWORD>(address.size() * sizeof(wchar_t));
    if (!net.queryOption(request, INTERNET_OPTION_URL, address.data(), &bytes)) {
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return false;
        address.assign(bytes / sizeof(wchar_t) + 1, L'\0');
        bytes = static_cast<DWORD>(address.size() * sizeof(wchar_t));
        if (!net.queryOption(request, INTERNET_OPTION_URL, address.data(), &bytes)) return false;
    }
    if (auto end = address.find(L'\0'); end != std::wstring::npos) address.resize(end);
    return IsHttpsAddress(Narrow(address));
}

// One request and its answer. The caller and the worker thread each hold a share: a worker
// the caller stopped waiting for writes here only, and the last one to let go frees it.
struct Download {
    std::wstring address, agent;
    std::size_t maxBytes = 0;
    std::optional<HttpAnswer> answer;
};

std::optional<HttpAnswer> Fetch(const InternetFunctions& net, const Download& d) {
    UniqueInternet session(net.open(d.agent.c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!session) return std::nullopt;
    // Always from the server: nothing taken from or left in the local cache, and a proxy is
    // told not to answer from its own. No flag relaxes the certificate check. The request speaks
    // for nobody: no cookies, no logging on with the user's credentials, no dialog.
    constexpr DWORD kFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE |
                             INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_NO_AUTH | INTERNET_FLAG_NO_UI;
    UniqueInternet url(net.openUrl(session.get(), d.address.c_str(), nullptr, 0, kFlags, 0));
    if (!url) return std::nullopt;
    // A redirect may have led to plain http, where anyone on the way can change the answer.
    if (!CameOverHttps(net, url.get())) return std::nullopt;

    HttpAnswer answer;
    DWORD status = 0, size = sizeof status;
    if (!net.queryInfo(url.get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr))
        return std::nullopt;
    answer.status = static_cast<int32_t>(status);
    char piece[1024];
    for (;;) {
        DWORD got = 0;
        if (!net.read(url.get(), piece, sizeof piece, &got)) return std::nullopt;
        if (got == 0) break;
        answer.body.append(piece, got);
        if (answer.body.size() > d.maxBytes) return answer;  // too long to keep; no need to read on
    }
    // A connection that ended before the length the server announced left a torn file.
    DWORD length = 0;
    size = sizeof length;
    if (net.queryInfo(url.get(), HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER, &length, &size, nullptr) &&
        answer.body.size() < length)
        return std::nullopt;
    return answer;
}

DWORD WINAPI DownloadThread(void* param) {
    std::shared_ptr<Download> d;
    {
        std::unique_ptr<std::shared_ptr<Download>> handoff(static_cast<std::shared_ptr<Download>*>(param));
        d = std::move(*handoff);
    }
    try {
        d->answer = Fetch(*Internet(), *d);
    } catch (...) {
        d->answer.reset();
    }
    return 0;
}

}  // namespace

std::optional<HttpAnswer> WinHttp::get(const std::string& address, const std::string& agent, std::size_t maxBytes,
                                       int timeoutMs) {
    if (!Internet()) return std::nullopt;
    std::shared_ptr<Download> download(new Download);  // make_shared links 3 KB more without RTTI
    download->address = Widen(address);
    download->agent = Widen(agent);
    download->maxBytes = maxBytes;
    auto handoff = std::make_unique<std::shared_ptr<Download>>(download);
    UniqueKernelHandle thread(CreateThread(nullptr, 0, DownloadThread, handoff.get(), 0, nullptr));
    if (!thread) return std::nullopt;
    handoff.release();  // the thread's now
    // The internet service's own time-outs do not bound a host that accepts and stays silent:
    // wait no longer than the deadline and leave a late download to end by itself.
    if (WaitForSingleObject(thread.get(), static_cast<DWORD>(timeoutMs)) != WAIT_OBJECT_0) return std::nullopt;
    return std::move(download->answer);
}

}  // namespace zorvane::win
