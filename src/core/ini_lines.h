#pragma once
// The line-level pieces the settings reader and its whole-file side share; no part of the
// public settings API.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ini_file.h"

namespace zorvane::ini_lines {

// Notepad's "UTF-8 with BOM" starts the file with these; they are no part of the first line.
inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The lines of `text`, each without its LF and a CR before it; views into `text`.
std::vector<std::string_view> SplitLines(std::string_view text);
// The lines, each ended by CR LF.
std::string JoinLines(const std::vector<std::string>& lines);
// "[name]" -> name; nothing for other lines.
std::optional<std::string_view> SectionName(std::string_view line);

struct KeyLine {
    std::string_view key, value;
};
std::optional<KeyLine> ParseKeyLine(std::string_view line);

// Whether "[section]" and "key=value" lines read back as the same names and value (a value's
// own blanks, quotes and length aside, which only change what this key reads).
bool FileCanHold(std::string_view section, std::string_view key, std::string_view value);
// The file's text without a leading byte-order mark; `hadBom` says whether there was one.
std::string_view WithoutBom(std::string_view text, bool* hadBom = nullptr);
// The value text after "=" as a read gives it.
IniValue ValueAsRead(std::string_view raw, ValueText text);

}  // namespace zorvane::ini_lines
