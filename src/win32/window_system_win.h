#pragma once
#include <windows.h>

#include <utility>
#include <vector>
#include <string>

#include "core/window_list.h"
#include "handles.h"

namespace zorvane::win {

// The picker's window queries over user32, kernel32 and the shell.
class WinWindowSystem : public WindowSystem {
public:
    std::vector<WindowHandle> topLevelWindows() override;
    std::string className(WindowHandle w) override;
    std::string windowTitle(WindowHandle w) override;
    bool isWindowVisible(WindowHandle w) override;
    uint32_t processId(WindowHandle w) override;
    bool isWindow(WindowHandle w) override;
    std::optional<Rect> windowRect(WindowHandle w) override;
    ShowState showState(WindowHandle w) override;
    std::string executablePath(WindowHandle w) override;
    WindowHandle foregroundWindow() override;
    bool offersWindowPrinting() override;
    IconHandle largeIcon(WindowHandle w) override;
    IconHandle executableIcon(const std::string& path) override;
    std::vector<WindowHandle> childWindows(WindowHandle w) override;

private:
    // One icon per executable, kept for the run: the cards of one program share it, and a
    // card the list drops can never leak it.
    // A few dozen programs at most: a plain list, looked through.
    std::vector<std::pair<std::wstring, UniqueIcon>> fileIcons_;
};

HWND ToHwnd(WindowHandle w);
WindowHandle FromHwnd(HWND h);
HICON ToHicon(IconHandle i);

}  // namespace zorvane::win
