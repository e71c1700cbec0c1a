#include "crash_guard.h"

#include <windows.h>

#include <atomic>

namespace zorvane::win {
namespace {

std::atomic<bool> released{false};
LPTOP_LEVEL_EXCEPTION_FILTER earlierFilter = nullptr;

// Runs on the faulting thread, in a process that may be in any state: frees the pointer and
// touches nothing else. The runtime's own filter still resumes what it handles itself (a C++
// exception nothing caught, on its way to std::terminate); it would end every other fault on
// the spot and unreported, so those go on to the system's report instead, which keeps the
// process while it is on screen.
LONG WINAPI ReleasePointerThenReport(EXCEPTION_POINTERS* fault) {
    ReleasePointerForGood();
    if (earlierFilter && earlierFilter(fault) == EXCEPTION_CONTINUE_EXECUTION) return EXCEPTION_CONTINUE_EXECUTION;
    return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void ReleasePointerForGood() noexcept {
    // The flag first: the other threads go on running while the system holds the process, and
    // the lock's tick would clip again.
    released.store(true);
    ClipCursor(nullptr);
}

bool PointerReleasedForGood() noexcept { return released.load(); }

void ReleasePointerOnFault() { earlierFilter = SetUnhandledExceptionFilter(ReleasePointerThenReport); }

}  // namespace zorvane::win
