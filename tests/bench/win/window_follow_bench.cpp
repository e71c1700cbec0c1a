// window_follow_bench.exe: how soon the pointer clip catches up with a moved window.
//
//   window_follow_bench.exe HWND MOVES [TIMEOUT_MS]
//
// HWND (hex) is another program's window that Zorvane holds the pointer in. The window is moved
// MOVES times, back and forth by (120, 90), each move after a pause of 150 to 400 ms so that the
// moves fall at every phase of the supervision timer. After each move the clip (GetClipCursor)
// is read every millisecond until it equals the window's new rectangle. One line per move: the
// milliseconds from the start of the move to the matching clip. Exit 1 when the clip does not
// hold the window at the start or does not follow a move within TIMEOUT_MS (2000 by default),
// 2 on bad usage.
#include <windows.h>
#include <mmsystem.h>

#include <cstdio>
#include <cwchar>

#include "clip_wait.h"

using bench::Now;
using bench::WaitForClip;

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fputs("usage: window_follow_bench HWND MOVES [TIMEOUT_MS]\n", stderr);
        return 2;
    }
    SetProcessDPIAware();
    HWND window = reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::wcstoull(argv[1], nullptr, 16)));
    int moves = static_cast<int>(std::wcstol(argv[2], nullptr, 10));
    DWORD timeoutMs = argc > 3 ? static_cast<DWORD>(std::wcstoul(argv[3], nullptr, 10)) : 2000;
    RECT home{};
    if (!IsWindow(window) || !GetWindowRect(window, &home) || moves < 1) return 2;
    timeBeginPeriod(1);  // millisecond sleeps, not the default 15.6 ms

    if (WaitForClip(window, Now(), timeoutMs) < 0) {
        std::fputs("the clip does not hold the window\n", stderr);
        return 1;
    }
    unsigned seed = 12345;
    for (int i = 0; i < moves; ++i) {
        seed = seed * 1103515245u + 12345u;
        Sleep(150 + (seed >> 16) % 251);
        int shift = i % 2 == 0 ? 1 : 0;
        double start = Now();
        if (!SetWindowPos(window, nullptr, home.left + 120 * shift, home.top + 90 * shift, 0, 0,
                          SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE))
            return 1;
        if (!bench::Report("move", i + 1, WaitForClip(window, start, timeoutMs), timeoutMs)) return 1;
    }
    timeEndPeriod(1);
    return 0;
}
