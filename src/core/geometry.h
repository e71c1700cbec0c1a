#pragma once
#include <cstdint>

namespace zorvane {

// Physical screen pixels. Right and bottom are exclusive, as the system's pointer clip expects.
struct Rect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
    bool contains(int32_t x, int32_t y) const { return x >= left && x < right && y >= top && y < bottom; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// The part of `a` that lies in `b`; an empty rectangle at `a`'s top-left when they do not meet.
inline Rect Intersection(const Rect& a, const Rect& b) {
    Rect r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top, a.right < b.right ? a.right : b.right,
           a.bottom < b.bottom ? a.bottom : b.bottom};
    if (r.left >= r.right || r.top >= r.bottom) return Rect{a.left, a.top, a.left, a.top};
    return r;
}

struct Point {
    int32_t x = 0, y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// The rectangle last dragged on the grab: x1 <= x2 and y1 <= y2 once normalised.
struct GrabRectangle {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    friend bool operator==(const GrabRectangle&, const GrabRectangle&) = default;
};

}  // namespace zorvane
