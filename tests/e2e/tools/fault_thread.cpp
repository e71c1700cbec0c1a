// fault_thread.exe CLASS: makes the program that owns the top-level window of this class fault,
// as a crash would: starts a thread in its process at address 0. Prints the process id. Exit 0
// once the thread is started, 1 when no such window exists, 2 on bad usage, 3 when the system
// refuses.
#ifndef UNICODE
#define UNICODE
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fault_thread CLASS\n");
        return 2;
    }
    HWND window = FindWindowW(argv[1], nullptr);
    if (!window) return 1;
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    HANDLE process = OpenProcess(PROCESS_CREATE_THREAD | PROCESS_QUERY_INFORMATION | PROCESS_VM_OPERATION |
                                     PROCESS_VM_READ | PROCESS_VM_WRITE,
                                 FALSE, pid);
    if (!process) return 3;
    HANDLE thread = CreateRemoteThread(process, nullptr, 0, nullptr, nullptr, 0, nullptr);
    CloseHandle(process);
    if (!thread) return 3;
    CloseHandle(thread);
    std::printf("%lu\n", static_cast<unsigned long>(pid));
    return 0;
}
