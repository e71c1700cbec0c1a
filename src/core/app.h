#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/filesystem.h"
#include "core/geometry.h"
#include "core/ini_file.h"
#include "core/picker.h"
#include "core/platform.h"
#include "core/ui.h"
#include "core/window_list.h"

namespace zorvane {

class App;

// Failure numbers recorded in DiagCode; never shown.
inline constexpr int32_t kDiagOverlayAfterLock = 123;
inline constexpr int32_t kDiagSettingsFolder = 166;
inline constexpr int32_t kDiagOverlayDraw = 412;

inline constexpr const char* kSettingsFileName = "Zorvane.cfg";
inline constexpr const char* kHotkeyFileName = "Zorvane.set";
inline constexpr const char* kCatalogueFileName = "oaps.dat";
inline constexpr const char* kRunValueName = "Quesmyr-Zorvane";

// The lock state every window shares.
struct LockState {
    int32_t LockMode = 1;
    Rect LockArea;
    GrabRectangle GrabRect;
    WindowHandle TargetWindow = 0;
    bool EnforceLock = false;
    bool SettingsConfirmed = false;
    bool AreaValid = false;
    bool OverlayActive = false;
    bool PinActive = false;
    Point PinPoint;
    int32_t DiagCode = 0;
    bool GrabPending = false;
    int32_t MonitorWidthSum = 0;
    int32_t TallestMonitorHeight = 0;
    std::string SettingsDir;
    // Size of the desktop capture the next grab takes, from screen point (0, 0).
    struct {
        int32_t width = 0, height = 0;
    } GrabCapture;
};

// Addresses that are settings: these are the build-time defaults; [Links] Website and
// Catalogue in the Settings file override them.
struct Links {
    std::string website;
    std::string catalogue;
};

std::string ModeName(int mode);  // "User defined", "Monitor 1", ...; empty outside 0..3

// An http or https address, the only kind the website item opens.
bool IsWebAddress(const std::string& address);

// The hidden tray form: tray icon, menu, supervision timer.
class TrayForm {
public:
    explicit TrayForm(App& app) : app_(app) {}

    // Menu item ticks.
    bool LockKurzor = false;   // the lock flag
    bool SelectArea = false;   // "Mark Selected area"
    bool xBlur = false;        // "Blur Unselected area"
    bool AutoRun = false;      // "Auto Lock cursor on Start application"
    bool loadAtStartUp = false;
    bool OurApps1Visible = false;
    std::string tooltip;
    bool iconEnabled = true;
    int32_t displayOptions = 0;
    bool exitRequested = false;  // "Exit" went through: end the message loop
    Timer Timer1{125};

    void FormCreate();
    void StartLoadSettings();
    void DisplayClick();
    int ShowUnlockHint(const std::string& caption, const std::vector<std::string>& captions, int buttonResult);
    // "Exit": writes the exit keys; false when the close must not go on.
    bool FormCloseQuery();
    void Close1Click();

    void ctiClick();
    void popupAPopup();
    void Hintaj();
    void SelectAreaClick();  // after the menu toggled the tick
    void xBlurClick();       // after the menu toggled the tick
    void AutoRunClick();
    void loadAtStartUpClick();
    void VisittheZorvanewebsite1Click();

    void LockKurzorClick();
    void Setcursorarea1Click();
    void SelectareaLock1Click();
    void Timer1Timer();
    void RisiKvadrat();

    void setTooltip(const std::string& text);

private:
    void LoseTarget();
    App& app_;
};

// The lock-area dialog.
class MainForm {
public:
    explicit MainForm(App& app) : app_(app) {}

    // The mode boxes RB0..RB3 and the unlock-button box.
    std::array<bool, 4> RB{};
    bool rb4 = true;
    bool rb1Visible = true, rb2Visible = true;
    std::string Label1;  // executable path of the chosen application (also its tooltip)
    // The executable whose first icon the picture shows, at 32 x 32; the view extracts it.
    std::string Image100;
    std::string Label6 = "Selection: 0,0";
    // StartupArea as the 16-bit spinners hold it: Left, Right, Top, Bottom.
    struct {
        int16_t left = 100, right = 100, top = 100, bottom = 100;
    } StartupArea;
    GrabRectangle ShownSelection;
    int32_t AutoLockOnStart = 0;
    Timer Timer1{250};

    // 3, 2, 1 or 0 for the first ticked of RB3, RB2, RB1, RB0; nothing when none is.
    std::optional<int> CurrentMode() const;

    void FormCreate();
    void FormActivate();
    void RBClick(int box);  // RB0Click .. RB3Click
    void XiButton4Click() { XiButton2Click(); }
    void XiButton2Click();
    void CloseBox() { Close(); }  // the title bar's close box
    void Close();                 // FormCloseQuery, FormClose, hide
    void XiButton6Click();        // "Set area"
    void XiButton5Click() { xselectClick(); }  // "Select application"
    void xselectClick();
    void PrikaziKoordinate();
    void Timer1Timer();
    void SaveSettings();

private:
    App& app_;
};

// The desktop grab: a frozen picture of the desktop on which a rectangle is dragged.
class GrabForm {
public:
    explicit GrabForm(App& app) : app_(app) {}

    // Inverts the frame with these corners on the picture; drawing it twice restores it.
    using FrameDrawer = std::function<void(Point a, Point b)>;

    bool GrabDragging = false;
    Point DragOrigin, DragPoint;
    std::string label2;  // the live read-out
    Rect bounds;         // the window: (0, 0), sum of monitor widths x tallest monitor
    int modalResult = kModalNone;

    void FormActivate();
    void ImageGrabMouseDown(Point p);
    void ImageGrabMouseMove(Point p, const FrameDrawer& drawFrame);
    void ImageGrabMouseUp(Point p);
    void Cancel() { modalResult = kModalCancel; }  // Esc, or closed by the system

private:
    App& app_;
};

// The unlock button window.
class CloseForm {
public:
    explicit CloseForm(App& app) : app_(app) {}
    void SpeedButton1Click();

private:
    App& app_;
};

// The overlay window: what the last drawing put on it.
struct OverlayDrawing {
    enum class Style { Blur, Mark };
    Style style = Style::Blur;
    Rect bounds;       // the window: (0, 0) to the sum of widths x tallest height
    Rect frame;        // drawing arguments (x1-2, y1-2)-(x2+1, y2+1)
    uint32_t colorKey = 0;
    uint8_t alpha = 150;
};
inline constexpr uint32_t kOverlayBackground = 6381921;  // RGB(97, 97, 97)
inline constexpr uint32_t kOverlayShapeKey = 15701674;   // RGB(170, 150, 239)

class TransForm {
public:
    explicit TransForm(App& app) : app_(app) {}
    Rect bounds;
    std::optional<OverlayDrawing> drawing;
    void FormCreate();
    void Size();

private:
    App& app_;
};

// What the picker and the highlight window need, met by the views and the desktop.
class AppPickerHost : public PickerHost {
public:
    explicit AppPickerHost(App& app) : app_(app) {}

    // The picker's modal loop runs until this is set.
    int modalResult = kModalNone;

    void processMessages() override;
    Rect firstMonitor() override;
    void bringPickerToFront() override;
    void placePicker(Point topLeft) override;
    void refreshPicker() override;
    void closePicker(int result) override;
    void captureDesktop() override;
    void setHighlightVisible(bool on) override;
    void sleep(int milliseconds) override;
    bool openFolderAndSelect(const std::string& path) override;

private:
    App& app_;
};

// The whole set of models, created in the product's fixed order.
class App {
public:
    App(Desktop& desktop, WindowSystem& windows, Ui& ui, FileSystem& fs, Registry& registry, Shell& shell,
        Links links)
        : desktop(desktop),
          windows(windows),
          ui(ui),
          fs(fs),
          registry(registry),
          shell(shell),
          links(std::move(links)) {}

    Desktop& desktop;
    WindowSystem& windows;
    Ui& ui;
    FileSystem& fs;
    Registry& registry;
    Shell& shell;
    Links links;

    LockState state;
    TrayForm tray{*this};
    MainForm main{*this};
    GrabForm grab{*this};
    CloseForm close{*this};
    TransForm trans{*this};
    AppPickerHost pickerHost{*this};
    HighlightForm highlight{pickerHost};
    PickerForm picker{windows, pickerHost, highlight, state.DiagCode};

    // Creates every window in order and runs their creation handlers.
    void CreateWindows();

    IniFile SettingsFile() { return IniFile(fs, state.SettingsDir + kSettingsFileName); }
    std::string CatalogueFilePath() const { return state.SettingsDir + kCatalogueFileName; }

    // Runs a user action at the window-procedure boundary: a shown error goes to the
    // error box and ends the action; anything else is swallowed so the utility keeps running.
    template <typename F>
    bool Guard(F&& action) {
        try {
            action();
            return true;
        } catch (const ShownError& e) {
            ui.errorBox(e.what());
        } catch (...) {
        }
        return false;
    }

    // The rectangle of a monitor mode, or nothing when that monitor is not attached.
    std::optional<Rect> MonitorRect(int index);
    int32_t SumOfMonitorWidths();
    int32_t TallestMonitor();
    // The bounding box of every monitor.
    Rect VirtualScreen();
};

// Settings folder: base (with a trailing backslash added) + "Zorvane\", created one level.
std::string MakeSettingsDir(const std::string& base, FileSystem& fs, int32_t& diagCode);

}  // namespace zorvane
