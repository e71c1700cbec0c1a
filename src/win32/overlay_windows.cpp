#include "overlay_windows.h"

#include <commctrl.h>

#include "resource.h"
#include "widgets.h"

namespace zorvane::win {
namespace {

COLORREF FromColorValue(uint32_t v) { return static_cast<COLORREF>(v); }  // already $00BBGGRR

}  // namespace

OverlayWindow::OverlayWindow(App& app) : app_(app) {
    Register(kClassName);
    // No owner, so it can lie over everything; a tool window, so it has no taskbar button.
    PaintsItself();
    Create(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kClassName, L" ",
           WS_POPUP, 0, 0, 1, 1);
    SetLayeredWindowAttributes(hwnd(), FromColorValue(kOverlayShapeKey), 150, LWA_COLORKEY | LWA_ALPHA);
}

void OverlayWindow::Update() {
    const TransForm& t = app_.trans;
    SetWindowPos(hwnd(), HWND_TOPMOST, t.bounds.left, t.bounds.top, t.bounds.width(), t.bounds.height(),
                 SWP_NOACTIVATE);
    if (t.drawing) SetLayeredWindowAttributes(hwnd(), FromColorValue(t.drawing->colorKey), t.drawing->alpha,
                                              LWA_COLORKEY | LWA_ALPHA);
    InvalidateRect(hwnd(), nullptr, FALSE);
}

// Wine resets the pointer clip in force, whoever set it (a game too), when a window covering a
// whole monitor goes off the screen. The overlay is made one pixel small first; its next Update
// gives it its size again.
void OverlayWindow::Hide() {
    if (!IsWindowVisible(hwnd())) return;
    SetWindowPos(hwnd(), nullptr, 0, 0, 1, 1, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    ShowWindow(hwnd(), SW_HIDE);
}

void OverlayWindow::Paint(HDC dc, const RECT&) {
    RECT client;
    GetClientRect(hwnd(), &client);
    UniqueBrush grey(CreateSolidBrush(FromColorValue(kOverlayBackground)));
    FillRect(dc, &client, grey.get());
    const auto& d = app_.trans.drawing;
    if (!d) return;
    const Rect& f = d->frame;
    if (d->style == OverlayDrawing::Style::Blur) {
        // The clear area: the colour key inside a 2-pixel white outline.
        RECT shape{f.left, f.top, f.right, f.bottom};
        UniqueBrush key(CreateSolidBrush(FromColorValue(kOverlayShapeKey)));
        FillRect(dc, &shape, key.get());
        UniqueBrush white(CreateSolidBrush(RGB(255, 255, 255)));
        for (int i = 0; i < 2; ++i) {
            FrameRect(dc, &shape, white.get());
            InflateRect(&shape, -1, -1);
        }
    } else {
        UniquePen pen(CreatePen(PS_DASH, 1, RGB(255, 0, 0)));
        Selected p(dc, pen.get());
        Selected b(dc, GetStockObject(HOLLOW_BRUSH));
        SetBkMode(dc, TRANSPARENT);
        Rectangle(dc, f.left, f.top, f.right, f.bottom);
    }
}

LRESULT OverlayWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        default:
            return Default(msg, wp, lp);
    }
}

UnlockButtonWindow::UnlockButtonWindow(App& app, HWND owner) : app_(app) {
    Register(kClassName, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    PaintsItself();
    Create(WS_EX_LAYERED | WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kClassName, L"", WS_POPUP, 0, 0, 20,
           20, owner);
    SetLayeredWindowAttributes(hwnd(), RGB(255, 255, 255), 255, LWA_COLORKEY);
    int dpi = DpiOf(hwnd());
    SetWindowPos(hwnd(), HWND_TOPMOST, 0, 0, Scale(dpi, Dip{23}), Scale(dpi, Dip{26}), SWP_NOMOVE | SWP_NOACTIVATE);
    padlock_.reset(LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_PADLOCK)));
    tooltip_ = CreateTooltips(hwnd());
    AddTool(tooltip_.get(), hwnd(), hwnd(), L"Unlock");
}

void UnlockButtonWindow::Paint(HDC dc, const RECT&) {
    RECT r;
    GetClientRect(hwnd(), &r);
    // A flat speed button: the face, a frame while the pointer is over it, the padlock.
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    if (hover_) DrawEdge(dc, &r, pressed_ ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
    int dpi = DpiOf(hwnd());
    int gw = Scale(dpi, Dip{18}), gh = Scale(dpi, Dip{24});
    int offset = pressed_ ? 1 : 0;
    if (padlock_)
        DrawTransparentBitmap(dc, padlock_.get(), (r.right - gw) / 2 + offset, (r.bottom - gh) / 2 + offset, gw, gh);
}

LRESULT UnlockButtonWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;  // the game under it keeps the keyboard
        case WM_MOUSEMOVE:
            if (!hover_) {
                hover_ = true;
                TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, hwnd(), 0};
                TrackMouseEvent(&t);
                InvalidateRect(hwnd(), nullptr, FALSE);
            }
            return 0;
        case WM_MOUSELEAVE:
            hover_ = pressed_ = false;
            InvalidateRect(hwnd(), nullptr, FALSE);
            return 0;
        case WM_LBUTTONDOWN:
            pressed_ = true;
            InvalidateRect(hwnd(), nullptr, FALSE);
            return 0;
        case WM_LBUTTONUP:
            if (pressed_) {
                pressed_ = false;
                InvalidateRect(hwnd(), nullptr, FALSE);
                app_.close.SpeedButton1Click();
            }
            return 0;
        default:
            return Default(msg, wp, lp);
    }
}

}  // namespace zorvane::win
