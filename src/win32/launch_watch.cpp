#include "launch_watch.h"

#include <utility>

#include "threads.h"

namespace zorvane::win {

LaunchWatches::Entry::~Entry() {
    // INVALID_HANDLE_VALUE: returns once a call of Ended already under way has returned.
    if (wait) UnregisterWaitEx(wait, INVALID_HANDLE_VALUE);
}

LaunchWatches::Result LaunchWatches::Watch(UniqueKernelHandle process) {
    const DWORD id = GetProcessId(process.get());
    if (!id) return Result::Failed;
    for (const auto& w : watches_)
        if (w->id == id) return Result::AlreadyWatched;  // it is still open here: the same program
    std::unique_ptr<Entry> watch(new Entry{inbox_, id, std::move(process)});
    if (!WatchForEnd(*watch)) return Result::Failed;
    watches_.push_back(std::move(watch));
    return Result::Watching;
}

void LaunchWatches::Forget(DWORD id) {
    std::erase_if(watches_, [id](const auto& w) { return w->id == id; });
}

}  // namespace zorvane::win
