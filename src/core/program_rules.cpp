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

// The number of a section named "Program" and a number as rules are named (no leading zero),
// when it is at most `most`: the only numbers a rule's name could collide with.
std::optional<std::size_t> RuleNumber(std::string_view name, std::size_t most) {
    if (!IsRuleSectionName(name) || name[kRulePrefix.size()] == '0') return std::nullopt;
    std::size_t n = 0;
    for (char c : name.substr(kRulePrefix.size())) {
        n = n * 10 + static_cast<std::size_t>(c - '0');
        if (n > most) return std::nullopt;
    }
    return n;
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

void ProgramRules::load() { take(readFile()); }

bool ProgramRules::reloadIfChanged() {
    std::optional<std::string> bytes = readFile();
    // With nothing read either time, only a file that appeared or went away is a change.
    if (bytes == seen_ && (bytes || unreadable_ == fs_.exists(path_))) return false;
    take(std::move(bytes));
    return true;
}

void ProgramRules::take(std::optional<std::string> bytes) {
    std::optional<IniDocument> doc = bytes ? ParseIniDocument(*bytes) : std::nullopt;
    unreadable_ = !doc && fs_.exists(path_);
    seen_ = std::move(bytes);
    adopt(doc ? std::move(*doc) : IniDocument{});
}

void ProgramRules::adopt(IniDocument doc) {
    ++generation_;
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

std::optional<std::size_t> ProgramRules::locate(std::size_t index) {
    if (index >= rules_.size()) return std::nullopt;
    // A program named by several rules: the same one of them, counted from the top.
    const std::string exe = rules_[index].Exe;
    auto same = [&](const ProgramRule& r) { return SameExecutable(r.Exe, exe); };
    auto nth = std::count_if(rules_.begin(), rules_.begin() + static_cast<std::ptrdiff_t>(index), same);
    if (!reloadIfChanged()) return index;
    for (std::size_t i = 0; i < rules_.size(); ++i)
        if (same(rules_[i]) && nth-- == 0) return i;
    return std::nullopt;
}

std::string ProgramRules::text(const std::vector<std::optional<ProgramRule>>& rules, const ProgramRule* added,
                               bool anyFullScreen) const {
    std::string out;
    auto line = [&](std::string_view text) {
        out += text;
        out += "\r\n";
    };
    const std::string anyLine = std::string(kAnyFullScreenKey) + "=" + (anyFullScreen ? "1" : "0");
    std::vector<bool> isRuleSection(doc_.sections.size());
    for (std::size_t i : ruleSections_) isRuleSection[i] = true;
    // Rules take the numbers from 1 up that no kept section is named by, so no two sections
    // of the file share a name. The rules and the kept sections together never need a number
    // past the count of sections and one more.
    std::vector<bool> taken(doc_.sections.size() + 2);
    for (std::size_t i = 0; i < doc_.sections.size(); ++i)
        if (static_cast<int>(i) != optionsSection_ && !isRuleSection[i])
            if (std::optional<std::size_t> n = RuleNumber(doc_.sections[i].name, taken.size() - 1)) taken[*n] = true;
    std::size_t number = 0;
    auto nextName = [&] {
        do ++number;
        while (number < taken.size() && taken[number]);
        return std::string(kRulePrefix) + std::to_string(number);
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
        if (isRuleSection[i]) {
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
    // Every line came from the file or is a path add() made sure the encoding holds.
    std::optional<std::string> written = EncodeFileText(text(rules, added, anyFullScreen), doc_.encoding);
    if (!written) throw SettingsWriteError(path_);
    // A user who never opts in gets no new file.
    if (!anyRule && !anyFullScreen && !fs_.exists(path_)) {
        take(std::nullopt);
        return;
    }
    if (!fs_.replace(path_, *written)) throw SettingsWriteError(path_);
    // What the list holds now is what the file reads as.
    take(std::move(written));
}

std::vector<std::optional<ProgramRule>> ProgramRules::current() const {
    return std::vector<std::optional<ProgramRule>>(rules_.begin(), rules_.end());
}

bool ProgramRules::add(const std::string& exe) {
    if (exe.empty() || !IniLineHolds(kExeKey, exe)) return false;
    reloadIfChanged();
    // A "Unicode" file holds only text: bytes that are no UTF-8 would make it unreadable.
    if (!EncodeFileText(exe, doc_.encoding)) return false;
    if (std::any_of(rules_.begin(), rules_.end(), [&](const ProgramRule& r) { return SameExecutable(r.Exe, exe); }))
        return false;
    ProgramRule rule;
    rule.Exe = exe;
    commit(current(), &rule, anyFullScreen_);
    return true;
}

std::optional<std::size_t> ProgramRules::remove(std::size_t index) {
    std::optional<std::size_t> at = locate(index);
    if (!at) return at;
    std::vector<std::optional<ProgramRule>> rules = current();
    rules[*at].reset();
    commit(rules, nullptr, anyFullScreen_);
    return at;
}

template <typename T>
std::optional<std::size_t> ProgramRules::setField(std::size_t index, T ProgramRule::*field, T value) {
    std::optional<std::size_t> at = locate(index);
    if (!at || rules_[*at].*field == value) return at;
    std::vector<std::optional<ProgramRule>> rules = current();
    (*rules[*at]).*field = value;
    commit(rules, nullptr, anyFullScreen_);
    return at;
}

std::optional<std::size_t> ProgramRules::setHold(std::size_t index, RuleHold hold) {
    return setField(index, &ProgramRule::Hold, hold);
}

std::optional<std::size_t> ProgramRules::setOn(std::size_t index, bool on) { return setField(index, &ProgramRule::On, on); }

void ProgramRules::setAnyFullScreen(bool on) {
    reloadIfChanged();
    if (on == anyFullScreen_) return;
    commit(current(), nullptr, on);
}

std::optional<ProgramRule> ProgramRules::match(std::string_view exePath) const {
    for (const ProgramRule& rule : rules_)
        if (rule.On && SameExecutable(rule.Exe, exePath)) return rule;
    return std::nullopt;
}

}  // namespace zorvane
