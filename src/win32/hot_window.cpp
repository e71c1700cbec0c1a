#include "hot_window.h"

#include <commctrl.h>

#include "hotkeys_win.h"
#include "text.h"
#include "widgets.h"

namespace zorvane::win {
namespace {

// The four rows of the later slots come below the five, in the same spacing; the window grows by
// them and the buttons move down with its bottom edge.
constexpr int kRowSpacing = 40, kAddedHeight = 4 * kRowSpacing;
constexpr int kClientWidth = 466, kClientHeight = 312 + kAddedHeight;
constexpr int kHeaderHeight = 41;
constexpr int kRowTops[] = {52, 92, 132, 172, 212, 252, 292, 332, 372};
constexpr int kLabelRight = 215, kEntryLeft = 227, kEntryWidth = 210, kEntryHeight = 19;

// No control may be IDOK or IDCANCEL: Enter and Esc must not close the window.
enum ControlId : int { kFirstEntry = 200, kPrint = 300, kCancel, kOk };

struct ButtonPlacement {
    int id;
    const wchar_t* text;
    int x, width;
};
constexpr ButtonPlacement kButtons[] = {
    {kPrint, L"Print Shortcuts", 176, 99},
    {kCancel, L"Cancel", 288, 75},
    {kOk, L"OK", 376, 75},
};
constexpr int kButtonTop = 271 + kAddedHeight, kButtonHeight = 25;

}  // namespace

HotWindow::HotWindow(App& app, HWND owner) : app_(app) {
    Register(kClassName);
    PaintsItself();
    Create(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, kClassName, L"Zorvane",
           WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, 0, 0, 100, 100, owner);
    dpi_ = DpiOf(hwnd());
    panelBrush_.reset(CreateSolidBrush(colors::kPanel));
    Layout();
}

void HotWindow::Layout() {
    auto px = [&](int v) { return Scale(dpi_, Dip{v}); };
    font_.reset(CreateUiFont(dpi_, 11));
    boldFont_.reset(CreateUiFont(dpi_, 11, true));

    CentreOnPrimaryScreen(hwnd(), px(kClientWidth), px(kClientHeight));

    // Created in row order, which is the Tab order: slots 1, 3, 4, 2, 5, 6, 7, 8, 9. The row labels are
    // painted with the window.
    for (std::size_t row = 0; row < std::size(kHotkeyRows); ++row) {
        const HotkeyRow& r = kHotkeyRows[row];
        int top = kRowTops[row];
        entries_[r.slot - 1] =
            CreateWindowExW(WS_EX_CLIENTEDGE, HOTKEY_CLASSW, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, px(kEntryLeft),
                            px(top), px(kEntryWidth), px(kEntryHeight), hwnd(),
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstEntry + r.slot)), nullptr, nullptr);
    }
    for (const auto& b : kButtons)
        CreateFlatButton(hwnd(), b.id, b.text,
                         RECT{px(b.x), px(kButtonTop), px(b.x + b.width), px(kButtonTop + kButtonHeight)});
    for (HWND c = GetWindow(hwnd(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
}

int HotWindow::Run() {
    activationPending_ = true;
    ShowWindow(hwnd(), SW_SHOW);
    SetForegroundWindow(hwnd());
    // Already the active window: the system sends no activation, but the window was just shown.
    if (activationPending_ && GetActiveWindow() == hwnd()) Activated();
    int result = RunModalLoop(hwnd(), &app_.hot.modalResult);
    ShowWindow(hwnd(), SW_HIDE);
    return result;
}

void HotWindow::Activated() {
    activationPending_ = false;
    app_.hot.FormActivate();
    SetFocus(entries_[0]);
}

void HotWindow::Refresh() {
    for (int slot = 1; slot <= kHotkeySlotCount; ++slot)
        SendMessageW(entries_[slot - 1], HKM_SETHOTKEY, ToHotkeyControl(app_.hot.HotKey[slot - 1]), 0);
}

void HotWindow::Paint(HDC dc, const RECT&) {
    RECT client;
    GetClientRect(hwnd(), &client);
    FillRect(dc, &client, panelBrush_.get());
    RECT header{0, 0, client.right, Scale(dpi_, Dip{kHeaderHeight})};
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colors::kText);
    {
        Selected f(dc, boldFont_.get());
        DrawTextW(dc, L"   Shortcuts", -1, &header, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
    // Right-aligned to end at the same place; unclipped, as a last letter may reach past its own
    // width ("held").
    Selected f(dc, font_.get());
    for (std::size_t row = 0; row < std::size(kHotkeyRows); ++row) {
        int top = Scale(dpi_, Dip{kRowTops[row] + 3});
        RECT label{0, top, Scale(dpi_, Dip{kLabelRight}), top + Scale(dpi_, Dip{13})};
        DrawTextW(dc, Widen(kHotkeyRows[row].label).c_str(), -1, &label,
                  DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    }
}

void HotWindow::Command(int id) {
    HotForm& model = app_.hot;
    switch (id) {
        case kPrint: model.xiPrintClick(); break;
        case kCancel: model.XiButton4Click(); break;
        case kOk:
            for (int slot = 1; slot <= kHotkeySlotCount; ++slot) {
                auto value = static_cast<WORD>(SendMessageW(entries_[slot - 1], HKM_GETHOTKEY, 0, 0));
                model.HotKey[slot - 1] = FromHotkeyControl(value);
            }
            model.xig1Click();
            break;
        default: break;  // IDOK and IDCANCEL from Enter and Esc close nothing
    }
}

LRESULT HotWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_CTLCOLORSTATIC:
            return WhiteOnPanel(wp, panelBrush_.get());
        case WM_COMMAND:
            if (HIWORD(wp) == BN_CLICKED) Command(LOWORD(wp));
            return 0;
        case WM_ACTIVATE: {
            // Activation as the forms framework reports it: when shown, or when another window
            // of ours hands back; not from the printer dialog or a message box this window opened.
            HWND previous = reinterpret_cast<HWND>(lp);
            wchar_t cls[16] = {};
            if (previous) GetClassNameW(previous, cls, 16);
            bool fromOurForm = previous && GetWindowThreadProcessId(previous, nullptr) == GetCurrentThreadId() &&
                               lstrcmpW(cls, L"#32770") != 0;
            if (LOWORD(wp) == WA_INACTIVE) {
                HWND focus = GetFocus();
                if (focus && IsChild(hwnd(), focus)) lastFocus_ = focus;
            } else if (activationPending_ || fromOurForm) {
                Activated();
            } else {
                SetFocus(lastFocus_ ? lastFocus_ : entries_[0]);
            }
            return 0;
        }
        case WM_CLOSE:
            app_.hot.CloseBox();
            return 0;
        default:
            return Default(msg, wp, lp);
    }
}

}  // namespace zorvane::win
