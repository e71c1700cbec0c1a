/*
 * Lets the user view and change what happens to the pointer at each edge between monitors, on a
 * painted map and in a list, with check boxes and a push distance below. Input is turned into
 * calls on app_.edgesForm, which holds the settings; Refresh reads them back into the controls and
 * repaints the map. While it does so, refreshing_ keeps the controls' own notifications from being
 * taken for input. MakeChecks creates boxes without a size, so Layout has to follow it. Painting
 * and hit testing both use MapNow, so a click is judged against the same geometry that was drawn.
 */
#include "edges_window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <string>

#include "text.h"
#include "widgets.h"

namespace zorvane::win {
namespace {

constexpr int kClientWidth = 520, kClientHeight = 470;
constexpr int kMargin = 10;
constexpr int kMapHeight = 170;
// The rows are stacked from the top: the list starts at 10 + 170 + 10 = 190 and the check boxes at
// 190 + 130 + 10 = 330. The push row is measured from the bottom, at 470 - 40 = 430. That leaves
// 100 units for check boxes, which is four rows of 22, or eight monitors.
constexpr int kListTop = kMargin + kMapHeight + 10, kListHeight = 130;
constexpr int kChecksTop = kListTop + kListHeight + 10, kCheckHeight = 22, kChecksPerRow = 2;
constexpr int kPushTop = kClientHeight - 40;
constexpr int kEdgeReach = 12;  // client pixels: how near a drawn edge a click picks it
constexpr COLORREF kListBackground = RGB(64, 64, 64);
constexpr COLORREF kMonitorFace = RGB(64, 64, 64);
constexpr COLORREF kKeptOffFace = RGB(40, 40, 40);
constexpr COLORREF kFreeEdge = RGB(120, 200, 120), kStickyEdge = RGB(240, 190, 60), kBlockedEdge = RGB(230, 70, 70);

// The check boxes take the ids from kFirstOff upwards, one per monitor, so fixed controls need ids
// below 200.
enum ControlId : int { kList = 100, kPushLabel, kPush, kSpin, kFirstOff = 200 };
enum Column : int { kDirectionColumn, kRuleColumn };

COLORREF EdgeColour(const EdgeRow& row) {
    // Being kept off outranks the chosen rule: such a direction is drawn as blocked even if its
    // own rule is Free or Sticky.
    if (row.keptOff) return kBlockedEdge;
    switch (row.chosen) {
        case EdgeRule::Free: return kFreeEdge;
        case EdgeRule::Sticky: return kStickyEdge;
        case EdgeRule::Blocked: return kBlockedEdge;
    }
    // Reached only by a value outside the enumerators; the switch handles the named ones.
    return kFreeEdge;
}

}  // namespace

// Offsets are taken from the desktop's own corner, which can be negative when a monitor lies left
// of or above the primary one. Subtracting it first makes offsets within the desktop start at
// zero.
POINT EdgesWindow::Map::toClient(Point p) const {
    return POINT{area.left + static_cast<LONG>((p.x - desktop.left) * scale),
                 area.top + static_cast<LONG>((p.y - desktop.top) * scale)};
}

// The inverse of toClient, apart from rounding. It divides by scale, so the caller has to rule out
// zero first, as Clicked does.
Point EdgesWindow::Map::toDesktop(POINT p) const {
    return Point{desktop.left + static_cast<int32_t>((p.x - area.left) / scale),
                 desktop.top + static_cast<int32_t>((p.y - area.top) / scale)};
}

EdgesWindow::EdgesWindow(App& app, HWND owner) : app_(app) {
    // Comes before the list and the up-down control are made, as their window classes belong to
    // the common controls library.
    UseCommonControls();
    Register(kClassName);
    PaintsItself();
    // Owned by the hidden tray form, so it has no taskbar button of its own.
    Create(WS_EX_CONTROLPARENT, kClassName, Widen(kEdgesTitle).c_str(),
           WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN, 0, 0, 100, 100, owner);
    panelBrush_.reset(CreateSolidBrush(colors::kPanel));
    listBrush_.reset(CreateSolidBrush(kListBackground));
    auto child = [&](DWORD ex, const wchar_t* cls, const wchar_t* text, DWORD style, int id) {
        return CreateChild(hwnd(), ex, cls, text, style, id);
    };
    // Made in Tab order: the list, the check boxes, the push.
    list_ = CreateDarkReportList(hwnd(), kList, L"Edges", kListBackground);
    const wchar_t* captions[] = {L"Direction", L"Edge"};
    for (int i = 0; i < 2; ++i) {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_SUBITEM;
        column.pszText = const_cast<wchar_t*>(captions[i]);
        column.iSubItem = i;
        SendMessageW(list_, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
    }
    MakeChecks();
    pushLabel_ = child(0, L"STATIC", L"Push to cross (pixels)", SS_NOPREFIX | SS_CENTERIMAGE, kPushLabel);
    push_ = child(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_TABSTOP | ES_NUMBER | ES_RIGHT, kPush);
    // UDS_SETBUDDYINT writes the position into the edit as text, and UDS_NOTHOUSANDS keeps
    // separators out of the number.
    spin_ = child(0, UPDOWN_CLASSW, L"", UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS, kSpin);
    SendMessageW(spin_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(push_), 0);
    SendMessageW(spin_, UDM_SETRANGE32, kMinPush, kMaxPush);
    // Layout goes first because it reads the window's DPI, on which the scaled client size for
    // centring depends.
    Layout();
    CentreOnPrimaryScreen(hwnd(), px(kClientWidth), px(kClientHeight));
}

// Rebuilds one box per monitor. It runs from the constructor and again when the number of monitors
// changes.
void EdgesWindow::MakeChecks() {
    for (HWND c : offChecks_) DestroyWindow(c);
    offChecks_.clear();
    // The remembered control may be one of the boxes just destroyed, so it is forgotten rather
    // than given the keyboard later.
    lastFocus_ = nullptr;
    for (std::size_t m = 0; m < app_.edgesForm.Monitors().size(); ++m) {
        std::wstring text = Widen("Keep the pointer off Monitor " + std::to_string(m + 1));
        HWND check = CreateGlyphCheck(hwnd(), kFirstOff + static_cast<int>(m), text.c_str(), RECT{}, false);
        offChecks_.push_back(check);
        // After the list in Tab order, before the push.
        SetWindowPos(check, offChecks_.size() == 1 ? list_ : offChecks_[offChecks_.size() - 2], 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

// Runs again after a DPI change or a rebuild of the check boxes. Replacing font_ deletes the font
// the controls were using, so place hands the new one to each control it moves.
void EdgesWindow::Layout() {
    dpi_ = DpiOf(hwnd());
    font_.reset(CreateUiFont(dpi_, 13, false, L"Segoe UI"));
    auto place = [&](HWND c, int x, int y, int w, int h) {
        SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
        SetWindowPos(c, nullptr, px(x), px(y), px(w), px(h), SWP_NOZORDER | SWP_NOACTIVATE);
    };
    place(list_, kMargin, kListTop, kClientWidth - 2 * kMargin, kListHeight);
    // The two columns take 220 + 260 = 480 of the list's 500 units.
    SendMessageW(list_, LVM_SETCOLUMNWIDTH, kDirectionColumn, px(220));
    SendMessageW(list_, LVM_SETCOLUMNWIDTH, kRuleColumn, px(260));
    const int checkWidth = (kClientWidth - 2 * kMargin) / kChecksPerRow;
    for (std::size_t i = 0; i < offChecks_.size(); ++i) {
        // Boxes fill a row before starting the next. The third one (i = 2) gets row 1, column 0,
        // so it sits at x = 10, y = 330 + 22 = 352, and is 250 - 4 = 246 wide.
        const int row = static_cast<int>(i) / kChecksPerRow, column = static_cast<int>(i) % kChecksPerRow;
        place(offChecks_[i], kMargin + column * checkWidth, kChecksTop + row * kCheckHeight, checkWidth - 4,
              kCheckHeight);
    }
    place(pushLabel_, kMargin, kPushTop, 150, 24);
    place(push_, kMargin + 156, kPushTop, 80, 24);
    SendMessageW(spin_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(push_), 0);  // sits at the edit's right again
}

void EdgesWindow::Show() {
    Refresh();
    // SW_SHOW would leave a minimised window minimised, so that case needs SW_RESTORE.
    ShowWindow(hwnd(), IsIconic(hwnd()) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(hwnd());
    SetFocus(list_);
}

void EdgesWindow::Refresh() {
    // Setting the push position below changes the edit's text, which sends WM_COMMAND back to this
    // window; Command and the spin handler ignore what arrives while this is set.
    refreshing_ = true;
    const EdgesForm& form = app_.edgesForm;
    // Only the count is compared. If monitors merely moved, the boxes stay and just the map and
    // rows change.
    if (offChecks_.size() != form.Monitors().size()) {  // a monitor came or went
        MakeChecks();
        Layout();
    }
    std::vector<EdgeRow> rows = form.Rows();
    // Read before the list is emptied, since deleting the items loses the selection. It is -1 when
    // nothing is selected.
    int selected = static_cast<int>(SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    SendMessageW(list_, LVM_DELETEALLITEMS, 0, 0);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::wstring direction = Widen(rows[i].direction), rule = Widen(EdgeRowText(rows[i]));
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(i);
        item.pszText = direction.data();
        SendMessageW(list_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        LVITEMW sub{};
        sub.iSubItem = kRuleColumn;
        sub.pszText = rule.data();
        SendMessageW(list_, LVM_SETITEMTEXTW, i, reinterpret_cast<LPARAM>(&sub));
    }
    if (!rows.empty()) {
        // Keeps the same position where it still exists. With 4 rows left, an old 5 becomes 3, and
        // -1 becomes 0. The list must not be empty here, as the upper bound would be -1, below the
        // lower one.
        selected = std::clamp(selected, 0, static_cast<int>(rows.size()) - 1);
        LVITEMW state{};
        state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(&state));
    }
    for (std::size_t m = 0; m < offChecks_.size(); ++m) SetChecked(offChecks_[m], form.KeptOff(m));
    SendMessageW(spin_, UDM_SETPOS32, 0, form.Push());
    refreshing_ = false;
    // The map is painted from the same rows and monitors, so it has to be redrawn along with the
    // list.
    InvalidateRect(hwnd(), nullptr, TRUE);
}

// Finds the box around all monitors and the largest scale at which it fits the map area both ways.
// With no monitors it returns early, leaving scale and desktop at their defaults.
EdgesWindow::Map EdgesWindow::MapNow() const {
    Map map;
    map.area = RECT{px(kMargin), px(kMargin), px(kClientWidth - kMargin), px(kMargin + kMapHeight)};
    const std::vector<Rect>& monitors = app_.edgesForm.Monitors();
    if (monitors.empty()) return map;
    Rect box = monitors.front();
    for (const Rect& m : monitors)
        box = Rect{std::min(box.left, m.left), std::min(box.top, m.top), std::max(box.right, m.right),
                   std::max(box.bottom, m.bottom)};
    map.desktop = box;
    const double sx = double(map.area.right - map.area.left) / std::max(1, box.width());
    const double sy = double(map.area.bottom - map.area.top) / std::max(1, box.height());
    // The smaller ratio keeps the proportions. For one 1920 x 1080 monitor in an area of 500 x 170
    // the ratios are about 0.260 and 0.157, so 0.157 is used.
    map.scale = std::min(sx, sy);
    // Centred across the area.
    const LONG spare = map.area.right - map.area.left - static_cast<LONG>(box.width() * map.scale);
    // In that example the drawing is 302 wide, 198 pixels are spare and the origin moves right by
    // 99. Only left is moved, because both conversions start from it.
    map.area.left += spare / 2;
    return map;
}

void EdgesWindow::Paint(HDC dc, const RECT& area) {
    FillRect(dc, &area, panelBrush_.get());
    const Map map = MapNow();
    const std::vector<Rect>& monitors = app_.edgesForm.Monitors();
    // The previous font goes back at the end: Layout deletes font_ when it makes a new one, and a
    // font should not be deleted while selected into a DC.
    HGDIOBJ oldFont = SelectObject(dc, font_.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colors::kText);
    UniqueBrush face(CreateSolidBrush(kMonitorFace)), offFace(CreateSolidBrush(kKeptOffFace));
    UniqueBrush border(CreateSolidBrush(colors::kButtonBorder));
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        POINT a = map.toClient(Point{monitors[i].left, monitors[i].top});
        POINT b = map.toClient(Point{monitors[i].right, monitors[i].bottom});
        // One pixel in on each side, so neighbouring monitors show as separate boxes with a gap of
        // two.
        RECT r{a.x + 1, a.y + 1, b.x - 1, b.y - 1};
        FillRect(dc, &r, app_.edgesForm.KeptOff(i) ? offFace.get() : face.get());
        FrameRect(dc, &r, border.get());
        std::wstring number = Widen(std::to_string(i + 1));
        DrawTextW(dc, number.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    // Each direction as a bar on the side of the monitor it leaves, in its rule's colour.
    const int thick = px(4);
    for (const EdgeRow& row : app_.edgesForm.Rows()) {
        const Rect& from = monitors[row.way.from];
        Rect bar;
        // At this point the bar is a line without thickness on the monitor's edge, in desktop
        // coordinates; begin and end run along that edge. The thickness is added after mapping, so
        // it does not shrink with the map's scale.
        switch (row.way.side) {
            case Side::Left: bar = Rect{from.left, row.way.begin, from.left, row.way.end}; break;
            case Side::Right: bar = Rect{from.right, row.way.begin, from.right, row.way.end}; break;
            case Side::Top: bar = Rect{row.way.begin, from.top, row.way.end, from.top}; break;
            case Side::Bottom: bar = Rect{row.way.begin, from.bottom, row.way.end, from.bottom}; break;
        }
        POINT a = map.toClient(Point{bar.left, bar.top}), b = map.toClient(Point{bar.right, bar.bottom});
        RECT r{a.x, a.y, b.x, b.y};
        // Each bar lies inside the monitor it leaves, two pixels from the edge, so opposite
        // directions do not cover each other. For a shared edge drawn at x = 260 and a thickness
        // of 4, the bar to the right spans 254 to 258 and the one to the left 262 to 266.
        switch (row.way.side) {
            case Side::Left: r.left += 2, r.right = r.left + thick; break;
            case Side::Right: r.right -= 2, r.left = r.right - thick; break;
            case Side::Top: r.top += 2, r.bottom = r.top + thick; break;
            case Side::Bottom: r.bottom -= 2, r.top = r.bottom - thick; break;
        }
        // Shortens the bar at both ends, along its length only: vertical bars lose height,
        // horizontal ones width.
        InflateRect(&r, row.way.side == Side::Left || row.way.side == Side::Right ? 0 : -px(6),
                    row.way.side == Side::Left || row.way.side == Side::Right ? -px(6) : 0);
        UniqueBrush colour(CreateSolidBrush(EdgeColour(row)));
        FillRect(dc, &r, colour.get());
    }
    SelectObject(dc, oldFont);
}

void EdgesWindow::Clicked(POINT at) {
    const Map map = MapNow();
    // Clicks above or below the map change nothing, and the scale is checked before the divisions
    // that follow.
    if (at.y < map.area.top || at.y >= map.area.bottom || map.scale <= 0) return;
    // The reach is set in client pixels but RowAt is asked in desktop ones. Two 1920-wide monitors
    // side by side give a scale of about 0.130, so 12 pixels become 92.
    const int32_t reach = static_cast<int32_t>(px(kEdgeReach) / map.scale);
    if (std::optional<std::size_t> row = app_.edgesForm.RowAt(map.toDesktop(at), reach))
        app_.edgesForm.CycleRule(*row);
}

void EdgesWindow::Command(int id, int code) {
    if (refreshing_) return;
    if (id >= kFirstOff && id < kFirstOff + static_cast<int>(offChecks_.size())) {
        const auto monitor = static_cast<std::size_t>(id - kFirstOff);
        // The box's own state is passed on rather than a toggle, so the model receives exactly
        // what the user sees.
        app_.edgesForm.SetKeptOff(monitor, IsChecked(offChecks_[monitor]));
        return;
    }
    // A typed number is taken when the edit loses the keyboard, not on each keystroke, so
    // half-typed values do not reach the model.
    if (id == kPush && code == EN_KILLFOCUS) {
        BOOL ok = FALSE;
        const int value = static_cast<int>(SendMessageW(spin_, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&ok)));
        if (ok == FALSE) app_.edgesForm.SetPush(value);  // the error flag is FALSE for a good number
        // Writes the model's push back into the edit, which also replaces text that was not a
        // valid number.
        Refresh();
        return;
    }
    if (id == IDCANCEL) ShowWindow(hwnd(), SW_HIDE);  // Esc, from the dialog manager
}

LRESULT EdgesWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_NOTIFY: {
            const auto& n = *reinterpret_cast<const NMHDR*>(lp);
            if (n.hwndFrom == list_ && n.code == LVN_KEYDOWN &&
                reinterpret_cast<const NMLVKEYDOWN*>(lp)->wVKey == VK_SPACE) {
                int row = static_cast<int>(SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
                // Space changes the selected row's rule from the keyboard, through the same
                // CycleRule that a double click or a click on the map uses.
                if (row >= 0) app_.edgesForm.CycleRule(static_cast<std::size_t>(row));
                return 0;
            }
            if (n.hwndFrom == list_ && n.code == NM_DBLCLK) {
                int row = reinterpret_cast<const NMITEMACTIVATE*>(lp)->iItem;
                // iItem is -1 for a double click on an empty part of the list.
                if (row >= 0) app_.edgesForm.CycleRule(static_cast<std::size_t>(row));
                return 0;
            }
            if (n.hwndFrom == spin_ && n.code == UDN_DELTAPOS && !refreshing_) {
                const auto& d = *reinterpret_cast<const NMUPDOWN*>(lp);
                // UDN_DELTAPOS arrives before the position changes, so the new value is the sum:
                // at 20 with a step of 1 it is 21. Returning 0 lets the control make the change.
                app_.edgesForm.SetPush(d.iPos + d.iDelta);
                return 0;
            }
            return 0;
        }
        // The map is painted on the window itself, not on a child, so its clicks arrive here in
        // client coordinates.
        case WM_LBUTTONDOWN:
            Clicked(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
            return 0;
        case WM_COMMAND:
            Command(LOWORD(wp), HIWORD(wp));
            return 0;
        case WM_CTLCOLORSTATIC:
            return WhiteOnPanel(wp, panelBrush_.get());
        case WM_CTLCOLOREDIT:
            SetTextColor(reinterpret_cast<HDC>(wp), colors::kText);
            SetBkColor(reinterpret_cast<HDC>(wp), kListBackground);
            return reinterpret_cast<LRESULT>(listBrush_.get());
        case WM_DPICHANGED:
            TakeSuggestedRect(hwnd(), lp);
            // Rereads the DPI and rebuilds the font and positions. Refresh follows because it
            // invalidates the window, which redraws the map at the new size.
            Layout();
            Refresh();
            return 0;
        case WM_ACTIVATE:
            // The control that had the keyboard gets it back when the window is active again.
            KeepKeyboardFocus(hwnd(), wp, lastFocus_, list_);
            return 0;
        case WM_CLOSE:
            // Hidden, not destroyed, so the controls are still there for the next Show.
            ShowWindow(hwnd(), SW_HIDE);
            return 0;
        default:
            return Default(msg, wp, lp);
    }
}

}  // namespace zorvane::win
