#include "core/app.h"

#include <algorithm>
#include <cctype>

namespace zorvane {

std::string ModeName(int mode) {
    switch (mode) {
        case 0: return "User defined";
        case 1: return "Monitor 1";
        case 2: return "Monitor 2";
        case 3: return "Windows application";
        default: return {};
    }
}

namespace {
// The address starts with a lower-case scheme prefix, in any case, and goes on after it.
bool HasScheme(const std::string& address, const std::string& prefix) {
    if (address.size() <= prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(address[i])) != prefix[i]) return false;
    return true;
}
}  // namespace

bool IsWebAddress(const std::string& address) {
    return HasScheme(address, "https://") || HasScheme(address, "http://");
}

bool IsHttpsAddress(const std::string& address) { return HasScheme(address, "https://"); }

std::string MakeSettingsDir(const std::string& base, FileSystem& fs, int32_t& diagCode) {
    std::string dir = base;
    if (dir.empty() || dir.back() != '\\') dir += '\\';
    std::string folder = dir + "Zorvane";
    if (!fs.directoryExists(folder) && !fs.createDirectory(folder)) diagCode = kDiagSettingsFolder;
    return folder + "\\";
}

void App::CreateWindows() {
    for (WindowId w : kCreationOrder) {
        ui.create(w);
        Guard([&] {
            switch (w) {
                case WindowId::StartForm: tray.FormCreate(); break;
                case WindowId::Main: main.FormCreate(); break;
                case WindowId::Hot: hot.FormCreate(); break;
                case WindowId::SelectWindow: picker.FormCreate(); break;
                case WindowId::RisiOkno: {
                    Rect screen = VirtualScreen();
                    highlight.FormCreate(screen.width(), screen.height());
                    break;
                }
                case WindowId::OurApps: ourApps.FormCreate(); break;
                case WindowId::Trans: trans.FormCreate(); break;
                default: break;
            }
        });
    }
}

std::optional<Rect> App::MonitorRect(int index) {
    auto monitors = desktop.monitors();
    if (index < 0 || static_cast<std::size_t>(index) >= monitors.size()) return std::nullopt;
    return monitors[static_cast<std::size_t>(index)];
}

int32_t App::SumOfMonitorWidths() {
    int32_t sum = 0;
    for (const Rect& m : desktop.monitors()) sum += m.width();
    return sum;
}

int32_t App::TallestMonitor() {
    int32_t tallest = 0;
    for (const Rect& m : desktop.monitors()) tallest = std::max(tallest, m.height());
    return tallest;
}

Rect App::VirtualScreen() {
    auto monitors = desktop.monitors();
    if (monitors.empty()) return Rect{0, 0, desktop.primaryWidth(), desktop.primaryHeight()};
    Rect box = monitors.front();
    for (const Rect& m : monitors) {
        box.left = std::min(box.left, m.left);
        box.top = std::min(box.top, m.top);
        box.right = std::max(box.right, m.right);
        box.bottom = std::max(box.bottom, m.bottom);
    }
    return box;
}

void AppPickerHost::processMessages() { app_.ui.processMessages(); }

Rect AppPickerHost::firstMonitor() {
    auto monitors = app_.desktop.monitors();
    if (monitors.empty()) return Rect{0, 0, app_.desktop.primaryWidth(), app_.desktop.primaryHeight()};
    return monitors.front();
}

void AppPickerHost::bringPickerToFront() { app_.ui.bringToFront(WindowId::SelectWindow); }

void AppPickerHost::placePicker(Point topLeft) { app_.ui.moveTo(WindowId::SelectWindow, topLeft); }

void AppPickerHost::refreshPicker() { app_.ui.refresh(WindowId::SelectWindow); }

void AppPickerHost::closePicker(int result) { modalResult = result; }

void AppPickerHost::captureDesktop() { app_.ui.captureDesktop(WindowId::RisiOkno); }

void AppPickerHost::setHighlightVisible(bool on) {
    if (on) app_.ui.show(WindowId::RisiOkno);
    else app_.ui.hide(WindowId::RisiOkno);
}

void AppPickerHost::sleep(int milliseconds) { app_.desktop.sleep(milliseconds); }

bool AppPickerHost::openFolderAndSelect(const std::string& path) { return app_.shell.openFolderAndSelect(path); }

}  // namespace zorvane
