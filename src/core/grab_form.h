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

    bool GrabDragging = false;
    Point DragOrigin, DragPoint;
    std::string label2;  // the live read-out
    Rect bounds;         // the window: (0, 0), sum of monitor widths x tallest monitor
    int modalResult = kModalNone;

    void FormActivate();
    void ImageGrabMouseDown(Point p);
    void ImageGrabMouseMove(Point p, const FrameDrawer& drawFrame);
    void ImageGrabMouseUp(Point p);
    void Cancel() { modalResult = kModalCancel; }  // Esc, or closed by the system

private:
    App& app_;
};

}  // namespace zorvane
