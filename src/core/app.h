#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>

#include "core/about_form.h"
#include "core/command_line.h"
#include "core/detail_form.h"
#include "core/edge_settings.h"
#include "core/edges_form.h"
#include "core/filesystem.h"
#include "core/geometry.h"
#include "core/grab_form.h"
#include "core/hot_form.h"
#include "core/ini_file.h"
#include "core/main_form.h"
#include "core/monitor_edges.h"
#include "core/our_apps_form.h"
#include "core/overlay_form.h"
#include "core/picker.h"
#include "core/platform.h"
#include "core/pointer_clip.h"
#include "core/program_rules.h"
#include "core/programs_form.h"
#include "core/shortcut_text.h"
#include "core/tray_form.h"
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

// The longest address the system's browsers and internet service take whole.
inline constexpr std::size_t kMaxWebAddressLength = 2083;

// A well-formed http or https address, the only kind the website item and the catalogue's
// links open: "scheme://", a host with no user information ("name@"), at most
// kMaxWebAddressLength characters, and nothing a URI may not hold (no blank, quote, control
// character, "<", ">", "\\", "^", "`", "{", "|", "}", no bare "%"), so the browser's command
// line gets one address and nothing else.
bool IsWebAddress(const std::string& address);
// The only kind of address the catalogue is fetched from: a well-formed https address, whose
// server's certificate is checked.
bool IsHttpsAddress(const std::string& address);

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
        Links links, Hotkeys& hotkeys, KeyNames& keyNames, Printer& printer, Clock& clock, Http& http)
        : desktop(desktop),
          windows(windows),
          ui(ui),
          fs(fs),
          registry(registry),
          shell(shell),
          links(std::move(links)),
          hotkeys(hotkeys),
          keyNames(keyNames),
          printer(printer),
          clock(clock),
          http(http) {
        // A change in the Programs window is judged at once: a rule added for the program in
        // front holds it now, one turned off lets it go now.
        programs.onRulesChanged = [this] { tray.RulesChanged(); };
    }

    Desktop& desktop;
    WindowSystem& windows;
    Ui& ui;
    FileSystem& fs;
    Registry& registry;
    Shell& shell;
    Links links;
    Hotkeys& hotkeys;
    KeyNames& keyNames;
    Printer& printer;
    Clock& clock;
    Http& http;

    LockState state;
    // Every clip Zorvane sets or clears goes through here, so it only ever replaces its own.
    PointerClip clip{desktop};
    // The programs held by themselves when in front; read from the settings folder at start-up.
    ProgramRules rules{fs};
    // The monitor edges the user set (Edges.ini, read at start-up) and what they call for.
    EdgeSettings edgeSettings{fs};
    MonitorEdges edges{edgeSettings.choices()};
    TrayForm tray{*this};
    MainForm main{*this};
    GrabForm grab{*this};
    HotForm hot{*this};
    CloseForm close{*this};
    TransForm trans{*this};
    AppPickerHost pickerHost{*this};
    HighlightForm highlight{pickerHost};
    PickerForm picker{windows, pickerHost, highlight, state.DiagCode};
    AboutForm about{*this};
    DetailForm detail{*this};
    OurAppsForm ourApps{*this};
    ProgramsForm programs{*this};
    EdgesForm edgesForm{*this};

    // Creates every window in order and runs their creation handlers.
    void CreateWindows() noexcept;

    IniFile SettingsFile() { return IniFile(fs, state.SettingsDir + kSettingsFileName); }
    IniFile HotkeyFile() { return IniFile(fs, state.SettingsDir + kHotkeyFileName); }
    std::string CatalogueFilePath() const { return state.SettingsDir + kCatalogueFileName; }

    // Runs a user action: a shown error goes to the error box and ends the action; anything
    // else is swallowed so the utility keeps running. Returns whether it finished.
    template <typename F>
    bool Guard(F&& action) noexcept {
        try {
            action();
            return true;
        } catch (...) {
            return HandlerFailed();
        }
    }
    // What a handler's `catch (...)` calls: the error box for a shown error; always false.
    bool HandlerFailed() noexcept { return zorvane::HandlerFailed(&ui); }

    // What another Zorvane of this user asked for (--lock, --toggle …): done as the menu item
    // or the hotkey of the same name does it; a launched program's hold is held from now on.
    void Obey(const RemoteCommand& command) noexcept;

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
