#pragma once
// What the clip benchmarks share: a millisecond clock and the wait for the clip to hold a window.
#include <windows.h>

#include <cstdio>

namespace bench {

inline bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Milliseconds on the performance counter.
inline double Now() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return 1000.0 * static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Milliseconds from `start` until the clip equals the window's rectangle; negative on a timeout.
inline double WaitForClip(HWND window, double start, DWORD timeoutMs) {
    RECT want{}, clip{};
    for (;;) {
        if (GetWindowRect(window, &want) && GetClipCursor(&clip) && Same(want, clip)) return Now() - start;
        if (Now() - start > timeoutMs) return -1;
        Sleep(1);
    }
}

// Prints one measurement on its own line; on a timeout (`ms` negative) says which `what` (a
// "move", a "switch") it was instead and returns false.
inline bool Report(const char* what, int number, double ms, DWORD timeoutMs) {
    if (ms < 0) {
        std::fprintf(stderr, "%s %d: the clip did not follow within %lu ms\n", what, number,
                     static_cast<unsigned long>(timeoutMs));
        return false;
    }
    std::printf("%.2f\n", ms);
    std::fflush(stdout);
    return true;
}

}  // namespace bench
