#pragma once
// The channel one Zorvane of a user drives another through: a named pipe of this user and
// session that only this user may open, carrying one fixed record per connection.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "core/command_line.h"

namespace zorvane::win {

// The user's SID as text; empty if the token will not tell.
std::wstring UserSidText();

// Whether process `pid` runs as this user in this session.
bool RunsAsThisUser(DWORD pid);

// What the tray window hears from the pipe: a command (read it back with PostedCommand), or with
// wParam 0, a sender's request to start serving.
constexpr UINT kRemoteMessage = WM_APP + 2;

// Serves the pipe on a thread of its own for the life of the process: each record that
// decodes, from a process of this user and session, is posted to `window` as kRemoteMessage.
// The thread ends at once when the pipe is already served, by this process or another. Started only once a command line
// asks for it, so a Zorvane never driven that way keeps no thread for it.
void ServeRemoteCommands(HWND window);
// The command a posted message carries.
RemoteCommand PostedCommand(WPARAM wp, LPARAM lp);

// Sends `command` to the running Zorvane of this user and session and waits for its answer:
// true once it took the command; false when none runs (or the one answering is not ours).
bool SendRemoteCommand(const RemoteCommand& command);

}  // namespace zorvane::win
