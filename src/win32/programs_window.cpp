/*
 * Shows the rules held by app_.programs in a list-view and turns clicks, keys and button presses
 * into calls on that model. Refresh copies the model's rows, selection, hold and check state into
 * the controls; input goes back through Notify, Command and the posted kSelectionChanged, and a
 * model call that returns false there is followed by a Refresh. Changes made by Refresh raise the
 * same list notifications as the user's, so refreshing_ mutes them and selectionPosted_ folds a
 * burst into one message. Layout must be followed by a Refresh, because it replaces the icons and
 * forgets which rows are shown.
 */
#include "programs_window.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>

#include "system_functions.h"
#include "text.h"
#include "widgets.h"

namespace zorvane::win {
namespace {

// The list's selection is read once the list has finished changing it (a new row is selected
// after the old one is cleared, in two notifications).
constexpr UINT kSelectionChanged = WM_APP + 1;
// Sizes and positions down to kButtonHeight are unscaled; px() turns them into pixels for the
// window's DPI.
constexpr int kClientWidth = 760, kClientHeight = 400;
constexpr int kMargin = 10;
constexpr int kListHeight = 260;
// The rows add up from the top: 10 + 260 + 12 = 282 here, 316 for the check box. Its 22 units end
// at 338, which leaves 17 above the buttons at 400 - 45 = 355.
constexpr int kRowTop = kMargin + kListHeight + 12;  // "Hold" and its drop-down
constexpr int kCheckTop = kRowTop + 34;              // "Any full-screen program"
constexpr int kBarTop = kClientHeight - 45;          // the buttons
constexpr int kButtonHeight = 25;
constexpr COLORREF kListBackground = RGB(64, 64, 64);
constexpr COLORREF kDisabledText = RGB(160, 160, 160);
constexpr COLORREF kSelectedRow = RGB(0, 107, 159);  // as the tray menu's selected item

// Clear of IDOK and IDCANCEL, which the dialog manager sends for Enter and Esc.
enum ControlId : int { kList = 100, kHoldLabel, kHold, kAnyFullScreen, kAddRunning, kAddFile, kRemove, kClose };
// The values serve as sub-item numbers and must keep the order of kColumns: a click is matched
// against kOnColumn by its sub-item.
enum Column : int { kProgramColumn, kPathColumn, kHoldsColumn, kOnColumn };
struct ColumnSpec {
    const wchar_t* caption;
    int width;
};
// The widths add up to 720 of the list's 740, which leaves 20 for its frame and a vertical scroll
// bar. A caption may have 15 characters at most, since DarkHeaderList reads it into 16 with the
// closing null.
constexpr ColumnSpec kColumns[] = {{L"Program", 140}, {L"Path", 290}, {L"Holds", 245}, {L"On", 45}};

// The row must exist already. The list copies the text while the message is being sent, so a
// temporary string will do, and it only reads through the pointer despite the const_cast.
void SetItemText(HWND list, int row, int column, const std::wstring& text) {
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = const_cast<wchar_t*>(text.c_str());
    SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

const wchar_t* OnText(bool on) { return on ? L"On" : L"Off"; }

// The list's column header tells only the list how to draw itself: the list is subclassed so the
// header's captions come in the dark look too.
WNDPROC listProcedure = nullptr;

// A header sends its notifications to its parent, which is the list and not our window, so they
// can only be caught here. Whatever is not the header's custom drawing goes on to the list's
// former procedure.
LRESULT CALLBACK DarkHeaderList(HWND list, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lp)->code == NM_CUSTOMDRAW) {
        auto& draw = *reinterpret_cast<NMCUSTOMDRAW*>(lp);
        if (draw.hdr.hwndFrom == reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0))) {
            // This branch runs twice in a paint: first over the whole header, then, with the
            // captions drawn, only from the last column's right edge onwards.
            if (draw.dwDrawStage == CDDS_PREPAINT || draw.dwDrawStage == CDDS_POSTPAINT) {
                // Right of the last column too, which the header fills with its own colour last.
                RECT rest = draw.rc;
                int columns = static_cast<int>(SendMessageW(draw.hdr.hwndFrom, HDM_GETITEMCOUNT, 0, 0));
                RECT last{};
                if (draw.dwDrawStage == CDDS_POSTPAINT &&
                    SendMessageW(draw.hdr.hwndFrom, HDM_GETITEMRECT, static_cast<WPARAM>(columns - 1),
                                 reinterpret_cast<LPARAM>(&last)))
                    rest.left = last.right;
                UniqueBrush panel(CreateSolidBrush(colors::kPanel));
                FillRect(draw.hdc, &rest, panel.get());
                // The header sends the item and post-paint stages only if they are asked for in
                // the answer to the first stage.
                return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
            }
            if (draw.dwDrawStage == CDDS_ITEMPREPAINT) {
                RECT r = draw.rc;
                UniqueBrush edge(CreateSolidBrush(colors::kButtonBorder));
                // A separator one pixel wide inside the item's right edge, 3 pixels short at top
                // and bottom: an item ending at x = 140 gets it at 139.
                RECT line{r.right - 1, r.top + 3, r.right, r.bottom - 3};
                FillRect(draw.hdc, &line, edge.get());
                wchar_t caption[16]{};
                HDITEMW item{};
                item.mask = HDI_TEXT;
                item.pszText = caption;
                item.cchTextMax = static_cast<int>(std::size(caption));
                SendMessageW(draw.hdr.hwndFrom, HDM_GETITEMW, draw.dwItemSpec, reinterpret_cast<LPARAM>(&item));
                r.left += 6;
                SetBkMode(draw.hdc, TRANSPARENT);
                SetTextColor(draw.hdc, colors::kText);
                DrawTextW(draw.hdc, caption, -1, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
                // Without this the header would draw its own caption over ours.
                return CDRF_SKIPDEFAULT;
            }
        }
    }
    return CallWindowProcW(listProcedure, list, msg, wp, lp);
}

}  // namespace

// The window is made at a token 100 by 100, because its size in pixels is known only once Layout
// has read the DPI. Layout in turn needs every control to exist, so the order is window, brushes,
// controls, Layout, then size and position.
ProgramsWindow::ProgramsWindow(App& app, HWND owner) : app_(app) {
    Register(kClassName);
    PaintsItself();
    // Owned by the hidden tray form, so it has no taskbar button of its own.
    Create(0, kClassName, Widen(kProgramsTitle).c_str(),
           WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN, 0, 0, 100, 100, owner);
    panelBrush_.reset(CreateSolidBrush(colors::kPanel));
    listBrush_.reset(CreateSolidBrush(kListBackground));

    // Made in Tab order.
    auto child = [&](DWORD ex, const wchar_t* cls, const wchar_t* text, DWORD style, int id) {
        return CreateChild(hwnd(), ex, cls, text, style, id);
    };
    list_ = CreateDarkReportList(hwnd(), kList, L"Programs", kListBackground);
    // The call returns the procedure it replaces, which DarkHeaderList needs for everything it
    // does not answer itself.
    listProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(list_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DarkHeaderList)));
    // No widths are given here: Layout sets them, as they depend on the DPI.
    for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i) {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_SUBITEM;
        column.pszText = const_cast<wchar_t*>(kColumns[i].caption);
        column.iSubItem = i;
        SendMessageW(list_, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
    }
    holdLabel_ = child(0, L"STATIC", L"Hold", SS_NOPREFIX | SS_CENTERIMAGE, kHoldLabel);
    hold_ = child(0, L"COMBOBOX", L"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, kHold);
    // Items are added in the order of kHoldChoices, so the drop-down's index is the position
    // there. HoldIndex and HoldChange exchange that index with the model.
    for (RuleHold h : kHoldChoices)
        SendMessageW(hold_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(HoldCaption(h)).c_str()));
    anyFullScreen_ = CreateGlyphCheck(hwnd(), kAnyFullScreen, L"Any full-screen program", RECT{}, false);
    // Standard buttons drawn in the dark look: unlike the flat ones they take the Tab key.
    auto button = [&](const wchar_t* text, int id) { return child(0, L"BUTTON", text, WS_TABSTOP | BS_OWNERDRAW, id); };
    addRunning_ = button(L"Add running program", kAddRunning);
    addFile_ = button(L"Add file", kAddFile);
    remove_ = button(L"Remove", kRemove);
    close_ = button(L"Close", kClose);
    Layout();
    lastFocus_ = list_;

    CentreOnPrimaryScreen(hwnd(), px(kClientWidth), px(kClientHeight));
}

ProgramsWindow::~ProgramsWindow() = default;  // the list destroys its image list with itself

// Runs once at creation and again after a DPI change, on the same controls, so nothing here may
// assume a first run.
void ProgramsWindow::Layout() {
    dpi_ = DpiOf(hwnd());
    font_.reset(CreateUiFont(dpi_, 13, false, L"Segoe UI"));
    struct Place {
        HWND control;
        int x, y, w, h;
    } places[] = {
        {list_, kMargin, kMargin, kClientWidth - 2 * kMargin, kListHeight},
        {holdLabel_, kMargin, kRowTop, 40, 24},
        // A drop-down's height is its list's: room for the three holds.
        {hold_, kMargin + 44, kRowTop, 300, 120},
        {anyFullScreen_, kMargin, kCheckTop, 300, 22},
        {addRunning_, kMargin, kBarTop, 160, kButtonHeight},
        {addFile_, kMargin + 168, kBarTop, 90, kButtonHeight},
        {remove_, kMargin + 266, kBarTop, 90, kButtonHeight},
        {close_, kClientWidth - kMargin - 75, kBarTop, 75, kButtonHeight},
    };
    // SWP_NOZORDER matters: the Z-order of the children is their Tab order, set by the order in
    // which they were made.
    for (const Place& p : places) {
        SendMessageW(p.control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
        SetWindowPos(p.control, nullptr, px(p.x), px(p.y), px(p.w), px(p.h), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i)
        SendMessageW(list_, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(i), px(kColumns[i].width));
    // Icons at this DPI's small size: a new list, filled again by the next refresh.
    const Comctl32Functions& f = Comctl32();
    // The image list functions are looked up at run time and may be missing; images_ then stays
    // null and FillRows adds no icons.
    if (f.ImageList_Create) {
        HIMAGELIST fresh = f.ImageList_Create(px(16), px(16), ILC_COLOR32 | ILC_MASK, 4, 4);
        auto old = reinterpret_cast<HIMAGELIST>(
            SendMessageW(list_, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(fresh)));
        // The list destroys only the image list it holds at its end. The one just replaced is
        // handed back and has to be destroyed here; on the first run there is none.
        if (old && f.ImageList_Destroy) f.ImageList_Destroy(old);
        images_ = fresh;
    }
    // With nothing recorded as shown, the next FillRows cannot take its short way and adds every
    // row again with an icon from the new image list.
    shownRows_.clear();
}

// SW_SHOW would leave a minimised window minimised, so that case is restored instead.
void ProgramsWindow::Show() {
    ShowWindow(hwnd(), IsIconic(hwnd()) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(hwnd());
}

// Rows are compared by path and in order. Turning one rule off rewrites a single cell, while
// adding, removing or swapping programs rebuilds the list. The short way keeps the scroll position
// and selection and saves reading every icon from disk again.
void ProgramsWindow::FillRows(const std::vector<ProgramRow>& rows) {
    // The sizes are compared first, as std::equal is given no end for shownRows_ and would read
    // past it.
    bool samePrograms = rows.size() == shownRows_.size() &&
                        std::equal(rows.begin(), rows.end(), shownRows_.begin(),
                                   [](const ProgramRow& a, const ProgramRow& b) { return a.path == b.path; });
    if (samePrograms) {
        // Only what a rule holds and whether it is on can have changed: the rows stay.
        for (std::size_t i = 0; i < rows.size(); ++i) {
            int row = static_cast<int>(i);
            if (rows[i].holds != shownRows_[i].holds) SetItemText(list_, row, kHoldsColumn, Widen(rows[i].holds));
            if (rows[i].on != shownRows_[i].on) SetItemText(list_, row, kOnColumn, OnText(rows[i].on));
        }
        shownRows_ = rows;
        return;
    }
    // This drops the selection too, so Refresh calls SelectRow only after the rows are filled.
    SendMessageW(list_, LVM_DELETEALLITEMS, 0, 0);
    const Comctl32Functions& f = Comctl32();
    auto images = static_cast<HIMAGELIST>(images_);
    // Index -1 removes all images. Otherwise each rebuild would add its icons behind the old ones.
    if (images && f.ImageList_Remove) f.ImageList_Remove(images, -1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ProgramRow& r = rows[i];
        int image = -1;
        HICON icon = nullptr;
        // The program's own icon; the system's for a program without one, or one that is gone.
        ExtractIconExW(Widen(r.path).c_str(), 0, nullptr, &icon, 1);
        if (images && f.ImageList_ReplaceIcon)
            image = f.ImageList_ReplaceIcon(images, -1, icon ? icon : LoadIconW(nullptr, IDI_APPLICATION));
        // The image list has made its own copy, so the extracted icon is freed at once. The
        // system's icon from LoadIconW is shared and must not be destroyed.
        if (icon) DestroyIcon(icon);
        std::wstring name = Widen(r.fileName);
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        // Rows stand in the model's order, so a row number is also the index given to Select and
        // ToggleOn.
        item.iItem = static_cast<int>(i);
        item.pszText = name.data();
        item.iImage = image;
        SendMessageW(list_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        SetItemText(list_, item.iItem, kPathColumn, Widen(r.path));
        SetItemText(list_, item.iItem, kHoldsColumn, Widen(r.holds));
        SetItemText(list_, item.iItem, kOnColumn, OnText(r.on));
    }
    shownRows_ = rows;
}

// A row of -1 means no selection, which is also what the list answers when nothing is selected. If
// the list agrees already, it is left alone, so a refresh neither scrolls it nor moves its focus.
void ProgramsWindow::SelectRow(int row) {
    int shown = static_cast<int>(SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    if (shown == row) return;
    LVITEMW clear{};
    clear.stateMask = LVIS_SELECTED;
    // Item -1 addresses all rows; a zero state under the mask LVIS_SELECTED clears just that bit.
    SendMessageW(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&clear));
    if (row < 0) return;
    LVITEMW select{};
    // The focus moves along with the selection, so the arrow keys continue from this row.
    select.state = select.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&select));
    SendMessageW(list_, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
}

void ProgramsWindow::Refresh() {
    const ProgramsForm& m = app_.programs;
    // The list sends its notifications during the calls below, before they return, so a plain flag
    // around them is enough to tell our changes from the user's.
    refreshing_ = true;
    FillRows(m.Rows());
    SelectRow(m.Selected ? static_cast<int>(*m.Selected) : -1);
    refreshing_ = false;
    // Setting the choice this way sends no CBN_SELCHANGE, so it needs no guard and cannot come
    // back as a HoldChange.
    SendMessageW(hold_, CB_SETCURSEL, static_cast<WPARAM>(m.HoldIndex()), 0);
    EnableWindow(hold_, m.RuleSelected());
    EnableWindow(remove_, m.RuleSelected());
    SetChecked(anyFullScreen_, m.AnyFullScreen());
}

LRESULT ProgramsWindow::Notify(const NMHDR& n) {
    ProgramsForm& m = app_.programs;
    if (n.idFrom != kList) return 0;
    switch (n.code) {
        case LVN_ITEMCHANGED: {
            const auto& change = reinterpret_cast<const NMLISTVIEW&>(n);
            // The XOR keeps the bits that changed: a row going from focused to focused and
            // selected counts, one that only gains or loses the focus does not.
            bool selection = (change.uChanged & LVIF_STATE) && ((change.uOldState ^ change.uNewState) & LVIS_SELECTED);
            // A click from row 1 to row 3 gives two notifications but one message, handled when
            // both changes are done.
            if (selection && !refreshing_ && !selectionPosted_) {
                selectionPosted_ = true;
                PostMessageW(hwnd(), kSelectionChanged, 0, 0);
            }
            return 0;
        }
        case LVN_KEYDOWN: {
            const auto& key = reinterpret_cast<const NMLVKEYDOWN&>(n);
            const int vk = key.wVKey;
            if (vk == VK_SPACE || vk == VK_DELETE) {
                if (!m.ListKeyDown(vk)) Refresh();
            }
            return 0;
        }
        case NM_CUSTOMDRAW: {
            // The selected row in the menu's blue, focused or not, rather than the system's colours.
            auto& draw = *reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(&n));
            if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
            if (draw.nmcd.dwDrawStage != CDDS_ITEMPREPAINT) return CDRF_DODEFAULT;
            WPARAM row = draw.nmcd.dwItemSpec;
            // The list itself is asked, because the CDIS_SELECTED bit in uItemState is not
            // dependable for a list that keeps showing its selection.
            if (SendMessageW(list_, LVM_GETITEMSTATE, row, LVIS_SELECTED) & LVIS_SELECTED) {
                // With these bits left set, the list would paint the row in the system's selection
                // colours and ignore the two set below.
                draw.nmcd.uItemState &= ~static_cast<UINT>(CDIS_SELECTED | CDIS_FOCUS);
                draw.clrText = colors::kText;
                draw.clrTextBk = kSelectedRow;
            }
            return CDRF_DODEFAULT;
        }
        case NM_CLICK: {
            // A click in a row's on/off cell turns the rule on or off.
            LVHITTESTINFO hit{};
            hit.pt = reinterpret_cast<const NMITEMACTIVATE&>(n).ptAction;
            SendMessageW(list_, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
            // The hit test gives item -1 for a click outside the rows, which must not reach the
            // model as an index.
            if (hit.iItem >= 0 && hit.iSubItem == kOnColumn) {
                if (!m.ToggleOn(hit.iItem)) Refresh();
            }
            return 0;
        }
        default:
            return 0;
    }
}

// Only the drop-down's code is looked at, since it also reports opening, closing and focus
// changes.
void ProgramsWindow::Command(int id, int code) {
    ProgramsForm& m = app_.programs;
    switch (id) {
        case kHold:
            if (code == CBN_SELCHANGE) {
                int choice = static_cast<int>(SendMessageW(hold_, CB_GETCURSEL, 0, 0));
                if (!m.HoldChange(choice)) Refresh();
            }
            return;
        case kAnyFullScreen: {
            bool on = IsChecked(anyFullScreen_);
            // The box may already show the new state; Refresh sets it back to what the model
            // holds.
            if (!m.AnyFullScreenClick(on)) Refresh();
            return;
        }
        case kAddRunning:
            if (!m.AddRunningClick()) Refresh();
            // The picker hands the keyboard to its own owner: it comes back here.
            if (IsWindowVisible(hwnd())) SetForegroundWindow(hwnd());
            return;
        case kAddFile:
            if (!m.AddFileClick()) Refresh();
            return;
        case kRemove:
            if (!m.RemoveClick()) Refresh();
            return;
        case IDOK: {
            // Enter: the button with the keyboard focus, as in a dialog box.
            HWND focus = GetFocus();
            // With the focus in the list or the drop-down none matches, and Enter does nothing.
            // The posted command comes back through this switch under the button's own id.
            for (HWND b : {addRunning_, addFile_, remove_, close_})
                if (focus == b) PostMessageW(hwnd(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(b), BN_CLICKED), 0);
            return;
        }
        case kClose:
        case IDCANCEL:  // Esc, from the dialog manager
            m.CloseClick();
            return;
        default:
            return;
    }
}

// The system draws nothing of an owner-drawn button, so face, border, caption and focus mark all
// come from here, for each state.
void ProgramsWindow::DrawButton(const DRAWITEMSTRUCT& d) {
    HDC dc = d.hDC;
    RECT r = d.rcItem;
    bool pressed = d.itemState & ODS_SELECTED;
    UniqueBrush face(CreateSolidBrush(pressed ? colors::kButtonPressed : colors::kPanel));
    FillRect(dc, &r, face.get());
    UniqueBrush border(CreateSolidBrush(colors::kButtonBorder));
    FrameRect(dc, &r, border.get());
    wchar_t text[64];
    GetWindowTextW(d.hwndItem, text, static_cast<int>(std::size(text)));
    SetBkMode(dc, TRANSPARENT);
    // Disabled is tested first and wins over pressed.
    SetTextColor(dc, (d.itemState & ODS_DISABLED) ? kDisabledText : pressed ? RGB(0, 0, 0) : colors::kText);
    Selected font(dc, font_.get());
    DrawTextW(dc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (d.itemState & ODS_FOCUS) {
        // The rectangle can be shrunk now that the caption is drawn; the focus mark then lies
        // inside the border.
        InflateRect(&r, -px(3), -px(3));
        DrawFocusRect(dc, &r);
    }
}

// Only the background is painted: WS_CLIPCHILDREN keeps this fill off the controls, which draw
// themselves.
void ProgramsWindow::Paint(HDC dc, const RECT& area) { FillRect(dc, &area, panelBrush_.get()); }

LRESULT ProgramsWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_NOTIFY:
            return Notify(*reinterpret_cast<const NMHDR*>(lp));
        case kSelectionChanged: {
            // Cleared before the selection is read, so that a later change posts a new message.
            selectionPosted_ = false;
            int row = static_cast<int>(SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
            std::optional<std::size_t> selected;
            if (row >= 0) selected = static_cast<std::size_t>(row);
            app_.programs.Select(selected);
            Refresh();  // the drop-down and "Remove" follow the selection
            return 0;
        }
        case WM_COMMAND:
            Command(LOWORD(wp), HIWORD(wp));
            return 0;
        case WM_DRAWITEM:
            DrawButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
            return TRUE;
        case WM_CTLCOLORSTATIC:
            return WhiteOnPanel(wp, panelBrush_.get());
        // The text background and the returned brush must have the same colour, or the letters
        // would stand in boxes of another shade. The brush stays ours; the system does not free
        // it.
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLOREDIT:
            SetTextColor(reinterpret_cast<HDC>(wp), colors::kText);
            SetBkColor(reinterpret_cast<HDC>(wp), kListBackground);
            return reinterpret_cast<LRESULT>(listBrush_.get());
        case WM_ACTIVATE:
            // The control that had the keyboard gets it back when the window is active again.
            KeepKeyboardFocus(hwnd(), wp, lastFocus_, list_);
            return 0;
        case WM_DPICHANGED:
            // The order counts: the window takes its new rectangle, Layout scales the controls and
            // empties the icons, and Refresh fills the rows again.
            TakeSuggestedRect(hwnd(), lp);
            Layout();
            Refresh();
            return 0;
        case WM_CLOSE:
            // The message is not passed on, as the default handling would destroy the window; the
            // model is told instead.
            app_.programs.CloseBox();
            return 0;
        default:
            return Default(msg, wp, lp);
    }
}

}  // namespace zorvane::win
