#pragma once
#include <windows.h>
#include <shellapi.h>

#include <memory>
#include <string>

#include "core/app.h"
#include "handles.h"
#include "launch_watch.h"
#include "remote_pipe.h"
#include "window.h"
#include "window_events_win.h"

namespace zorvane::win {

// The hidden tray form: owns the notification-area icon, the tray menu and the
// supervision timer.
class TrayWindow : public Window {
public:
    static constexpr wchar_t kClassName[] = L"TStartForm";

    explicit TrayWindow(App& app);
    ~TrayWindow() override;

    void SetTooltip(const std::string& text);
    void SetIconEnabled(bool on) { iconEnabled_ = on; }
    // A program started by --launch runs as `process`: its windows are held by `hold` until it
    // ends. With `exitWithIt`, Zorvane exits when it ends.
    void WatchLaunched(UniqueKernelHandle process, RuleHold hold, bool exitWithIt);

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void AddIcon();
    void ShowMenu();
    // What the pipe's thread and the launch watches have handed over.
    void ReadInbox();

    // Takes the mouse's raw motion (also while the pointer is clipped and the window is hidden),
    // or stops taking it.
    void TakeRawMouse(bool on);
    void ReadRawMouse(HRAWINPUT input);

    void RunCommand(int id);
    void MeasureItem(MEASUREITEMSTRUCT& m);
    void DrawItem(const DRAWITEMSTRUCT& d);
    // The shortcut shown at the right of an item; empty for most.
    std::wstring ShortcutOf(int id) const;

    App& app_;
    NOTIFYICONDATAW icon_{};
    bool iconAdded_ = false;
    bool iconEnabled_ = true;
    UINT taskbarCreated_ = 0;
    DWORD exitWith_ = 0;
    UniqueIcon trayIcon_;
    UniqueFont menuFont_;
    WindowEventHook targetHook_{app_};
    CommandInbox inbox_{nullptr};  // told the window once it exists
    LaunchWatches watches_{inbox_};
    RemoteServer server_{inbox_};  // the pipe from start; its thread from the first command line's asking
};

}  // namespace zorvane::win
