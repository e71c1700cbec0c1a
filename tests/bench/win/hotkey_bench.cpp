// Time from a hotkey press to the pointer clip, with Zorvane running in the same desktop and
// holding Ctrl+Alt+I for its lock toggle in the User defined mode: presses the combination through
// the system's input queue and waits until the clip changes, alternately locking and unlocking.
// With "free", the time from letting go of "Move freely while held" to the clip instead.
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

void Send(std::initializer_list<WORD> keys, bool down, bool up) {
    std::vector<INPUT> input;
    if (down) {
        for (WORD k : keys) {
            INPUT in{};
            in.type = INPUT_KEYBOARD;
            in.ki.wVk = k;
            input.push_back(in);
        }
    }
    if (up) {
        for (auto it = keys.end(); it != keys.begin();) {
            INPUT in{};
            in.type = INPUT_KEYBOARD;
            in.ki.wVk = *--it;
            in.ki.dwFlags = KEYEVENTF_KEYUP;
            input.push_back(in);
        }
    }
    SendInput(static_cast<UINT>(input.size()), input.data(), sizeof(INPUT));
}

void Press(std::initializer_list<WORD> keys) { Send(keys, true, true); }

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

// Until the clip is `want` (or, with `differ`, anything but it); false after 2 s. `ms` is the time
// since `t0` when it was seen.
bool WaitClip(const RECT& want, bool differ, const LARGE_INTEGER& t0, const LARGE_INTEGER& freq, double& ms) {
    RECT now;
    LARGE_INTEGER t1;
    for (;;) {
        GetClipCursor(&now);
        QueryPerformanceCounter(&t1);
        ms = Millis(t0, t1, freq);
        if (SameRect(now, want) != differ) return true;
        if (ms >= 2000) return false;
        Sleep(1);
    }
}

// "Move freely while held" on Ctrl+Alt+F with the area locked: the key held until the clip is
// freed, then let go; the time from letting go to the area's clip. Budget: one tick, 125 ms.
int FreeMove(int rounds, const LARGE_INTEGER& freq) {
    std::srand(GetTickCount());
    RECT area;
    GetClipCursor(&area);
    std::vector<double> heldMs;
    for (int i = 0; i < rounds; ++i) {
        LARGE_INTEGER t0;
        double ms = 0;
        QueryPerformanceCounter(&t0);
        Send({VK_CONTROL, VK_MENU, 'F'}, true, false);
        if (!WaitClip(area, true, t0, freq, ms)) {
            std::printf("round %d: the key did not free the pointer within 2 s\n", i + 1);
            return 2;
        }
        // Held across a few ticks, let go at any moment of one: the time to the next check.
        Sleep(300 + static_cast<DWORD>(std::rand() % 125));
        QueryPerformanceCounter(&t0);
        Send({VK_CONTROL, VK_MENU, 'F'}, false, true);
        if (!WaitClip(area, false, t0, freq, ms)) {
            std::printf("round %d: the area was not held again within 2 s\n", i + 1);
            return 2;
        }
        heldMs.push_back(ms);
        Sleep(100);
    }
    double worst = Report("key let go to clip   ", heldMs);
    std::printf("budget: held again within 125 ms\n");
    return worst <= 125.0 ? 0 : 1;
}

int wmain(int argc, wchar_t** argv) {
    const int presses = argc > 1 ? _wtoi(argv[1]) : 40;
    const bool freeMove = argc > 2 && lstrcmpW(argv[2], L"free") == 0;
    const bool verbose = std::getenv("HOTKEY_BENCH_VERBOSE") != nullptr;
    LARGE_INTEGER freq;
    QueryPerformanceFrequency(&freq);

    // A fresh process reads an empty clip and loses its first input until it is connected to
    // the desktop: wait for a real clip and send a harmless key first.
    RECT clip{};
    for (int i = 0; i < 200 && (GetClipCursor(&clip), clip.right <= clip.left); ++i) Sleep(10);
    Press({VK_SHIFT});
    Sleep(300);
    if (freeMove) return FreeMove(presses, freq);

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
