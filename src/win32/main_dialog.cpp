/*
 * Draws the lock-area dialog and passes its input to the model in app_.main. The constructor
 * creates the window, then its controls from the two placement tables, and hooks a Windows timer
 * to the model's Timer1. After that, clicks go through Command into the model, and Refresh copies
 * the model back into the controls, so the model rather than a control decides what is shown.
 * Paint draws what is not a control: the header, the separator, the padlock and the chosen
 * application's icon.
 */
#include "main_dialog.h"

#include <commctrl.h>
#include <shellapi.h>

#include "handles.h"
#include "native_path_win.h"
#include "resource.h"
#include "text.h"
#include "widgets.h"

namespace zorvane::win {
namespace {

constexpr UINT_PTR kTimer1 = 1;
constexpr int kClientWidth = 577, kClientHeight = 527;

// The four mode ids must stay consecutive and start at kRB0: both rb_ and RBClick take id - kRB0
// as an index, so kRB2 (102) gives 102 - 100 = 2.
enum ControlId : int {
    kRB0 = 100, kRB1, kRB2, kRB3, kRb4, kSetArea, kSelectApp, kOk, kLabel6, kLabel1, kFrontOnly, kInner
};

struct Placement {
    int id;
    const wchar_t* text;
    int x, y, w, h;
};
// Layout creates the boxes in this order, which makes it their Tab order too. Positions are
// unscaled layout units.
constexpr Placement kChecks[] = {
    {kRB0, L"User defined ", 56, 80, 113, 17},
    {kRB1, L"Monitor 1", 56, 197, 97, 17},
    {kRB2, L"Monitor 2", 224, 197, 97, 17},
    {kRB3, L"Windows application", 56, 300, 161, 17},
    // The options of later versions sit in the gap under the chosen application's path, indented
    // like it. They show only while "Windows application" is ticked, the only mode they act in, and
    // then come after it in the Tab order, as they read; with any other mode the dialog's layout and
    // keyboard order are exactly as they always were.
    {kFrontOnly, L"Only while it is in front", 72, 358, 177, 17},
    {kInner, L"Without title bar and borders", 273, 358, 201, 17},
    {kRb4, L"Show unlock button in the top left corner of the locked area (recommended).", 56, 412, 417, 17},
};
constexpr Placement kButtons[] = {
    {kSetArea, L"Set area", 232, 76, 121, 25},
    {kSelectApp, L"Select application", 232, 296, 121, 25},
    {kOk, L"OK", 488, 488, 75, 25},
};

// Image100, where the chosen application's icon shows.
RECT ApplicationIconRect(int dpi) {
    // Refresh invalidates and Paint draws this same rectangle, so both must get it here. The right
    // and bottom edges are scaled as edges, 64 and 364, not as a size added afterwards.
    return RECT{Scale(dpi, Dip{32}), Scale(dpi, Dip{332}), Scale(dpi, Dip{32 + 32}), Scale(dpi, Dip{332 + 32})};
}

}  // namespace

MainDialog::MainDialog(App& app, HWND owner) : app_(app) {
    Register(kClassName);
    PaintsItself();
    // The 100 x 100 size is provisional: the DPI is read from the finished window, and Layout
    // needs it before it can give the real size.
    Create(WS_EX_DLGMODALFRAME | WS_EX_TOPMOST | WS_EX_CONTROLPARENT, kClassName, L"   Zorvane",
           WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, 0, 0, 100, 100, owner);
    dpi_ = DpiOf(hwnd());
    panelBrush_.reset(CreateSolidBrush(colors::kPanel));
    padlock_.reset(LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_PADLOCK)));
    Layout();
    // Starting a timer that already runs under this id just replaces it with the new interval, so
    // a repeated "on" does no harm.
    app_.main.Timer1.onChange = [this](bool on) {
        if (on) SetTimer(hwnd(), kTimer1, static_cast<UINT>(app_.main.Timer1.interval()), nullptr);
        else KillTimer(hwnd(), kTimer1);
    };
    // The model may have started the timer before this view was built.
    if (app_.main.Timer1.enabled()) app_.main.Timer1.onChange(true);
}

MainDialog::~MainDialog() {
    // The callback captured this dialog, while the model's timer belongs to app_; left in place,
    // the next change would call into a destroyed object.
    app_.main.Timer1.onChange = nullptr;
}

// Builds the fonts and the child windows, so it is meant to run once, after dpi_ is known. A
// second run would create a second set of controls.
void MainDialog::Layout() {
    auto px = [&](int v) { return Scale(dpi_, Dip{v}); };
    font_.reset(CreateUiFont(dpi_, 11));
    boldFont_.reset(CreateUiFont(dpi_, 11, true));

    CentreOnPrimaryScreen(hwnd(), px(kClientWidth), px(kClientHeight));

    auto rectOf = [&](const Placement& p) { return RECT{px(p.x), px(p.y), px(p.x + p.w), px(p.y + p.h)}; };
    for (const auto& p : kChecks) {
        HWND c = CreateGlyphCheck(hwnd(), p.id, p.text, rectOf(p), false);
        // Every box outside the mode group needs its own branch here. The last branch indexes the
        // four-element rb_, so kFrontOnly (110) falling through to it would write to rb_[10].
        if (p.id == kRb4) rb4_ = c;
        else if (p.id == kFrontOnly) frontOnly_ = c;
        else if (p.id == kInner) inner_ = c;
        else rb_[p.id - kRB0] = c;
    }
    for (const auto& p : kButtons) CreateFlatButton(hwnd(), p.id, p.text, rectOf(p));
    label6_ = CreateWindowExW(0, L"STATIC", L"Selection: 0,0", WS_CHILD | WS_VISIBLE | SS_NOPREFIX, px(64), px(112),
                              px(480), px(13), hwnd(), reinterpret_cast<HMENU>(kLabel6), nullptr, nullptr);
    // SS_NOTIFY lets the label receive the mouse, which its tooltip depends on. SS_PATHELLIPSIS
    // shortens a path too long for the 481 units.
    label1_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_NOPREFIX | SS_NOTIFY | SS_PATHELLIPSIS,
                              px(72), px(342), px(481), px(13), hwnd(), reinterpret_cast<HMENU>(kLabel1), nullptr,
                              nullptr);
    // Runs after the last control is made, since a control created later would keep the system
    // font. Controls only borrow the font, so font_ has to live as long as they use it.
    for (HWND c = GetWindow(hwnd(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);

    // The path label shows the whole path as its tooltip.
    tooltip_ = CreateTooltips(hwnd());
    AddTool(tooltip_.get(), hwnd(), label1_, L"");
}

void MainDialog::Show() {
    activation_.Show(hwnd(), [&] { app_.main.FormActivate(); });
}

void MainDialog::Refresh() {
    const MainForm& m = app_.main;
    for (int i = 0; i < 4; ++i) SetChecked(rb_[i], m.RB[static_cast<size_t>(i)]);
    SetChecked(rb4_, m.rb4);
    SetChecked(frontOnly_, m.FrontOnly);
    SetChecked(inner_, m.Inner);
    ShowWindow(rb_[1], m.rb1Visible ? SW_SHOWNA : SW_HIDE);
    ShowWindow(rb_[2], m.rb2Visible ? SW_SHOWNA : SW_HIDE);
    bool options = m.WindowOptionsVisible();
    // The keyboard does not stay on a box that goes away: it goes to the mode the box belongs to.
    HWND focus = GetFocus();
    // Checked before the boxes are hidden below, while the focus can still be compared with them.
    if (!options && (focus == frontOnly_ || focus == inner_)) SetFocus(rb_[3]);
    ShowWindow(frontOnly_, options ? SW_SHOWNA : SW_HIDE);
    ShowWindow(inner_, options ? SW_SHOWNA : SW_HIDE);
    SetWindowTextW(label6_, Widen(m.Label6).c_str());
    std::wstring path = Widen(m.Label1);
    SetWindowTextW(label1_, path.c_str());
    SetToolText(tooltip_.get(), hwnd(), label1_, path);
    ShowApplicationIcon(m.Image100);
}

void MainDialog::ShowApplicationIcon(const std::string& path) {
    // Refresh runs after every command, so an unchanged path must not reopen the executable. A
    // path that gave no icon is remembered as well and is not tried again until the path changes.
    if (path == iconPath_) return;
    iconPath_ = path;
    icon_.reset();
    // Without a path, or in a file without icons, the picture stays empty.
    if (!path.empty()) {
        HICON icon = ExtractIconW(GetModuleHandleW(nullptr), PathToOpen(path).c_str(), 0);
        // ExtractIconW returns null when the file holds no icons and 1 when it is not an
        // executable, DLL or icon file; neither is a handle to keep.
        if (reinterpret_cast<uintptr_t>(icon) > 1) icon_.reset(icon);
    }
    RECT r = ApplicationIconRect(dpi_);
    InvalidateRect(hwnd(), &r, FALSE);
}

// Repaints the whole client area from the background up, which is why callers can invalidate
// without erasing.
void MainDialog::Paint(HDC dc, const RECT&) {
    auto px = [&](int v) { return Scale(dpi_, Dip{v}); };
    RECT client;
    GetClientRect(hwnd(), &client);
    FillRect(dc, &client, panelBrush_.get());
    // Header strip with a single-line border.
    RECT header{0, 0, px(kClientWidth), px(33)};
    UniqueBrush border(CreateSolidBrush(RGB(0, 0, 0)));
    FrameRect(dc, &header, border.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colors::kText);
    {
        Selected f(dc, boldFont_.get());
        DrawTextW(dc, L"   Select cursor lock area", -1, &header, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
    // Spans 8 to 568 across at height 377. The thickness is held to at least one pixel, so scaling
    // cannot make the line vanish.
    RECT separator{px(8), px(377), px(8 + 560), px(377) + std::max(1, px(1))};
    UniqueBrush line(CreateSolidBrush(RGB(0x3E, 0x3E, 0x3E)));
    FillRect(dc, &separator, line.get());
    if (padlock_) DrawTransparentBitmap(dc, padlock_.get(), px(24), px(408), px(18), px(24));
    // Any icon ends as exactly 32 x 32 (scaled with the dialog), stretched if not square.
    if (icon_) {
        RECT r = ApplicationIconRect(dpi_);
        DrawIconEx(dc, r.left, r.top, icon_.get(), r.right - r.left, r.bottom - r.top, 0, nullptr, DI_NORMAL);
    }
}

// Check boxes are read after their click, so IsChecked gives the new state; the modes and buttons
// go to the model's own handlers. The closing Refresh then shows whatever the model made of it.
void MainDialog::Command(int id) {
    MainForm& m = app_.main;
    switch (id) {
        case kRB0:
        case kRB1:
        case kRB2:
        case kRB3: m.RBClick(id - kRB0); break;
        case kRb4: m.rb4 = IsChecked(rb4_); break;
        case kFrontOnly: m.FrontOnly = IsChecked(frontOnly_); break;
        case kInner: m.Inner = IsChecked(inner_); break;
        case kSetArea: m.XiButton6Click(); break;
        case kSelectApp: m.XiButton5Click(); break;
        case kOk: m.XiButton4Click(); break;
        default: break;
    }
    Refresh();
}

LRESULT MainDialog::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_CTLCOLORSTATIC:
            return WhiteOnPanel(wp, panelBrush_.get());
        case WM_COMMAND:
            // A click on the path label arrives here too, because STN_CLICKED and BN_CLICKED are
            // both 0. Command has no case for it and just refreshes.
            if (HIWORD(wp) == BN_CLICKED) Command(LOWORD(wp));
            return 0;
        case WM_ACTIVATE:
            // Returns without the default handling, which on activation would move the focus to
            // the dialog window itself and away from the first mode.
            if (activation_.Activated(wp, lp)) {
                app_.main.FormActivate();
                SetFocus(rb_[0]);
            }
            return 0;
        case WM_TIMER:
            if (wp == kTimer1) app_.main.Timer1Timer();
            return 0;
        // The default handling would destroy the window, so the close box is left to the model.
        case WM_CLOSE:
            app_.main.CloseBox();
            Refresh();
            return 0;
        default:
            return Default(msg, wp, lp);
    }
}

}  // namespace zorvane::win
