/*
 * Lets the user drag out an area on a frozen picture of the desktop. Run captures the desktop into
 * a memory DC, opens the model, shows the window and loops until the model has a modal result.
 * HandleMessage passes mouse and Esc input to the model, which calls back to have its frame drawn.
 * The frame goes into the picture, and Paint copies the picture to the screen, so picture_ is set
 * just while Run is at work.
 */
#include "grab_window.h"

#include <windowsx.h>

#include "desktop_capture.h"
#include "text.h"
#include "widgets.h"

namespace zorvane::win {

// The window starts hidden at 1 by 1; Run gives it the model's bounds and shows it, so one window
// can serve several grabs.
GrabWindow::GrabWindow(App& app, HWND owner) : app_(app) {
    Register(kClassName, GetSysColorBrush(COLOR_BTNFACE));
    PaintsItself();
    Create(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kClassName, L"Grab area", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 1, 1, owner);
    SetClassLongPtrW(hwnd(), GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(LoadCursorW(nullptr, IDC_CROSS)));
    // The strips sit over the picture; their layout is fixed, never scaled.
    stripFont_.reset(CreateUiFont(96, 13, true));
    // Both brushes must match the SetBkColor values in WM_CTLCOLORSTATIC, or the text would stand
    // on patches of another colour.
    stripBrush_.reset(CreateSolidBrush(RGB(255, 0, 0)));
    readOutBrush_.reset(CreateSolidBrush(RGB(0xFF, 0xFF, 0xE8)));
    // Without SS_NOTIFY the strips let the mouse through to this window, where the model
    // decides what lies over a strip.
    const Rect& p1 = GrabForm::kPanel1;
    const Rect& l2 = GrabForm::kLabel2;
    panel1_ = CreateWindowExW(0, L"STATIC",
                              L"   Hold down the left mouse button on the desktop and drag the mouse to define the "
                              L"bounded area, and release the button.",
                              WS_CHILD | WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE | SS_NOPREFIX, p1.left, p1.top,
                              p1.width(), p1.height(), hwnd(), nullptr, nullptr, nullptr);
    label2_ = CreateWindowExW(WS_EX_STATICEDGE, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, l2.left,
                              l2.top, l2.width(), l2.height(), hwnd(), nullptr, nullptr, nullptr);
    for (HWND c : {panel1_, label2_}) SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(stripFont_.get()), FALSE);
}

int GrabWindow::Run() {
    GrabForm& model = app_.grab;
    const auto& capture = app_.state.GrabCapture;
    // Owned for the length of this grab only, whatever way it ends.
    UniqueBitmap bitmap = CaptureDesktop(capture.width, capture.height);
    // The order of these locals matters: they are destroyed in reverse, so the bitmap is
    // deselected, then the DC deleted, then the bitmap. A bitmap still selected into a DC can't be
    // deleted.
    UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
    Selected selected(dc.get(), bitmap.get());
    picture_ = bitmap ? dc.get() : nullptr;
    pictureSize_ = SIZE{capture.width, capture.height};

    model.Open();
    model.FormActivate();
    const Rect& b = model.bounds;
    // Noted before the window is shown, because showing it changes the answer.
    HWND previous = GetForegroundWindow();
    SetWindowPos(hwnd(), HWND_TOPMOST, 0, 0, b.width(), b.height(), SWP_SHOWWINDOW);
    SetForegroundWindow(hwnd());
    SetActiveWindow(hwnd());
    SetFocus(hwnd());
    ShowReadOut();
    int result = RunModalLoop(hwnd(), &model.modalResult);
    // Esc in mid-drag ends the loop before a button release has given up the mouse.
    if (GetCapture() == hwnd()) ReleaseCapture();
    ShowWindow(hwnd(), SW_HIDE);
    // Give the keyboard back to whoever had it before the grab.
    if (previous && previous != hwnd() && IsWindow(previous)) SetForegroundWindow(previous);
    // The DC dies with this call, so a later paint must not find it.
    picture_ = nullptr;
    return result;
}

void GrabWindow::ShowReadOut() { SetWindowTextW(label2_, Widen(app_.grab.label2).c_str()); }

void GrabWindow::Paint(HDC dc, const RECT& area) {
    if (picture_) {
        BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, picture_, area.left,
               area.top, SRCCOPY);
    }
    // Where the window is larger than the capture, the plain background shows.
    RECT below{0, pictureSize_.cy, area.right, area.bottom};
    // With a capture of 1920 by 1080, an area reaching to (2000, 1200) fills from y = 1080 down
    // and from x = 1920 right. An area that ends inside the picture fills nothing.
    if (below.top < area.bottom) FillRect(dc, &below, GetSysColorBrush(COLOR_BTNFACE));
    RECT right{pictureSize_.cx, 0, area.right, area.bottom};
    if (right.left < area.right) FillRect(dc, &right, GetSysColorBrush(COLOR_BTNFACE));
}

LRESULT GrabWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    GrabForm& model = app_.grab;
    // The signed macros matter: during a captured drag the pointer can be left of or above the
    // window, and x = -5 read with LOWORD would become 65531.
    auto point = [&] { return Point{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}; };
    // Changes the picture, then invalidates just the band's edge strips, without erasing, so a
    // drag repaints little and doesn't flicker.
    auto drawFrame = [&](Point a, Point b) {
        if (!picture_) return;
        POINT pa{a.x, a.y}, pb{b.x, b.y};
        DrawRubberBand(picture_, pa, pb);
        for (const RECT& strip : RubberBandStrips(pa, pb).edge) InvalidateRect(hwnd(), &strip, FALSE);
    };
    switch (msg) {
        case WM_CTLCOLORSTATIC: {
            HDC dc = reinterpret_cast<HDC>(wp);
            if (reinterpret_cast<HWND>(lp) == panel1_) {
                SetTextColor(dc, RGB(255, 255, 255));
                SetBkColor(dc, RGB(255, 0, 0));
                return reinterpret_cast<LRESULT>(stripBrush_.get());
            }
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            SetBkColor(dc, RGB(0xFF, 0xFF, 0xE8));
            return reinterpret_cast<LRESULT>(readOutBrush_.get());
        }
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            model.MouseDown(point(), drawFrame);
            // A drag keeps the mouse until its release, wherever the pointer goes.
            if (model.GrabDragging && GetCapture() != hwnd()) SetCapture(hwnd());
            ShowReadOut();
            return 0;
        case WM_MOUSEMOVE:
            model.MouseMove(point(), drawFrame);
            ShowReadOut();
            return 0;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
            model.MouseUp(point());
            // The model decides when the drag is over; releasing another button while it still
            // drags keeps the capture.
            if (!model.GrabDragging && GetCapture() == hwnd()) ReleaseCapture();
            return 0;
        case WM_KEYDOWN:
            if (wp == VK_ESCAPE) model.Cancel();
            return 0;
        case WM_COMMAND:  // the dialog manager turns Esc into "Cancel"
            if (LOWORD(wp) == IDCANCEL) model.Cancel();
            return 0;
        case WM_CLOSE:
            // Default handling would destroy the window, which Run still uses after its loop.
            model.Cancel();
            return 0;
        default:
            return Default(msg, wp, lp);
    }
}

}  // namespace zorvane::win
