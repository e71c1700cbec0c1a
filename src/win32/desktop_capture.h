#pragma once
#include <windows.h>

#include "handles.h"

namespace zorvane::win {

// A copy of the screen from point (0, 0), width x height, in a bitmap the caller owns.
UniqueBitmap CaptureDesktop(int width, int height);

// Inverts a dashed, 3-pixel frame with these corners on the DC; drawing the same frame
// again restores every pixel, so the picture never needs redrawing during a drag.
void DrawRubberBand(HDC dc, POINT a, POINT b);

// The four edge strips a frame touches, so a repaint costs the frame's perimeter.
struct FrameStrips {
    RECT edge[4];
};
FrameStrips RubberBandStrips(POINT a, POINT b);

}  // namespace zorvane::win
