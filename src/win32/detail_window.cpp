/*
 * Shows the growing monitor report in a read-only edit box, framed by bands that Paint draws
 * around it. Activation, through Show or WM_ACTIVATE, can call the model's FormActivate. Refresh
 * then carries over just the lines beyond shownLines_, so the box and that counter have to advance
 * together. The Close button and the caption's close box are passed to app_.detail, which decides
 * what closing does.
 */
#include "detail_window.h"

#include <algorithm>
#include <string>

#include "text.h"
#include "widgets.h"

namespace zorvane::win {
namespace {

constexpr int kClientWidth = 600, kClientHeight = 452;
constexpr int kHeaderHeight = 31;
constexpr int kBodyHeight = 381;
constexpr int kMarginWidth = 8;
// 31 + 381 = 412, which leaves 40 of the 452 client units for the bottom bar. The button starts 8
// below that and is 25 high, so it ends at 445.
constexpr int kBarTop = kHeaderHeight + kBodyHeight;
// Used as plain screen pixels: unlike the sizes, it does not go through px().
constexpr POINT kDesignedPosition{590, 285};
constexpr COLORREF kSilver = RGB(192, 192, 192);

enum ControlId : int { kMemo = 1, kClose };

}  // namespace

DetailWindow::DetailWindow(App& app, HWND owner) : app_(app) {
    Register(kClassName, GetSysColorBrush(COLOR_BTNFACE));
    PaintsItself();
    Create(WS_EX_DLGMODALFRAME, kClassName, L"Zorvane", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, 0, 0,
           100, 100, owner);
    dpi_ = DpiOf(hwnd());
    font_.reset(CreateUiFont(dpi_, 11));
    boldFont_.reset(CreateUiFont(dpi_, 11, true));
    panelBrush_.reset(CreateSolidBrush(colors::kPanel));
    silverBrush_.reset(CreateSolidBrush(kSilver));

    SIZE outer = OuterSize(hwnd(), px(kClientWidth), px(kClientHeight));
    SetWindowPos(hwnd(), nullptr, kDesignedPosition.x, kDesignedPosition.y, outer.cx, outer.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);

    // One unit for the silver line plus the white margin of 8, so the box starts at 9. Its width
    // is the difference of two scaled edges, not a scaled 590, so that rounding cannot open a gap
    // before the right silver line at px(599).
    int memoLeft = 1 + kMarginWidth;
    memo_ = CreateWindowExW(0, L"EDIT", L"",
                            WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
                            px(memoLeft), px(kHeaderHeight), px(kClientWidth - 1) - px(memoLeft), px(kBodyHeight),
                            hwnd(), reinterpret_cast<HMENU>(kMemo), nullptr, nullptr);
    // The report grows for as long as the utility runs: no limit on the text.
    SendMessageW(memo_, EM_SETLIMITTEXT, 0, 0);
    SendMessageW(memo_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    HWND close = CreateFlatButton(hwnd(), kClose, L"Close",
                                  RECT{px(512), px(kBarTop + 8), px(512 + 75), px(kBarTop + 8 + 25)});
    SendMessageW(close, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
}

void DetailWindow::Show() {
    activation_.Show(hwnd(), [&] { app_.detail.FormActivate(); });
}

void DetailWindow::Refresh() {
    const auto& lines = app_.detail.Memodisplay;
    if (lines.size() <= shownLines_) return;  // the model only ever adds lines
    std::string added;
    // A multiline edit control breaks lines at CR LF; a lone line feed would not start a new one.
    for (std::size_t i = shownLines_; i < lines.size(); ++i) added += lines[i] + "\r\n";
    shownLines_ = lines.size();
    // Appended at the end, which also scrolls the newest report into view.
    int end = GetWindowTextLengthW(memo_);
    // Equal start and end make an empty selection, so the next message inserts instead of
    // replacing text. EM_REPLACESEL also works on a read-only box, and FALSE keeps the insertion
    // out of the undo buffer.
    SendMessageW(memo_, EM_SETSEL, static_cast<WPARAM>(end), end);
    SendMessageW(memo_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(Widen(added).c_str()));
}

void DetailWindow::Paint(HDC dc, const RECT&) {
    RECT header{0, 0, px(kClientWidth), px(kHeaderHeight)};
    FillRect(dc, &header, panelBrush_.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colors::kText);
    {
        Selected f(dc, boldFont_.get());
        DrawTextW(dc, L"  Monitor details", -1, &header, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    // Silver edge lines down both sides of the header and the body.
    int line = std::max(1, px(1));
    // The lines are drawn after the header so that they lie over its ends. They are at least one
    // pixel thick and stop where the bottom bar begins.
    RECT left{0, 0, line, px(kBarTop)};
    RECT right{px(kClientWidth - 1), 0, px(kClientWidth - 1) + line, px(kBarTop)};
    FillRect(dc, &left, silverBrush_.get());
    FillRect(dc, &right, silverBrush_.get());
    // White like the report box, so the gap to the left of the text looks like part of it.
    RECT margin{line, px(kHeaderHeight), px(1 + kMarginWidth), px(kBarTop)};
    FillRect(dc, &margin, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    RECT bar{0, px(kBarTop), px(kClientWidth), px(kClientHeight)};
    FillRect(dc, &bar, panelBrush_.get());
}

LRESULT DetailWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_CTLCOLORSTATIC:  // the read-only report box
        case WM_CTLCOLOREDIT:
            SetTextColor(reinterpret_cast<HDC>(wp), RGB(0, 0, 0));
            SetBkColor(reinterpret_cast<HDC>(wp), RGB(255, 255, 255));
            // A stock brush, so no member has to keep or delete it.
            return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
        case WM_COMMAND:
            if (LOWORD(wp) == kClose && HIWORD(wp) == BN_CLICKED) app_.detail.xig1Click();
            return 0;
        case WM_ACTIVATE:
            if (activation_.Activated(wp, lp)) app_.detail.FormActivate();
            // Gives the report the keyboard, so the arrow and page keys scroll it straight away.
            if (LOWORD(wp) != WA_INACTIVE) SetFocus(memo_);
            return 0;
        case WM_CLOSE:
            app_.detail.CloseBox();
            return 0;
        default:
            return Default(msg, wp, lp);
    }
}

}  // namespace zorvane::win
