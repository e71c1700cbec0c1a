#pragma once
#include <windows.h>

namespace zorvane::win {

// Functions of newer Windows versions, looked up at run time so the exe starts anywhere;
// each is null where the system lacks it.
struct SystemFunctions {
    UINT(WINAPI* GetDpiForWindow)(HWND) = nullptr;
    BOOL(WINAPI* SetProcessDpiAwarenessContext)(HANDLE) = nullptr;
    BOOL(WINAPI* QueryFullProcessImageNameW)(HANDLE, DWORD, LPWSTR, PDWORD) = nullptr;
    HWINEVENTHOOK(WINAPI* SetWinEventHook)(DWORD, DWORD, HMODULE, WINEVENTPROC, DWORD, DWORD, DWORD) = nullptr;
    BOOL(WINAPI* UnhookWinEvent)(HWINEVENTHOOK) = nullptr;
    BOOL(WINAPI* ChangeWindowMessageFilterEx)(HWND, UINT, DWORD, PCHANGEFILTERSTRUCT) = nullptr;  // Windows 7
};
const SystemFunctions& System();

// Limits where this process looks for DLLs to the system folder: neither the exe's folder (a
// Downloads folder often holds stray DLLs) nor the working folder, for the DLLs that system DLLs
// load later as well. Called first thing at start-up.
void LimitDllSearchToSystemFolder();

// A function of a DLL in the system folder, the DLL loaded at its first use. Every DLL outside
// Windows' known DLLs comes in this way, by full path, never by the search order; it also keeps
// the DLLs that just a few rarely used commands need out of a resident Zorvane that never runs
// them (the print dialog's DLL alone brings the whole print system in). Null if either is missing.
FARPROC SystemProc(const wchar_t* dll, const char* name);

template <typename F>
F SystemProc(const wchar_t* dll, const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(SystemProc(dll, name)));
}

}  // namespace zorvane::win
