#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/geometry.h"

namespace zorvane {

// A top-level window of any process; 0 is none. Wide enough for every handle value.
using WindowHandle = uint64_t;

// What the lock needs from the window system.
class Desktop {
public:
    virtual ~Desktop() = default;
    // Full bounds of each display monitor, in the order the system enumerates them.
    virtual std::vector<Rect> monitors() = 0;
    virtual int32_t primaryWidth() = 0;
    virtual int32_t primaryHeight() = 0;
    virtual Point cursorPos() = 0;
    virtual void clipCursor(const Rect& r) = 0;
    virtual void releaseClip() = 0;
    // Nothing when the handle names no window.
    virtual std::optional<Rect> windowRect(WindowHandle w) = 0;
    virtual bool isWindowVisible(WindowHandle w) = 0;
    // The user's local application-data folder; empty when the shell cannot name it.
    virtual std::string localAppDataFolder() = 0;
    virtual std::string executablePath() = 0;
    virtual void sleep(int milliseconds) = 0;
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
    virtual void openAddress(const std::string& address) = 0;
    // Opens the file's folder in the shell's browser with the file selected; false when
    // the shell could not.
    virtual bool openFolderAndSelect(const std::string& path) = 0;
};

// What a web server answered: its status code and the body as it came.
struct HttpAnswer {
    int32_t status = 0;
    std::string body;
};

class Http {
public:
    virtual ~Http() = default;
    // A plain GET that bypasses every cache, sent with this agent name; the server's
    // certificate is checked as the system checks it. Reading stops once the body is longer
    // than maxBytes. Nothing when no whole answer came within timeoutMs: no connection, a
    // refused certificate, a transfer cut short, or the deadline passed.
    virtual std::optional<HttpAnswer> get(const std::string& address, const std::string& agent,
                                          std::size_t maxBytes, int timeoutMs) = 0;
};

// A message timer of a window: the model holds its state, the view binds it to the system.
class Timer {
public:
    explicit Timer(int intervalMs) : interval_(intervalMs) {}
    void setEnabled(bool on) {
        if (on == enabled_) return;
        enabled_ = on;
        if (onChange) onChange(on);
    }
    bool enabled() const { return enabled_; }
    int interval() const { return interval_; }
    std::function<void(bool)> onChange;

private:
    int interval_;
    bool enabled_ = false;
};

}  // namespace zorvane
