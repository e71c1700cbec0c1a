/*
 * Draws the program's own push buttons, check boxes and picker card buttons, and gathers small
 * helpers for windows: common controls, tooltips, fonts, focus and a scrolling box. The three
 * control classes run through one window procedure, ControlProc; what a control is and how it
 * looks at the moment is kept in a ControlState attached to its window, made in WM_NCCREATE and
 * freed in WM_NCDESTROY. Mouse and keyboard handling changes that state, asks for a repaint and
 * reports a click to the parent as WM_COMMAND with BN_CLICKED, as a system button does.
 */
#include "widgets.h"

#include <algorithm>
#include <commctrl.h>

#include <memory>
#include <string>

#include "handles.h"
#include "core/scrolling.h"
#include "resource.h"
#include "system_functions.h"
#include "window.h"

namespace zorvane::win {
namespace {

constexpr wchar_t kButtonClass[] = L"ZorvaneFlatButton";
constexpr wchar_t kCheckClass[] = L"ZorvaneGlyphCheck";
constexpr wchar_t kCardButtonClass[] = L"ZorvaneCardButton";

enum class Kind : INT_PTR { Button, Check, CardHighlight, CardFolder };

struct ControlState {
    Kind kind = Kind::Button;
    bool hover = false;
    bool pressed = false;
    bool checked = false;
    // Borrowed from whoever sent WM_SETFONT; it has to live as long as the control uses it.
    HFONT font = nullptr;
    ButtonFaces faces;
};

// Null before WM_NCCREATE and after WM_NCDESTROY. Call it for windows of the three classes above
// and no others: another window's user data would be taken for a ControlState.
ControlState* StateOf(HWND w) { return reinterpret_cast<ControlState*>(GetWindowLongPtrW(w, GWLP_USERDATA)); }

// Sent, not posted: the parent's handler has run when this returns and may have destroyed the
// control, so ControlProc does not touch the state after it.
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
    const ButtonFaces& f = s.faces;
    COLORREF face = s.pressed && s.hover ? f.pressed : s.hover ? f.hover : f.face;
    UniqueBrush faceBrush(CreateSolidBrush(face));
    FillRect(dc, &r, faceBrush.get());
    UniqueBrush border(CreateSolidBrush(f.border));
    FrameRect(dc, &r, border.get());
    Selected font(dc, FontOf(w));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, s.pressed && s.hover ? f.pressedText : f.text);
    std::wstring text = TextOf(w);
    DrawTextW(dc, text.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// Loaded at the first paint of a check box, kept until the process ends and shared by the check
// boxes, so callers must not delete the result.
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
        // Selected in a block of its own, so the shared bitmap is released before mem goes and
        // another box can select it: a bitmap can be in one device context at a time.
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
        // measured.top has just been overwritten, so the height is taken from text.top, where the
        // measuring began. A line measured at 0 to 15 in a text area from 0 to 22 moves to 3 to
        // 18.
        measured.bottom = measured.top + (measured.bottom - text.top);
        InflateRect(&measured, 1, 0);
        DrawFocusRect(dc, &measured);
    }
}

// Picker card buttons: white until the pointer is over them, then their own colour.
struct CardColors {
    COLORREF hover, pressed;
};
CardColors CardColorsOf(Kind k) {
    if (k == Kind::CardFolder) return {RGB(255, 190, 42), RGB(255, 211, 121)};
    return {RGB(255, 98, 90), RGB(255, 134, 128)};
}

// Four light-grey corner brackets around a grey ring, in a 20 x 20 box.
void DrawHighlightGlyph(HDC dc, int x, int y, int dpi) {
    auto px = [dpi](int v) { return Scale(dpi, Dip{v}); };
    int thick = std::max(1, px(2));
    UniquePen brackets(CreatePen(PS_SOLID, thick, RGB(200, 200, 200)));
    {
        Selected p(dc, brackets.get());
        const int len = px(5), s = px(19);
        const POINT corners[4][3] = {
            {{x, y + len}, {x, y}, {x + len, y}},
            {{x + s - len, y}, {x + s, y}, {x + s, y + len}},
            {{x + s, y + s - len}, {x + s, y + s}, {x + s - len, y + s}},
            {{x + len, y + s}, {x, y + s}, {x, y + s - len}},
        };
        for (const auto& c : corners) Polyline(dc, c, 3);
    }
    UniquePen ring(CreatePen(PS_SOLID, thick, RGB(128, 128, 128)));
    Selected p(dc, ring.get());
    Selected b(dc, GetStockObject(HOLLOW_BRUSH));
    Ellipse(dc, x + px(5), y + px(5), x + px(15), y + px(15));
}

// A black outline of a document with a magnifying glass over its lower right, in 28 x 20.
void DrawOpenFolderGlyph(HDC dc, int x, int y, int dpi) {
    auto px = [dpi](int v) { return Scale(dpi, Dip{v}); };
    UniquePen outline(CreatePen(PS_SOLID, std::max(1, px(1)), RGB(0, 0, 0)));
    Selected p(dc, outline.get());
    Selected b(dc, GetStockObject(HOLLOW_BRUSH));
    const POINT page[] = {{x + px(6), y + px(1)},  {x + px(15), y + px(1)}, {x + px(19), y + px(5)},
                          {x + px(19), y + px(18)}, {x + px(6), y + px(18)}, {x + px(6), y + px(1)}};
    Polyline(dc, page, 6);
    const POINT fold[] = {{x + px(15), y + px(1)}, {x + px(15), y + px(5)}, {x + px(19), y + px(5)}};
    Polyline(dc, fold, 3);
    for (int line = 0; line < 3; ++line) {
        MoveToEx(dc, x + px(9), y + px(8 + 3 * line), nullptr);
        LineTo(dc, x + px(14), y + px(8 + 3 * line));
    }
    UniquePen lens(CreatePen(PS_SOLID, std::max(1, px(2)), RGB(0, 0, 0)));
    // Selected over the outline pen rather than in a block. Locals go in reverse order, so l lets
    // go of lens before lens is deleted, and p and outline follow in the same way.
    Selected l(dc, lens.get());
    Ellipse(dc, x + px(15), y + px(9), x + px(23), y + px(17));
    MoveToEx(dc, x + px(22), y + px(16), nullptr);
    LineTo(dc, x + px(26), y + px(20));
}

void PaintCardButton(HWND w, HDC dc, const ControlState& s) {
    RECT r;
    GetClientRect(w, &r);
    CardColors c = CardColorsOf(s.kind);
    COLORREF face = s.pressed && s.hover ? c.pressed : s.hover ? c.hover : RGB(255, 255, 255);
    UniqueBrush faceBrush(CreateSolidBrush(face));
    FillRect(dc, &r, faceBrush.get());
    int dpi = DpiOf(w);
    bool folder = s.kind == Kind::CardFolder;
    int gw = Scale(dpi, Dip{folder ? 28 : 20}), gh = Scale(dpi, Dip{20});
    int x = (r.right - gw) / 2, y = (r.bottom - gh) / 2;
    if (folder) DrawOpenFolderGlyph(dc, x, y, dpi);
    else DrawHighlightGlyph(dc, x, y, dpi);
}

// Serves the three classes. s is null for messages that come before WM_NCCREATE, hence the tests.
// Cases ending in break go on to DefWindowProcW, which for WM_NCCREATE also stores the text that
// TextOf reads.
LRESULT CALLBACK ControlProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    ControlState* s = StateOf(w);
    bool isCheck = s && s->kind == Kind::Check;
    switch (msg) {
        case WM_NCCREATE: {
            auto state = std::make_unique<ControlState>();
            state->kind = static_cast<Kind>(reinterpret_cast<INT_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
            SetWindowLongPtrW(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state.release()));
            break;
        }
        case WM_NCDESTROY:
            delete s;
            SetWindowLongPtrW(w, GWLP_USERDATA, 0);
            break;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            // BeginPaint marks the area as painted, so it is called even without a state;
            // otherwise WM_PAINT would keep coming back.
            HDC dc = BeginPaint(w, &ps);
            if (s) {
                if (isCheck) PaintCheck(w, dc, *s);
                else if (s->kind == Kind::Button) PaintButton(w, dc, *s);
                else PaintCardButton(w, dc, *s);
            }
            EndPaint(w, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            // The painters fill the whole client area themselves; erasing it first would make the
            // control flicker.
            return 1;
        case WM_MOUSEMOVE:
            if (s && !s->hover) {
                s->hover = true;
                // A TME_LEAVE request is used up by the one WM_MOUSELEAVE it brings, so it is made
                // again when hover next turns on.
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
            // Brings the release here even when the button is let go outside the control, so
            // pressed does not stay set.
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
            // Signed, because with the capture the pointer may be left of or above the control: -5
            // would otherwise read as 65531.
            POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
            if (wasPressed && PtInRect(&r, p)) {
                // Flipped before Notify, so the parent's handler reads the new value through
                // IsChecked.
                if (isCheck && s) s->checked = !s->checked;
                Notify(w);
            }
            return 0;
        }
        case WM_GETDLGCODE:
            // In a dialog, DLGC_WANTCHARS lets the space through to WM_CHAR below; the buttons ask
            // for nothing.
            return isCheck ? DLGC_BUTTON | DLGC_WANTCHARS : 0;
        case BM_GETCHECK:
            // So that accessibility tools and test probes read a box as they read a system one.
            return isCheck && s->checked ? BST_CHECKED : BST_UNCHECKED;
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
        // DefWindowProcW keeps no font for a window, so the control has to remember it for
        // WM_GETFONT, which FontOf sends when painting.
        case WM_SETFONT:
            if (s) s->font = reinterpret_cast<HFONT>(wp);
            if (LOWORD(lp)) InvalidateRect(w, nullptr, FALSE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(s ? s->font : nullptr);
        case WM_MOUSEACTIVATE:
            // A click on a button leaves the window in use active. A check box takes the focus in
            // WM_LBUTTONDOWN, so its window is activated first.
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
    for (const wchar_t* name : {kButtonClass, kCheckClass, kCardButtonClass}) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = ControlProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = name;
        RegisterClassExW(&wc);
    }
}

HWND CreateControl(const wchar_t* cls, Kind kind, DWORD style, HWND parent, int id, const wchar_t* text,
                   const RECT& r) {
    RegisterControls();
    return CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                           r.bottom - r.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleW(nullptr), reinterpret_cast<void*>(static_cast<INT_PTR>(kind)));
}

}  // namespace

void UseCommonControls() {
    static const bool loaded = [] {
        auto init = Comctl32().InitCommonControlsEx;
        INITCOMMONCONTROLSEX icc{sizeof icc,
                                 ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_HOTKEY_CLASS | ICC_LISTVIEW_CLASSES |
                                     ICC_UPDOWN_CLASS};
        return init && init(&icc);
    }();
    (void)loaded;
}

// For WM_DPICHANGED, whose lp points to the rectangle Windows proposes for the new dpi.
void TakeSuggestedRect(HWND w, LPARAM lp) {
    const RECT& suggested = *reinterpret_cast<const RECT*>(lp);
    SetWindowPos(w, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// For WM_ACTIVATE. Going inactive, the focused child is noted in last; coming back, it gets the
// focus again, or first does if there is none or it has been disabled. A nonzero high word means
// the window is minimised, and the focus is left alone.
void KeepKeyboardFocus(HWND w, WPARAM wp, HWND& last, HWND first) {
    if (LOWORD(wp) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(w, focus)) last = focus;
    } else if (!HIWORD(wp)) {
        SetFocus(last && IsWindowEnabled(last) ? last : first);
    }
}

// Made with no size, so the caller's layout has to place it before it can be seen.
HWND CreateChild(HWND parent, DWORD exStyle, const wchar_t* cls, const wchar_t* text, DWORD style, int id) {
    return CreateWindowExW(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}

HWND CreateDarkReportList(HWND parent, int id, const wchar_t* name, COLORREF background) {
    HWND list = CreateChild(parent, 0, WC_LISTVIEWW, name,
                            WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER,
                            id);
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    SendMessageW(list, LVM_SETBKCOLOR, 0, background);
    SendMessageW(list, LVM_SETTEXTBKCOLOR, 0, background);
    SendMessageW(list, LVM_SETTEXTCOLOR, 0, colors::kText);
    return list;
}

HWND CreateFlatButton(HWND parent, int id, const wchar_t* text, const RECT& r) {
    return CreateControl(kButtonClass, Kind::Button, 0, parent, id, text, r);
}

HWND CreateGlyphCheck(HWND parent, int id, const wchar_t* text, const RECT& r, bool checked) {
    HWND w = CreateControl(kCheckClass, Kind::Check, WS_TABSTOP, parent, id, text, r);
    SetChecked(w, checked);
    return w;
}

HWND CreateCardButton(HWND parent, int id, CardGlyph glyph, const RECT& r) {
    Kind kind = glyph == CardGlyph::OpenFolder ? Kind::CardFolder : Kind::CardHighlight;
    return CreateControl(kCardButtonClass, kind, 0, parent, id, L"", r);
}

void SetButtonFaces(HWND button, const ButtonFaces& faces) {
    if (ControlState* s = StateOf(button)) {
        s->faces = faces;
        InvalidateRect(button, nullptr, FALSE);
    }
}

// Does not notify the parent, so code can set a box without running its click handler. An
// unchanged value costs no repaint.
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

UniqueWindow CreateTooltips(HWND owner) {
    return UniqueWindow(CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                        0, 0, 0, 0, owner, nullptr, nullptr, nullptr));
}

namespace {
// Borrows text, so the result must not outlive it; AddTool and SetToolText hand it over with
// SendMessageW before they return. Parent and control together identify the tool, which is how
// SetToolText finds what AddTool added.
TOOLINFOW ToolOf(HWND parent, HWND control, const std::wstring& text) {
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = parent;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = const_cast<wchar_t*>(text.c_str());
    return tool;
}
}  // namespace

void AddTool(HWND tooltips, HWND parent, HWND control, const std::wstring& text) {
    TOOLINFOW tool = ToolOf(parent, control, text);
    SendMessageW(tooltips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void SetToolText(HWND tooltips, HWND parent, HWND control, const std::wstring& text) {
    TOOLINFOW tool = ToolOf(parent, control, text);
    SendMessageW(tooltips, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

// The answer to a WM_CTLCOLOR message: Windows fills with the returned brush and does not delete
// it, so the caller goes on owning panel.
LRESULT WhiteOnPanel(WPARAM dc, HBRUSH panel) {
    SetTextColor(reinterpret_cast<HDC>(dc), colors::kText);
    SetBkColor(reinterpret_cast<HDC>(dc), colors::kPanel);
    return reinterpret_cast<LRESULT>(panel);
}

ScrollBox::ScrollBox(const wchar_t* className, HWND parent, DWORD style, const RECT& r) {
    Register(className, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    Create(0, className, L"", WS_CHILD | WS_VSCROLL | WS_CLIPCHILDREN | style, r.left, r.top, r.right - r.left,
           r.bottom - r.top, parent);
    dpi_ = DpiOf(hwnd());
}

void ScrollBox::ShowScroll(int content, int page, int position) {
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // nMax is the last row, not the count, and Windows lets the thumb go up to nMax - nPage + 1.
    // Content 300 and page 100 give 299 - 100 + 1 = 200, where the last row touches the bottom.
    // The max with 0 covers empty content.
    si.nMax = std::max(0, content - 1);
    si.nPage = static_cast<UINT>(page);
    si.nPos = position;
    SetScrollInfo(hwnd(), SB_VERT, &si, TRUE);
}

// Reports and moves nothing itself: onScroll has to shift the content and call ShowScroll with the
// new place. Both callbacks are tested because they can be unset, as they are while the
// constructor creates the window.
LRESULT ScrollBox::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_VSCROLL:
            if (std::optional<int> pos = VerticalScrollTarget(hwnd(), wp, px(kWheelStep)); pos && onScroll)
                onScroll(layout(*pos));
            return 0;
        case WM_SIZE:
            if (onResize) onResize(layout(HIWORD(lp)));
            return 0;
        default:
            return Default(msg, wp, lp);
    }
}

// Nothing is clamped here: a line up from 0 gives -line, and SB_BOTTOM gives nMax, so the receiver
// has to bring the result into range. nullopt is for codes that ask for no move, such as
// SB_ENDSCROLL.
std::optional<int> VerticalScrollTarget(HWND w, WPARAM wp, int line) {
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    GetScrollInfo(w, SB_VERT, &si);
    switch (LOWORD(wp)) {
        case SB_LINEUP: return si.nPos - line;
        case SB_LINEDOWN: return si.nPos + line;
        case SB_PAGEUP: return si.nPos - static_cast<int>(si.nPage);
        case SB_PAGEDOWN: return si.nPos + static_cast<int>(si.nPage);
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: return si.nTrackPos;
        case SB_TOP: return 0;
        case SB_BOTTOM: return si.nMax;
        default: return std::nullopt;
    }
}

// The negative height asks for the size of the characters without their internal leading. 13 at
// 144 dpi gives 19.5, which MulDiv rounds to 20. The caller owns the font.
HFONT CreateUiFont(int dpi, int height96, bool bold, const wchar_t* face) {
    return CreateFontW(-MulDiv(height96, dpi, 96), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
}

void DrawTransparentBitmap(HDC dc, HBITMAP bitmap, int x, int y, int w, int h) {
    BITMAP info{};
    GetObjectW(bitmap, sizeof info, &info);
    UniqueMemoryDc mem(CreateCompatibleDC(dc));
    Selected sel(mem.get(), bitmap);
    // White in the picture is left out, so what dc already shows stays visible there. The whole
    // bitmap is stretched from its own size to w by h.
    GdiTransparentBlt(dc, x, y, w, h, mem.get(), 0, 0, info.bmWidth, info.bmHeight, RGB(255, 255, 255));
}

}  // namespace zorvane::win
