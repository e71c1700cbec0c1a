/*
 * Decides which web addresses are well formed, makes the settings folder, answers the App's
 * questions about monitors and passes the picker's requests on to the ui, desktop and shell. An
 * address is split into scheme, authority and tail, and each piece must pass its own check before
 * the whole is accepted. The monitor methods ask the desktop afresh on each call, so they keep no
 * copy that could go stale when a monitor is attached or removed.
 */
#include "core/app.h"

#include <algorithm>
#include <cctype>
#include <string_view>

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

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsUnreserved(char c) { return IsAsciiLetter(c) || IsDigit(c) || c == '-' || c == '.' || c == '_' || c == '~'; }
bool IsSubDelim(char c) { return std::string_view("!$&'()*+,;=").find(c) != std::string_view::npos; }

// Every character is one a URI may hold, and each "%" starts an escape of two hex digits. This
// keeps out blanks, control characters, quotes, "<", ">", "\\", "^", "`", "{", "|", "}" and
// everything beyond ASCII: the browser gets the address on its command line.
bool OnlyUriCharacters(std::string_view s, std::string_view alsoAllowed) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '%') {
            // Both hex digits must lie inside the string: "%4" at the end is refused, while "%41"
            // passes with i + 2 = 2 below the size of 3. The size test comes first so that s[i +
            // 1] and s[i + 2] are never read past the end.
            if (i + 2 >= s.size() || !IsHexDigit(s[i + 1]) || !IsHexDigit(s[i + 2])) return false;
            i += 2;
        } else if (!IsUnreserved(c) && !IsSubDelim(c) && alsoAllowed.find(c) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

// "//" authority: host [":" port], the host a name or a bracketed IPv6 literal. No user
// information: "https://bank.example@evil.example/" reads as the bank to a person and goes to
// the other host, and a browser may offer to log on with it.
bool WellFormedAuthority(std::string_view authority) {
    if (authority.find('@') != std::string_view::npos) return false;
    std::string_view port;
    if (!authority.empty() && authority.front() == '[') {
        std::size_t close = authority.find(']');
        // A close of 1 is "[]", a literal with nothing in it.
        if (close == std::string_view::npos || close == 1) return false;
        if (!OnlyUriCharacters(authority.substr(1, close - 1), ":")) return false;
        authority.remove_prefix(close + 1);
        // Only a port may follow the bracket, so "[::1]x" is refused and "[::1]:80" goes on with
        // port "80".
        if (!authority.empty() && authority.front() != ':') return false;
        port = authority.empty() ? authority : authority.substr(1);
    } else {
        std::size_t colon = authority.find(':');
        // With no colon the count is npos and the host is the whole authority.
        std::string_view host = authority.substr(0, colon);
        if (host.empty() || !OnlyUriCharacters(host, "")) return false;
        if (colon != std::string_view::npos) port = authority.substr(colon + 1);
    }
    // A port is digits only; an absent or empty one passes, since the loop then has nothing to
    // refuse.
    for (char c : port)
        if (!IsDigit(c)) return false;
    return true;
}

// "scheme://" with a well-formed authority, then path, query and fragment of URI characters.
bool IsWellFormedAddress(std::string_view address, std::string_view scheme) {
    // The lower bound keeps the reads of address[i] and the substr below in range: for "https" at
    // least 8 characters are needed.
    if (address.size() < scheme.size() + 3 || address.size() > kMaxWebAddressLength) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(address[i])) != scheme[i]) return false;
    if (address.substr(scheme.size(), 3) != "://") return false;
    std::string_view rest = address.substr(scheme.size() + 3);
    std::size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    std::string_view tail = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    return WellFormedAuthority(authority) && OnlyUriCharacters(tail, ":/?#[]@");
}

}  // namespace

bool IsWebAddress(const std::string& address) {
    // The "http" check does not let a malformed https address in: after "http" it finds "s:/"
    // instead of "://".
    return IsWellFormedAddress(address, "https") || IsWellFormedAddress(address, "http");
}

bool IsHttpsAddress(const std::string& address) { return IsWellFormedAddress(address, "https"); }

std::string MakeSettingsDir(const std::string& base, FileSystem& fs, int32_t& diagCode) {
    std::string dir = base;
    if (dir.empty() || dir.back() != '\\') dir += '\\';
    std::string folder = dir + "Zorvane";
    // A failure is only recorded in diagCode, and the path is returned all the same. A base of
    // "C:\Data" gives "C:\Data\Zorvane\".
    if (!fs.directoryExists(folder) && !fs.createDirectory(folder)) diagCode = kDiagSettingsFolder;
    return folder + "\\";
}

std::optional<Rect> App::MonitorRect(int index) {
    auto monitors = desktop.monitors();
    // The index counts from 0. Negative values are refused before the cast, which would turn them
    // into huge unsigned numbers.
    if (index < 0 || static_cast<std::size_t>(index) >= monitors.size()) return std::nullopt;
    return monitors[static_cast<std::size_t>(index)];
}

int32_t App::SumOfMonitorWidths() {
    int32_t sum = 0;
    // This is a plain sum, not the width of the bounding box: two monitors of 1920 give 3840 even
    // when one stands above the other.
    for (const Rect& m : desktop.monitors()) sum += m.width();
    return sum;
}

int32_t App::TallestMonitor() {
    int32_t tallest = 0;
    for (const Rect& m : desktop.monitors()) tallest = std::max(tallest, m.height());
    return tallest;
}

Rect App::VirtualScreen() { return clip.screen(); }

void AppPickerHost::processMessages() { app_.ui.processMessages(); }

Rect AppPickerHost::firstMonitor() {
    auto monitors = app_.desktop.monitors();
    // With no monitor listed, the primary screen's size at (0, 0) stands in, so that front() is
    // never called on an empty list.
    if (monitors.empty()) return Rect{0, 0, app_.desktop.primaryWidth(), app_.desktop.primaryHeight()};
    return monitors.front();
}

void AppPickerHost::bringPickerToFront() { app_.ui.bringToFront(WindowId::SelectWindow); }

void AppPickerHost::placePicker(Point topLeft) { app_.ui.moveTo(WindowId::SelectWindow, topLeft); }

void AppPickerHost::refreshPicker() { app_.ui.refresh(WindowId::SelectWindow); }

// Nothing is hidden or destroyed here; setting the result is what ends the modal loop.
void AppPickerHost::closePicker(int result) { modalResult = result; }

void AppPickerHost::captureDesktop() { app_.ui.captureDesktop(WindowId::RisiOkno); }

void AppPickerHost::setHighlightVisible(bool on) {
    if (on) app_.ui.show(WindowId::RisiOkno);
    else app_.ui.hide(WindowId::RisiOkno);
}

void AppPickerHost::sleep(int milliseconds) { app_.desktop.sleep(milliseconds); }

bool AppPickerHost::openFolderAndSelect(const std::string& path) { return app_.shell.openFolderAndSelect(path); }

}  // namespace zorvane
