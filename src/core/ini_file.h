#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// Section and key names compare as the profile readers compare them: ASCII case ignored.
bool SameIniName(std::string_view a, std::string_view b);

// One section of a settings file, its lines as they stand (line ends aside).
struct IniSection {
    std::string name;                // as a reader takes it from the header
    std::string header;              // the header line itself
    std::vector<std::string> lines;  // up to the next header
};

// How a whole file's bytes hold its text. Without a byte-order mark the bytes are taken as
// they are (UTF-8, or an 8-bit code page read byte for byte); with one, as its encoding says:
// Notepad's "UTF-8 with BOM", or its "Unicode" (UTF-16, either byte order).
enum class FileEncoding { Plain, Utf8Bom, Utf16Le, Utf16Be };

// The text of a file's bytes, as UTF-8 without the mark; `encoding` says how they held it.
// Nothing for UTF-16 that is no text (an odd number of bytes, half of a surrogate pair).
std::optional<std::string> DecodeFileText(std::string_view bytes, FileEncoding* encoding);
// The bytes of a file holding `text` (UTF-8) in `encoding`, with its mark. Nothing when UTF-16
// is asked for and `text` is not valid UTF-8, so a file never mixes two encodings.
std::optional<std::string> EncodeFileText(std::string_view text, FileEncoding encoding);

// A larger file is not taken in: it is no settings file anyone wrote by hand, and reading it
// whole could take more memory than a 32-bit process can give.
inline constexpr std::size_t kMaxIniDocumentBytes = 1 << 20;

// A whole settings file split as the readers split it, for a model that keeps the file in
// memory and writes it back whole, with every line it does not own as it was.
struct IniDocument {
    FileEncoding encoding = FileEncoding::Plain;  // kept when the file is written again
    std::vector<std::string> preamble;            // the lines before the first section
    std::vector<IniSection> sections;  // in file order; a repeated name is a section of its own
};

// The file's bytes as a document; nothing when they are no text (DecodeFileText).
std::optional<IniDocument> ParseIniDocument(std::string_view fileBytes);

// A key's value as a read gives it: blanks at either end gone, cut at kMaxValueLength, one
// pair of enclosing quotes dropped; `whole` when it was shorter than a read takes.
struct IniValue {
    std::string text;
    bool whole = false;
};
// The first line of `section` holding `key`, read as IniFile reads it.
std::optional<IniValue> FindIniValue(const IniSection& section, const std::string& key,
                                     ValueText text = ValueText::Utf8);
// Whether the line sets `key` (names compared as the readers compare them).
bool IsIniKeyLine(std::string_view line, std::string_view key);
// Whether "key=value" under a header reads back as itself and surely whole: no line break,
// names as IniFile's writes take them, and a value that ReadsBackWhole.
bool IniLineHolds(const std::string& key, const std::string& value);

// One INI file in the Windows profile-file conventions, opened by path for one action.
// Every write goes straight to the disk (whole file replaced atomically).
class IniFile {
public:
    IniFile(FileSystem& fs, std::string path, ValueText text = ValueText::Utf8)
        : fs_(fs), path_(std::move(path)), text_(text) {}

    // Names and defaults are views: most callers pass literals, which then need no string.
    int32_t ReadInteger(std::string_view section, std::string_view key, int32_t def);
    bool ReadBool(std::string_view section, std::string_view key, bool def);
    std::string ReadString(std::string_view section, std::string_view key, std::string_view def);
    // The value when the file surely holds it whole; nothing when the key is missing or its
    // value reaches the read's length (it may have been cut). For what must match exactly.
    std::optional<std::string> ReadWholeString(std::string_view section, std::string_view key);

    // False, and the file untouched, when the file could not give the same names and value
    // back: a line break anywhere, a section name holding "]", a key holding "=" or starting
    // with "[", or a name with blanks at either end. Throws SettingsWriteError when the
    // system refuses the write.
    bool WriteInteger(std::string_view section, std::string_view key, int32_t value);
    bool WriteBool(std::string_view section, std::string_view key, bool value);
    bool WriteString(std::string_view section, std::string_view key, std::string_view value);

    // Every write has already reached the disk; kept so callers read as the conventions say.
    void UpdateFile() {}

    bool exists() { return fs_.exists(path_); }

    const std::string& path() const { return path_; }

private:
    std::optional<IniValue> find(std::string_view section, std::string_view key);

    FileSystem& fs_;
    std::string path_;
    ValueText text_;
};

}  // namespace zorvane
