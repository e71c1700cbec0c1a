#pragma once
#include "core/platform.h"

namespace zorvane::win {

// Downloads through the system's internet service, on a worker thread of each request's own.
class WinHttp : public Http {
public:
    std::optional<HttpAnswer> get(const std::string& address, const std::string& agent, std::size_t maxBytes,
                                  int timeoutMs) override;
};

}  // namespace zorvane::win
