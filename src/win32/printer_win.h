#pragma once
#include <windows.h>

#include "core/platform.h"

namespace zorvane::win {

// The system's printer set-up dialog and text output to the printer chosen there.
class WinPrinter : public Printer {
public:
    WinPrinter() = default;
    ~WinPrinter() override;
    WinPrinter(const WinPrinter&) = delete;
    WinPrinter& operator=(const WinPrinter&) = delete;

    bool setup() override;
    std::unique_ptr<PrintJob> startJob(const std::string& documentName, int fontPoints) override;

private:
    // The printer and its settings as the dialog last left them.
    HGLOBAL devMode_ = nullptr, devNames_ = nullptr;
};

// Date and time in the user's short date and long time formats.
class WinClock : public Clock {
public:
    LocalTimeText now() override;
};

}  // namespace zorvane::win
