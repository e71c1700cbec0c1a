#pragma once
#include <windows.h>

#include "core/app.h"
#include "handles.h"
#include "system_functions.h"

namespace zorvane::win {

struct WinEventHookTraits {
    using Handle = HWINEVENTHOOK;
    static Handle invalid() { return nullptr; }
    static void close(Handle h) { System().UnhookWinEvent(h); }
};
using UniqueWinEventHook = UniqueHandle<WinEventHookTraits>;

// Binds the tray's watch of the target window to the system's window-event hook, so that each
// move of that window reaches the model as soon as the system reports it; and its watch of the
// window in front, while program rules may hold the pointer, to the foreground and minimise
// events of every program. Where the system has no such hook, or reports nothing (Wine), the
// supervision timer follows alone.
class WindowEventHook {
public:
    explicit WindowEventHook(App& app) noexcept;
    ~WindowEventHook();
    WindowEventHook(const WindowEventHook&) = delete;
    WindowEventHook& operator=(const WindowEventHook&) = delete;

private:
    void Watch(WindowHandle target);
    void WatchFront(bool on);
    static void CALLBACK OnEvent(HWINEVENTHOOK hook, DWORD event, HWND hwnd, LONG object, LONG child, DWORD thread,
                                 DWORD time);

    App& app_;
    HWND target_ = nullptr;
    UniqueWinEventHook hook_;
    UniqueWinEventHook frontHook_, minimizeHook_;
};

}  // namespace zorvane::win
