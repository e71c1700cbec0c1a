// The whole-file side of the settings reader: a file kept as its sections and lines, for lists
// that own a file of their own. Apart from ini_file.cpp so an exe that keeps no such list does
// not carry it.
#include <string>
#include <vector>

#include "core/ini_file.h"
#include "core/ini_lines.h"

namespace zorvane {

using namespace ini_lines;

IniDocument ParseIniDocument(std::string_view fileText) {
    IniDocument doc;
    for (std::string_view line : SplitLines(WithoutBom(fileText, &doc.bom))) {
        if (auto name = SectionName(line)) {
            doc.sections.push_back(IniSection{std::string(*name), std::string(line), {}});
            continue;
        }
        (doc.sections.empty() ? doc.preamble : doc.sections.back().lines).emplace_back(line);
    }
    return doc;
}

std::optional<IniValue> FindIniValue(const IniSection& section, const std::string& key, ValueText text) {
    for (const std::string& line : section.lines)
        if (auto kl = ParseKeyLine(line); kl && SameIniName(kl->key, key)) return ValueAsRead(kl->value, text);
    return std::nullopt;
}

bool IsIniKeyLine(std::string_view line, std::string_view key) {
    auto kl = ParseKeyLine(line);
    return kl && SameIniName(kl->key, key);
}

bool IniLineHolds(const std::string& key, const std::string& value) {
    return FileCanHold("Section", key, value) && ReadsBackWhole(value);
}

std::optional<IniDocument> IniFile::ReadDocument() {
    std::optional<std::string> text = fs_.read(path_);
    if (!text) return std::nullopt;
    return ParseIniDocument(*text);
}

}  // namespace zorvane
