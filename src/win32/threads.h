#pragma once
// Every thread of Zorvane besides the UI thread starts here, and every function the system calls
// on another thread is here. What each may touch, besides the system:
//   - a catalogue download's worker (one per download): its Download record, shared with the UI
//     thread (the open handles and `abandoned` only under the record's lock), and the WinINet
//     table the UI thread put in it; it posts its end to the downloads' window;
//   - the command pipe's server (one, from the first command line on): its RemoteServer::Shared
//     (the pipe the UI thread made, the stop event) and the command inbox, through the inbox's lock; the
//     inbox posts to the tray window;
//   - the system's wait threads, one call for each launched program that ends: that program's
//     watch entry, and the inbox as above;
//   - the fault filter, on whichever thread faults: the pointer's clip (crash_guard.h).
// None of them may
//   - call a function that has a static inside, such as the getters of system_functions.h or a
//     cached path: those statics are made without a lock (-fno-threadsafe-statics, src/win32/
//     CMakeLists.txt), and two threads at one's first use would both build it. A table the UI
//     thread made before the thread started, and handed to it, may be read;
//   - touch the App, its forms or their views, which only the UI thread runs.
// tests/e2e/test_build.py follows the calls from every function in this file through the object
// files and fails when one reaches a function-local static, or when a thread starts elsewhere.
// The terminate handler and the stack guard's end (toolchain/) also run on whichever thread
// fails; like the fault filter they only free the pointer, and the same check covers them.
#include <windows.h>

#include <memory>

#include "handles.h"
#include "launch_watch.h"
#include "remote_pipe.h"

namespace zorvane::win {

struct Download;  // http_win.cpp

// Started on the UI thread.

// The catalogue download: a worker of its own, which shares `download` with the UI thread. False
// if it could not start.
bool StartDownloadThread(const std::shared_ptr<Download>& download);

// The command pipe's server, until `server`'s stop event is set; `server` outlives the thread.
UniqueKernelHandle StartPipeServerThread(RemoteServer::Shared& server);

// Tells `watch`'s inbox, from one of the system's wait threads, when its process ends. False if
// the system will not wait; otherwise `watch.wait` holds the wait, which is unregistered before
// `watch` goes.
bool WatchForEnd(LaunchWatches::Entry& watch);

// What the threads run, each in its feature's file.

// The download's worker: fetches, closes the download's handles, keeps the answer and posts the
// end to the window the download names, unless the UI thread has given it up.
void RunDownload(Download& download) noexcept;  // http_win.cpp
// Serves the pipe until `server`'s stop event is set.
void ServePipe(const RemoteServer::Shared& server);  // remote_pipe.cpp

}  // namespace zorvane::win
