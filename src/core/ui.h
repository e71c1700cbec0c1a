#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/geometry.h"

namespace zorvane {

// The windows, in the order start-up creates them.
enum class WindowId {
    StartForm,     // hidden tray form
    Main,          // lock-area dialog
    Grab,          // desktop grab
    Hot,           // Shortcuts
    SelectWindow,  // window picker
    About,
    Detail,        // monitor details
    Close,         // unlock button
    RisiOkno,      // highlight frame
    OurApps,       // catalogue
    Trans,         // overlay
    Programs,      // the programs held by themselves
    Edges,         // monitor edges
};
inline constexpr WindowId kCreationOrder[] = {
    WindowId::StartForm, WindowId::Main,  WindowId::Grab,     WindowId::Hot,
    WindowId::SelectWindow, WindowId::About, WindowId::Detail, WindowId::Close,
    WindowId::RisiOkno,  WindowId::OurApps, WindowId::Trans,   WindowId::Programs,
    WindowId::Edges,
};

// Modal results as the dialogs report them.
inline constexpr int kModalNone = 0;
inline constexpr int kModalOk = 1;
inline constexpr int kModalCancel = 2;
inline constexpr int kModalYes = 6;

// The first-use hint, laid out at 96 DPI.
struct UnlockHintLayout {
    std::string caption;
    std::string text;
    std::vector<std::string> buttonCaptions;
    int buttonResult = kModalYes;
    int width = 580, height = 175;
    Point button{460, 115};
    int bevelLeft = -20, bevelTop = 105, bevelWidth = 680;
    std::string checkCaption;
    Point check{25, 115};
};

struct UnlockHintAnswer {
    int modalResult = kModalCancel;
    bool dontShowAgain = false;
};

// Windows and dialogs as the models drive them. Showing the lock-area dialog activates it,
// and the view then calls the dialog's activation handler.
class Ui {
public:
    virtual ~Ui() = default;
    virtual void create(WindowId w) = 0;
    virtual bool created(WindowId w) const = 0;
    virtual void show(WindowId w) = 0;
    virtual void hide(WindowId w) = 0;
    virtual bool isVisible(WindowId w) const = 0;
    virtual void bringToFront(WindowId w) = 0;
    virtual void moveTo(WindowId w, Point topLeft) = 0;
    virtual Point position(WindowId w) const = 0;
    // The model behind the window changed; repaint what it shows.
    virtual void refresh(WindowId w) = 0;
    // Runs the modal window and returns its modal result.
    virtual int showModal(WindowId w) = 0;
    // Copies the desktop, from screen point (0, 0) over the virtual screen's size, into the
    // window's picture (the highlight window's).
    virtual void captureDesktop(WindowId w) = 0;
    virtual UnlockHintAnswer showUnlockHint(const UnlockHintLayout& layout) = 0;
    // The system's open-file dialog for one program (.exe); the chosen file's full path, or
    // nothing when the user cancels.
    virtual std::optional<std::string> chooseProgramFile() = 0;
    // The standard error box.
    virtual void errorBox(const std::string& text) = 0;
    // Topmost error message box owned by the tray form.
    virtual void messageBox(const std::string& text, const std::string& caption) = 0;
    // Lets pending window messages run (timer ticks, hotkeys, menu commands).
    virtual void processMessages() = 0;
    virtual void setTrayTooltip(const std::string& text) = 0;
    virtual void setTrayEnabled(bool on) = 0;
};

}  // namespace zorvane
