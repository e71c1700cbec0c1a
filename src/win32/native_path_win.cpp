#include "native_path_win.h"

#include <windows.h>

#include "core/native_path.h"
#include "text.h"

namespace zorvane::win {
namespace {

// Whether the system redirects this process's System32 paths; looked up at run time, as
// systems without WOW64 have no such function.
bool RunsUnderWow64() {
    static const bool wow64 = [] {
        using IsWow64 = BOOL(WINAPI*)(HANDLE, PBOOL);
        HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
        auto isWow64 = kernel ? reinterpret_cast<IsWow64>(reinterpret_cast<void*>(GetProcAddress(kernel, "IsWow64Process")))
                              : nullptr;
        BOOL result = FALSE;
        return isWow64 && isWow64(GetCurrentProcess(), &result) && result;
    }();
    return wow64;
}

std::string WindowsFolder() {
    wchar_t folder[MAX_PATH] = {};
    UINT n = GetSystemWindowsDirectoryW(folder, MAX_PATH);
    return n > 0 && n < MAX_PATH ? Narrow(std::wstring(folder, n)) : std::string();
}

}  // namespace

std::wstring PathToOpen(const std::string& path) {
    if (!RunsUnderWow64()) return Widen(path);
    static const std::string windows = WindowsFolder();
    return Widen(SysnativePath(path, windows));
}

}  // namespace zorvane::win
