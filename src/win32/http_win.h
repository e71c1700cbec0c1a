#pragma once
#include <memory>
#include <vector>

#include "core/platform.h"
#include "window.h"

namespace zorvane::win {

struct Download;

// Downloads through the system's internet service, each on a worker thread of its own. The
// UI thread never waits for one: a message-only window of this object keeps each download's
// deadline as a timer and hears the worker's end as a posted message, and `done` runs from its
// procedure.
class WinHttp : public Http, private Window {
public:
    static constexpr wchar_t kClassName[] = L"ZorvaneDownloads";
    static constexpr UINT kDownloadEnded = WM_APP + 1;  // WPARAM: the download's number

    WinHttp() = default;
    ~WinHttp() override;
    void get(const std::string& address, const std::string& agent, std::size_t maxBytes, int timeoutMs,
             Done done) override;

private:
    struct Pending {
        std::shared_ptr<Download> download;
        Done done;
    };

    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    // A download is over: its worker reported, or its deadline passed first.
    void End(UINT_PTR number, bool reported);

    std::vector<Pending> pending_;
    UINT_PTR lastNumber_ = 0;
};

}  // namespace zorvane::win
