/*
 * Reads and writes single keys of a settings file, and supplies the line parsing that the
 * whole-file document shares. A lookup reads the file afresh through the FileSystem, drops a UTF-8
 * mark, splits the text into views, finds the key's line and trims, cuts and unquotes its value. A
 * write finds the line the same way, then rebuilds the lines and replaces the whole file. Reads
 * answer a missing file or key with the default or nothing; a write returns false for what a line
 * cannot hold and throws SettingsWriteError when the file cannot be read or replaced.
 */
#include "core/ini_file.h"

#include <cctype>
#include <string_view>
#include <vector>

#include "core/ini_lines.h"

namespace zorvane {

using namespace ini_lines;

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Where a key sits: the index of its line, or where a new key of the section goes.
struct Location {
    bool sectionFound = false;
    std::optional<std::size_t> keyLine;
    std::size_t insertAt = 0;  // after the section's last non-blank line
};

// Only the first section of that name is searched, and the first matching key in it wins. For the
// lines [Options], a=1, a blank one and [B], a new key gets `insertAt` 2: under a=1, above the
// blank line.
Location Locate(const std::vector<std::string_view>& lines, std::string_view section, std::string_view key) {
    Location loc;
    bool inSection = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (auto name = SectionName(lines[i])) {
            if (inSection) break;  // the section ended
            if (SameIniName(*name, section)) {
                inSection = loc.sectionFound = true;
                loc.insertAt = i + 1;
            }
            continue;
        }
        if (!inSection) continue;
        if (!Trim(lines[i]).empty()) loc.insertAt = i + 1;
        if (auto kl = ParseKeyLine(lines[i]); kl && SameIniName(kl->key, key)) {
            loc.keyLine = i;
            break;
        }
    }
    return loc;
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

bool BlankAtEnd(std::string_view s) { return !s.empty() && (IsBlank(s.front()) || IsBlank(s.back())); }

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The value as a read of kMaxValueLength bytes leaves it. UTF-8 text drops the whole
// character the cut would split (at most three continuation bytes before its lead byte).
void CutToReadLength(std::string& value, ValueText text) {
    if (value.size() <= kMaxValueLength) return;
    // `value[cut]` is the first byte dropped. If it continues a character, the cut moves back to
    // that character's lead byte, so no half of it stays.
    std::size_t cut = kMaxValueLength;
    if (text == ValueText::Utf8)
        while (cut > kMaxValueLength - 3 && IsContinuationByte(value[cut])) --cut;
    value.resize(cut);
}

std::string KeyValueLine(std::string_view key, std::string_view value) {
    return std::string(key).append("=").append(value);
}

bool IsQuoted(std::string_view value) {
    return value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
}

}  // namespace

namespace ini_lines {

// The views point into `text`, which must outlive them. A final line break adds no empty line:
// "a\r\nb\n" gives a and b, and empty text gives no lines.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (nl == std::string_view::npos) break;
        text.remove_prefix(nl + 1);
    }
    return lines;
}

// The last line gets its CR LF too, and a file that had bare line feeds has them all changed by a
// write.
std::string JoinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) {
        out += l;
        out += "\r\n";
    }
    return out;
}

// "[ Options ] x" gives Options: what follows the bracket is ignored. Without a closing bracket
// the rest of the line is the name. [] gives an empty name, which still counts as a header.
std::optional<std::string_view> SectionName(std::string_view line) {
    std::string_view t = Trim(line);
    if (t.empty() || t.front() != '[') return std::nullopt;
    std::size_t close = t.find(']');
    return Trim(t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
}

// The first equals sign splits: a=b=c is key a with value b=c. The value stays untrimmed for
// ValueAsRead. Comment signs mean nothing here, so ;a=1 has the key ";a".
std::optional<KeyLine> ParseKeyLine(std::string_view line) {
    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    return KeyLine{Trim(line.substr(0, eq)), line.substr(eq + 1)};
}

// A closing bracket would end the section name early, an equals sign would cut the key short, and
// a leading [ would make the line a header. Of the value only line breaks matter here;
// ReadsBackWhole judges the rest.
bool FileCanHold(std::string_view section, std::string_view key, std::string_view value) {
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) return false;
    if (BlankAtEnd(section) || BlankAtEnd(key)) return false;
    if (section.find(']') != std::string::npos) return false;
    if (key.find('=') != std::string::npos || (!key.empty() && key.front() == '[')) return false;
    return true;
}

std::string_view WithoutBom(std::string_view text, bool* hadBom) {
    bool bom = text.starts_with(kUtf8Bom);
    if (hadBom) *hadBom = bom;
    return bom ? text.substr(kUtf8Bom.size()) : text;
}

// Trimming comes before unquoting, so blanks inside the quotes stay. `whole` is judged before the
// cut and counts the quotes.
IniValue ValueAsRead(std::string_view raw, ValueText text) {
    std::string value(Trim(raw));
    bool whole = value.size() <= kMaxWholeValueLength;
    CutToReadLength(value, text);
    // The profile API drops one pair of enclosing quotes.
    if (IsQuoted(value)) value = value.substr(1, value.size() - 2);
    return IniValue{std::move(value), whole};
}

}  // namespace ini_lines

// The casts are needed because std::tolower is undefined for most negative values, which bytes
// above 0x7F can be as plain char.
bool SameIniName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Mirrors ValueAsRead: a value it would trim, cut or unquote fails here. Empty text passes.
bool ReadsBackWhole(const std::string& value) {
    return value.size() <= kMaxWholeValueLength && !BlankAtEnd(value) && !IsQuoted(value);
}

// The whole text must be a number: blanks, a bare sign or prefix, and a signed hexadecimal such as
// -$10 give nothing.
std::optional<int32_t> ParseProfileInteger(const std::string& text) {
    if (text.empty()) return std::nullopt;
    std::size_t i = 0;
    int base = 10;
    bool negative = false;
    if (text[0] == '$') {
        base = 16;
        i = 1;
    } else if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        i = 2;
    } else if (text[0] == '+' || text[0] == '-') {
        negative = text[0] == '-';
        i = 1;
    }
    if (i >= text.size()) return std::nullopt;
    uint64_t value = 0;
    for (; i < text.size(); ++i) {
        int digit;
        char c = text[i];
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return std::nullopt;
        // The range check after each digit keeps `value` within 32 bits, so the next
        // multiplication cannot overflow 64.
        value = value * base + digit;
        // Hexadecimal takes the full 32 bits ($FFFFFFFF is -1); decimal must fit the signed range.
        if (base == 16 ? value > 0xFFFFFFFFull : value > (negative ? 0x80000000ull : 0x7FFFFFFFull))
            return std::nullopt;
    }
    // The sign is applied in 64 bits, so -2147483648 comes through although 2147483648 does not
    // fit int32_t.
    int64_t result = base == 16 ? static_cast<int32_t>(static_cast<uint32_t>(value)) : static_cast<int64_t>(value);
    if (negative) result = -result;
    return static_cast<int32_t>(result);
}

std::optional<IniValue> IniFile::find(std::string_view section, std::string_view key) {
    auto text = fs_.read(path_);
    if (!text) return std::nullopt;
    auto lines = SplitLines(WithoutBom(*text));
    Location loc = Locate(lines, section, key);
    if (!loc.keyLine) return std::nullopt;
    return ValueAsRead(ParseKeyLine(lines[*loc.keyLine])->value, text_);
}

int32_t IniFile::ReadInteger(std::string_view section, std::string_view key, int32_t def) {
    auto found = find(section, key);
    if (!found) return def;
    return ParseProfileInteger(found->text).value_or(def);
}

// Any integer but 0 is true; a word such as "true" is no integer and gives the default.
bool IniFile::ReadBool(std::string_view section, std::string_view key, bool def) {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

// The default is for a missing key or file only; an empty value comes back empty. An overlong
// value comes back cut, where ReadWholeString gives nothing.
std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) {
    auto found = find(section, key);
    return found ? found->text : std::string(def);
}

std::optional<std::string> IniFile::ReadWholeString(std::string_view section, std::string_view key) {
    auto found = find(section, key);
    if (!found || !found->whole) return std::nullopt;
    return found->text;
}

bool IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    // A line break would add or hide keys; such names would read as other names.
    if (!FileCanHold(section, key, value)) return false;
    std::optional<std::string> current = fs_.read(path_);
    // A file that is there but cannot be read must not be replaced by one holding a single key.
    if (!current && fs_.exists(path_)) throw SettingsWriteError(path_);
    bool hadBom = false;
    std::string_view old = WithoutBom(current ? std::string_view(*current) : std::string_view(), &hadBom);
    auto views = SplitLines(old);
    Location loc = Locate(views, section, key);
    std::vector<std::string> lines(views.begin(), views.end());
    if (loc.keyLine) {
        // The key keeps the file's spelling but loses the blanks around it: " Key = 1" becomes
        // Key=2 when 2 is written.
        lines[*loc.keyLine] = KeyValueLine(ParseKeyLine(views[*loc.keyLine])->key, value);
    } else if (loc.sectionFound) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(loc.insertAt), KeyValueLine(key, value));
    } else {
        lines.push_back(std::string("[").append(section).append("]"));
        lines.push_back(KeyValueLine(key, value));
    }
    // The mark stays: the file keeps the encoding its editor gave it.
    std::string text = hadBom ? std::string(kUtf8Bom) + JoinLines(lines) : JoinLines(lines);
    if (!fs_.replace(path_, text)) throw SettingsWriteError(path_);
    return true;
}

bool IniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
    return WriteString(section, key, std::to_string(value));
}

bool IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    return WriteString(section, key, value ? "1" : "0");
}

}  // namespace zorvane
