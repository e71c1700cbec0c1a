#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "core/errors.h"
#include "core/filesystem.h"

namespace zorvane {

// Raised when the system refuses a settings write; the handler that wrote is abandoned
// and the text is shown in the standard error box.
class SettingsWriteError : public ShownError {
public:
    explicit SettingsWriteError(const std::string& path) : ShownError("Unable to write to " + path) {}
};

// Longest value text a read takes, as the profile API's buffer.
inline constexpr std::size_t kMaxValueLength = 2047;

// A value that fills a read's buffer may have been cut: only a shorter one is surely whole.
inline constexpr std::size_t kMaxWholeValueLength = kMaxValueLength - 1;

// Whether `value`, once written, reads back as itself and surely whole: short enough, no blank
// at either end, not enclosed in a pair of quotes.
bool ReadsBackWhole(const std::string& value);

// Integer text as profile readers take it: optional sign and decimal digits, or "0x" / "$"
// followed by hexadecimal digits (no sign before those); anything else yields nothing.
std::optional<int32_t> ParseProfileInteger(const std::string& text);

// How the bytes of a value are read: settings files hold UTF-8, so a value cut at
// kMaxValueLength ends on a character boundary; 8-bit code-page text is cut at the byte.
enum class ValueText { Utf8, SingleByte };

// One INI file in the Windows profile-file conventions, opened by path for one action.
// Every write goes straight to the disk (whole file replaced atomically).
class IniFile {
public:
    IniFile(FileSystem& fs, std::string path, ValueText text = ValueText::Utf8)
        : fs_(fs), path_(std::move(path)), text_(text) {}

    int32_t ReadInteger(const std::string& section, const std::string& key, int32_t def);
    bool ReadBool(const std::string& section, const std::string& key, bool def);
    std::string ReadString(const std::string& section, const std::string& key, const std::string& def);
    // The value when the file surely holds it whole; nothing when the key is missing or its
    // value reaches the read's length (it may have been cut). For what must match exactly.
    std::optional<std::string> ReadWholeString(const std::string& section, const std::string& key);

    // False, and the file untouched, when the file could not give the same names and value
    // back: a line break anywhere, a section name holding "]", a key holding "=" or starting
    // with "[", or a name with blanks at either end. Throws SettingsWriteError when the
    // system refuses the write.
    bool WriteInteger(const std::string& section, const std::string& key, int32_t value);
    bool WriteBool(const std::string& section, const std::string& key, bool value);
    bool WriteString(const std::string& section, const std::string& key, const std::string& value);

    // Every write has already reached the disk; kept so callers read as the conventions say.
    void UpdateFile() {}

    const std::string& path() const { return path_; }

private:
    struct Found {
        std::string text;  // as a read gives it
        bool whole;        // shorter than a read takes
    };
    std::optional<Found> find(const std::string& section, const std::string& key);

    FileSystem& fs_;
    std::string path_;
    ValueText text_;
};

}  // namespace zorvane
