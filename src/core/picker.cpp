/*
 * Turns the open windows into a list of cards and carries out what the user clicks on them. The
 * build enumerates and sorts the windows, makes one card per row, then drops the cards the list's
 * rules reject; a click on one that stays stores its window handle and asks for the picker to
 * close. Messages run in the middle of the build and of the highlight, so handlers can be entered
 * again there, and flags such as building_ and HighlightReady turn such calls away or delay them.
 * Failures end in a handler or a diagnostic code.
 */
#include "core/picker.h"

#include <algorithm>

namespace zorvane {

void HighlightForm::FormCreate(int32_t desktopWidth, int32_t desktopHeight) {
    bounds = Rect{0, 0, desktopWidth, desktopHeight};
}

void HighlightForm::TakePicture() {
    host_.captureDesktop();
    ++pictures;
    // The frame belonged to the picture before; none is set again until FormActivate copies
    // HighlightRect.
    frame.reset();
}

void HighlightForm::Show() {
    visible = true;
    host_.setHighlightVisible(true);
}

void HighlightForm::Hide() {
    visible = false;
    host_.setHighlightVisible(false);
}

void HighlightForm::FormActivate() noexcept try {
    frame = HighlightRect;
    host_.processMessages();
} catch (...) {
    HandlerFailed(nullptr);
}

void HighlightForm::Close() noexcept try {
    Hide();
    FormClose();
} catch (...) {
    HandlerFailed(nullptr);
}

void HighlightForm::FormClose() {
    // The only way back when a failed highlight left the flag down.
    HighlightReady = true;
    host_.processMessages();
}

// The list runs the host's messages through this callback, so the host must outlive the picker.
PickerForm::PickerForm(WindowSystem& ws, PickerHost& host, HighlightForm& highlight, int32_t& diagCode,
                       Extent frame) noexcept
    : list(ws, [&host] { host.processMessages(); }, diagCode),
      ws_(ws),
      host_(host),
      highlight_(highlight),
      diagCode_(diagCode),
      frame_(frame) {}

// Only marks the work; the list is built at the next activation.
void PickerForm::FormCreate() { ListBuildPending = true; }

void PickerForm::FormActivate() noexcept try {
    // Messages run during the build can activate the picker again; one build at a time.
    if (!ListBuildPending || building_) return;
    building_ = true;
    try {
        BuildList();
    } catch (...) {
        building_ = false;
        throw;
    }
    building_ = false;
    if (pendingClose_) {
        // Taken out and cleared before the call, so that the same close is not delivered again
        // after a later build.
        int result = *pendingClose_;
        pendingClose_.reset();
        host_.closePicker(result);
    }
} catch (...) {
    HandlerFailed(nullptr);
}

void PickerForm::BuildList() {
    host_.bringPickerToFront();
    WindowPicked = false;
    Rect monitor = host_.firstMonitor();
    // Centres the outer window, borders included: on a monitor 1920 wide, an outer width of 500
    // gives 960 - 250 = 710.
    position = Point{monitor.width() / 2 - (kPickerClientWidth + frame_.width) / 2,
                     monitor.height() / 2 - (kPickerClientHeight + frame_.height) / 2};
    host_.placePicker(position);
    PickedWindow = 0;

    cards.clear();
    CardCount = 0;
    BottomBarVisible = false;
    ListAreaExists = true;
    ListAreaVisible = true;
    ScrollPos = 0;
    list.Reset();
    list.Enumerate();
    // The sort has to be over before the first card, because cards are known by their row number
    // from here on.
    list.NaloziSort();

    if (list.WindowCount > 0) {
        // Hidden while the cards come, so nothing can be clicked before the list is whole.
        ListAreaVisible = false;
        for (int row = 0; row < list.RowCount(); ++row) {
            xadd(row);
            AcceptCard(row);
            Pump();
        }
        ListAreaVisible = true;
        BottomBarVisible = true;
        // Reached only when windows were found; after an empty enumeration the flag stays up and
        // the next activation builds again.
        ListBuildPending = false;
    }
    host_.refreshPicker();
}

// Makes the card of one row. It is added as the last step, so a failure on the way leaves no
// half-filled card: it sets the diagnostic code and the build goes on with the next row.
bool PickerForm::xadd(int row) {
    // A row whose window went away before the sort has no card.
    if (list.table.rowEmpty(row)) return false;
    try {
        WindowCard c;
        c.number = row;
        // Placeholders: AcceptCard replaces the row number with the window handle once the row
        // passes.
        c.tags.fill(static_cast<uint64_t>(row));
        WindowHandle w = HandleFromText(list.table.handle(row));
        c.window = w;
        c.tooltip = list.table.title(row);
        c.title = CardTitle(c.tooltip);
        std::string own = WindowExePath(ws_, w);
        // A frame host's own path would name the host, so the path of the program inside it is
        // used; for other windows both paths are equal and hostedProgram stays false.
        c.path = IsFrameHost(own) ? ProgramPath(ws_, w) : own;
        c.hostedProgram = c.path != own;
        std::optional<Rect> r = ws_.windowRect(w);
        ShowState s = ws_.showState(w);
        c.state = StateLine(s, r.value_or(Rect{}));
        LoadCardIcon(c, w);
        Pump();
        cards.push_back(std::move(c));
        ++CardCount;
        return true;
    } catch (...) {
        diagCode_ = kDiagCardBuild;
        return false;
    }
}

// Tries the hosted program's file, then the window's own icon, then the file at the card's path. A
// card for which the last attempt finds no icon stays in the list but is not visible, so it is
// neither counted for scrolling nor clickable.
void PickerForm::LoadCardIcon(WindowCard& card, WindowHandle w) {
    // A Store app's frame shows the host's icon, if any: the app's own file tells better.
    if (card.hostedProgram) {
        if (IconHandle fromFile = ws_.executableIcon(card.path)) {
            card.icon = fromFile;
            card.iconFromExecutable = true;
            card.visible = true;
            return;
        }
    }
    if (IconHandle own = ws_.largeIcon(w)) {
        card.icon = own;
        card.iconFromExecutable = false;
        card.visible = true;
        return;
    }
    // Without a path there is no file to take an icon from.
    if (card.path.empty()) return;
    IconHandle fromFile = ws_.executableIcon(card.path);
    card.icon = fromFile;
    card.iconFromExecutable = fromFile != 0;
    card.visible = fromFile != 0;
}

void PickerForm::AcceptCard(int row) {
    if (!FindCard(row)) return;
    int rule = list.AcceptRow(row);
    // Looked up again: messages ran inside the acceptance test.
    auto it = std::find_if(cards.begin(), cards.end(), [row](const WindowCard& c) { return c.number == row; });
    if (it == cards.end()) return;
    // Zero means that no rule rejects the row; any other value removes its card.
    if (rule != 0) {
        cards.erase(it);
        return;
    }
    it->tags.fill(HandleFromText(list.table.handle(row)));
}

// A maximised window might read "Maximized ( -8, -8, 1928, 1048 )"; a minimised one gets no
// rectangle.
std::string PickerForm::StateLine(ShowState state, const Rect& r) {
    if (state == ShowState::Minimized) return "Minimized";
    std::string name = state == ShowState::Maximized ? "Maximized" : "Normal";
    return name + " ( " + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) +
           ", " + std::to_string(r.bottom) + " )";
}

std::string PickerForm::CardTitle(const std::string& title) {
    std::string out = title;
    // Only the letters a to z change; other bytes, those of accented UTF-8 letters included, stay
    // as they are.
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// Searches by row number, not by position: rejected rows leave gaps. The pointer holds only until
// a card is added or erased.
WindowCard* PickerForm::FindCard(int number) {
    auto it = std::find_if(cards.begin(), cards.end(), [number](const WindowCard& c) { return c.number == number; });
    return it == cards.end() ? nullptr : &*it;
}

const WindowCard* PickerForm::card(int number) const {
    auto it = std::find_if(cards.begin(), cards.end(), [number](const WindowCard& c) { return c.number == number; });
    return it == cards.end() ? nullptr : &*it;
}

int PickerForm::VisibleCards() const {
    return static_cast<int>(std::count_if(cards.begin(), cards.end(), [](const WindowCard& c) { return c.visible; }));
}

// How far the list can move: ten cards of 100 pixels in an area of 600 would give 400, and a list
// that fits gives 0.
int32_t PickerForm::ScrollRange() const { return std::max(0, VisibleCards() * kCardHeight - kListAreaHeight); }

// The gate for every click on a card; the list area is hidden during the build, so it refuses them
// all until then.
bool PickerForm::Clickable(int number) const {
    const WindowCard* c = card(number);
    return ListAreaVisible && c && c->visible;
}

void PickerForm::Pick(int number, CardPart part) noexcept try {
    if (!Clickable(number)) return;
    PickedWindow = card(number)->tags[static_cast<std::size_t>(part)];
    WindowPicked = true;
    RequestClose(kModalOk);
} catch (...) {
    HandlerFailed(nullptr);
}

void PickerForm::RequestClose(int modalResult) {
    // A close asked for during the build waits until the build is over.
    if (building_) {
        // The first request wins; later ones during the same build are dropped.
        if (!pendingClose_) pendingClose_ = modalResult;
        return;
    }
    host_.closePicker(modalResult);
}

void PickerForm::FormKeyPress(char key) noexcept try {
    if (key == kEscKey) RequestClose(kModalCancel);
} catch (...) {
    HandlerFailed(nullptr);
}

void PickerForm::XiButton1Click() noexcept try {
    // Closes without choosing: unless a card was picked, WindowPicked is still false and
    // PickedWindow still 0 from the build.
    RequestClose(kModalOk);
} catch (...) {
    HandlerFailed(nullptr);
}

void PickerForm::CloseBox() noexcept try {
    RequestClose(kModalCancel);
} catch (...) {
    HandlerFailed(nullptr);
}

void PickerForm::Scroll(int32_t delta) {
    ScrollPos = ScrollPosition(ScrollPos + delta, VisibleCards() * kCardHeight, kListAreaHeight);
    host_.refreshPicker();
}

void PickerForm::FormMouseWheelDown() noexcept try {
    Scroll(kWheelStep);
} catch (...) {
    HandlerFailed(nullptr);
}

void PickerForm::ScrollTo(int32_t position) noexcept try {
    // Passed on as a difference, so that a dragged bar gets the same limits as the wheel.
    Scroll(position - ScrollPos);
} catch (...) {
    HandlerFailed(nullptr);
}

void PickerForm::FormMouseWheelUp() noexcept try {
    Scroll(-kWheelStep);
} catch (...) {
    HandlerFailed(nullptr);
}

void PickerForm::FokusOknoClick(int number) noexcept try {
    if (Clickable(number)) FocusWindow(number);
} catch (...) {
    HandlerFailed(nullptr);
}

void PickerForm::FocusWindow(int number) {
    // Taken before anything is checked, so the picture shows the desktop at the click.
    highlight_.TakePicture();
    try {
        WindowHandle w = HandleFromText(list.table.handle(number));
        if (!ws_.isWindowVisible(w)) return;
        if (highlight_.HighlightReady) {
            // Up already: a click that arrived while the last one was shown.
            if (highlight_.visible) return;
            // Lowered before any messages run, so a second click handled inside them does not
            // start another highlight.
            highlight_.HighlightReady = false;
            Pump();
            std::optional<Rect> r = ws_.windowRect(w);
            if (!r) {
                // Closed during the messages above: nothing to frame, and nothing broke.
                highlight_.HighlightReady = true;
            } else {
                // Both corners count: (-8, -8) becomes (1, 1), while (-8, 200) is kept. Right and
                // bottom never change.
                Rect f = *r;
                // A maximised window starts a few pixels off the screen; frame it from (1, 1).
                if (f.left <= 1 && f.top <= 1) f.left = f.top = 1;
                // Set before Show, since the highlight's activation copies it into the frame.
                highlight_.HighlightRect = f;
                Pump();
                highlight_.Show();
                Pump();
                // These rounds of messages give the highlight the chance to activate and paint
                // before the wait.
                Pump();
                host_.sleep(kHighlightMs);
                highlight_.Hide();
                Pump();
                highlight_.HighlightReady = true;
            }
        }
    } catch (...) {
        diagCode_ = kDiagHighlight;
    }
    Pump();
}

void PickerForm::MinimizeOknoClick(int number) noexcept try {
    if (!Clickable(number)) return;
    try {
        // Opens the folder of the window's program with its file selected; a window without a
        // known path does nothing.
        std::string path = ProgramPath(ws_, HandleFromText(list.table.handle(number)));
        if (path.empty()) return;
        host_.openFolderAndSelect(path);  // a folder that does not open is not reported
    } catch (...) {
        diagCode_ = kDiagOpenFolder;
    }
} catch (...) {
    HandlerFailed(nullptr);
}

}  // namespace zorvane
