#pragma once
// Programs started by --launch, each watched until it ends: one watch per process, however
// often it is asked for, each on the system's wait threads rather than a thread of its own.
#include <windows.h>

#include <memory>
#include <vector>

#include "handles.h"
#include "remote_pipe.h"

namespace zorvane::win {

class LaunchWatches {
public:
    explicit LaunchWatches(CommandInbox& inbox) : inbox_(inbox) {}
    ~LaunchWatches() = default;  // each wait ends before its watch goes
    LaunchWatches(const LaunchWatches&) = delete;
    LaunchWatches& operator=(const LaunchWatches&) = delete;

    enum class Result { Watching, AlreadyWatched, Failed };
    // Tells the inbox when `process` ends. The handle is kept open until then, so its id names
    // that program all along.
    Result Watch(UniqueKernelHandle process);
    // Lets go of a process the inbox said has ended.
    void Forget(DWORD id);

    struct Entry {
        CommandInbox& inbox;
        DWORD id;
        UniqueKernelHandle process;
        HANDLE wait = nullptr;
        ~Entry();
    };

private:
    CommandInbox& inbox_;
    std::vector<std::unique_ptr<Entry>> watches_;
};

}  // namespace zorvane::win
