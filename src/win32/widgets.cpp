#include "widgets.h"

#include <memory>
#include <string>

#include "handles.h"
#include "resource.h"
#include "window.h"

namespace zorvane::win {
namespace {

constexpr wchar_t kButtonClass[] = L"ZorvaneFlatButton";
constexpr wchar_t kCheckClass[] = L"ZorvaneGlyphCheck";

struct ControlState {
    bool hover = false;
    bool pressed = false;
    bool checked = false;
    HFONT font = nullptr;
};

ControlState* StateOf(HWND w) { return reinterpret_cast<ControlState*>(GetWindowLongPtrW(w, GWLP_USERDATA)); }

void Notify(HWND w) {
    SendMessageW(GetParent(w), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(w), BN_CLICKED), reinterpret_cast<LPARAM>(w));
}

std::wstring TextOf(HWND w) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(w)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(w, text.data(), static_cast<int>(text.size()))));
    return text;
}

HFONT FontOf(HWND w) { return reinterpret_cast<HFONT>(SendMessageW(w, WM_GETFONT, 0, 0)); }

void PaintButton(HWND w, HDC dc, const ControlState& s) {
    RECT r;
    GetClientRect(w, &r);
    COLORREF face = s.pressed && s.hover ? colors::kButtonPressed : s.hover ? colors::kButtonHover : colors::kPanel;
    UniqueBrush faceBrush(CreateSolidBrush(face));
    FillRect(dc, &r, faceBrush.get());
    UniqueBrush border(CreateSolidBrush(colors::kButtonBorder));
    FrameRect(dc, &r, border.get());
    Selected font(dc, FontOf(w));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, s.pressed && s.hover ? RGB(0, 0, 0) : colors::kText);
    std::wstring text = TextOf(w);
    DrawTextW(dc, text.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

HBITMAP Glyph(bool checked) {
    static HBITMAP on = LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_CHECK_ON));
    static HBITMAP off = LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_CHECK_OFF));
    return checked ? on : off;
}

void PaintCheck(HWND w, HDC dc, const ControlState& s) {
    RECT r;
    GetClientRect(w, &r);
    UniqueBrush panel(CreateSolidBrush(colors::kPanel));
    FillRect(dc, &r, panel.get());
    int glyph = Scale(DpiOf(w), Dip{13});
    int top = (r.bottom - glyph) / 2;
    HBITMAP bmp = Glyph(s.checked);
    UniqueMemoryDc mem(CreateCompatibleDC(dc));
    {
        Selected sel(mem.get(), bmp);
        StretchBlt(dc, 0, top, glyph, glyph, mem.get(), 0, 0, 13, 13, SRCCOPY);
    }
    RECT text = r;
    text.left = glyph + Scale(DpiOf(w), Dip{4});
    Selected font(dc, FontOf(w));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colors::kText);
    std::wstring caption = TextOf(w);
    DrawTextW(dc, caption.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (GetFocus() == w) {
        RECT measured = text;
        DrawTextW(dc, caption.c_str(), -1, &measured, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_CALCRECT);
        measured.top = text.top + (text.bottom - text.top - (measured.bottom - measured.top)) / 2;
        measured.bottom = measured.top + (measured.bottom - text.top);
        InflateRect(&measured, 1, 0);
        DrawFocusRect(dc, &measured);
    }
}

LRESULT CALLBACK ControlProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    bool isCheck = GetWindowLongPtrW(w, GWL_STYLE) & WS_TABSTOP;
    ControlState* s = StateOf(w);
    switch (msg) {
        case WM_NCCREATE:
            SetWindowLongPtrW(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new ControlState));
            break;
        case WM_NCDESTROY:
            delete s;
            SetWindowLongPtrW(w, GWLP_USERDATA, 0);
            break;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(w, &ps);
            if (s) isCheck ? PaintCheck(w, dc, *s) : PaintButton(w, dc, *s);
            EndPaint(w, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;
        case WM_MOUSEMOVE:
            if (s && !s->hover) {
                s->hover = true;
                TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, w, 0};
                TrackMouseEvent(&t);
                InvalidateRect(w, nullptr, FALSE);
            }
            return 0;
        case WM_MOUSELEAVE:
            if (s) s->hover = false;
            InvalidateRect(w, nullptr, FALSE);
            return 0;
        case WM_LBUTTONDOWN:
            if (isCheck) SetFocus(w);
            if (s) s->pressed = true;
            SetCapture(w);
            InvalidateRect(w, nullptr, FALSE);
            return 0;
        case WM_LBUTTONUP: {
            bool wasPressed = s && s->pressed;
            if (s) s->pressed = false;
            ReleaseCapture();
            InvalidateRect(w, nullptr, FALSE);
            RECT r;
            GetClientRect(w, &r);
            POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
            if (wasPressed && PtInRect(&r, p)) {
                if (isCheck && s) s->checked = !s->checked;
                Notify(w);
            }
            return 0;
        }
        case WM_GETDLGCODE:
            return isCheck ? DLGC_BUTTON | DLGC_WANTCHARS : 0;
        case WM_CHAR:
            if (isCheck && wp == L' ' && s) {
                s->checked = !s->checked;
                InvalidateRect(w, nullptr, FALSE);
                Notify(w);
            }
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            InvalidateRect(w, nullptr, FALSE);
            return 0;
        case WM_SETFONT:
            if (s) s->font = reinterpret_cast<HFONT>(wp);
            if (LOWORD(lp)) InvalidateRect(w, nullptr, FALSE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(s ? s->font : nullptr);
        case WM_MOUSEACTIVATE:
            return isCheck ? MA_ACTIVATE : MA_NOACTIVATE;
        default:
            break;
    }
    return DefWindowProcW(w, msg, wp, lp);
}

void RegisterControls() {
    static bool done = false;
    if (done) return;
    done = true;
    for (const wchar_t* name : {kButtonClass, kCheckClass}) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = ControlProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = name;
        RegisterClassExW(&wc);
    }
}

HWND CreateControl(const wchar_t* cls, DWORD style, HWND parent, int id, const wchar_t* text, const RECT& r) {
    RegisterControls();
    return CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                           r.bottom - r.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleW(nullptr), nullptr);
}

}  // namespace

HWND CreateFlatButton(HWND parent, int id, const wchar_t* text, const RECT& r) {
    return CreateControl(kButtonClass, 0, parent, id, text, r);
}

HWND CreateGlyphCheck(HWND parent, int id, const wchar_t* text, const RECT& r, bool checked) {
    HWND w = CreateControl(kCheckClass, WS_TABSTOP, parent, id, text, r);
    SetChecked(w, checked);
    return w;
}

void SetChecked(HWND check, bool on) {
    if (ControlState* s = StateOf(check); s && s->checked != on) {
        s->checked = on;
        InvalidateRect(check, nullptr, FALSE);
    }
}

bool IsChecked(HWND check) {
    ControlState* s = StateOf(check);
    return s && s->checked;
}

HFONT CreateUiFont(int dpi, int height96, bool bold, const wchar_t* face) {
    return CreateFontW(-MulDiv(height96, dpi, 96), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
}

void DrawTransparentBitmap(HDC dc, HBITMAP bitmap, int x, int y, int w, int h) {
    BITMAP info{};
    GetObjectW(bitmap, sizeof info, &info);
    UniqueMemoryDc mem(CreateCompatibleDC(dc));
    Selected sel(mem.get(), bitmap);
    TransparentBlt(dc, x, y, w, h, mem.get(), 0, 0, info.bmWidth, info.bmHeight, RGB(255, 255, 255));
}

}  // namespace zorvane::win
