#pragma once
#include <functional>
#include <string>

#include "core/geometry.h"
#include "core/ui.h"

namespace zorvane {

class App;

// The desktop grab: a frozen picture of the desktop on which a rectangle is dragged.
class GrabForm {
public:
    explicit GrabForm(App& app) : app_(app) {}

    // Inverts the frame with these corners on the picture; drawing it twice restores it.
    using FrameDrawer = std::function<void(Point a, Point b)>;

    // The instruction strip and the read-out lie over the picture at fixed places (their
    // layout is never scaled); the picture's mouse events do not fire over them.
    static constexpr Rect kPanel1{32, 16, 32 + 849, 16 + 17};
    static constexpr Rect kLabel2{32, 40, 32 + 193, 40 + 17};

    bool GrabDragging = false;
    Point DragOrigin, DragPoint;
    std::string label2;  // the live read-out
    Rect bounds;         // the window: (0, 0), sum of monitor widths x tallest monitor
    int modalResult = kModalNone;

    // A new showing: nothing of an earlier grab, a cancelled drag included, carries over.
    void Open();
    void FormActivate();
    void ImageGrabMouseDown(Point p, const FrameDrawer& drawFrame);
    void ImageGrabMouseMove(Point p, const FrameDrawer& drawFrame);
    void ImageGrabMouseUp(Point p);
    void Cancel();  // Esc, or closed by the system

    // The mouse as the window receives it, captured during a drag: a press or a move over a
    // strip is not the picture's; a drag begun on the picture follows the pointer anywhere.
    void MouseDown(Point p, const FrameDrawer& drawFrame);
    void MouseMove(Point p, const FrameDrawer& drawFrame);
    void MouseUp(Point p);
    static bool OverStrip(Point p) { return kPanel1.contains(p.x, p.y) || kLabel2.contains(p.x, p.y); }

private:
    App& app_;
    bool frameShown_ = false;  // a frame from DragOrigin to DragPoint is on the picture
};

}  // namespace zorvane
