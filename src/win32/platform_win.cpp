/*
 * Answers the program's questions about monitors, pointer, windows, files' versions, registry and
 * shell through Win32, converting wide text and RECTs to the program's own strings and Rects.
 * Lookups with an optional result give nullopt when the system refuses. Setting and freeing the
 * pointer clip both keep the crash guard's record in step, so the two must stay paired with it.
 * The shell calls share a COM apartment that is entered at the first of them and left by the
 * destructor.
 */
#include "platform_win.h"

#include <windows.h>
#include <dwmapi.h>
#include <shlobj.h>
#include <shellapi.h>
#include <winver.h>

#include <cstddef>
#include <vector>

#include "crash_guard.h"
#include "handles.h"
#include "native_path_win.h"
#include "system_functions.h"
#include "text.h"
#include "window_system_win.h"

namespace zorvane::win {
namespace {

// Under HKEY_CURRENT_USER, where each value is a command line Windows runs when this user signs
// in.
constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// Lets UniqueHandle own a shell item list: null stands for no list, and ILFree gives the memory
// back.
struct ItemListTraits {
    using Handle = PIDLIST_ABSOLUTE;
    static Handle invalid() { return nullptr; }
    static void close(Handle h) { ILFree(h); }
};
using UniqueItemList = UniqueHandle<ItemListTraits>;

// Here out carries the address of the vector in monitors(). A monitor whose details can't be read
// is left out, and TRUE keeps the enumeration going to the next one. Coordinates are negative for
// a monitor left of or above the primary one.
BOOL CALLBACK CollectMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM out) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info)) {
        const RECT& r = info.rcMonitor;
        reinterpret_cast<std::vector<Rect>*>(out)->push_back(Rect{r.left, r.top, r.right, r.bottom});
    }
    return TRUE;
}

}  // namespace

std::vector<Rect> WinDesktop::monitors() {
    std::vector<Rect> list;
    EnumDisplayMonitors(nullptr, nullptr, CollectMonitor, reinterpret_cast<LPARAM>(&list));
    return list;
}

int32_t WinDesktop::primaryWidth() { return GetSystemMetrics(SM_CXSCREEN); }
int32_t WinDesktop::primaryHeight() { return GetSystemMetrics(SM_CYSCREEN); }

Point WinDesktop::cursorPos() {
    POINT p{};
    GetCursorPos(&p);
    return Point{p.x, p.y};
}

void WinDesktop::setCursorPos(Point p) { SetCursorPos(p.x, p.y); }

void WinDesktop::clipCursor(const Rect& r) {
    // After a release for good no new clip may be set, or the pointer would be caught again with
    // nothing left to free it.
    if (PointerReleasedForGood()) return;
    RECT rc{r.left, r.top, r.right, r.bottom};
    ClipCursor(&rc);
    // The clip is read back because the system may hold a different rectangle from the one asked
    // for. Null is recorded if it can't be read.
    RECT seen;
    RememberOurClip(GetClipCursor(&seen) ? &seen : nullptr);
    // A fault on another thread that freed the pointer while this clip was on its way.
    if (PointerReleasedForGood()) ClipCursor(nullptr);
}

void WinDesktop::releaseClip() {
    // The record goes before the clip itself, so it doesn't name a clip that has already been
    // freed.
    RememberOurClip(nullptr);
    ClipCursor(nullptr);
}

// With no clip set, Windows reports the whole screen area, so nullopt here means a failed call and
// not a free pointer.
std::optional<Rect> WinDesktop::currentClip() {
    RECT r;
    if (!GetClipCursor(&r)) return std::nullopt;
    return Rect{r.left, r.top, r.right, r.bottom};
}

std::optional<Rect> WinDesktop::clientRect(WindowHandle w) {
    HWND h = ToHwnd(w);
    RECT r;
    if (!w || !GetClientRect(h, &r)) return std::nullopt;
    // A minimized window exists but shows no client area: it gets a default Rect, which callers
    // can tell from nullopt for a window that can't be read.
    if (IsIconic(h)) return Rect{};
    // Client coordinates start at the area's top-left: map both corners to the screen.
    POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    // MapWindowPoints returns the shift it applied, which is a rightful 0 for a client area
    // starting at the screen's 0,0. Clearing the last error first lets a zero result count as a
    // failure just when an error was really set.
    SetLastError(0);
    if (!MapWindowPoints(h, nullptr, corners, 2) && GetLastError() != 0) return std::nullopt;
    return Rect{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

namespace {

// The larger cbSize is what makes GetMonitorInfoW fill in the device name besides the rectangles.
std::optional<MONITORINFOEXW> MonitorInfo(HMONITOR monitor) {
    MONITORINFOEXW info{};
    info.cbSize = sizeof info;
    if (!monitor || !GetMonitorInfoW(monitor, &info)) return std::nullopt;
    return info;
}

struct NamedMonitor {
    std::wstring device;
    std::optional<Rect> bounds;
};

BOOL CALLBACK FindNamedMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    auto* wanted = reinterpret_cast<NamedMonitor*>(data);
    auto info = MonitorInfo(monitor);
    // TRUE moves on to the next monitor; FALSE below ends the search at the match.
    // EnumDisplayMonitors then returns FALSE too, so monitorBounds goes by the bounds and not by
    // that result.
    if (!info || wanted->device != info->szDevice) return TRUE;
    const RECT& r = info->rcMonitor;
    wanted->bounds = Rect{r.left, r.top, r.right, r.bottom};
    return FALSE;
}

}  // namespace

std::string WinDesktop::monitorDeviceAt(Point p) {
    // A point outside every monitor still gets the nearest one's name, for instance after a screen
    // was unplugged.
    auto info = MonitorInfo(MonitorFromPoint(POINT{p.x, p.y}, MONITOR_DEFAULTTONEAREST));
    return info ? Narrow(info->szDevice) : std::string();
}

std::optional<Rect> WinDesktop::monitorBounds(const std::string& device) {
    NamedMonitor wanted{Widen(device), std::nullopt};
    if (wanted.device.empty()) return std::nullopt;
    EnumDisplayMonitors(nullptr, nullptr, FindNamedMonitor, reinterpret_cast<LPARAM>(&wanted));
    return wanted.bounds;
}

std::optional<Rect> WinDesktop::windowRect(WindowHandle w) {
    RECT r;
    if (!w || !GetWindowRect(ToHwnd(w), &r)) return std::nullopt;
    // The frame the user sees: since Windows 10 the outer rectangle also holds invisible
    // resize borders, which would let the pointer stray a few pixels off the window.
    // Looked up at the first window lock, so a Zorvane that never holds a window never maps it.
    if (auto frameBounds = Dwmapi().DwmGetWindowAttribute) {
        // A failed call or an empty rectangle leaves the one from GetWindowRect in place.
        RECT visible;
        if (SUCCEEDED(frameBounds(ToHwnd(w), DWMWA_EXTENDED_FRAME_BOUNDS, &visible, sizeof visible)) &&
            visible.right > visible.left && visible.bottom > visible.top)
            r = visible;
    }
    return Rect{r.left, r.top, r.right, r.bottom};
}

bool WinDesktop::isWindowVisible(WindowHandle w) { return IsWindowVisible(ToHwnd(w)) != FALSE; }

bool WinDesktop::inMoveSizeLoop(WindowHandle w) {
    // Zero must not reach GetGUIThreadInfo, which would take it as the foreground thread. The flag
    // belongs to the thread, so moving another window of the same thread also gives true.
    DWORD thread = w ? GetWindowThreadProcessId(ToHwnd(w), nullptr) : 0;
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return thread && GetGUIThreadInfo(thread, &info) && (info.flags & GUI_INMOVESIZE) != 0;
}

std::string WinDesktop::localAppDataFolder() {
    wchar_t path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path))) return {};
    return Narrow(path);
}

std::string WinDesktop::executablePath() {
    // Room for the longest path Windows handles, about 32767 characters. On failure n is 0 and the
    // result is an empty string.
    std::wstring buffer(32768, L'\0');
    DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    buffer.resize(n);
    return Narrow(buffer);
}

void WinDesktop::sleep(int milliseconds) { Sleep(static_cast<DWORD>(milliseconds)); }

std::optional<DisplayDevice> WinDesktop::displayDevice(int index) {
    DISPLAY_DEVICEW device{};
    // The short form of the record: size, name, description and state flags.
    device.cb = offsetof(DISPLAY_DEVICEW, DeviceID);
    // A negative index would turn into a huge DWORD. An index past the last device gives nullopt,
    // so a caller can count up from 0 until then.
    if (index < 0 || !EnumDisplayDevicesW(nullptr, static_cast<DWORD>(index), &device, EDD_GET_DEVICE_INTERFACE_NAME))
        return std::nullopt;
    // The whole fields, as the system filled them.
    return DisplayDevice{Narrow(std::wstring(device.DeviceName, ARRAYSIZE(device.DeviceName))),
                         Narrow(std::wstring(device.DeviceString, ARRAYSIZE(device.DeviceString))),
                         device.StateFlags};
}

std::optional<DisplayMode> WinDesktop::displayMode(const std::string& deviceName) {
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    // No room follows the structure for the driver's private data.
    mode.dmDriverExtra = 0;
    if (!EnumDisplaySettingsW(Widen(deviceName).c_str(), ENUM_CURRENT_SETTINGS, &mode)) return std::nullopt;
    return DisplayMode{static_cast<int32_t>(mode.dmPelsWidth), static_cast<int32_t>(mode.dmPelsHeight),
                       static_cast<int32_t>(mode.dmBitsPerPel)};
}

std::optional<FileVersion> WinDesktop::fileVersion(const std::string& path) {
    const VersionFunctions* version = Version();
    if (!version) return std::nullopt;
    std::wstring file = Widen(path);
    DWORD ignored = 0;
    // Size 0 covers a missing file as well as one without a version resource.
    DWORD size = version->GetFileVersionInfoSizeW(file.c_str(), &ignored);
    if (size == 0) return std::nullopt;
    std::vector<BYTE> record(size);
    if (!version->GetFileVersionInfoW(file.c_str(), 0, size, record.data())) return std::nullopt;
    // VerQueryValueW points root into record, so the buffer has to live until the numbers are
    // copied out.
    void* root = nullptr;
    UINT length = 0;
    if (!version->VerQueryValueW(record.data(), L"\\", &root, &length) || length < sizeof(VS_FIXEDFILEINFO))
        return std::nullopt;
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(root);
    if (fixed->dwSignature != 0xFEEF04BD) return std::nullopt;
    return FileVersion{fixed->dwFileVersionMS, fixed->dwFileVersionLS};
}

// Two kinds of failure: false when the key can't be opened, a ShownError when the value can't be
// written.
bool WinRegistry::writeRunValue(const std::string& name, const std::string& data) {
    HKEY raw = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_WRITE | KEY_WOW64_64KEY, &raw) != ERROR_SUCCESS) return false;
    UniqueKey key(raw);
    std::wstring value = Widen(data);
    // The size is in bytes and includes the closing null: "ab" takes (2 + 1) * 2 = 6.
    if (RegSetValueExW(key.get(), Widen(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) != ERROR_SUCCESS)
        throw ShownError("Failed to set data for '" + name + "'");
    return true;
}

void WinRegistry::deleteRunValue(const std::string& name) {
    HKEY raw = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_WRITE | KEY_WOW64_64KEY, nullptr, &raw,
                        nullptr) != ERROR_SUCCESS)
        return;
    UniqueKey key(raw);
    // The result is ignored, as a value that is already absent is no error.
    RegDeleteValueW(key.get(), Widen(name).c_str());
}

WinShell::~WinShell() {
    // CoUninitialize has to match a successful entry, on the same thread.
    if (inApartment_) {
        if (auto leave = Ole32().CoUninitialize) leave();
    }
}

void WinShell::EnterApartment() {
    if (triedApartment_) return;
    // Set before the attempt, so a failed one isn't repeated at the next call.
    triedApartment_ = true;
    if (auto enter = Ole32().CoInitializeEx)
        inApartment_ = SUCCEEDED(enter(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
}

bool WinShell::openAddress(const std::string& address) {
    EnterApartment();
    // Not a real instance handle: a value above 32 says the browser was started, one of 32 or
    // less is the reason it was not (no program for the scheme, out of memory ...).
    HINSTANCE result = ShellExecuteW(nullptr, nullptr, Widen(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > 32;
}

bool WinShell::openFolderAndSelect(const std::string& path) {
    EnterApartment();
    UniqueItemList item(ItemListToShow(path));
    if (!item) return false;
    // With no child items given, the list itself names the item: its parent folder opens with the
    // item selected.
    return SHOpenFolderAndSelectItems(item.get(), 0, nullptr, 0) == S_OK;
}

}  // namespace zorvane::win
