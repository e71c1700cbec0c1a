// name_holder.exe NAME [locked]: another program that holds a named mutex before Zorvane starts,
// as a stray or hostile program may hold the name of Zorvane's instance object. "{user}" in NAME
// stands for the string form of this user's SID. With `locked` the object grants no one any
// access (an empty DACL), as another user's object would look. Once it holds the name it shows a
// hidden window titled "name held"; it runs until it is ended. Exit 1 when the name is taken or
// cannot be made, 2 on bad usage.
#ifndef UNICODE
#define UNICODE
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <sddl.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

std::wstring UserSid() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    std::wstring result;
    if (size && GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
        wchar_t* text = nullptr;
        if (ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text)) {
            result = text;
            LocalFree(text);
        }
    }
    CloseHandle(token);
    return result;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    if (__argc != 2 && !(__argc == 3 && std::wcscmp(__wargv[2], L"locked") == 0)) return 2;
    std::wstring name = __wargv[1];
    if (auto at = name.find(L"{user}"); at != std::wstring::npos) {
        std::wstring sid = UserSid();
        if (sid.empty()) return 1;
        name.replace(at, 6, sid);
    }
    SECURITY_DESCRIPTOR descriptor;
    ACL emptyAcl;
    SECURITY_ATTRIBUTES attributes{sizeof attributes, nullptr, FALSE};
    if (__argc == 3) {
        if (!InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) ||
            !InitializeAcl(&emptyAcl, sizeof emptyAcl, ACL_REVISION) ||
            !SetSecurityDescriptorDacl(&descriptor, TRUE, &emptyAcl, FALSE))
            return 1;
        attributes.lpSecurityDescriptor = &descriptor;
    }
    HANDLE mutex = CreateMutexW(&attributes, FALSE, name.c_str());
    if (!mutex || GetLastError() == ERROR_ALREADY_EXISTS) return 1;
    HWND w = CreateWindowExW(0, L"STATIC", L"name held", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
    if (!w) return 1;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    CloseHandle(mutex);
    return 0;
}
