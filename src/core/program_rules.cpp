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

// Whether `line` sets one of `keys`: those lines a model writes itself.
bool SetsOneOf(const std::string& line, std::initializer_list<const char*> keys) {
    return std::any_of(keys.begin(), keys.end(), [&](const char* key) { return IsIniKeyLine(line, key); });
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
    std::optional<IniDocument> doc = file().ReadDocument();
    unreadable_ = !doc && file().exists();
    adopt(doc ? std::move(*doc) : IniDocument{});
}

void ProgramRules::adopt(IniDocument doc) {
    doc_ = std::move(doc);
    optionsSection_ = -1;
    ruleSections_.clear();
    rules_.clear();
    anyFullScreen_ = false;
    for (std::size_t i = 0; i < doc_.sections.size(); ++i) {
        const IniSection& section = doc_.sections[i];
        // Only the first section of the name counts, as for any reader of the file.
        if (optionsSection_ < 0 && SameIniName(section.name, kOptionsSection)) {
            optionsSection_ = static_cast<int>(i);
            anyFullScreen_ = ReadBool(section, kAnyFullScreenKey, false);
        } else if (std::optional<ProgramRule> rule = IsRuleSectionName(section.name) ? ReadRule(section) : std::nullopt) {
            ruleSections_.push_back(i);
            rules_.push_back(std::move(*rule));
        }
    }
}

std::string ProgramRules::text(const std::vector<std::optional<ProgramRule>>& rules, const ProgramRule* added,
                               bool anyFullScreen) const {
    std::string out = doc_.bom ? "\xEF\xBB\xBF" : "";
    auto line = [&](std::string_view text) {
        out += text;
        out += "\r\n";
    };
    const std::string anyLine = std::string(kAnyFullScreenKey) + "=" + (anyFullScreen ? "1" : "0");
    auto isRuleSection = [&](std::size_t i) {
        return std::find(ruleSections_.begin(), ruleSections_.end(), i) != ruleSections_.end();
    };
    // Rules take the numbers from 1 up that no kept section is named by, so no two sections
    // of the file share a name.
    int number = 0;
    auto nextName = [&] {
        for (;;) {
            std::string name = std::string(kRulePrefix) + std::to_string(++number);
            bool taken = false;
            for (std::size_t i = 0; i < doc_.sections.size() && !taken; ++i)
                taken = static_cast<int>(i) != optionsSection_ && !isRuleSection(i) &&
                        SameIniName(doc_.sections[i].name, name);
            if (!taken) return name;
        }
    };
    // A rule's own values lead its section, before the lines they do not own.
    auto rule = [&](const ProgramRule& r, const std::vector<std::string>& others) {
        out += '[';
        line(nextName() + "]");
        line(std::string(kExeKey) + "=" + r.Exe);
        line(std::string(kHoldKey) + "=" + std::string(RuleHoldName(r.Hold)));
        line(std::string(kOnKey) + "=" + (r.On ? "1" : "0"));
        for (const std::string& other : others)
            if (!SetsOneOf(other, {kExeKey, kHoldKey, kOnKey})) line(other);
    };
    for (const std::string& preamble : doc_.preamble) line(preamble);
    if (optionsSection_ < 0) {
        line("[Options]");
        line(anyLine);
    }
    std::size_t next = 0;
    for (std::size_t i = 0; i < doc_.sections.size(); ++i) {
        const IniSection& section = doc_.sections[i];
        if (next < ruleSections_.size() && ruleSections_[next] == i) {
            if (const std::optional<ProgramRule>& r = rules[next]; r) rule(*r, section.lines);
            // A new rule goes after the last one.
            if (++next == ruleSections_.size() && added) rule(*added, {});
            continue;
        }
        line(section.header);
        const bool options = static_cast<int>(i) == optionsSection_;
        if (options) line(anyLine);
        for (const std::string& other : section.lines)
            if (!options || !SetsOneOf(other, {kAnyFullScreenKey})) line(other);
    }
    if (ruleSections_.empty() && added) rule(*added, {});
    return out;
}

void ProgramRules::commit(const std::vector<std::optional<ProgramRule>>& rules, const ProgramRule* added,
                          bool anyFullScreen) {
    // A file that is there but could not be read must not be replaced by what little we know.
    if (unreadable_) throw SettingsWriteError(path_);
    bool anyRule = added != nullptr;
    for (const std::optional<ProgramRule>& r : rules) anyRule = anyRule || r.has_value();
    std::string written = text(rules, added, anyFullScreen);
    // A user who never opts in gets no new file.
    if (anyRule || anyFullScreen || file().exists())
        if (!fs_.replace(path_, written)) throw SettingsWriteError(path_);
    // What the list holds now is what the file reads as.
    adopt(ParseIniDocument(written));
}

std::vector<std::optional<ProgramRule>> ProgramRules::current() const {
    return std::vector<std::optional<ProgramRule>>(rules_.begin(), rules_.end());
}

bool ProgramRules::add(const std::string& exe) {
    if (exe.empty() || !IniLineHolds(kExeKey, exe)) return false;
    if (std::any_of(rules_.begin(), rules_.end(), [&](const ProgramRule& r) { return SameExecutable(r.Exe, exe); }))
        return false;
    ProgramRule rule;
    rule.Exe = exe;
    commit(current(), &rule, anyFullScreen_);
    return true;
}

void ProgramRules::remove(std::size_t index) {
    if (index >= rules_.size()) return;
    std::vector<std::optional<ProgramRule>> rules = current();
    rules[index].reset();
    commit(rules, nullptr, anyFullScreen_);
}

template <typename T>
void ProgramRules::setField(std::size_t index, T ProgramRule::*field, T value) {
    if (index >= rules_.size() || rules_[index].*field == value) return;
    std::vector<std::optional<ProgramRule>> rules = current();
    (*rules[index]).*field = value;
    commit(rules, nullptr, anyFullScreen_);
}

void ProgramRules::setHold(std::size_t index, RuleHold hold) { setField(index, &ProgramRule::Hold, hold); }

void ProgramRules::setOn(std::size_t index, bool on) { setField(index, &ProgramRule::On, on); }

void ProgramRules::setAnyFullScreen(bool on) {
    if (on == anyFullScreen_) return;
    commit(current(), nullptr, on);
}

std::optional<ProgramRule> ProgramRules::match(std::string_view exePath) const {
    for (const ProgramRule& rule : rules_)
        if (rule.On && SameExecutable(rule.Exe, exePath)) return rule;
    return std::nullopt;
}

}  // namespace zorvane
