#pragma once
// The channel one Zorvane of a user drives another through: a named pipe of this user and
// session that only this user, at our integrity level or above, may open, carrying one fixed
// record per connection. Commands reach the tray window only through an inbox inside this
// process: the window's own messages carry none, so another process that can post to it
// cannot command it.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/command_line.h"
#include "handles.h"

namespace zorvane::win {

// The user's SID as text; empty if the token will not tell.
std::wstring UserSidText();

// Whether `process` runs as this user in this session.
bool RunsAsThisUser(HANDLE process);
// Whether process `pid` may drive us or be driven by us: this user, this session, and an
// integrity level no lower than ours.
bool IsPeer(DWORD pid);

// A security descriptor that only this user may use, owned by this user, for an object named
// where other users may see it; with `labelled`, also marked at our integrity level, so no
// lower level may open it. Empty if the token will not tell.
struct OwnSecurity {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    SECURITY_ATTRIBUTES attributes{sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
    explicit OwnSecurity(bool labelled);
    ~OwnSecurity();
    OwnSecurity(const OwnSecurity&) = delete;
    OwnSecurity& operator=(const OwnSecurity&) = delete;
    explicit operator bool() const { return descriptor != nullptr; }
};
// Whether a named object's owner, as its handle reads it, is this user.
bool OwnedByThisUser(HANDLE object);

// The tray window of this user's running Zorvane (this session, our integrity or above), or
// none. `answering`: only one that answers within about 2 s.
HWND FindRunningZorvane(bool answering);

// The tray window's own messages. Both carry nothing: anyone may post them, and they only ask
// the window to look at what is its own.
constexpr UINT kStartPipeMessage = WM_APP + 2;  // a command line's first: start serving the pipe
constexpr UINT kInboxMessage = WM_APP + 3;      // the inbox has something

// What the pipe's thread and the launch watches hand to the UI thread.
class CommandInbox {
public:
    struct Letter {
        RemoteCommand command;
        UniqueKernelHandle process;  // Hold: the program, opened before the sender was answered
    };
    explicit CommandInbox(HWND window) : window_(window) {}
    void Tell(HWND window) { window_ = window; }  // before any thread may post
    // From any thread: false when the window cannot be told.
    bool Post(Letter letter);
    void Ended(DWORD process);
    // On the UI thread.
    std::vector<Letter> TakeLetters();
    std::vector<DWORD> TakeEnded();

private:
    bool Wake();
    HWND window_;
    SRWLOCK lock_ = SRWLOCK_INIT;
    std::vector<Letter> letters_;
    std::vector<DWORD> ended_;
};

// The pipe: one instance from start to end, made with the server (nothing when the name is
// already served, by this process or another). Served on a thread of its own once a command
// line first asks (Serve), so a Zorvane never driven that way keeps no thread for it: each
// record that decodes, from a peer, goes to `inbox`.
class RemoteServer {
public:
    explicit RemoteServer(CommandInbox& inbox);
    ~RemoteServer();  // stops serving and closes the pipe
    void Serve();     // on the UI thread; asked again, it keeps serving as it does
    RemoteServer(const RemoteServer&) = delete;
    RemoteServer& operator=(const RemoteServer&) = delete;

    struct Shared;

private:
    std::unique_ptr<Shared> shared_;
    UniqueKernelHandle thread_;
};

// Sends `command` to the running Zorvane of this user and session and waits, about 2 s at most
// once connected, for its answer: true once it took the command; false when none runs, or the
// one answering is not ours.
bool SendRemoteCommand(const RemoteCommand& command);

}  // namespace zorvane::win
