/*
 * Runs the notification-area icon, its menu and the messages behind them through one hidden
 * window. What reaches HandleMessage, be it an icon click, a timer tick, a mouse report or a
 * command from the inbox, becomes a call on app_.tray, which holds the state; the menu's ticks and
 * shortcuts are read back from it. The model in turn switches the timer and the raw mouse input
 * through two callbacks, set in the constructor and cleared in the destructor. To quit, the model
 * sets exitRequested, which is read after menu commands, inbox passes and the end of the session.
 */
#include "tray_window.h"

#include <windowsx.h>

#include <memory>
#include <vector>

#include "handles.h"
#include "remote_pipe.h"
#include "resource.h"
#include "system_functions.h"
#include "text.h"
#include "widgets.h"

namespace zorvane::win {
namespace {

constexpr UINT kTrayMessage = WM_APP + 1;
constexpr UINT_PTR kTimer1 = 1;
constexpr UINT kIconId = 1;

// Ids start at 1 because TrackPopupMenuEx answers 0 when the menu is closed without a choice.
// Their order is free: kMenu decides what is shown where, so kPrograms1, numbered 15, stands
// fourth in the menu.
enum Command : int {
    kSelectareaLock1 = 1,
    kLockKurzor,
    kSetcursorarea1,
    kShortcuts1,
    kSelectArea,
    kxBlur,
    kAutoRun,
    kloadAtStartUp,
    kMonitorDetails1,
    kVisittheZorvanewebsite1,
    kOurApps1,
    kaBOUT1,
    kN1,
    kClose1,
    kPrograms1,
    kEdges1,
};

// The menu skin.
constexpr COLORREF kMenuBackground = RGB(82, 82, 82);
constexpr COLORREF kMenuSelected = RGB(0, 107, 159);
constexpr COLORREF kMenuDisabled = RGB(160, 160, 160);
constexpr COLORREF kMenuSeparator = RGB(142, 152, 166);
// Sizes in Dip, scaled to the window's dpi where they are used. MeasureItem adds kShortcutGap to
// the width, and DrawItem keeps kRightMargin free to the right of the shortcut.
constexpr int kItemHeight = 22;
constexpr int kSeparatorHeight = 8;
constexpr int kIconColumn = 24;
constexpr int kShortcutGap = 24, kRightMargin = 16;

struct MenuEntry {
    int id;
    const wchar_t* caption;
};
constexpr MenuEntry kMenu[] = {
    {kSelectareaLock1, L"Select area and Lock "},
    {kLockKurzor, L"Lock / Unlock cursor "},
    {kSetcursorarea1, L"Settings"},
    {kPrograms1, L"Programs"},
    {kEdges1, L"Monitor edges"},
    {kShortcuts1, L"Shortcuts"},
    {kSelectArea, L"Mark Selected area"},
    {kxBlur, L"Blur Unselected area"},
    {kAutoRun, L"Auto Lock cursor on Start application"},
    {kloadAtStartUp, L"Load at Startup Windows"},
    {kMonitorDetails1, L"Monitor details"},
    {kVisittheZorvanewebsite1, L"Visit the Zorvane website"},
    {kOurApps1, L"Apps by Quesmyr"},
    {kaBOUT1, L"About"},
    {kN1, nullptr},
    {kClose1, L"Exit"},
};

// Null for a separator and for an unknown id alike; MeasureItem and DrawItem take null as a
// separator.
const wchar_t* CaptionOf(int id) {
    for (const auto& e : kMenu)
        if (e.id == id) return e.caption;
    return nullptr;
}

}  // namespace

void TrayWindow::WatchLaunched(UniqueKernelHandle process, RuleHold hold, bool exitWithIt) {
    // Read before the handle is moved into watches_, after which process no longer holds it.
    const DWORD id = GetProcessId(process.get());
    // Asked again for a program already watched, the hold asked last holds; no second watch.
    if (watches_.Watch(std::move(process)) == LaunchWatches::Result::Failed) return;
    // Set once the watch has been accepted: without a watch no end would be reported for this id.
    // A later call with false leaves an earlier id in place.
    if (exitWithIt) exitWith_ = id;
    app_.Obey(RemoteCommand{RemoteVerb::Hold, hold, static_cast<uint32_t>(id)});
}

// Letters are dealt with before the ends, so an end that comes in while the first loop runs finds
// its hold already given and can be answered in the same pass. For a Hold, the letter's process
// handle passes on to the watch.
void TrayWindow::ReadInbox() {
    for (CommandInbox::Letter& letter : inbox_.TakeLetters()) {
        if (letter.command.verb == RemoteVerb::Hold) WatchLaunched(std::move(letter.process), letter.command.hold, false);
        else app_.Obey(letter.command);
    }
    for (DWORD ended : inbox_.TakeEnded()) {
        watches_.Forget(ended);
        app_.tray.LaunchEnded(static_cast<uint32_t>(ended));
        // Started by --launch, Zorvane ends with its program.
        if (ended == exitWith_) app_.tray.Close1Click();
    }
    if (app_.tray.exitRequested) PostQuitMessage(0);
}

// The order matters: the window has to exist before the inbox, the message filter and the font's
// dpi can use hwnd(), and the icon has to be loaded before AddIcon copies its handle.
TrayWindow::TrayWindow(App& app) : app_(app) {
    Register(kClassName);
    taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");
    // A hidden top-level window: a message-only window would never hear TaskbarCreated.
    Create(WS_EX_TOOLWINDOW, kClassName, L"Zorvane", WS_POPUP, 0, 0, 0, 0);
    inbox_.Tell(hwnd());
    // Started elevated, Zorvane would otherwise never hear the Explorer of the user's own
    // level announce a new taskbar, and its icon would stay gone after Explorer restarts.
    if (auto allow = System().ChangeWindowMessageFilterEx; allow && taskbarCreated_)
        allow(hwnd(), taskbarCreated_, MSGFLT_ALLOW, nullptr);
    trayIcon_.reset(static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_ZORVANE), IMAGE_ICON,
                                              GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0)));
    menuFont_.reset(CreateUiFont(DpiOf(hwnd()), 13, false, L"Segoe UI"));
    app_.tray.Timer1.onChange = [this](bool on) {
        if (on) {
            SetTimer(hwnd(), kTimer1, static_cast<UINT>(app_.tray.Timer1.interval()), nullptr);
            // The first tick comes at once rather than a whole interval later: a lock holds
            // the pointer as soon as it is switched on.
            PostMessageW(hwnd(), WM_TIMER, kTimer1, 0);
        } else {
            KillTimer(hwnd(), kTimer1);
        }
    };
    app_.tray.RawInput.onChange = [this](bool on) { TakeRawMouse(on); };
    AddIcon();
}

// The model outlives this window, so callbacks left in it would point at a destroyed object. With
// RawInput's callback gone, the mouse registration is given back here directly.
TrayWindow::~TrayWindow() {
    app_.tray.Timer1.onChange = nullptr;
    app_.tray.RawInput.onChange = nullptr;
    if (app_.tray.RawInput.wanted()) TakeRawMouse(false);
    if (iconAdded_) Shell_NotifyIconW(NIM_DELETE, &icon_);
}

// Runs at start and again for each TaskbarCreated. The fields are filled anew, uFlags above all:
// SetTooltip leaves just the tooltip flags in icon_, and with those the icon would come back
// without its picture and its messages.
void TrayWindow::AddIcon() {
    icon_.cbSize = sizeof icon_;
    icon_.hWnd = hwnd();
    icon_.uID = kIconId;
    icon_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP;
    icon_.uCallbackMessage = kTrayMessage;
    icon_.hIcon = trayIcon_.get();
    lstrcpynW(icon_.szTip, Widen(app_.tray.shownTooltip()).c_str(), ARRAYSIZE(icon_.szTip));
    // Any program may send "TaskbarCreated" while our icon is still there: the add then fails
    // and the icon is brought up to date instead, and it is still ours to delete at the end.
    const bool added = Shell_NotifyIconW(NIM_ADD, &icon_) || Shell_NotifyIconW(NIM_MODIFY, &icon_);
    iconAdded_ = iconAdded_ || added;
    // Under version 4 the event comes in the low word of lParam, which is how HandleMessage reads
    // it, and a right click arrives as WM_CONTEXTMENU. The version has to be set again after each
    // add.
    icon_.uVersion = NOTIFYICON_VERSION_4;
    Shell_NotifyIconW(NIM_SETVERSION, &icon_);
}

// RIDEV_INPUTSINK needs a target window and then delivers in the background too; RIDEV_REMOVE is
// refused unless the target is null.
void TrayWindow::TakeRawMouse(bool on) {
    RAWINPUTDEVICE mouse{};
    mouse.usUsagePage = 0x01;  // generic desktop
    mouse.usUsage = 0x02;      // mouse
    mouse.dwFlags = on ? RIDEV_INPUTSINK : RIDEV_REMOVE;
    mouse.hwndTarget = on ? hwnd() : nullptr;
    RegisterRawInputDevices(&mouse, 1, sizeof mouse);
}

// Turns one raw report into a PointerMotion with either an absolute point or a relative step, next
// to where the pointer really stands and the time. The step is in the mouse's own counts, not
// pixels, and still shows motion when a clipped pointer cannot move.
void TrayWindow::ReadRawMouse(HRAWINPUT input) {
    RAWINPUT raw{};
    UINT size = sizeof raw;
    if (GetRawInputData(input, RID_INPUT, &raw, &size, sizeof(RAWINPUTHEADER)) == static_cast<UINT>(-1)) return;
    if (raw.header.dwType != RIM_TYPEMOUSE) return;
    const RAWMOUSE& m = raw.data.mouse;
    POINT at{};
    GetCursorPos(&at);
    PointerMotion motion;
    motion.pointer = Point{at.x, at.y};
    motion.nowMs = static_cast<int64_t>(GetTickCount64());
    if (m.usFlags & MOUSE_MOVE_ABSOLUTE) {
        // A pen, touch or remote desktop: 0..65535 across the primary monitor, or across every
        // monitor for a device that says so.
        const bool all = (m.usFlags & MOUSE_VIRTUAL_DESKTOP) != 0;
        const int left = all ? GetSystemMetrics(SM_XVIRTUALSCREEN) : 0;
        const int top = all ? GetSystemMetrics(SM_YVIRTUALSCREEN) : 0;
        const int width = GetSystemMetrics(all ? SM_CXVIRTUALSCREEN : SM_CXSCREEN);
        const int height = GetSystemMetrics(all ? SM_CYVIRTUALSCREEN : SM_CYSCREEN);
        // width - 1 puts 65535 on the last pixel instead of one past it. On a 1920 wide primary
        // monitor 0 gives 0 and 65535 gives 1919. Across two such monitors, the second to the
        // left, left is -1920 and width 3840, so 65535 again gives -1920 + 3839 = 1919.
        motion.absolute = Point{left + MulDiv(m.lLastX, width - 1, 65535), top + MulDiv(m.lLastY, height - 1, 65535)};
    } else {
        motion.dx = m.lLastX;
        motion.dy = m.lLastY;
    }
    app_.tray.PointerMoved(motion);
}

void TrayWindow::SetTooltip(const std::string& text) {
    lstrcpynW(icon_.szTip, Widen(text).c_str(), ARRAYSIZE(icon_.szTip));
    icon_.uFlags = NIF_TIP | NIF_SHOWTIP;
    Shell_NotifyIconW(NIM_MODIFY, &icon_);
}

// Builds the menu afresh for each opening. popupAPopup comes first, since the flags below are read
// from the model after it.
void TrayWindow::ShowMenu() {
    app_.tray.popupAPopup();
    const TrayForm& t = app_.tray;
    UniqueMenu menu(CreatePopupMenu());
    for (const auto& e : kMenu) {
        if (e.id == kOurApps1 && !t.OurApps1Visible) continue;
        if (e.id == kEdges1 && !t.Edges1Visible) continue;
        UINT flags = MF_OWNERDRAW | (e.caption ? MF_STRING : MF_SEPARATOR);
        bool checked = (e.id == kLockKurzor && t.LockKurzor) || (e.id == kSelectArea && t.SelectArea) ||
                       (e.id == kxBlur && t.xBlur) || (e.id == kAutoRun && t.AutoRun) ||
                       (e.id == kloadAtStartUp && t.loadAtStartUp);
        if (checked) flags |= MF_CHECKED;
        // For an owner-drawn item the last argument is free data; the id put there comes back as
        // itemData in MeasureItem and DrawItem.
        AppendMenuW(menu.get(), flags, static_cast<UINT_PTR>(e.id), reinterpret_cast<LPCWSTR>(static_cast<INT_PTR>(e.id)));
    }
    POINT at;
    GetCursorPos(&at);
    // Without this window in the foreground the menu would stay open when the user clicks
    // elsewhere. The WM_NULL posted afterwards completes the task switch this forces; without it
    // the next menu may close as soon as it opens.
    SetForegroundWindow(hwnd());
    int id = TrackPopupMenuEx(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, hwnd(), nullptr);
    PostMessageW(hwnd(), WM_NULL, 0, 0);
    if (id) RunCommand(id);
}

// Reached from the menu and from WM_CLOSE, so closing the window and Exit take the same path.
// SelectArea and xBlur are flipped before their handlers run, which therefore see the new state;
// the other ticked items leave their flags to the model.
void TrayWindow::RunCommand(int id) {
    TrayForm& t = app_.tray;
    switch (id) {
        case kSelectareaLock1: t.SelectareaLock1Click(); break;
        case kLockKurzor: t.LockKurzorClick(); break;
        case kSetcursorarea1: t.Setcursorarea1Click(); break;
        case kSelectArea:
            t.SelectArea = !t.SelectArea;  // the item ticks itself
            t.SelectAreaClick();
            break;
        case kxBlur:
            t.xBlur = !t.xBlur;
            t.xBlurClick();
            break;
        case kAutoRun: t.AutoRunClick(); break;
        case kloadAtStartUp: t.loadAtStartUpClick(); break;
        case kVisittheZorvanewebsite1: t.VisittheZorvanewebsite1Click(); break;
        case kMonitorDetails1: t.MonitorDetails1Click(); break;
        case kaBOUT1: t.aBOUT1Click(); break;
        case kShortcuts1: t.Shortcuts1Click(); break;
        case kOurApps1: t.OurApps1Click(); break;
        case kPrograms1: t.Programs1Click(); break;
        case kEdges1: t.Edges1Click(); break;
        case kClose1: t.Close1Click(); break;
        default: break;  // windows of later features
    }
    if (t.exitRequested) PostQuitMessage(0);
}

std::wstring TrayWindow::ShortcutOf(int id) const {
    if (id == kLockKurzor) return Widen(app_.tray.LockKurzorShortCut);
    if (id == kSelectareaLock1) return Widen(app_.tray.SelectareaLock1ShortCut);
    return {};
}

// Windows asks for the size without handing over a device context, so the text is measured in the
// window's own, with the font DrawItem will use; with another font the width would not fit the
// text drawn.
void TrayWindow::MeasureItem(MEASUREITEMSTRUCT& m) {
    int dpi = DpiOf(hwnd());
    const wchar_t* caption = CaptionOf(static_cast<int>(m.itemData));
    if (!caption) {
        m.itemHeight = static_cast<UINT>(Scale(dpi, Dip{kSeparatorHeight}));
        m.itemWidth = 10;
        return;
    }
    WindowDc dc(hwnd());
    Selected font(dc.get(), menuFont_.get());
    SIZE size{};
    GetTextExtentPoint32W(dc.get(), caption, lstrlenW(caption), &size);
    // The caption starts at kIconColumn + 6 in DrawItem, so 34 of the 40 added here are left on
    // its right. In Dip, a caption 100 wide with a shortcut 50 wide takes 100 + 64 + 50 + 24 =
    // 238.
    int width = size.cx + Scale(dpi, Dip{kIconColumn + 40});
    if (std::wstring shortcut = ShortcutOf(static_cast<int>(m.itemData)); !shortcut.empty()) {
        GetTextExtentPoint32W(dc.get(), shortcut.c_str(), static_cast<int>(shortcut.size()), &size);
        width += size.cx + Scale(dpi, Dip{kShortcutGap});
    }
    m.itemHeight = static_cast<UINT>(Scale(dpi, Dip{kItemHeight}));
    m.itemWidth = static_cast<UINT>(width);
}

void TrayWindow::DrawItem(const DRAWITEMSTRUCT& d) {
    int dpi = DpiOf(hwnd());
    HDC dc = d.hDC;
    RECT r = d.rcItem;
    UniqueBrush background(CreateSolidBrush(kMenuBackground));
    FillRect(dc, &r, background.get());
    const wchar_t* caption = CaptionOf(static_cast<int>(d.itemData));
    if (!caption) {
        RECT line{r.left + Scale(dpi, Dip{kIconColumn}), (r.top + r.bottom) / 2, r.right, (r.top + r.bottom) / 2 + 1};
        UniqueBrush sep(CreateSolidBrush(kMenuSeparator));
        FillRect(dc, &line, sep.get());
        return;
    }
    bool selected = d.itemState & ODS_SELECTED;
    if (selected) {
        UniqueBrush sel(CreateSolidBrush(kMenuSelected));
        FillRect(dc, &r, sel.get());
        FrameRect(dc, &r, background.get());
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, (d.itemState & ODS_DISABLED) ? kMenuDisabled : colors::kText);
    Selected font(dc, menuFont_.get());
    if (d.itemState & ODS_CHECKED) {
        // A white tick in the icon column.
        int cx = r.left + Scale(dpi, Dip{kIconColumn}) / 2, cy = (r.top + r.bottom) / 2, u = Scale(dpi, Dip{3});
        UniquePen pen(CreatePen(PS_SOLID, std::max(1, Scale(dpi, Dip{2})), colors::kText));
        Selected p(dc, pen.get());
        // With cx 12, cy 11 and u 3 the tick runs through (6, 11), (11, 15) and (18, 5).
        POINT tick[] = {{cx - 2 * u, cy}, {cx - u / 2, cy + u + u / 2}, {cx + 2 * u, cy - 2 * u}};
        Polyline(dc, tick, 3);
    }
    RECT text = r;
    text.left += Scale(dpi, Dip{kIconColumn + 6});
    DrawTextW(dc, caption, -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (std::wstring shortcut = ShortcutOf(static_cast<int>(d.itemData)); !shortcut.empty()) {
        text.right -= Scale(dpi, Dip{kRightMargin});
        DrawTextW(dc, shortcut.c_str(), -1, &text, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
}

LRESULT TrayWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    // Not a case of the switch because the number is known only at run time. The second test
    // matters when the registration failed: taskbarCreated_ is then 0, the value of WM_NULL, which
    // ShowMenu posts after each menu.
    if (msg == taskbarCreated_ && taskbarCreated_) {
        AddIcon();  // Explorer restarted
        return 0;
    }
    switch (msg) {
        case kTrayMessage:
            if (!iconEnabled_) return 0;
            switch (LOWORD(lp)) {
                case NIN_SELECT:
                case NIN_KEYSELECT:
                    app_.tray.ctiClick();
                    return 0;
                case WM_CONTEXTMENU:
                    ShowMenu();
                    return 0;
                default:
                    return 0;
            }
        case WM_TIMER:
            // A tick posted just before the timer was switched off again is dropped, as the
            // system drops the ticks of a killed timer.
            if (wp == kTimer1 && app_.tray.Timer1.running()) app_.tray.Timer1Timer();
            return 0;
        case WM_INPUT:
            ReadRawMouse(reinterpret_cast<HRAWINPUT>(lp));
            return Default(msg, wp, lp);  // the system frees the report there
        case WM_DISPLAYCHANGE:
            app_.tray.DisplayChanged();
            return 0;
        case WM_MEASUREITEM:
            MeasureItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(lp));
            return TRUE;
        case WM_DRAWITEM:
            DrawItem(*reinterpret_cast<DRAWITEMSTRUCT*>(lp));
            return TRUE;
        case WM_CLOSE:
            RunCommand(kClose1);
            return 0;
        case kStartPipeMessage:
            server_.Serve();
            return 0;
        case kInboxMessage:
            ReadInbox();
            return 0;
        case WM_QUERYENDSESSION:
            app_.tray.SessionEnding();
            return TRUE;  // never hold the session up
        case WM_ENDSESSION:
            app_.tray.SessionEnd(wp != FALSE);
            if (app_.tray.exitRequested) PostQuitMessage(0);
            return 0;
        default:
            return Default(msg, wp, lp);
    }
}

}  // namespace zorvane::win
