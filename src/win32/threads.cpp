#include "threads.h"

#include <new>
#include <utility>

#include "crash_guard.h"

namespace zorvane::win {
namespace {

DWORD WINAPI DownloadThread(void* parameter) {
    std::shared_ptr<Download> download;
    {
        std::unique_ptr<std::shared_ptr<Download>> handoff(static_cast<std::shared_ptr<Download>*>(parameter));
        download = std::move(*handoff);
    }
    RunDownload(*download);
    return 0;
}

DWORD WINAPI PipeServerThread(void* parameter) {
    ServePipe(*static_cast<const RemoteServer::Shared*>(parameter));
    return 0;
}

// On a system wait thread: touches nothing but the inbox, through its lock.
void CALLBACK LaunchedProgramEnded(void* parameter, BOOLEAN) {
    const auto& watch = *static_cast<const LaunchWatches::Entry*>(parameter);
    watch.inbox.Ended(watch.id);
}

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

bool StartDownloadThread(const std::shared_ptr<Download>& download) {
    // This file is built without exceptions: short of memory, the download comes to nothing.
    std::unique_ptr<std::shared_ptr<Download>> handoff(new (std::nothrow) std::shared_ptr<Download>(download));
    if (!handoff) return false;
    UniqueKernelHandle thread(CreateThread(nullptr, 0, DownloadThread, handoff.get(), 0, nullptr));
    if (thread) handoff.release();  // the thread's now
    return static_cast<bool>(thread);
}

UniqueKernelHandle StartPipeServerThread(RemoteServer::Shared& server) {
    return UniqueKernelHandle(CreateThread(nullptr, 0, PipeServerThread, &server, 0, nullptr));
}

bool WatchForEnd(LaunchWatches::Entry& watch) {
    if (RegisterWaitForSingleObject(&watch.wait, watch.process.get(), LaunchedProgramEnded, &watch, INFINITE,
                                    WT_EXECUTEONLYONCE))
        return true;
    watch.wait = nullptr;
    return false;
}

void ReleasePointerOnFault() { earlierFilter = SetUnhandledExceptionFilter(ReleasePointerThenReport); }

}  // namespace zorvane::win
