#include "core/grab_form.h"

#include <string>

#include "core/app.h"

namespace zorvane {
namespace {

std::string Pair(int32_t x, int32_t y) { return std::to_string(x) + " , " + std::to_string(y); }

}  // namespace

void GrabForm::Open() {
    GrabDragging = false;
    frameShown_ = false;
    DragOrigin = DragPoint = Point{};
    label2.clear();
    modalResult = kModalNone;
}

void GrabForm::FormActivate() {
    LockState& s = app_.state;
    s.MonitorWidthSum = app_.SumOfMonitorWidths();
    s.TallestMonitorHeight = app_.TallestMonitor();
    bounds = Rect{0, 0, s.MonitorWidthSum, s.TallestMonitorHeight};
}

void GrabForm::ImageGrabMouseDown(Point p, const FrameDrawer& drawFrame) {
    // A press during a drag (another button) starts over: the frame drawn so far goes first.
    if (frameShown_) drawFrame(DragOrigin, DragPoint);
    frameShown_ = false;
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
    // Frames go in pairs: the last one is erased before the next is drawn, and right after
    // the press there is none to erase.
    if (frameShown_) drawFrame(DragOrigin, DragPoint);
    DragPoint = p;
    drawFrame(DragOrigin, DragPoint);
    frameShown_ = true;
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

void GrabForm::Cancel() {
    // The pressed point stays in GrabRect; the drag itself ends with the window.
    GrabDragging = false;
    modalResult = kModalCancel;
}

void GrabForm::MouseDown(Point p, const FrameDrawer& drawFrame) {
    if (!OverStrip(p)) ImageGrabMouseDown(p, drawFrame);
}

void GrabForm::MouseMove(Point p, const FrameDrawer& drawFrame) {
    if (GrabDragging || !OverStrip(p)) ImageGrabMouseMove(p, drawFrame);
}

void GrabForm::MouseUp(Point p) {
    // Only a press on the picture makes a release the picture's.
    if (GrabDragging) ImageGrabMouseUp(p);
}

}  // namespace zorvane
