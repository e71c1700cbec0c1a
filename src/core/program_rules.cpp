#include "core/program_rules.h"

#include <algorithm>

#include "core/window_list.h"

namespace zorvane {
namespace {

constexpr const char* kOptionsSection = "Options";
constexpr const char* kAnyFullScreenKey = "AnyFullScreen";
constexpr const char* kExeKey = "Exe";
constexpr const char* kHoldKey = "Hold";
constexpr const char* kOnKey = "On";
constexpr std::string_view kRulePrefix = "Program";

// "Program" and a number, letter case ignored.
bool IsRuleSectionName(std::string_view name) {
    if (name.size() <= kRulePrefix.size() || !SameIniName(name.substr(0, kRulePrefix.size()), kRulePrefix))
        return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(kRulePrefix.size()), name.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// The section's lines without those setting one of `keys`.
std::vector<std::string> LinesWithout(const std::vector<std::string>& lines, std::initializer_list<const char*> keys) {
    std::vector<std::string> out;
    for (const std::string& line : lines)
        if (std::none_of(keys.begin(), keys.end(), [&](const char* key) { return IsIniKeyLine(line, key); }))
            out.push_back(line);
    return out;
}

bool ReadBool(const IniSection& section, const char* key, bool def) {
    std::optional<IniValue> v = FindIniValue(section, key);
    if (!v) return def;
    return ParseProfileInteger(v->text).value_or(def ? 1 : 0) != 0;
}

// The rule a section states; nothing when it states none the file could give back as it is.
std::optional<ProgramRule> ReadRule(const IniSection& section) {
    std::optional<IniValue> exe = FindIniValue(section, kExeKey);
    // A path the read may have cut, or one that would not read back as itself, is never matched.
    if (!exe || !exe->whole || exe->text.empty() || !IniLineHolds(kExeKey, exe->text)) return std::nullopt;
    ProgramRule rule;
    rule.Exe = exe->text;
    if (std::optional<IniValue> hold = FindIniValue(section, kHoldKey)) {
        std::optional<RuleHold> parsed = ParseRuleHold(hold->text);
        if (!parsed) return std::nullopt;
        rule.Hold = *parsed;
    }
    rule.On = ReadBool(section, kOnKey, true);
    return rule;
}

}  // namespace

std::string_view RuleHoldName(RuleHold hold) {
    switch (hold) {
        case RuleHold::Window: return "Window";
        case RuleHold::Monitor: return "Monitor";
        case RuleHold::Inner: break;
    }
    return "Inner";
}

std::optional<RuleHold> ParseRuleHold(std::string_view text) {
    for (RuleHold hold : {RuleHold::Window, RuleHold::Inner, RuleHold::Monitor})
        if (SameIniName(text, RuleHoldName(hold))) return hold;
    return std::nullopt;
}

ProgramRules::ProgramRules(FileSystem& fs, std::string path) : fs_(fs), path_(std::move(path)) { load(); }

void ProgramRules::open(std::string path) {
    path_ = std::move(path);
    load();
}

void ProgramRules::load() {
    unreadable_ = false;
    bom_ = false;
    preamble_.clear();
    parts_.clear();
    anyFullScreen_ = false;
    std::optional<IniDocument> doc = file().ReadDocument();
    if (!doc) {
        unreadable_ = file().exists();
        refreshRules();
        return;
    }
    bom_ = doc->bom;
    preamble_ = std::move(doc->preamble);
    bool optionsSeen = false;
    for (IniSection& section : doc->sections) {
        Part part;
        // Only the first section of the name counts, as for any reader of the file.
        if (!optionsSeen && SameIniName(section.name, kOptionsSection)) {
            optionsSeen = true;
            part.kind = Part::Options;
            anyFullScreen_ = ReadBool(section, kAnyFullScreenKey, false);
            section.lines = LinesWithout(section.lines, {kAnyFullScreenKey});
        } else if (std::optional<ProgramRule> rule = IsRuleSectionName(section.name) ? ReadRule(section) : std::nullopt) {
            part.kind = Part::Rule;
            part.rule = std::move(*rule);
            section.lines = LinesWithout(section.lines, {kExeKey, kHoldKey, kOnKey});
        }
        part.section = std::move(section);
        parts_.push_back(std::move(part));
    }
    refreshRules();
}

void ProgramRules::refreshRules() {
    rules_.clear();
    for (const Part& part : parts_)
        if (part.kind == Part::Rule) rules_.push_back(part.rule);
}

IniDocument ProgramRules::document(const std::vector<Part>& parts, bool anyFullScreen) const {
    IniDocument doc;
    doc.bom = bom_;
    doc.preamble = preamble_;
    // The options lead their section, before the lines they do not own.
    auto options = [&](const IniSection& from) {
        IniSection section{from.name, from.header, {std::string(kAnyFullScreenKey) + "=" + (anyFullScreen ? "1" : "0")}};
        section.lines.insert(section.lines.end(), from.lines.begin(), from.lines.end());
        return section;
    };
    if (std::none_of(parts.begin(), parts.end(), [](const Part& p) { return p.kind == Part::Options; }))
        doc.sections.push_back(options(IniSection{kOptionsSection, "[Options]", {}}));
    // Rules take the numbers from 1 up that no kept section is named by, so no two sections
    // of the file share a name.
    auto takenByKept = [&](const std::string& name) {
        return std::any_of(parts.begin(), parts.end(),
                           [&](const Part& p) { return p.kind == Part::Kept && SameIniName(p.section.name, name); });
    };
    int number = 0;
    for (const Part& part : parts) {
        if (part.kind == Part::Kept) {
            doc.sections.push_back(part.section);
        } else if (part.kind == Part::Options) {
            doc.sections.push_back(options(part.section));
        } else {
            std::string name;
            do name = std::string(kRulePrefix) + std::to_string(++number);
            while (takenByKept(name));
            IniSection section{name, "[" + name + "]", {}};
            section.lines.push_back(std::string(kExeKey) + "=" + part.rule.Exe);
            section.lines.push_back(std::string(kHoldKey) + "=" + std::string(RuleHoldName(part.rule.Hold)));
            section.lines.push_back(std::string(kOnKey) + "=" + (part.rule.On ? "1" : "0"));
            section.lines.insert(section.lines.end(), part.section.lines.begin(), part.section.lines.end());
            doc.sections.push_back(std::move(section));
        }
    }
    return doc;
}

void ProgramRules::commit(std::vector<Part> parts, bool anyFullScreen) {
    // A file that is there but could not be read must not be replaced by what little we know.
    if (unreadable_) throw SettingsWriteError(path_);
    bool anyRule = std::any_of(parts.begin(), parts.end(), [](const Part& p) { return p.kind == Part::Rule; });
    // A user who never opts in gets no new file.
    IniFile to = file();
    if (anyRule || anyFullScreen || to.exists()) to.WriteDocument(document(parts, anyFullScreen));
    parts_ = std::move(parts);
    anyFullScreen_ = anyFullScreen;
    refreshRules();
}

std::vector<ProgramRules::Part>::iterator ProgramRules::rulePart(std::vector<Part>& parts, std::size_t index) {
    std::size_t seen = 0;
    for (auto it = parts.begin(); it != parts.end(); ++it)
        if (it->kind == Part::Rule && seen++ == index) return it;
    return parts.end();
}

bool ProgramRules::add(const std::string& exe) {
    if (exe.empty() || !IniLineHolds(kExeKey, exe)) return false;
    if (std::any_of(rules_.begin(), rules_.end(), [&](const ProgramRule& r) { return SameExecutable(r.Exe, exe); }))
        return false;
    std::vector<Part> parts = parts_;
    Part part;
    part.kind = Part::Rule;
    part.rule.Exe = exe;
    auto lastRule = std::find_if(parts.rbegin(), parts.rend(), [](const Part& p) { return p.kind == Part::Rule; });
    parts.insert(lastRule == parts.rend() ? parts.end() : lastRule.base(), std::move(part));
    commit(std::move(parts), anyFullScreen_);
    return true;
}

void ProgramRules::remove(std::size_t index) {
    std::vector<Part> parts = parts_;
    auto it = rulePart(parts, index);
    if (it == parts.end()) return;
    parts.erase(it);
    commit(std::move(parts), anyFullScreen_);
}

template <typename T>
void ProgramRules::setField(std::size_t index, T ProgramRule::*field, T value) {
    std::vector<Part> parts = parts_;
    auto it = rulePart(parts, index);
    if (it == parts.end() || it->rule.*field == value) return;
    it->rule.*field = value;
    commit(std::move(parts), anyFullScreen_);
}

void ProgramRules::setHold(std::size_t index, RuleHold hold) { setField(index, &ProgramRule::Hold, hold); }

void ProgramRules::setOn(std::size_t index, bool on) { setField(index, &ProgramRule::On, on); }

void ProgramRules::setAnyFullScreen(bool on) {
    if (on == anyFullScreen_) return;
    commit(parts_, on);
}

std::optional<ProgramRule> ProgramRules::match(std::string_view exePath) const {
    for (const ProgramRule& rule : rules_)
        if (rule.On && SameExecutable(rule.Exe, exePath)) return rule;
    return std::nullopt;
}

}  // namespace zorvane
