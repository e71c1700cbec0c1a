// front_switch_bench.exe: how soon a program rule's clip follows a change of the window in front.
//
//   front_switch_bench.exe HWND_A HWND_B SWITCHES [announce] [TIMEOUT_MS]
//
// HWND_A and HWND_B (hex) are windows of two programs that rules hold by their frames. The two
// come to the front in turn, SWITCHES times, each after a pause of 150 to 400 ms so that the
// switches fall at every phase of the supervision timer; with "announce" each switch also raises
// the foreground event, as Windows raises it (Wine raises none for another program). After each
// switch the clip (GetClipCursor) is read every millisecond until it equals the frame of the
// window now in front. One line per switch: the milliseconds from the switch to that clip. Exit
// 1 when a clip does not follow within TIMEOUT_MS (2000 by default), 2 on bad usage.
#include <windows.h>
#include <mmsystem.h>

#include <cstdio>
#include <cwchar>

#include "clip_wait.h"

using bench::Now;
using bench::WaitForClip;

namespace {

HWND ParseWindow(const wchar_t* text) {
    return reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::wcstoull(text, nullptr, 16)));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 4) {
        std::fputs("usage: front_switch_bench HWND_A HWND_B SWITCHES [announce] [TIMEOUT_MS]\n", stderr);
        return 2;
    }
    SetProcessDPIAware();
    HWND windows[2] = {ParseWindow(argv[1]), ParseWindow(argv[2])};
    int switches = static_cast<int>(std::wcstol(argv[3], nullptr, 10));
    bool announce = argc > 4 && std::wcscmp(argv[4], L"announce") == 0;
    DWORD timeoutMs = argc > 5 ? static_cast<DWORD>(std::wcstoul(argv[5], nullptr, 10)) : 2000;
    if (!IsWindow(windows[0]) || !IsWindow(windows[1]) || switches < 1) return 2;
    timeBeginPeriod(1);  // millisecond sleeps, not the default 15.6 ms

    unsigned seed = 12345;
    for (int i = 0; i < switches; ++i) {
        HWND next = windows[i % 2];
        seed = seed * 1103515245u + 12345u;
        Sleep(150 + (seed >> 16) % 251);
        double start = Now();
        if (!SetForegroundWindow(next)) return 1;
        if (announce) NotifyWinEvent(EVENT_SYSTEM_FOREGROUND, next, OBJID_WINDOW, CHILDID_SELF);
        if (!bench::Report("switch", i + 1, WaitForClip(next, start, timeoutMs), timeoutMs)) return 1;
    }
    timeEndPeriod(1);
    return 0;
}
