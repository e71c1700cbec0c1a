#include "system_functions.h"

namespace zorvane::win {
namespace {

FARPROC Proc(HMODULE module, const char* name) { return module ? GetProcAddress(module, name) : nullptr; }

// Inlined, so that no table's address is taken (the stack guard would then guard each loader).
template <typename F>
[[gnu::always_inline]] inline void Load(F& target, HMODULE module, const char* name) {
    target = reinterpret_cast<F>(reinterpret_cast<void*>(Proc(module, name)));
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

// A DLL of the system folder, loaded at its table's first use and kept to the end; it also keeps
// the DLLs that just a few rarely used commands need out of a resident Zorvane that never runs
// them (the print dialog's DLL alone brings the whole print system in). Null if it is missing.
HMODULE SystemDll(const wchar_t* dll) {
    wchar_t path[MAX_PATH];
    UINT n = GetSystemDirectoryW(path, MAX_PATH);
    if (n == 0 || n + 1 + lstrlenW(dll) >= MAX_PATH) return nullptr;
    path[n] = L'\\';
    lstrcpyW(path + n + 1, dll);
    // One the process holds already only if it is the system's own, never a same-named file that
    // something else took from beside the exe; otherwise by its full path, never by the search.
    HMODULE module = GetModuleHandleW(dll);
    if (!module || !FromSystemFolder(module)) module = LoadLibraryW(path);
    return module;
}

SystemFunctions LoadSystem() {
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
    Load(f.PrintWindow, user32, "PrintWindow");
    Load(f.IsWow64Process, kernel32, "IsWow64Process");
    Load(f.Wow64DisableWow64FsRedirection, kernel32, "Wow64DisableWow64FsRedirection");
    Load(f.Wow64RevertWow64FsRedirection, kernel32, "Wow64RevertWow64FsRedirection");
    return f;
}

WininetFunctions LoadWininet() {
    WininetFunctions f;
    HMODULE wininet = SystemDll(L"wininet.dll");
    Load(f.InternetOpenW, wininet, "InternetOpenW");
    Load(f.InternetCrackUrlW, wininet, "InternetCrackUrlW");
    Load(f.InternetConnectW, wininet, "InternetConnectW");
    Load(f.HttpOpenRequestW, wininet, "HttpOpenRequestW");
    Load(f.HttpSendRequestW, wininet, "HttpSendRequestW");
    Load(f.HttpQueryInfoW, wininet, "HttpQueryInfoW");
    Load(f.InternetQueryOptionW, wininet, "InternetQueryOptionW");
    Load(f.InternetSetOptionW, wininet, "InternetSetOptionW");
    Load(f.InternetQueryDataAvailable, wininet, "InternetQueryDataAvailable");
    Load(f.InternetReadFile, wininet, "InternetReadFile");
    Load(f.InternetCloseHandle, wininet, "InternetCloseHandle");
    return f;
}

VersionFunctions LoadVersion() {
    VersionFunctions f;
    HMODULE version = SystemDll(L"version.dll");
    Load(f.GetFileVersionInfoSizeW, version, "GetFileVersionInfoSizeW");
    Load(f.GetFileVersionInfoW, version, "GetFileVersionInfoW");
    Load(f.VerQueryValueW, version, "VerQueryValueW");
    return f;
}

DwmapiFunctions LoadDwmapi() {
    DwmapiFunctions f;
    Load(f.DwmGetWindowAttribute, SystemDll(L"dwmapi.dll"), "DwmGetWindowAttribute");
    return f;
}

PsapiFunctions LoadPsapi() {
    PsapiFunctions f;
    Load(f.GetModuleFileNameExW, SystemDll(L"psapi.dll"), "GetModuleFileNameExW");
    return f;
}

Ole32Functions LoadOle32() {
    Ole32Functions f;
    HMODULE ole32 = SystemDll(L"ole32.dll");
    Load(f.CoInitializeEx, ole32, "CoInitializeEx");
    Load(f.CoUninitialize, ole32, "CoUninitialize");
    return f;
}

Comdlg32Functions LoadComdlg32() {
    Comdlg32Functions f;
    SystemDll(L"msimg32.dll");  // for the dialogs' themed controls, before they look for it
    HMODULE comdlg32 = SystemDll(L"comdlg32.dll");
    Load(f.GetOpenFileNameW, comdlg32, "GetOpenFileNameW");
    Load(f.PrintDlgW, comdlg32, "PrintDlgW");
    return f;
}

Comctl32Functions LoadComctl32() {
    Comctl32Functions f;
    HMODULE comctl32 = LoadLibraryW(L"comctl32.dll");
    Load(f.InitCommonControlsEx, comctl32, "InitCommonControlsEx");
    Load(f.ImageList_Create, comctl32, "ImageList_Create");
    Load(f.ImageList_ReplaceIcon, comctl32, "ImageList_ReplaceIcon");
    Load(f.ImageList_Remove, comctl32, "ImageList_Remove");
    Load(f.ImageList_Destroy, comctl32, "ImageList_Destroy");
    return f;
}

}  // namespace

const SystemFunctions& System() {
    static const SystemFunctions functions = LoadSystem();
    return functions;
}

const WininetFunctions* Wininet() {
    static const WininetFunctions functions = LoadWininet();
    const WininetFunctions& f = functions;
    bool complete = f.InternetOpenW && f.InternetCrackUrlW && f.InternetConnectW && f.HttpOpenRequestW &&
                    f.HttpSendRequestW && f.HttpQueryInfoW && f.InternetQueryOptionW && f.InternetSetOptionW &&
                    f.InternetQueryDataAvailable && f.InternetReadFile && f.InternetCloseHandle;
    return complete ? &functions : nullptr;
}

const VersionFunctions* Version() {
    static const VersionFunctions functions = LoadVersion();
    const VersionFunctions& f = functions;
    return f.GetFileVersionInfoSizeW && f.GetFileVersionInfoW && f.VerQueryValueW ? &functions : nullptr;
}

const DwmapiFunctions& Dwmapi() {
    static const DwmapiFunctions functions = LoadDwmapi();
    return functions;
}

const PsapiFunctions& Psapi() {
    static const PsapiFunctions functions = LoadPsapi();
    return functions;
}

const Ole32Functions& Ole32() {
    static const Ole32Functions functions = LoadOle32();
    return functions;
}

const Comdlg32Functions& Comdlg32() {
    static const Comdlg32Functions functions = LoadComdlg32();
    return functions;
}

const Comctl32Functions& Comctl32() {
    static const Comctl32Functions functions = LoadComctl32();
    return functions;
}

void LimitDllSearchToSystemFolder() {
    // Drops the working folder from the search on systems without the call below.
    SetDllDirectoryW(L"");
    // Windows 8 on, and Windows 7 with its 2011 loader update.
    BOOL(WINAPI * limit)(DWORD) = nullptr;
    Load(limit, GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories");
    if (limit) limit(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

}  // namespace zorvane::win
