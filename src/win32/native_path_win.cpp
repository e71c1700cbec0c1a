#include "native_path_win.h"

#include <windows.h>
#include <shlobj.h>

#include "core/native_path.h"
#include "system_functions.h"
#include "text.h"

namespace zorvane::win {
namespace {

// Whether the system redirects this process's System32 paths.
bool RunsUnderWow64() {
    static const bool wow64 = [] {
        auto isWow64 = System().IsWow64Process;
        BOOL result = FALSE;
        return isWow64 && isWow64(GetCurrentProcess(), &result) && result;
    }();
    return wow64;
}

const std::string& WindowsFolder() {
    static const std::string windows = [] {
        wchar_t folder[MAX_PATH] = {};
        UINT n = GetSystemWindowsDirectoryW(folder, MAX_PATH);
        return n > 0 && n < MAX_PATH ? Narrow(std::wstring(folder, n)) : std::string();
    }();
    return windows;
}

}  // namespace

std::wstring PathToOpen(const std::string& path) {
    if (!RunsUnderWow64()) return Widen(path);
    return Widen(SysnativePath(path, WindowsFolder()));
}

PIDLIST_ABSOLUTE ItemListToShow(const std::string& path) {
    const std::wstring wide = Widen(path);
    if (!RunsUnderWow64()) return ILCreateFromPathW(wide.c_str());
    // An item made from the Sysnative path would name "Sysnative", a folder only 32-bit
    // programs see, and the 64-bit shell could not find it. The item is made from the System32
    // path itself, with this thread's file-system redirection off for the call, so it names
    // the real folder and file.
    if (SysnativePath(path, WindowsFolder()) == path) return ILCreateFromPathW(wide.c_str());
    auto disable = System().Wow64DisableWow64FsRedirection;
    auto revert = System().Wow64RevertWow64FsRedirection;
    // DLLs the shell loads while redirection is off would come from the 64-bit folder: have it
    // load what parsing a path needs first, on a path that redirection leaves alone.
    ILFree(ILCreateFromPathW(Widen(WindowsFolder()).c_str()));
    PVOID previous = nullptr;
    if (!disable || !revert || !disable(&previous)) return ILCreateFromPathW(wide.c_str());
    PIDLIST_ABSOLUTE item = ILCreateFromPathW(wide.c_str());
    revert(previous);
    return item;
}

}  // namespace zorvane::win
