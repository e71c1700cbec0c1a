#include "core/grab_form.h"

#include <string>

#include "core/app.h"

namespace zorvane {
namespace {

std::string Pair(int32_t x, int32_t y) { return std::to_string(x) + " , " + std::to_string(y); }

}  // namespace

void GrabForm::FormActivate() {
    LockState& s = app_.state;
    s.MonitorWidthSum = app_.SumOfMonitorWidths();
    s.TallestMonitorHeight = app_.TallestMonitor();
    bounds = Rect{0, 0, s.MonitorWidthSum, s.TallestMonitorHeight};
}

void GrabForm::ImageGrabMouseDown(Point p) {
    GrabRectangle& g = app_.state.GrabRect;
    g.x1 = p.x;
    g.y1 = p.y;
    label2 = Pair(g.x1, g.y1) + "  :  " + Pair(g.x1, g.y1);
    DragOrigin = DragPoint = p;
    GrabDragging = true;
}

void GrabForm::ImageGrabMouseMove(Point p, const FrameDrawer& drawFrame) {
    if (!GrabDragging) {
        label2 = Pair(p.x, p.y);
        return;
    }
    drawFrame(DragOrigin, DragPoint);  // erases the last frame
    DragPoint = p;
    drawFrame(DragOrigin, DragPoint);
    const GrabRectangle& g = app_.state.GrabRect;
    label2 = Pair(g.x1, g.y1) + "  :  " + Pair(p.x, p.y);
}

void GrabForm::ImageGrabMouseUp(Point p) {
    GrabRectangle& g = app_.state.GrabRect;
    GrabDragging = false;
    g.x2 = p.x;
    g.y2 = p.y;
    if (p.x < g.x1) {
        g.x2 = g.x1;
        g.x1 = p.x;
    }
    if (p.y < g.y1) {
        g.y2 = g.y1;
        g.y1 = p.y;
    }
    app_.state.GrabPending = true;
    modalResult = kModalOk;
}

}  // namespace zorvane
