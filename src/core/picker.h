#pragma once
// The window picker: the list of window cards, picking one, and the card buttons that
// highlight a window on screen or open its executable's folder.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/geometry.h"
#include "core/platform.h"
#include "core/scrolling.h"
#include "core/ui.h"
#include "core/window_list.h"

namespace zorvane {

// Failure numbers recorded in DiagCode by the picker.
inline constexpr int32_t kDiagHighlight = 1;
inline constexpr int32_t kDiagCardBuild = 301;
inline constexpr int32_t kDiagOpenFolder = 302;

inline constexpr int32_t kPickerClientWidth = 745;
inline constexpr int32_t kPickerClientHeight = 487;
inline constexpr int32_t kCardHeight = 70;
inline constexpr int32_t kListAreaHeight = 414;
inline constexpr int kHighlightMs = 1000;
inline constexpr char kEscKey = 27;

struct Extent {
    int32_t width = 0, height = 0;
};

// What the picker and the highlight window need from the views and the system.
class PickerHost {
public:
    virtual ~PickerHost() = default;
    // Lets pending window messages run; clicks and key presses may arrive from inside.
    virtual void processMessages() = 0;
    // Bounds of the first monitor in the system's list.
    virtual Rect firstMonitor() = 0;
    virtual void bringPickerToFront() = 0;
    virtual void placePicker(Point topLeft) = 0;
    // The cards, the list area or the scroll position changed: show what the model holds.
    virtual void refreshPicker() = 0;
    // Ends the picker's modal loop with this result.
    virtual void closePicker(int modalResult) = 0;
    // Copies the whole desktop, from (0, 0), into the highlight window's picture.
    virtual void captureDesktop() = 0;
    // Shows (not modal) or hides the highlight window; showing it activates it.
    virtual void setHighlightVisible(bool on) = 0;
    virtual void sleep(int milliseconds) = 0;
    // Opens the file's folder in the shell's browser with the file selected; false when
    // the shell could not.
    virtual bool openFolderAndSelect(const std::string& path) = 0;
};

// The parts of a card that pick its window when clicked.
enum class CardPart { Body, Image, Title, Path, State };
inline constexpr std::size_t kCardParts = 5;

struct WindowCard {
    int number = 0;  // also its row in the window table
    WindowHandle window = 0;
    bool visible = false;  // only a card with an icon is ever shown
    IconHandle icon = 0;
    bool iconFromExecutable = false;  // extracted for this card, so the view releases it
    std::string title;    // letters a to z upper-cased
    std::string tooltip;  // the title as the window has it
    std::string path;     // the program's executable path, empty when unknown
    bool hostedProgram = false;  // a Store app's frame: path and icon are the hosted program's
    std::string state;    // "Normal ( l, t, r, b )", "Maximized ( ... )" or "Minimized"
    // What a click on each part hands back: the card number until the card is accepted,
    // the window from then on.
    std::array<uint64_t, kCardParts> tags{};
};

// The highlight window: a frozen desktop picture with a frame around one window.
class HighlightForm {
public:
    explicit HighlightForm(PickerHost& host) : host_(host) {}

    bool HighlightReady = true;  // false while a highlight runs
    Rect HighlightRect;          // the frame the next activation draws
    Rect bounds;
    bool visible = false;
    std::optional<Rect> frame;  // the frame drawn on the current picture, red, 4 pixels wide
    int pictures = 0;           // desktop captures taken so far

    // Covers the desktop from (0, 0).
    void FormCreate(int32_t desktopWidth, int32_t desktopHeight);
    // A fresh desktop picture, without a frame.
    void TakePicture();
    void Show();
    void Hide();
    // The view calls it when the window becomes active.
    void FormActivate() noexcept;
    void imagegrabClick() noexcept { Close(); }
    // Closed by a click or by the system.
    void Close() noexcept;
    void FormClose();

private:
    PickerHost& host_;
};

// The picker dialog.
class PickerForm {
public:
    // `frame` is what the window's border adds to the client size.
    PickerForm(WindowSystem& ws, PickerHost& host, HighlightForm& highlight, int32_t& diagCode,
               Extent frame = {}) noexcept;

    WindowList list;
    bool ListBuildPending = false;
    bool WindowPicked = false;
    WindowHandle PickedWindow = 0;
    // Cards built in this list; a failed build does not count.
    int CardCount = 0;
    // In row order; a rejected card is gone, a card without an icon stays hidden.
    std::vector<WindowCard> cards;
    Point position;
    bool ListAreaExists = false;
    bool ListAreaVisible = false;
    bool BottomBarVisible = false;
    int32_t ScrollPos = 0;

    void FormCreate();
    // The view tells what its border and its scaling add to the 96-DPI client size, so the
    // picker centres by its real outer size.
    void SetFrame(Extent frame) { frame_ = frame; }
    // Builds the list at the first activation that finds a visible window.
    void FormActivate() noexcept;
    void FormKeyPress(char key) noexcept;
    void FormMouseWheelDown() noexcept;
    void FormMouseWheelUp() noexcept;
    // The user moved the scroll bar itself.
    void ScrollTo(int32_t position) noexcept;
    void XiButton1Click() noexcept;  // "Close"
    void CloseBox() noexcept;

    void PanelClick(int card) noexcept { Pick(card, CardPart::Body); }
    void ImageClick(int card) noexcept { Pick(card, CardPart::Image); }
    void LabelClick(int card, CardPart label) noexcept { Pick(card, label); }
    void FokusOknoClick(int card) noexcept;
    void MinimizeOknoClick(int card) noexcept;

    // Builds the card of a table row; false when there is none. Every card is numbered by
    // its row, so a row without a card leaves the others where they are.
    bool xadd(int row);
    void LoadCardIcon(WindowCard& card, WindowHandle w);
    // Keeps the row's card with its window as the tag, or destroys it.
    void AcceptCard(int row);
    void FocusWindow(int card);

    const WindowCard* card(int number) const;
    int VisibleCards() const;
    int32_t ScrollRange() const;

    static std::string StateLine(ShowState state, const Rect& r);
    static std::string CardTitle(const std::string& title);

private:
    void BuildList();
    WindowCard* FindCard(int number);
    bool Clickable(int card) const;
    void Pick(int card, CardPart part) noexcept;
    void RequestClose(int modalResult);
    void Scroll(int32_t delta);
    void Pump() { host_.processMessages(); }

    WindowSystem& ws_;
    PickerHost& host_;
    HighlightForm& highlight_;
    int32_t& diagCode_;
    Extent frame_;
    bool building_ = false;
    std::optional<int> pendingClose_;
};

}  // namespace zorvane
