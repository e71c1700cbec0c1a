#include "desktop_capture.h"

#include <algorithm>

namespace zorvane::win {

UniqueBitmap CaptureDesktop(int width, int height) {
    HWND desktop = GetDesktopWindow();
    WindowDc screen(desktop, true);
    // A DIB section's pixels are mapped for it alone and go back to the system when it is
    // deleted, so a run of grabs does not grow the process.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = std::max(width, 1);
    info.bmiHeader.biHeight = -std::max(height, 1);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    UniqueBitmap bitmap(CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap) return bitmap;
    UniqueMemoryDc mem(CreateCompatibleDC(screen.get()));
    Selected sel(mem.get(), bitmap.get());
    BitBlt(mem.get(), 0, 0, width, height, screen.get(), 0, 0, SRCCOPY);
    return bitmap;
}

void DrawRubberBand(HDC dc, POINT a, POINT b) {
    LOGBRUSH brush{BS_SOLID, RGB(255, 0, 0), 0};
    UniquePen pen(ExtCreatePen(PS_GEOMETRIC | PS_DASH | PS_ENDCAP_FLAT | PS_JOIN_MITER, 3, &brush, 0, nullptr));
    Selected p(dc, pen.get());
    Selected b2(dc, GetStockObject(HOLLOW_BRUSH));
    int oldRop = SetROP2(dc, R2_NOT);
    Rectangle(dc, a.x, a.y, b.x, b.y);
    SetROP2(dc, oldRop);
}

FrameStrips RubberBandStrips(POINT a, POINT b) {
    constexpr int kReach = 3;  // half the pen and its square ends, with room to spare
    LONG l = std::min(a.x, b.x) - kReach, t = std::min(a.y, b.y) - kReach;
    LONG r = std::max(a.x, b.x) + kReach, btm = std::max(a.y, b.y) + kReach;
    return FrameStrips{{
        {l, t, r, t + 2 * kReach},          // top
        {l, btm - 2 * kReach, r, btm},      // bottom
        {l, t, l + 2 * kReach, btm},        // left
        {r - 2 * kReach, t, r, btm},        // right
    }};
}

}  // namespace zorvane::win
