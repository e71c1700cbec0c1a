// Cost of one mouse move during a drag on the grab: erase the last frame, draw the new one
// and invalidate their edge strips, on a 3200 x 1080 picture, exactly as the grab window does.
// Run under Wine: prints the mean and worst time per move; the budget is 2 ms.
#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "core/geometry.h"
#include "desktop_capture.h"

using namespace zorvane;

int wmain() {
    constexpr int kWidth = 3200, kHeight = 1080, kMoves = 2000;
    HDC screen = GetDC(nullptr);
    win::UniqueBitmap bitmap(CreateCompatibleBitmap(screen, kWidth, kHeight));
    ReleaseDC(nullptr, screen);
    win::UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
    win::Selected selected(dc.get(), bitmap.get());
    PatBlt(dc.get(), 0, 0, kWidth, kHeight, WHITENESS);

    // A window the strips are invalidated on, as on the real grab.
    HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, kWidth, kHeight, nullptr, nullptr, nullptr, nullptr);

    Point origin{1600, 540}, last = origin;
    LARGE_INTEGER freq, t0, t1;
    QueryPerformanceFrequency(&freq);
    double total = 0, worst = 0;
    for (int i = 0; i < kMoves; ++i) {
        Point p{100 + (i * 7) % 3000, 50 + (i * 5) % 1000};
        QueryPerformanceCounter(&t0);
        for (Point a : {last, p}) {  // erase the old frame, draw the new
            POINT pa{origin.x, origin.y}, pb{a.x, a.y};
            win::DrawRubberBand(dc.get(), pa, pb);
            for (const RECT& strip : win::RubberBandStrips(pa, pb).edge) InvalidateRect(window, &strip, FALSE);
        }
        last = p;
        QueryPerformanceCounter(&t1);
        double ms = 1000.0 * static_cast<double>(t1.QuadPart - t0.QuadPart) / static_cast<double>(freq.QuadPart);
        total += ms;
        worst = std::max(worst, ms);
    }
    std::printf("grab drag on %dx%d: %d moves, mean %.3f ms, worst %.3f ms per move (budget 2 ms)\n", kWidth, kHeight,
                kMoves, total / kMoves, worst);
    DestroyWindow(window);
    return total / kMoves <= 2.0 ? 0 : 1;
}
