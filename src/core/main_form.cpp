#include "core/main_form.h"

#include <string>

#include "core/app.h"

namespace zorvane {

std::optional<int> MainForm::CurrentMode() const {
    for (int m = 3; m >= 0; --m)
        if (RB[static_cast<std::size_t>(m)]) return m;
    return std::nullopt;
}

void MainForm::FormCreate() {
    LockState& s = app_.state;
    Desktop& desk = app_.desktop;
    try {
        app_.tray.Hintaj();
        IniFile ini = app_.SettingsFile();
        // The spinners that hold it are 16 bits wide.
        StartupArea.left = static_cast<int16_t>(ini.ReadInteger("Xy", "x1", 0));
        StartupArea.right = static_cast<int16_t>(ini.ReadInteger("Xy", "x2", desk.primaryWidth()));
        StartupArea.top = static_cast<int16_t>(ini.ReadInteger("Xy", "y1", 0));
        StartupArea.bottom = static_cast<int16_t>(ini.ReadInteger("Xy", "y2", desk.primaryHeight()));

        int32_t unlock = ini.ReadInteger("General", "Unlock", 1);
        if (unlock == 1) rb4 = true;
        else if (unlock == 0) rb4 = false;

        int32_t m = ini.ReadInteger("General", "GoGo", 1);
        RB = {};
        if (m == 0) {
            RB[0] = true;
        } else if (m == 1) {
            RB[1] = true;
        } else if (m == 2) {
            if (desk.monitors().size() >= 2) {
                RB[2] = true;
            } else {
                RB[1] = true;
                m = 1;
            }
        }

        s.LockArea = Rect{StartupArea.left, StartupArea.top, StartupArea.right, StartupArea.bottom};
        s.GrabRect = GrabRectangle{StartupArea.left, StartupArea.top, StartupArea.right, StartupArea.bottom};
        PrikaziKoordinate();

        AutoLockOnStart = ini.ReadInteger("Config", "autostart", 0);
        FrontOnly = ini.ReadInteger("App", "FrontOnly", 0) == 1;
        Inner = ini.ReadInteger("App", "Inner", 0) == 1;
        // The Windows application mode comes back armed for its program, whose window is
        // found again once one is in front.
        bool armed = false;
        if (m == 999 && AutoLockOnStart == 1 && FrontOnly) {
            // A path the file may hold cut would never match its program, or match another.
            std::string exe = ini.ReadWholeString("App", "Exe").value_or("");
            if (!exe.empty()) {
                RB[3] = armed = true;
                Label1 = Image100 = exe;
            }
        }
        if ((m < 3 || armed) && AutoLockOnStart == 1) app_.tray.LockKurzorClick();
        if (AutoLockOnStart == 1) app_.tray.AutoRun = true;
        s.LockMode = m;
        ini.UpdateFile();
    } catch (...) {
        // Start-up confirms the settings whatever happened above.
    }
    XiButton2Click();
}

void MainForm::FormActivate() noexcept try {
    LockState& s = app_.state;
    Ui& ui = app_.ui;
    if (ui.isVisible(WindowId::SelectWindow)) {
        app_.picker.CloseBox();
        ui.hide(WindowId::SelectWindow);
    }
    if (ui.isVisible(WindowId::Main)) ui.bringToFront(WindowId::Main);
    s.SettingsConfirmed = false;
    PrikaziKoordinate();
    Timer1.setEnabled(true);
    s.EnforceLock = false;
    std::size_t monitors = app_.desktop.monitors().size();
    rb1Visible = monitors >= 1;
    rb2Visible = monitors >= 2;
    app_.clip.release();
    s.MonitorWidthSum = app_.SumOfMonitorWidths();
    s.TallestMonitorHeight = app_.TallestMonitor();
    ui.refresh(WindowId::Main);
} catch (...) {
    app_.HandlerFailed();
}

void MainForm::RBClick(int box) noexcept try {
    app_.state.SettingsConfirmed = false;
    RB = {};
    RB[static_cast<std::size_t>(box)] = true;
    app_.ui.refresh(WindowId::Main);
    if (box == 3 && Label1.empty()) XiButton5Click();
} catch (...) {
    app_.HandlerFailed();
}

void MainForm::XiButton4Click() noexcept try {
    // Stored before anything is applied: a refused write leaves the dialog open, unconfirmed.
    StoreFrontOnly();
    XiButton2Click();
} catch (...) {
    app_.HandlerFailed();
}

namespace {
// An option's key is written only where the file does not say so already: a box never ticked
// leaves no key, and a close that changes nothing writes nothing.
void StoreOption(IniFile& ini, const char* key, bool on) {
    if (on != (ini.ReadInteger("App", key, 0) == 1)) ini.WriteInteger("App", key, on ? 1 : 0);
}
}  // namespace

void MainForm::StoreFrontOnly() {
    IniFile ini = app_.SettingsFile();
    StoreOption(ini, "FrontOnly", FrontOnly);
    // The program is the Windows application mode's: with another mode (or none, as after a
    // start that did not arm) the stored one stays for a later start. A path a read would not
    // give back whole is not kept: an empty one arms nothing.
    if (FrontOnly && RB[3]) {
        std::string exe = ReadsBackWhole(Label1) ? Label1 : "";
        if (ini.ReadWholeString("App", "Exe") != exe) ini.WriteString("App", "Exe", exe);
    }
    StoreOption(ini, "Inner", Inner);
    ini.UpdateFile();
}

void MainForm::XiButton2Click() {
    LockState& s = app_.state;
    s.SettingsConfirmed = true;
    for (int m = 0; m <= 3; ++m)
        if (RB[static_cast<std::size_t>(m)]) s.LockMode = m;
    if (RB[0]) {
        s.LockArea = s.GrabPending ? Rect{s.GrabRect.x1, s.GrabRect.y1, s.GrabRect.x2, s.GrabRect.y2}
                                   : Rect{StartupArea.left, StartupArea.top, StartupArea.right, StartupArea.bottom};
        s.GrabPending = false;
    }
    if (RB[1]) {
        if (auto r = app_.MonitorRect(0)) s.LockArea = *r;
    }
    if (RB[2]) {
        // With the second monitor gone the area stays as it was.
        if (auto r = app_.MonitorRect(1)) s.LockArea = *r;
    }
    Close();
}

void MainForm::Close() noexcept try {
    // FormCloseQuery
    app_.tray.Hintaj();
    Timer1.setEnabled(false);
    app_.state.EnforceLock = true;
    // FormClose
    IniFile ini = app_.SettingsFile();
    ini.WriteInteger("General", "Unlock", rb4 ? 1 : 0);
    static constexpr int32_t kGoGo[] = {0, 1, 2, 999};
    if (auto m = CurrentMode()) ini.WriteInteger("General", "GoGo", kGoGo[*m]);
    ini.UpdateFile();
    // The options are in force from their click on, whichever way the dialog closes: the next
    // start must find them so.
    StoreFrontOnly();
    app_.ui.hide(WindowId::Main);
} catch (...) {
    app_.HandlerFailed();
}

void MainForm::PrikaziKoordinate() {
    GrabRectangle& r = ShownSelection;
    try {
        IniFile ini = app_.SettingsFile();
        r.x1 = ini.ReadInteger("Xy", "x1", 0);
        r.x2 = ini.ReadInteger("Xy", "x2", app_.desktop.primaryWidth());
        r.y1 = ini.ReadInteger("Xy", "y1", 0);
        r.y2 = ini.ReadInteger("Xy", "y2", app_.desktop.primaryHeight());
    } catch (...) {
    }
    Label6 = "Selection: " + std::to_string(r.x1) + ", " + std::to_string(r.y1) + " ;  " +
             std::to_string(int64_t{r.x2} - r.x1) + " x " + std::to_string(int64_t{r.y2} - r.y1);
    app_.ui.refresh(WindowId::Main);
}

void MainForm::Timer1Timer() noexcept try {
    // The lock rests while its settings are open; a rule's hold on the program in front is no
    // part of them and stays.
    if (app_.ui.isVisible(WindowId::Main) && app_.tray.RuleHolder().empty()) app_.clip.release();
} catch (...) {
    app_.HandlerFailed();
}

void MainForm::SaveSettings() {
    const GrabRectangle& g = app_.state.GrabRect;
    IniFile ini = app_.SettingsFile();
    ini.WriteInteger("Xy", "x1", g.x1);
    ini.WriteInteger("Xy", "x2", g.x2);
    ini.WriteInteger("Xy", "y1", g.y1);
    ini.WriteInteger("Xy", "y2", g.y2);
    if (RB[0] || RB[1] || RB[2]) ini.WriteInteger("Config", "start", RB[2] ? 2 : RB[1] ? 1 : 0);
    ini.UpdateFile();
}

void MainForm::XiButton6Click() noexcept try {
    LockState& s = app_.state;
    Ui& ui = app_.ui;
    // Out of the way while the desktop is captured, then back where it was.
    Point place = ui.position(WindowId::Main);
    ui.processMessages();
    ui.moveTo(WindowId::Main, Point{place.x, -1500});
    s.GrabCapture = {s.MonitorWidthSum, app_.desktop.primaryHeight()};
    app_.grab.modalResult = kModalNone;
    int result = ui.showModal(WindowId::Grab);
    ui.moveTo(WindowId::Main, place);
    if (result != kModalOk) return;
    SaveSettings();
    PrikaziKoordinate();
} catch (...) {
    app_.HandlerFailed();
}

void MainForm::xselectClick() noexcept try {
    LockState& s = app_.state;
    PickerForm& picker = app_.picker;
    app_.ui.showModal(WindowId::SelectWindow);
    if (picker.WindowPicked) s.TargetWindow = picker.PickedWindow;
    if (s.TargetWindow == 0) return;
    // Read again even without a new pick: the program may have gone in the meantime.
    Label1 = WindowExePath(app_.windows, s.TargetWindow);
    Image100 = Label1;
    app_.ui.refresh(WindowId::Main);
} catch (...) {
    app_.HandlerFailed();
}

}  // namespace zorvane
