#pragma once
// A simulated desktop and window system for driving the models as a user would.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "core/app.h"
#include "core/whole_file.h"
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
    bool minimized = false;  // its client area is then empty
};

// The client area of a window with the usual frame: a 31-pixel title bar and 8-pixel borders.
inline Rect ClientOf(const Rect& frame) { return Rect{frame.left + 8, frame.top + 31, frame.right - 8, frame.bottom - 8}; }

class FakeDesktop : public Desktop {
public:
    std::vector<Rect> monitorList{Rect{0, 0, 1280, 1024}};
    // The monitors' device names, in the same order; "\\.\DISPLAYn" by position where missing.
    std::vector<std::string> monitorNames;
    Point pointer{10, 10};
    std::optional<Rect> clip;
    int clipCalls = 0;
    bool clipUnreadable = false;
    std::map<WindowHandle, FakeWindow> windows;
    // Windows the picker lists are on the same desktop: asked when `windows` has no entry.
    FakeWindowSystem* system = nullptr;
    std::string appData;
    std::string exe = "C:\\Program Files\\Zorvane\\Zorvane.exe";
    int sleptMs = 0;
    // The display-device list by index (an index missing here fails) and the current mode of
    // each device by name (a name missing here cannot be read).
    std::map<int, DisplayDevice> displayDevices;
    std::map<std::string, DisplayMode> displayModes;
    std::optional<FileVersion> exeVersion;  // the version record of `exe`
    // As under Wine: showing a window can drop the pointer grab while the clip still reads as
    // held, until the clip is applied again.
    bool showingDropsGrab = false;
    bool grabDropped = false;
    // As Wine for a moment after the window in front changed: a clip is refused, and the system
    // then reports none.
    bool refusesClip = false;
    // Windows the user is dragging or sizing (their thread is in the system's move/size loop).
    std::set<WindowHandle> dragged;

    std::vector<Rect> monitors() override { return monitorList; }
    int32_t primaryWidth() override { return primary().width(); }
    int32_t primaryHeight() override { return primary().height(); }
    Point cursorPos() override { return pointer; }
    void setCursorPos(Point p) override { movePointer(p.x, p.y); }
    void clipCursor(const Rect& r) override {
        if (refusesClip) {
            ++clipCalls;
            clip.reset();
            return;
        }
        clip = r;
        grabDropped = false;
        ++clipCalls;
        movePointer(pointer.x, pointer.y);
    }
    void releaseClip() override {
        clip.reset();
        grabDropped = false;
    }
    // One of our windows was shown.
    void windowShown() {
        if (showingDropsGrab && clip) grabDropped = true;
    }
    // As the system reports it: clamped to the screen, the whole screen when nothing holds it.
    std::optional<Rect> currentClip() override {
        if (clipUnreadable) return std::nullopt;
        Rect screen = virtualScreen();
        if (!clip) return screen;
        Rect r{std::max(clip->left, screen.left), std::max(clip->top, screen.top),
               std::min(clip->right, screen.right), std::min(clip->bottom, screen.bottom)};
        return r.left < r.right && r.top < r.bottom ? r : screen;
    }
    std::optional<Rect> windowRect(WindowHandle w) override {
        auto it = windows.find(w);
        if (it != windows.end()) return it->second.rect;
        if (system && system->isWindow(w)) return system->window(w).rect;
        return std::nullopt;
    }
    std::optional<Rect> clientRect(WindowHandle w) override {
        auto it = windows.find(w);
        if (it != windows.end()) return it->second.minimized ? Rect{} : ClientOf(it->second.rect);
        if (system && system->isWindow(w)) {
            const FakeTopWindow& t = system->window(w);
            return t.show == ShowState::Minimized ? Rect{} : ClientOf(t.rect);
        }
        return std::nullopt;
    }
    std::string monitorDeviceAt(Point p) override {
        for (std::size_t i = 0; i < monitorList.size(); ++i)
            if (monitorList[i].contains(p.x, p.y)) return monitorName(i);
        return monitorList.empty() ? std::string() : monitorName(0);
    }
    std::optional<Rect> monitorBounds(const std::string& device) override {
        for (std::size_t i = 0; i < monitorList.size(); ++i)
            if (monitorName(i) == device) return monitorList[i];
        return std::nullopt;
    }
    std::string monitorName(std::size_t i) const {
        return i < monitorNames.size() ? monitorNames[i] : "\\\\.\\DISPLAY" + std::to_string(i + 1);
    }
    bool inMoveSizeLoop(WindowHandle w) override { return dragged.count(w) != 0; }
    // Another program (a game) confines the pointer itself; not counted in `clipCalls`.
    void clipByAnotherProgram(const Rect& r) {
        clip = r;
        movePointer(pointer.x, pointer.y);
    }
    bool isWindowVisible(WindowHandle w) override {
        auto it = windows.find(w);
        if (it != windows.end()) return it->second.visible;
        return system && system->isWindow(w) && system->window(w).visible;
    }
    std::string localAppDataFolder() override { return appData; }
    std::string executablePath() override { return exe; }
    void sleep(int ms) override { sleptMs += ms; }
    std::optional<DisplayDevice> displayDevice(int index) override {
        auto it = displayDevices.find(index);
        if (it == displayDevices.end()) return std::nullopt;
        return it->second;
    }
    std::optional<DisplayMode> displayMode(const std::string& deviceName) override {
        auto it = displayModes.find(deviceName);
        if (it == displayModes.end()) return std::nullopt;
        return it->second;
    }
    std::optional<FileVersion> fileVersion(const std::string& path) override {
        return path == exe ? exeVersion : std::nullopt;
    }

    // The user moves the mouse; the system keeps it inside the clip.
    void movePointer(int32_t x, int32_t y) {
        if (clip && !grabDropped) {
            x = std::clamp(x, clip->left, clip->right - 1);
            y = std::clamp(y, clip->top, clip->bottom - 1);
        }
        pointer = {x, y};
    }

private:
    Rect virtualScreen() {
        Rect r = monitorList.front();
        for (const Rect& m : monitorList)
            r = Rect{std::min(r.left, m.left), std::min(r.top, m.top), std::max(r.right, m.right),
                     std::max(r.bottom, m.bottom)};
        return r;
    }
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
    int writes = 0;  // files replaced
    bool replace(const std::string& path, const std::string& content) override {
        if (refuseWrites) return false;
        ++writes;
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

// The system calls of a replace, answered from a script: each call is logged, and a call the
// script names fails (or is busy) as told, with that call's own error number.
class ScriptedReplaceSteps : public ReplaceSteps {
public:
    std::map<std::string, std::string> links;      // path -> where the link leads
    std::set<std::string> taken;                   // names a file or folder holds already
    std::map<std::string, StepResult> createFails; // name -> how creating it fails
    std::vector<StepResult> moves;                 // how each move goes in turn; then Done
    std::vector<std::string> log;                  // "create N", "move A > B", "remove N", "pause MS"
    std::map<std::string, std::string> files;      // what the calls left

    std::string finalPath(const std::string& path) override {
        auto it = links.find(path);
        return it == links.end() ? path : it->second;
    }
    StepResult createWith(const std::string& name, const std::string& content) override {
        log.push_back("create " + name);
        if (taken.count(name)) return StepResult{StepResult::NameTaken, kFileExists};
        if (auto it = createFails.find(name); it != createFails.end()) return it->second;
        files[name] = content;
        return StepResult{};
    }
    StepResult moveOver(const std::string& from, const std::string& to) override {
        log.push_back("move " + from + " > " + to);
        std::size_t turn = moveCalls_++;
        if (turn < moves.size() && moves[turn].kind != StepResult::Done) return moves[turn];
        files[to] = files[from];
        files.erase(from);
        return StepResult{};
    }
    void remove(const std::string& name) override {
        log.push_back("remove " + name);
        files.erase(name);
    }
    void pause(int milliseconds) override {
        log.push_back("pause " + std::to_string(milliseconds));
        pausedMs += milliseconds;
    }
    int pausedMs = 0;
    static constexpr uint32_t kFileExists = 80;

private:
    std::size_t moveCalls_ = 0;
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
    bool openAddress(const std::string& address) override {
        opened.push_back(address);
        return true;
    }
    bool openFolderAndSelect(const std::string& path) override {
        openedFolders.push_back(path);
        return true;
    }
};

// System-wide hotkeys as the system keeps them: one holder per combination, whoever came first.
class FakeHotkeys : public Hotkeys {
public:
    std::map<int, uint16_t> registered;  // slot -> combination
    std::set<uint16_t> heldElsewhere;    // combinations another program registered first
    std::vector<std::string> log;        // "+slot:combination" and "-slot", in order
    std::function<void(int)> deliver;    // hands a press to the slot's window
    std::set<uint8_t> keysDown;          // keys the user holds down now
    // A copy of the log that outlives the application, to see what it released at its end.
    std::vector<std::string>* journal = nullptr;

    bool registerHotKey(int slot, uint16_t key) override {
        note("+" + std::to_string(slot) + ":" + ShortName(key));
        if (heldElsewhere.count(key)) return false;
        for (const auto& [other, held] : registered)
            if (held == key) return false;
        registered[slot] = key;
        return true;
    }
    void unregisterHotKey(int slot) override {
        note("-" + std::to_string(slot));
        registered.erase(slot);
    }
    bool isKeyDown(uint8_t vk) override { return keysDown.count(vk) != 0; }
    // The user presses a combination: its holder in this program hears it. False when none does.
    bool press(uint16_t key) {
        for (const auto& [slot, held] : registered) {
            if (held == key) {
                deliver(slot);
                return true;
            }
        }
        return false;
    }
    void note(const std::string& entry) {
        log.push_back(entry);
        if (journal) journal->push_back(entry);
    }
    static std::string ShortName(uint16_t key) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%04X", key);
        return buf;
    }
};

// A keyboard layout with a few named keys beyond the fixed table.
class FakeKeyNames : public KeyNames {
public:
    std::map<uint8_t, std::string> names{
        {12, "Num 5"},       {16, "Shift"},      {17, "Ctrl"},       {18, "Alt"},      {19, "Pause"},
        {20, "Caps Lock"},   {106, "Num *"},     {107, "Num +"},     {109, "Num -"},   {110, "Num Del"},
        {111, "Num /"},      {144, "Num Lock"},  {145, "Scroll Lock"}, {186, ";"},     {187, "="},
        {188, ","},          {189, "-"},         {190, "."},         {191, "/"},       {192, "`"},
        {219, "["},          {220, "\\"},      {221, "]"},         {222, "'"},       {226, "\xC3\x96"},
    };
    std::string name(uint8_t vk) const override {
        auto it = names.find(vk);
        return it == names.end() ? std::string() : it->second;
    }
};

struct PrintedText {
    int page;
    int32_t x, y;
    std::string text;
    friend bool operator==(const PrintedText&, const PrintedText&) = default;
    friend std::ostream& operator<<(std::ostream& out, const PrintedText& p) {
        return out << "page " << p.page << " (" << p.x << ", " << p.y << ") \"" << p.text << "\"";
    }
};

// A printer whose pages are recorded: every character is `charWidth` wide and, unless listed
// in `tallChars`, `charHeight` high.
class FakePrinter : public Printer {
public:
    bool setupAnswer = true;
    int setupShown = 0;
    int32_t width = 2480, height = 3508, charWidth = 25, charHeight = 50;
    std::map<char, int32_t> tallChars;
    bool failStart = false, failEnd = false;
    int failTextOutAt = -1;  // the index of the piece whose output fails
    std::vector<PrintedText> printed;
    int jobsStarted = 0, jobsEnded = 0, jobsAbandoned = 0;
    std::string documentName;
    int fontPoints = 0;

    class Job : public PrintJob {
    public:
        explicit Job(FakePrinter& p) : p_(p) {}
        ~Job() override {
            if (!ended_) ++p_.jobsAbandoned;
        }
        int32_t pageWidth() override { return p_.width; }
        int32_t pageHeight() override { return p_.height; }
        int32_t charHeight() override { return p_.charHeight; }
        TextExtent textExtent(const std::string& text) override {
            TextExtent e{0, p_.charHeight};
            for (unsigned char c : text) {
                if ((c & 0xC0) != 0x80) e.width += p_.charWidth;  // one per code point
                auto tall = p_.tallChars.find(static_cast<char>(c));
                if (tall != p_.tallChars.end()) e.height = std::max(e.height, tall->second);
            }
            return e;
        }
        void textOut(int32_t x, int32_t y, const std::string& text) override {
            if (static_cast<int>(p_.printed.size()) == p_.failTextOutAt) throw PrintError("out of paper");
            p_.printed.push_back({page_, x, y, text});
        }
        void newPage() override { ++page_; }
        void end() override {
            ended_ = true;
            ++p_.jobsEnded;
            if (p_.failEnd) throw PrintError("spooler gone");
        }

    private:
        FakePrinter& p_;
        int page_ = 1;
        bool ended_ = false;
    };

    bool setup() override {
        ++setupShown;
        return setupAnswer;
    }
    std::unique_ptr<PrintJob> startJob(const std::string& name, int points) override {
        if (failStart) throw PrintError("no printer");
        ++jobsStarted;
        documentName = name;
        fontPoints = points;
        return std::make_unique<Job>(*this);
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& p : printed) out.push_back(p.text);
        return out;
    }
};

class FakeClock : public Clock {
public:
    LocalTimeText value{"12/15/2026", "4:12:58 PM"};
    LocalTimeText now() override { return value; }
};

// A web server as the catalogue download meets it: every request is recorded and stays under
// way until the test ends it, as the UI thread hears of it: with an answer, or with none (no
// connection, a refused certificate, the deadline).
class FakeHttp : public Http {
public:
    struct Request {
        std::string address, agent;
        std::size_t maxBytes = 0;
        int timeoutMs = 0;
        Done done;  // empty once ended
    };
    std::vector<Request> requests;
    void get(const std::string& address, const std::string& agent, std::size_t maxBytes, int timeoutMs,
             Done done) override {
        requests.push_back({address, agent, maxBytes, timeoutMs, std::move(done)});
    }
    bool underWay() const {
        return std::any_of(requests.begin(), requests.end(), [](const Request& r) { return bool(r.done); });
    }
    // Ends every download under way with this answer.
    void end(const std::optional<HttpAnswer>& answer) {
        for (std::size_t i = 0; i < requests.size(); ++i)
            if (Done done = std::exchange(requests[i].done, nullptr)) done(answer);
    }
};

// Windows as the views would run them. Showing the lock-area dialog activates it.
class FakeUi : public Ui {
public:
    App* app = nullptr;
    FakeDesktop* desktop = nullptr;  // told when a window is shown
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
    // What the user does while the About box is open; without a close of its own the user
    // presses "Close".
    std::function<void()> onAbout;
    int aboutShown = 0;
    // What the user does in the Shortcuts window once it is shown and activated, each click
    // through the window's error boundary; without a close of its own the user ends with the
    // close box.
    std::function<void(HotForm&)> onShortcuts;
    int shortcutsShown = 0;
    int desktopPictures = 0;
    // What the user picks in the open-file dialog; nothing: they cancel it.
    std::optional<std::string> chosenFile;
    int fileDialogsShown = 0;
    std::function<void()> onProcessMessages;
    int processMessagesCalls = 0;
    // Each time a window actually appeared or went: the window and whether it is visible now.
    std::vector<std::pair<WindowId, bool>> visibilityChanges;

    void create(WindowId w) override { createdWindows.insert(w); }
    bool created(WindowId w) const override { return createdWindows.count(w) != 0; }
    void show(WindowId w) override {
        if (!created(w)) throw std::logic_error("window not created");
        if (desktop) desktop->windowShown();
        bool wasVisible = isVisible(w);
        visibleWindows.insert(w);
        if (!wasVisible) visibilityChanges.emplace_back(w, true);
        if (w == WindowId::Main && !wasVisible) app->main.FormActivate();
        if (w == WindowId::RisiOkno && !wasVisible) app->highlight.FormActivate();
        if (w == WindowId::Detail && !wasVisible) app->detail.FormActivate();
    }
    void hide(WindowId w) override {
        if (visibleWindows.erase(w)) visibilityChanges.emplace_back(w, false);
    }
    bool isVisible(WindowId w) const override { return visibleWindows.count(w) != 0; }
    void bringToFront(WindowId) override {}
    void moveTo(WindowId w, Point p) override { positions[w] = p; }
    Point position(WindowId w) const override {
        auto it = positions.find(w);
        return it == positions.end() ? Point{} : it->second;
    }
    std::vector<WindowId> refreshed;  // every refresh asked for, in order
    void refresh(WindowId w) override { refreshed.push_back(w); }
    int showModal(WindowId w) override {
        if (w == WindowId::SelectWindow) return runPicker();
        if (w == WindowId::About) return runAbout();
        if (w == WindowId::Hot) return runShortcuts();
        visibleWindows.insert(w);
        int result = onModal ? onModal(w) : kModalCancel;
        visibleWindows.erase(w);
        return result;
    }
    int runShortcuts() {
        ++shortcutsShown;
        visibleWindows.insert(WindowId::Hot);
        app->hot.FormActivate();
        if (onShortcuts) app->Guard([&] { onShortcuts(app->hot); });
        if (app->hot.modalResult == kModalNone) app->hot.CloseBox();
        visibleWindows.erase(WindowId::Hot);
        return app->hot.modalResult;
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
    // As the About box's view runs it: shown and activated, then the user's turn.
    int runAbout() {
        ++aboutShown;
        visibleWindows.insert(WindowId::About);
        app->about.FormActivate();
        if (onAbout) onAbout();
        if (app->about.modalResult == kModalNone) app->about.xig1Click();
        visibleWindows.erase(WindowId::About);
        return app->about.modalResult;
    }
    void captureDesktop(WindowId) override { ++desktopPictures; }
    UnlockHintAnswer showUnlockHint(const UnlockHintLayout& layout) override {
        ++hintShown;
        lastHint = layout;
        trayEnabledDuringHint = trayEnabled;
        return hintAnswer;
    }
    std::optional<std::string> chooseProgramFile() override {
        ++fileDialogsShown;
        return chosenFile;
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
// Every hotkey slot set, Ctrl+Alt plus a letter each, as the lock scenarios seed Zorvane.set.
inline constexpr TShortCut kCtrlAltKeys = kCtrlBit | kAltBit;
inline constexpr TShortCut kEverySlotKey[] = {kCtrlAltKeys | 'I', kCtrlAltKeys | 'S', kCtrlAltKeys | 'L',
                                              kCtrlAltKeys | 'U', kCtrlAltKeys | 'P', kCtrlAltKeys | 'M',
                                              kCtrlAltKeys | 'F'};
inline constexpr const char* kEverySlotFile =
    "[Options]\r\nHotKey1=Ctrl+Alt+I\r\nHotKey2=Ctrl+Alt+S\r\nHotKey3=Ctrl+Alt+L\r\nHotKey4=Ctrl+Alt+U\r\n"
    "HotKey5=Ctrl+Alt+P\r\nHotKey6=Ctrl+Alt+M\r\nHotKey7=Ctrl+Alt+F\r\n";

class Harness {
public:
    TempFolder folder;
    FakeDesktop desktop;
    FakeWindowSystem windows;
    FakeUi ui;
    RefusableFileSystem fs;
    FakeRegistry registry;
    FakeShell shell;
    FakeHotkeys hotkeys;
    FakeKeyNames keyNames;
    FakePrinter printer;
    FakeClock clock;
    FakeHttp http;
    App app{desktop,
            windows,
            ui,
            fs,
            registry,
            shell,
            Links{"https://www.zorvane.example/", "https://www.zorvane.example/oapps/oapps.dat"},
            hotkeys,
            keyNames,
            printer,
            clock,
            http};

    // The system's reports of window moves, bound as the tray's view binds them. Each change of
    // the watched window, 0 for none.
    std::vector<WindowHandle> watches;
    bool reportsMoves = true;  // false: a system that never reports a move (Wine)
    // Each change of the watch of the window in front.
    std::vector<bool> frontWatches;

    Harness() {
        desktop.appData = folder.path();
        desktop.system = &windows;
        ui.app = &app;
        ui.desktop = &desktop;
        // A press reaches the slot's window, whose procedure guards the action.
        hotkeys.deliver = [this](int slot) { app.hot.HotKeyMessage(slot); };
        app.tray.TargetEvents.onChange = [this](WindowHandle w) { watches.push_back(w); };
        app.tray.TargetEvents.onFrontChange = [this](bool on) { frontWatches.push_back(on); };
    }

    // Another program moves or resizes one of its windows. While a window is watched the system
    // reports the move at once, as it reports every window of the watched one's program.
    void moveWindow(WindowHandle w, Rect r) {
        if (desktop.windows.count(w)) desktop.windows[w].rect = r;
        else windows.window(w).rect = r;
        if (reportsMoves && app.tray.TargetEvents.watched()) app.tray.TargetMoved(w);
    }

    std::string settingsFolder() const { return folder.path() + "/Zorvane"; }
    std::string settingsPath() const { return settingsFolder() + "/Zorvane.cfg"; }

    // Seeds the Settings file before start-up.
    void writeSettings(const std::string& text) {
        std::filesystem::create_directories(settingsFolder());
        std::ofstream(settingsPath(), std::ios::binary) << text;
    }
    std::string readSettings() const { return readFile(settingsPath()); }
    std::string hotkeyPath() const { return settingsFolder() + "/Zorvane.set"; }
    void writeHotkeys(const std::string& text) {
        std::filesystem::create_directories(settingsFolder());
        std::ofstream(hotkeyPath(), std::ios::binary) << text;
    }
    std::string readHotkeys() const { return readFile(hotkeyPath()); }
    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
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
        if (app.tray.Timer1.running()) app.tray.Timer1Timer();
        if (app.main.Timer1.enabled()) app.main.Timer1Timer();
    }
};

}  // namespace zorvane::testing
