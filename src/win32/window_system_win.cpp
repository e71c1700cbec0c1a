#include "window_system_win.h"

#include <algorithm>

#include <shellapi.h>

#include "native_path_win.h"
#include "system_functions.h"
#include "text.h"

namespace zorvane::win {
namespace {

// A window that stops answering may hold the picker up this long, and no longer.
constexpr UINT kIconQueryMs = 300;

// Long enough for any path the system hands out, not only the classic 260 characters.
constexpr DWORD kPathChars = 32768;

BOOL CALLBACK CollectWindow(HWND h, LPARAM out) {
    reinterpret_cast<std::vector<WindowHandle>*>(out)->push_back(FromHwnd(h));
    return TRUE;
}

// Asks with the least access there is; works across 32- and 64-bit processes and for
// processes of higher integrity.
std::wstring QueryImageName(DWORD pid) {
    auto query = System().QueryFullProcessImageNameW;
    if (!query) return {};
    UniqueKernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    if (!process) return {};
    std::wstring path(kPathChars, L'\0');
    DWORD size = kPathChars;
    if (!query(process.get(), 0, path.data(), &size)) return {};
    path.resize(size);
    return path;
}

// Systems without the query above: the main module's name, which needs read access.
std::wstring ModuleName(DWORD pid) {
    auto moduleFileName = Psapi().GetModuleFileNameExW;
    if (!moduleFileName) return {};
    UniqueKernelHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid));
    if (!process) return {};
    std::wstring path(kPathChars, L'\0');
    DWORD n = moduleFileName(process.get(), nullptr, path.data(), kPathChars);
    path.resize(n);
    return path;
}

}  // namespace

HWND ToHwnd(WindowHandle w) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(w)); }
WindowHandle FromHwnd(HWND h) { return static_cast<WindowHandle>(reinterpret_cast<uintptr_t>(h)); }
HICON ToHicon(IconHandle i) { return reinterpret_cast<HICON>(static_cast<uintptr_t>(i)); }

std::vector<WindowHandle> WinWindowSystem::topLevelWindows() {
    std::vector<WindowHandle> all;
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&all));
    return all;
}

std::string WinWindowSystem::className(WindowHandle w) {
    wchar_t name[256] = {};
    int n = GetClassNameW(ToHwnd(w), name, 256);
    return Narrow(std::wstring(name, static_cast<size_t>(n > 0 ? n : 0)));
}

std::string WinWindowSystem::windowTitle(WindowHandle w) {
    // Room for more than the list keeps; the list cuts whole characters itself.
    wchar_t title[512] = {};
    int n = GetWindowTextW(ToHwnd(w), title, 512);
    return Narrow(std::wstring(title, static_cast<size_t>(n > 0 ? n : 0)));
}

bool WinWindowSystem::isWindowVisible(WindowHandle w) { return IsWindowVisible(ToHwnd(w)) != FALSE; }

uint32_t WinWindowSystem::processId(WindowHandle w) {
    DWORD pid = 0;
    GetWindowThreadProcessId(ToHwnd(w), &pid);
    return pid;
}

bool WinWindowSystem::isWindow(WindowHandle w) { return w != 0 && IsWindow(ToHwnd(w)) != FALSE; }

std::optional<Rect> WinWindowSystem::windowRect(WindowHandle w) {
    RECT r;
    if (!GetWindowRect(ToHwnd(w), &r)) return std::nullopt;
    return Rect{r.left, r.top, r.right, r.bottom};
}

ShowState WinWindowSystem::showState(WindowHandle w) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (!GetWindowPlacement(ToHwnd(w), &placement)) return ShowState::Normal;
    if (placement.showCmd == SW_SHOWMAXIMIZED) return ShowState::Maximized;
    if (placement.showCmd == SW_SHOWMINIMIZED) return ShowState::Minimized;
    return ShowState::Normal;
}

std::string WinWindowSystem::executablePath(WindowHandle w) {
    DWORD pid = 0;
    if (!GetWindowThreadProcessId(ToHwnd(w), &pid) || pid == 0) return {};
    std::wstring path = QueryImageName(pid);
    if (path.empty()) path = ModuleName(pid);
    return Narrow(path);
}

WindowHandle WinWindowSystem::foregroundWindow() { return FromHwnd(GetForegroundWindow()); }

bool WinWindowSystem::offersWindowPrinting() {
    return System().PrintWindow != nullptr;
}

IconHandle WinWindowSystem::largeIcon(WindowHandle w) {
    DWORD_PTR icon = 0;
    if (!SendMessageTimeoutW(ToHwnd(w), WM_GETICON, ICON_BIG, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, kIconQueryMs, &icon))
        return 0;
    return static_cast<IconHandle>(icon);
}

IconHandle WinWindowSystem::executableIcon(const std::string& path) {
    std::wstring file = Widen(path);
    HICON icon = nullptr;
    auto it = std::find_if(fileIcons_.begin(), fileIcons_.end(), [&file](const auto& e) { return e.first == file; });
    if (it != fileIcons_.end()) {
        icon = it->second.get();
    } else {
        icon = ExtractIconW(GetModuleHandleW(nullptr), PathToOpen(path).c_str(), 0);
        // 1 says the file is no executable, icon file or library at all.
        if (reinterpret_cast<uintptr_t>(icon) == 1) icon = nullptr;
        fileIcons_.emplace_back(std::move(file), UniqueIcon(icon));
    }
    return static_cast<IconHandle>(reinterpret_cast<uintptr_t>(icon));
}

std::vector<WindowHandle> WinWindowSystem::childWindows(WindowHandle w) {
    // Direct children only, which EnumChildWindows would not keep apart from their own.
    std::vector<WindowHandle> children;
    if (w == 0) return children;
    HWND child = nullptr;
    // A window whose children keep changing cannot hold the caller for ever.
    constexpr std::size_t kMostChildren = 4096;
    while (children.size() < kMostChildren && (child = FindWindowExW(ToHwnd(w), child, nullptr, nullptr)))
        children.push_back(FromHwnd(child));
    return children;
}

}  // namespace zorvane::win
