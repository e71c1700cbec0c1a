// Time from a hotkey press to the pointer clip, with Zorvane running in the same desktop and
// holding Ctrl+Alt+I for its lock toggle in the User defined mode: presses the combination through
// the system's input queue and waits until the clip changes, alternately locking and unlocking.
// Run under Wine by hotkey_wine_bench.py.
//
// Budget: a hotkey reaches the clip within one supervision tick, 125 ms, both ways. Unlocking
// releases the clip at once; locking leaves the clip to the supervision timer, whose first tick
// is posted as the timer starts.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

void Press(std::initializer_list<WORD> keys) {
    std::vector<INPUT> input;
    for (WORD k : keys) {
        INPUT down{};
        down.type = INPUT_KEYBOARD;
        down.ki.wVk = k;
        input.push_back(down);
    }
    for (auto it = keys.end(); it != keys.begin();) {
        INPUT up{};
        up.type = INPUT_KEYBOARD;
        up.ki.wVk = *--it;
        up.ki.dwFlags = KEYEVENTF_KEYUP;
        input.push_back(up);
    }
    SendInput(static_cast<UINT>(input.size()), input.data(), sizeof(INPUT));
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

double Millis(const LARGE_INTEGER& from, const LARGE_INTEGER& to, const LARGE_INTEGER& freq) {
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(freq.QuadPart);
}

double Report(const char* what, std::vector<double>& v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    double sum = 0;
    for (double x : v) sum += x;
    std::printf("%s: %zu presses, mean %.1f ms, median %.1f ms, worst %.1f ms\n", what, v.size(),
                sum / static_cast<double>(v.size()), v[v.size() / 2], v.back());
    return v.back();
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int presses = argc > 1 ? _wtoi(argv[1]) : 40;
    const bool verbose = std::getenv("HOTKEY_BENCH_VERBOSE") != nullptr;
    LARGE_INTEGER freq;
    QueryPerformanceFrequency(&freq);

    // A fresh process reads an empty clip and loses its first input until it is connected to
    // the desktop: wait for a real clip and send a harmless key first.
    RECT clip{};
    for (int i = 0; i < 200 && (GetClipCursor(&clip), clip.right <= clip.left); ++i) Sleep(10);
    Press({VK_SHIFT});
    Sleep(300);

    std::vector<double> lockMs, unlockMs;
    for (int i = 0; i < presses; ++i) {
        RECT before, now;
        GetClipCursor(&before);
        now = before;
        LARGE_INTEGER t0, t1;
        QueryPerformanceCounter(&t0);
        Press({VK_CONTROL, VK_MENU, 'I'});
        double ms = 0;
        while (SameRect(now, before) && ms < 2000) {
            Sleep(1);
            GetClipCursor(&now);
            QueryPerformanceCounter(&t1);
            ms = Millis(t0, t1, freq);
        }
        if (verbose)
            std::printf("press %d: %ld %ld %ld %ld -> %ld %ld %ld %ld in %.1f ms\n", i + 1, before.left, before.top,
                        before.right, before.bottom, now.left, now.top, now.right, now.bottom, ms);
        if (ms >= 2000) {
            std::printf("press %d: the clip did not change within 2 s\n", i + 1);
            return 2;
        }
        // A lock clips to the area, smaller than the screen; an unlock frees the whole screen.
        bool locked = (now.right - now.left) < (before.right - before.left);
        (locked ? lockMs : unlockMs).push_back(ms);
        Sleep(50);
    }
    double worstLock = Report("hotkey to lock clip  ", lockMs);
    double worstUnlock = Report("hotkey to clip freed ", unlockMs);
    std::printf("budget: locked and freed within 125 ms\n");
    return worstUnlock <= 125.0 && worstLock <= 125.0 ? 0 : 1;
}
