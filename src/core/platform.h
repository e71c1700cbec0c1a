#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/geometry.h"

namespace zorvane {

// A top-level window of any process; 0 is none. Wide enough for every handle value.
using WindowHandle = uint64_t;

// One entry of the system's display-device list. The texts are the system's fixed-size fields
// as they come (up to 32 and 128 characters); whoever reads them cuts them at the first NUL.
struct DisplayDevice {
    std::string name;
    std::string description;
    uint32_t stateFlags = 0;
};
inline constexpr uint32_t kDisplayAttachedToDesktop = 1;

struct DisplayMode {
    int32_t width = 0, height = 0, bitsPerPixel = 0;
};

// The two 32-bit halves of a fixed file version: major.minor and release.build, 16 bits each.
struct FileVersion {
    uint32_t ms = 0, ls = 0;
};

// What the lock needs from the window system.
class Desktop {
public:
    virtual ~Desktop() = default;
    // Full bounds of each display monitor, in the order the system enumerates them.
    virtual std::vector<Rect> monitors() = 0;
    virtual int32_t primaryWidth() = 0;
    virtual int32_t primaryHeight() = 0;
    virtual Point cursorPos() = 0;
    // Puts the pointer there (the system keeps it inside a clip in force).
    virtual void setCursorPos(Point p) = 0;
    virtual void clipCursor(const Rect& r) = 0;
    virtual void releaseClip() = 0;
    // The rectangle the pointer is held to now, as the system reports it (clamped to the
    // screen; the whole screen when nothing holds it); nothing when it cannot be read.
    virtual std::optional<Rect> currentClip() = 0;
    // Nothing when the handle names no window.
    virtual std::optional<Rect> windowRect(WindowHandle w) = 0;
    // The window's client area (inside its title bar and borders) in screen pixels, as the
    // system reports it for the window; nothing when the handle names no window, an empty
    // rectangle while it is minimised.
    virtual std::optional<Rect> clientRect(WindowHandle w) = 0;
    // The device name of the monitor a point lies on (the nearest one for a point on none).
    virtual std::string monitorDeviceAt(Point p) = 0;
    // The full bounds of the monitor with this device name now; nothing once it is gone.
    virtual std::optional<Rect> monitorBounds(const std::string& device) = 0;
    virtual bool isWindowVisible(WindowHandle w) = 0;
    // The window's thread is in the system's move/size loop: the user is dragging or sizing it.
    virtual bool inMoveSizeLoop(WindowHandle w) = 0;
    // The user's local application-data folder; empty when the shell cannot name it.
    virtual std::string localAppDataFolder() = 0;
    virtual std::string executablePath() = 0;
    virtual void sleep(int milliseconds) = 0;
    // Display device `index` of the system's list; nothing when the query fails.
    virtual std::optional<DisplayDevice> displayDevice(int index) = 0;
    // The current mode of the named display device; nothing when it cannot be read.
    virtual std::optional<DisplayMode> displayMode(const std::string& deviceName) = 0;
    // The fixed file version of the file's version record; nothing without a record.
    virtual std::optional<FileVersion> fileVersion(const std::string& path) = 0;
};

// The per-user Run key.
class Registry {
public:
    virtual ~Registry() = default;
    // False when the key cannot be opened (nothing is written); throws ShownError when the
    // write itself is refused.
    virtual bool writeRunValue(const std::string& name, const std::string& data) = 0;
    // Opening or deleting failures are ignored, a missing value included.
    virtual void deleteRunValue(const std::string& name) = 0;
};

class Shell {
public:
    virtual ~Shell() = default;
    // Hands a web address to the user's browser; false when the shell could not.
    virtual bool openAddress(const std::string& address) = 0;
    // Opens the file's folder in the shell's browser with the file selected; false when
    // the shell could not.
    virtual bool openFolderAndSelect(const std::string& path) = 0;
};

// System-wide hotkeys, one registration per slot (1 to 7), each through a window of its own,
// so every slot may use the same identifier. A press reaches the slot's action as a window
// message on the user-interface thread.
class Hotkeys {
public:
    virtual ~Hotkeys() = default;
    // Registers the slot's combination (TShortCut form); false when the system refuses it,
    // because another program or another slot holds it.
    virtual bool registerHotKey(int slot, uint16_t shortCut) = 0;
    virtual void unregisterHotKey(int slot) = 0;
    // Whether the key (a virtual-key code) is held down now, whichever program has the keyboard.
    virtual bool isKeyDown(uint8_t virtualKey) = 0;
};

// The current local date and time as the user's regional settings write them.
struct LocalTimeText {
    std::string shortDate, longTime;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalTimeText now() = 0;
};

// The printer refused output; the job is still closed.
class PrintError : public Error {
public:
    using Error::Error;
};

struct TextExtent {
    int32_t width = 0, height = 0;
};

// The printable area of an open print job, in printer pixels, with its font selected.
class PrintCanvas {
public:
    virtual ~PrintCanvas() = default;
    virtual int32_t pageWidth() = 0;
    virtual int32_t pageHeight() = 0;
    // The font's character height.
    virtual int32_t charHeight() = 0;
    virtual TextExtent textExtent(const std::string& text) = 0;
    // Both throw PrintError when the printer refuses.
    virtual void textOut(int32_t x, int32_t y, const std::string& text) = 0;
    virtual void newPage() = 0;
};

class PrintJob : public PrintCanvas {
public:
    // Ends the job and hands it to the printer; PrintError when refused. A job that is
    // destroyed without being ended is abandoned.
    virtual void end() = 0;
};

class Printer {
public:
    virtual ~Printer() = default;
    // The system's printer set-up dialog; false when the user cancels it.
    virtual bool setup() = 0;
    // A job on the printer chosen last, in its default font face at this size; PrintError
    // when the job cannot start.
    virtual std::unique_ptr<PrintJob> startJob(const std::string& documentName, int fontPoints) = 0;
};

// What a web server answered: its status code and the body as it came.
struct HttpAnswer {
    int32_t status = 0;
    std::string body;
};

class Http {
public:
    // Called once on the UI thread, after get has returned, with the answer or nothing.
    using Done = std::function<void(std::optional<HttpAnswer>)>;

    virtual ~Http() = default;
    // Starts a plain GET of an https address that bypasses every cache, sent with this agent
    // name and nothing of the user's (no cookies, no credentials); the server's certificate is
    // checked as the system checks it. Returns at once: the download runs by itself, and `done`
    // hears how it ended. Reading stops once the body is longer than maxBytes. Nothing when no
    // whole answer came within timeoutMs: no connection, a refused certificate, a redirect away
    // from https, a transfer cut short, a body whose end cannot be told (no length it came up
    // to), or the deadline passed; the connection is closed then.
    virtual void get(const std::string& address, const std::string& agent, std::size_t maxBytes, int timeoutMs,
                     Done done) = 0;
};

// A message timer of a window: the model holds its state, the view binds it to the system.
// The lock switches it with setEnabled; the program rules keep it running besides, so the
// lock's own state (enabled) stays as it was while the view runs it (running).
class Timer {
public:
    explicit Timer(int intervalMs) : interval_(intervalMs) {}
    void setEnabled(bool on) {
        if (on == enabled_) return;
        enabled_ = on;
        if (onChange) onChange(running());
    }
    bool enabled() const { return enabled_; }
    void keepRunning(bool on) {
        if (on == kept_) return;
        bool was = running();
        kept_ = on;
        if (was != running() && onChange) onChange(running());
    }
    bool running() const { return enabled_ || kept_; }
    int interval() const { return interval_; }
    // A running timer goes on at the new interval.
    void setInterval(int ms) {
        if (ms == interval_) return;
        interval_ = ms;
        if (running() && onChange) onChange(true);
    }
    // Whether the view's timer runs now; true also tells it to take the interval afresh.
    std::function<void(bool)> onChange;

private:
    int interval_;
    bool enabled_ = false;
    bool kept_ = false;
};

// The window whose moves the model wants reported at once, where the system reports them: the
// model names it, the view binds it to the system's event hook and hands every report back.
// Reports may name other windows of the same program; a system that reports nothing leaves
// the model to its timer.
class WindowEvents {
public:
    void watch(WindowHandle target) {
        if (target == watched_) return;
        watched_ = target;
        if (onChange) onChange(target);
    }
    void stopWatching() { watch(0); }
    WindowHandle watched() const { return watched_; }
    std::function<void(WindowHandle)> onChange;  // the window now watched, 0 for none

    // The window in front, watched while program rules may hold the pointer: the view reports
    // each change of it (and a minimised window) at once, where the system reports them.
    void watchFront(bool on) {
        if (on == front_) return;
        front_ = on;
        if (onFrontChange) onFrontChange(on);
    }
    bool watchingFront() const { return front_; }
    std::function<void(bool)> onFrontChange;

private:
    WindowHandle watched_ = 0;
    bool front_ = false;
};

// The mouse's raw motion, taken only while the model wants it: the view registers for it (and
// removes the registration) on each change, and hands every report back to the tray form.
class RawMouse {
public:
    void want(bool on) {
        if (on == on_) return;
        on_ = on;
        if (onChange) onChange(on);
    }
    bool wanted() const { return on_; }
    std::function<void(bool)> onChange;

private:
    bool on_ = false;
};

}  // namespace zorvane
