#pragma once
#include "core/filesystem.h"
#include "core/platform.h"

namespace zorvane::win {

class WinDesktop : public Desktop {
public:
    std::vector<Rect> monitors() override;
    int32_t primaryWidth() override;
    int32_t primaryHeight() override;
    Point cursorPos() override;
    void setCursorPos(Point p) override;
    void clipCursor(const Rect& r) override;
    void releaseClip() override;
    std::optional<Rect> currentClip() override;
    std::optional<Rect> windowRect(WindowHandle w) override;
    std::optional<Rect> clientRect(WindowHandle w) override;
    std::string monitorDeviceAt(Point p) override;
    std::optional<Rect> monitorBounds(const std::string& device) override;
    bool isWindowVisible(WindowHandle w) override;
    bool inMoveSizeLoop(WindowHandle w) override;
    std::string localAppDataFolder() override;
    std::string executablePath() override;
    void sleep(int milliseconds) override;
    std::optional<DisplayDevice> displayDevice(int index) override;
    std::optional<DisplayMode> displayMode(const std::string& deviceName) override;
    std::optional<FileVersion> fileVersion(const std::string& path) override;
};

class WinFileSystem : public FileSystem {
public:
    std::optional<std::string> read(const std::string& path) override;
    std::optional<std::string> readAtMost(const std::string& path, std::size_t limit) override;
    bool replace(const std::string& path, const std::string& content) override;
    bool exists(const std::string& path) override;
    bool directoryExists(const std::string& path) override;
    bool createDirectory(const std::string& path) override;
    std::string lastErrorText() override;

private:
    unsigned long lastError_ = 0;  // of the last refused replace
};

class WinRegistry : public Registry {
public:
    bool writeRunValue(const std::string& name, const std::string& data) override;
    void deleteRunValue(const std::string& name) override;
};

class WinShell : public Shell {
public:
    WinShell() = default;
    ~WinShell() override;
    WinShell(const WinShell&) = delete;
    WinShell& operator=(const WinShell&) = delete;

    bool openAddress(const std::string& address) override;
    bool openFolderAndSelect(const std::string& path) override;

private:
    // The shell may talk COM on this thread (a folder window, a handler for an address). The
    // apartment is entered at the first such call rather than at start-up, so COM's DLLs stay
    // unloaded until then; it is left when this goes, after every window.
    void EnterApartment();
    bool inApartment_ = false;
    bool triedApartment_ = false;
};

}  // namespace zorvane::win
