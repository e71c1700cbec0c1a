#include "system_functions.h"

namespace zorvane::win {
namespace {

template <typename F>
void Load(F& target, HMODULE module, const char* name) {
    if (module) target = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

SystemFunctions LoadAll() {
    SystemFunctions f;
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
    Load(f.GetDpiForWindow, user32, "GetDpiForWindow");
    Load(f.SetProcessDpiAwarenessContext, user32, "SetProcessDpiAwarenessContext");
    Load(f.QueryFullProcessImageNameW, kernel32, "QueryFullProcessImageNameW");
    Load(f.ChangeWindowMessageFilterEx, user32, "ChangeWindowMessageFilterEx");
#ifndef ZORVANE_NO_WINDOW_EVENTS  // the benchmarks' build without the event hooks
    Load(f.SetWinEventHook, user32, "SetWinEventHook");
    Load(f.UnhookWinEvent, user32, "UnhookWinEvent");
#endif
    return f;
}

// In the system folder, or in the one 64-bit Windows gives 32-bit programs in its place.
bool FromSystemFolder(HMODULE module) {
    wchar_t file[MAX_PATH], folder[MAX_PATH];
    DWORD n = GetModuleFileNameW(module, file, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return false;
    while (n > 0 && file[n - 1] != L'\\') --n;
    if (n == 0) return false;
    file[n - 1] = L'\0';
    return (GetSystemDirectoryW(folder, MAX_PATH) && lstrcmpiW(file, folder) == 0) ||
           (GetSystemWow64DirectoryW(folder, MAX_PATH) && lstrcmpiW(file, folder) == 0);
}

}  // namespace

void LimitDllSearchToSystemFolder() {
    // Drops the working folder from the search on systems without the call below.
    SetDllDirectoryW(L"");
    // Windows 8 on, and Windows 7 with its 2011 loader update.
    BOOL(WINAPI * limit)(DWORD) = nullptr;
    Load(limit, GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories");
    if (limit) limit(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

FARPROC SystemProc(const wchar_t* dll, const char* name) {
    wchar_t path[MAX_PATH];
    UINT n = GetSystemDirectoryW(path, MAX_PATH);
    if (n == 0 || n + 1 + lstrlenW(dll) >= MAX_PATH) return nullptr;
    path[n] = L'\\';
    lstrcpyW(path + n + 1, dll);
    // One the process holds already only if it is the system's own, never a same-named file that
    // something else took from beside the exe; otherwise by its full path, never by the search.
    HMODULE module = GetModuleHandleW(dll);
    if (!module || !FromSystemFolder(module)) module = LoadLibraryW(path);  // kept to the end
    return module ? GetProcAddress(module, name) : nullptr;
}

const SystemFunctions& System() {
    static const SystemFunctions functions = LoadAll();
    return functions;
}

}  // namespace zorvane::win
