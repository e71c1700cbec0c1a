#pragma once
// A simulated set of top-level windows and the views around the window picker.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/picker.h"
#include "core/window_list.h"

namespace zorvane::testing {

struct FakeTopWindow {
    WindowHandle handle = 0;
    std::string title;
    std::string className = "AppWindow";
    bool visible = true;
    uint32_t pid = 4242;
    Rect rect{100, 100, 500, 400};
    ShowState show = ShowState::Normal;
    std::string exePath = "C:\\Apps\\app.exe";  // empty: the process refuses access
    IconHandle largeIcon = 0;
    WindowHandle parent = 0;  // a child window of that one; 0 for a top-level window
    // Hidden once its visibility has been asked this often; -1 never.
    int hideAfterVisibilityQueries = -1;
    bool failTitle = false;  // the title query throws
    bool failRect = false;   // the rectangle query throws
    int visibilityQueries = 0;
};

class FakeWindowSystem : public WindowSystem {
public:
    std::vector<FakeTopWindow> windows;  // in enumeration order
    std::map<std::string, IconHandle> exeIcons{{"C:\\Apps\\app.exe", 9001}};
    bool printing = true;
    bool failEnumeration = false;
    WindowHandle foreground = 0;  // the window the user works in; 0 for none
    std::vector<std::string>* journal = nullptr;

    // A visible window with its own icon.
    FakeTopWindow& add(WindowHandle h, std::string title) {
        FakeTopWindow w;
        w.handle = h;
        w.title = std::move(title);
        w.largeIcon = 1000 + h;
        windows.push_back(w);
        return windows.back();
    }
    // Windows titled "Window 000" upwards with handles from 1, enumerated last to first, so
    // that their order can only come from the sort.
    void addNumbered(int count) {
        for (int i = count - 1; i >= 0; --i) {
            char title[16];
            std::snprintf(title, sizeof title, "Window %03d", i);
            add(static_cast<WindowHandle>(i + 1), title);
        }
    }
    FakeTopWindow& window(WindowHandle h) {
        auto it = std::find_if(windows.begin(), windows.end(), [h](const FakeTopWindow& w) { return w.handle == h; });
        if (it == windows.end()) throw std::logic_error("no such fake window");
        return *it;
    }
    void destroy(WindowHandle h) {
        std::erase_if(windows, [h](const FakeTopWindow& w) { return w.handle == h || w.parent == h; });
        if (foreground == h) foreground = 0;  // nothing takes the front by itself
    }

    std::vector<WindowHandle> topLevelWindows() override {
        if (failEnumeration) throw std::runtime_error("enumeration");
        std::vector<WindowHandle> out;
        for (const FakeTopWindow& w : windows)
            if (w.parent == 0) out.push_back(w.handle);
        return out;
    }
    std::vector<WindowHandle> childWindows(WindowHandle h) override {
        std::vector<WindowHandle> out;
        for (const FakeTopWindow& w : windows)
            if (h != 0 && w.parent == h) out.push_back(w.handle);
        return out;
    }
    // A child window of `parent`, listed after it; the queries answer for it as for any window.
    FakeTopWindow& addChild(WindowHandle parent, WindowHandle h, std::string className) {
        FakeTopWindow& w = add(h, "");
        w.parent = parent;
        w.className = std::move(className);
        w.largeIcon = 0;
        return w;
    }
    std::string className(WindowHandle h) override {
        FakeTopWindow* w = find(h);
        return w ? w->className : std::string();
    }
    std::string windowTitle(WindowHandle h) override {
        FakeTopWindow* w = find(h);
        if (w && w->failTitle) throw std::runtime_error("title");
        return w ? w->title : std::string();
    }
    bool isWindowVisible(WindowHandle h) override {
        note("visible? " + std::to_string(h));
        FakeTopWindow* w = find(h);
        if (!w) return false;
        bool v = w->visible;
        if (++w->visibilityQueries == w->hideAfterVisibilityQueries) w->visible = false;
        return v;
    }
    uint32_t processId(WindowHandle h) override {
        FakeTopWindow* w = find(h);
        return w ? w->pid : 0;
    }
    bool isWindow(WindowHandle h) override { return find(h) != nullptr; }
    std::optional<Rect> windowRect(WindowHandle h) override {
        note("rect " + std::to_string(h));
        FakeTopWindow* w = find(h);
        if (!w) return std::nullopt;
        if (w->failRect) throw std::runtime_error("rect");
        return w->rect;
    }
    ShowState showState(WindowHandle h) override {
        FakeTopWindow* w = find(h);
        return w ? w->show : ShowState::Normal;
    }
    std::string executablePath(WindowHandle h) override {
        FakeTopWindow* w = find(h);
        return w ? w->exePath : std::string();
    }
    WindowHandle foregroundWindow() override { return foreground; }
    bool offersWindowPrinting() override { return printing; }
    IconHandle largeIcon(WindowHandle h) override {
        FakeTopWindow* w = find(h);
        return w ? w->largeIcon : 0;
    }
    IconHandle executableIcon(const std::string& path) override {
        auto it = exeIcons.find(path);
        return it == exeIcons.end() ? 0 : it->second;
    }

private:
    FakeTopWindow* find(WindowHandle h) {
        auto it = std::find_if(windows.begin(), windows.end(), [h](const FakeTopWindow& w) { return w.handle == h; });
        return it == windows.end() ? nullptr : &*it;
    }
    void note(const std::string& s) {
        if (journal) journal->push_back(s);
    }
};

// The picker's and the highlight window's views, recording what they were told.
class FakePickerHost : public PickerHost {
public:
    Rect monitor{0, 0, 1920, 1080};
    int pumps = 0;
    std::function<void()> onPump;  // a message that arrives while messages are processed
    std::vector<int> closes;
    std::vector<Point> placements;
    int toFront = 0;
    int refreshes = 0;
    int highlightShows = 0;
    std::vector<int> sleeps;
    std::vector<std::string> openedFolders;
    bool folderThrows = false;
    HighlightForm* highlight = nullptr;  // activated when shown, as the system does
    std::vector<std::string>* journal = nullptr;

    void processMessages() override {
        ++pumps;
        if (onPump) onPump();
    }
    Rect firstMonitor() override { return monitor; }
    void bringPickerToFront() override { ++toFront; }
    void placePicker(Point p) override { placements.push_back(p); }
    void refreshPicker() override { ++refreshes; }
    void closePicker(int modalResult) override { closes.push_back(modalResult); }
    void captureDesktop() override { note("capture"); }
    void setHighlightVisible(bool on) override {
        note(on ? "show" : "hide");
        if (!on) return;
        ++highlightShows;
        if (highlight) highlight->FormActivate();
    }
    void sleep(int ms) override {
        note("sleep " + std::to_string(ms));
        sleeps.push_back(ms);
    }
    bool openFolderAndSelect(const std::string& path) override {
        if (folderThrows) throw std::runtime_error("shell");
        openedFolders.push_back(path);
        return true;
    }

private:
    void note(const std::string& s) {
        if (journal) journal->push_back(s);
    }
};

// A picker over a fake window system, wired as the application wires it.
struct PickerRig {
    FakeWindowSystem ws;
    FakePickerHost host;
    int32_t diag = 0;
    HighlightForm highlight{host};
    PickerForm picker{ws, host, highlight, diag};

    PickerRig() {
        host.highlight = &highlight;
        picker.FormCreate();
    }
    // Handles of the cards a user can see, top to bottom.
    std::vector<WindowHandle> shownWindows() const {
        std::vector<WindowHandle> out;
        for (const WindowCard& c : picker.cards)
            if (c.visible) out.push_back(c.window);
        return out;
    }
};

}  // namespace zorvane::testing
