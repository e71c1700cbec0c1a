#pragma once
// A simulated desktop and window system for driving the models as a user would.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "core/app.h"
#include "fake_windows.h"
#include "native_filesystem.h"

namespace zorvane::testing {

// The two-monitor desktop most scenarios use: a 1920 x 1080 primary and a 1280 x 1024 monitor
// to its right.
inline const Rect kPrimary{0, 0, 1920, 1080};
inline const Rect kSecond{1920, 0, 3200, 1024};

struct FakeWindow {
    Rect rect;
    bool visible = true;
};

class FakeDesktop : public Desktop {
public:
    std::vector<Rect> monitorList{Rect{0, 0, 1280, 1024}};
    Point pointer{10, 10};
    std::optional<Rect> clip;
    int clipCalls = 0;
    std::map<WindowHandle, FakeWindow> windows;
    // Windows the picker lists are on the same desktop: asked when `windows` has no entry.
    FakeWindowSystem* system = nullptr;
    std::string appData;
    std::string exe = "C:\\Program Files\\Zorvane\\Zorvane.exe";
    int sleptMs = 0;

    std::vector<Rect> monitors() override { return monitorList; }
    int32_t primaryWidth() override { return primary().width(); }
    int32_t primaryHeight() override { return primary().height(); }
    Point cursorPos() override { return pointer; }
    void clipCursor(const Rect& r) override {
        clip = r;
        ++clipCalls;
        movePointer(pointer.x, pointer.y);
    }
    void releaseClip() override { clip.reset(); }
    std::optional<Rect> windowRect(WindowHandle w) override {
        auto it = windows.find(w);
        if (it != windows.end()) return it->second.rect;
        if (system && system->isWindow(w)) return system->window(w).rect;
        return std::nullopt;
    }
    bool isWindowVisible(WindowHandle w) override {
        auto it = windows.find(w);
        if (it != windows.end()) return it->second.visible;
        return system && system->isWindow(w) && system->window(w).visible;
    }
    std::string localAppDataFolder() override { return appData; }
    std::string executablePath() override { return exe; }
    void sleep(int ms) override { sleptMs += ms; }

    // The user moves the mouse; the system keeps it inside the clip.
    void movePointer(int32_t x, int32_t y) {
        if (clip) {
            x = std::clamp(x, clip->left, clip->right - 1);
            y = std::clamp(y, clip->top, clip->bottom - 1);
        }
        pointer = {x, y};
    }

private:
    Rect primary() {
        for (const Rect& m : monitorList)
            if (m.left == 0 && m.top == 0) return m;
        return monitorList.front();
    }
};

// Real files, with a switch that makes the system refuse every settings write.
class RefusableFileSystem : public NativeFileSystem {
public:
    bool refuseWrites = false;
    bool replace(const std::string& path, const std::string& content) override {
        if (refuseWrites) return false;
        return NativeFileSystem::replace(path, content);
    }
};

// Files kept in memory under their Windows paths, for folders the test host must not touch
// (the root of a drive).
class MemoryFileSystem : public FileSystem {
public:
    std::map<std::string, std::string> files;
    std::set<std::string> folders;
    bool refuseFolders = false;
    std::optional<std::string> read(const std::string& path) override {
        auto it = files.find(path);
        if (it == files.end()) return std::nullopt;
        return it->second;
    }
    bool replace(const std::string& path, const std::string& content) override {
        std::size_t cut = path.find_last_of('\\');
        if (cut != std::string::npos && cut > 0 && !folders.count(path.substr(0, cut))) return false;
        files[path] = content;
        return true;
    }
    bool exists(const std::string& path) override { return files.count(path) || folders.count(path); }
    bool directoryExists(const std::string& path) override { return folders.count(path) != 0; }
    bool createDirectory(const std::string& path) override {
        if (refuseFolders) return false;
        folders.insert(path);
        return true;
    }
};

// Makes a folder refuse new files for as long as it lives. Root ignores permission bits, so a
// root process also takes an unprivileged identity meanwhile.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::string path) : path_(std::move(path)) {
        ::chmod(path_.c_str(), 0555);
        if (::geteuid() == 0) dropped_ = ::seteuid(65534) == 0;
    }
    ~ReadOnlyFolder() {
        if (dropped_) (void)::seteuid(0);
        ::chmod(path_.c_str(), 0755);
    }
    // False where root could not give up its privilege: the folder would still take writes.
    bool refuses() const { return ::geteuid() != 0; }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    std::string path_;
    bool dropped_ = false;
};

class FakeRegistry : public Registry {
public:
    std::map<std::string, std::string> runValues;
    bool keyOpens = true;
    bool writeRefused = false;
    bool writeRunValue(const std::string& name, const std::string& data) override {
        if (!keyOpens) return false;
        if (writeRefused) throw ShownError("Failed to set data for '" + name + "'");
        runValues[name] = data;
        return true;
    }
    void deleteRunValue(const std::string& name) override { runValues.erase(name); }
};

class FakeShell : public Shell {
public:
    std::vector<std::string> opened;
    std::vector<std::string> openedFolders;
    void openAddress(const std::string& address) override { opened.push_back(address); }
    bool openFolderAndSelect(const std::string& path) override {
        openedFolders.push_back(path);
        return true;
    }
};

// A web server as the catalogue download meets it: every request is recorded and gets the
// same answer; no answer stands for no connection, a refused certificate or the deadline.
class FakeHttp : public Http {
public:
    struct Request {
        std::string address, agent;
        std::size_t maxBytes = 0;
        int timeoutMs = 0;
    };
    std::vector<Request> requests;
    std::optional<HttpAnswer> answer;
    std::optional<HttpAnswer> get(const std::string& address, const std::string& agent, std::size_t maxBytes,
                                  int timeoutMs) override {
        requests.push_back({address, agent, maxBytes, timeoutMs});
        return answer;
    }
};

// Windows as the views would run them. Showing the lock-area dialog activates it.
class FakeUi : public Ui {
public:
    App* app = nullptr;
    std::set<WindowId> createdWindows, visibleWindows;
    std::map<WindowId, Point> positions;
    std::vector<std::string> errors, messages;
    std::string trayTooltip;
    bool trayEnabled = true;
    bool trayEnabledDuringHint = true;
    int hintShown = 0;
    UnlockHintLayout lastHint;
    UnlockHintAnswer hintAnswer{kModalYes, false};
    // What the next modal window returns; a grab also sets GrabRect through onModal.
    std::function<int(WindowId)> onModal;
    // What the user does in the picker once its list is built; without a close of its own
    // the user ends with the close box.
    std::function<void(PickerForm&)> onPicker;
    int pickerShown = 0;
    int desktopPictures = 0;
    std::function<void()> onProcessMessages;
    int processMessagesCalls = 0;

    void create(WindowId w) override { createdWindows.insert(w); }
    bool created(WindowId w) const override { return createdWindows.count(w) != 0; }
    void show(WindowId w) override {
        if (!created(w)) throw std::logic_error("window not created");
        bool wasVisible = isVisible(w);
        visibleWindows.insert(w);
        if (w == WindowId::Main && !wasVisible) app->main.FormActivate();
        if (w == WindowId::RisiOkno && !wasVisible) app->highlight.FormActivate();
    }
    void hide(WindowId w) override { visibleWindows.erase(w); }
    bool isVisible(WindowId w) const override { return visibleWindows.count(w) != 0; }
    void bringToFront(WindowId) override {}
    void moveTo(WindowId w, Point p) override { positions[w] = p; }
    Point position(WindowId w) const override {
        auto it = positions.find(w);
        return it == positions.end() ? Point{} : it->second;
    }
    void refresh(WindowId) override {}
    int showModal(WindowId w) override {
        if (w == WindowId::SelectWindow) return runPicker();
        return onModal ? onModal(w) : kModalCancel;
    }
    // As the picker's view runs it: shown, activated, then the user's turn until it closes.
    int runPicker() {
        ++pickerShown;
        app->pickerHost.modalResult = kModalNone;
        visibleWindows.insert(WindowId::SelectWindow);
        app->picker.FormActivate();
        if (onPicker && app->pickerHost.modalResult == kModalNone) onPicker(app->picker);
        if (app->pickerHost.modalResult == kModalNone) app->picker.CloseBox();
        visibleWindows.erase(WindowId::SelectWindow);
        return app->pickerHost.modalResult;
    }
    void captureDesktop(WindowId) override { ++desktopPictures; }
    UnlockHintAnswer showUnlockHint(const UnlockHintLayout& layout) override {
        ++hintShown;
        lastHint = layout;
        trayEnabledDuringHint = trayEnabled;
        return hintAnswer;
    }
    void errorBox(const std::string& text) override { errors.push_back(text); }
    void messageBox(const std::string& text, const std::string& caption) override {
        messages.push_back(caption + ": " + text);
    }
    void processMessages() override {
        ++processMessagesCalls;
        if (onProcessMessages) onProcessMessages();
    }
    void setTrayTooltip(const std::string& text) override { trayTooltip = text; }
    void setTrayEnabled(bool on) override { trayEnabled = on; }
};

// A temporary local application-data folder, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "zorvane-XXXXXX").string();
        path_ = ::mkdtemp(tmpl.data());
        // Readable by others, so a test may look at it under an unprivileged identity.
        ::chmod(path_.c_str(), 0755);
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The whole application against the simulated desktop, with a real settings folder.
class Harness {
public:
    TempFolder folder;
    FakeDesktop desktop;
    FakeWindowSystem windows;
    FakeUi ui;
    RefusableFileSystem fs;
    FakeRegistry registry;
    FakeShell shell;
    FakeHttp http;
    App app{desktop,
            windows,
            ui,
            fs,
            registry,
            shell,
            Links{"https://www.zorvane.example/", "https://www.zorvane.example/oapps/oapps.dat"},
            http};

    Harness() {
        desktop.appData = folder.path();
        desktop.system = &windows;
        ui.app = &app;
    }

    std::string settingsFolder() const { return folder.path() + "/Zorvane"; }
    std::string settingsPath() const { return settingsFolder() + "/Zorvane.cfg"; }

    // Seeds the Settings file before start-up.
    void writeSettings(const std::string& text) {
        std::filesystem::create_directories(settingsFolder());
        std::ofstream(settingsPath(), std::ios::binary) << text;
    }
    std::string readSettings() const {
        std::ifstream in(settingsPath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // A key as stored; empty optional when missing.
    std::optional<int32_t> stored(const std::string& section, const std::string& key) {
        IniFile ini(fs, app.state.SettingsDir.empty() ? settingsFolder() + "/Zorvane.cfg"
                                                      : app.state.SettingsDir + kSettingsFileName);
        if (ini.ReadString(section, key, "\x01missing") == "\x01missing") return std::nullopt;
        return ini.ReadInteger(section, key, 0);
    }

    void start() { app.CreateWindows(); }

    // The user picks a mode box in the lock-area dialog and presses OK.
    void chooseMode(int box) {
        app.tray.Setcursorarea1Click();
        app.main.RBClick(box);
        app.main.XiButton4Click();
    }
    // The next grab ends with this rectangle dragged and OK.
    void grabWillReturn(GrabRectangle r) {
        ui.onModal = [this, r](WindowId w) {
            if (w != WindowId::Grab) return kModalCancel;
            app.state.GrabRect = r;
            app.state.GrabPending = true;
            return kModalOk;
        };
    }

    // One tick of each running timer, as the message loop would deliver it.
    void tick() {
        if (app.tray.Timer1.enabled()) app.tray.Timer1Timer();
        if (app.main.Timer1.enabled()) app.main.Timer1Timer();
    }
};

}  // namespace zorvane::testing
