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
#ifndef ZORVANE_NO_WINDOW_EVENTS  // the follow benchmark's build without the hook
    Load(f.SetWinEventHook, user32, "SetWinEventHook");
    Load(f.UnhookWinEvent, user32, "UnhookWinEvent");
#endif
    return f;
}

}  // namespace

FARPROC SystemProc(const wchar_t* dll, const char* name) {
    HMODULE module = GetModuleHandleW(dll);
    if (!module) {
        // By its full path: never a same-named file beside the exe or in the working folder.
        wchar_t path[MAX_PATH];
        UINT n = GetSystemDirectoryW(path, MAX_PATH);
        if (n == 0 || n + 1 + lstrlenW(dll) >= MAX_PATH) return nullptr;
        path[n] = L'\\';
        lstrcpyW(path + n + 1, dll);
        module = LoadLibraryW(path);  // kept to the end: its functions may be called again
    }
    return module ? GetProcAddress(module, name) : nullptr;
}

const SystemFunctions& System() {
    static const SystemFunctions functions = LoadAll();
    return functions;
}

}  // namespace zorvane::win
