/*
 * Keeps the monitor edge choices in step with an ini file held in memory section by section.
 * load() reads the file, and adopt() gives each section a role and fills choices_ from those it
 * can read. A setter edits copies of doc_ and roles_ and hands them to commit(), which numbers the
 * sections, builds the text, adopts it as if just read, and puts the old state back if the write
 * fails. doc_.sections and roles_ run in parallel, so an insert or erase in one must be made at
 * the same index in the other.
 */
#include "core/edge_settings.h"

#include <algorithm>

namespace zorvane {
namespace {

constexpr const char* kOptionsSection = "Options";
constexpr const char* kPushKey = "Push";
constexpr const char* kFromKey = "From";
constexpr const char* kToKey = "To";
constexpr const char* kIsKey = "Is";
constexpr const char* kMonitorKey = "Monitor";
constexpr std::string_view kEdgePrefix = "Edge";
constexpr std::string_view kOffPrefix = "Off";

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The prefix and a number, letter case ignored.
bool IsNumbered(std::string_view name, std::string_view prefix) {
    // At least one character must follow the prefix, and the next check wants digits only:
    // "Edge12" passes, "Edge" and "Edge1a" do not.
    if (name.size() <= prefix.size() || !SameIniName(name.substr(0, prefix.size()), prefix)) return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// A key's value without a "; note" after it, as the file's own example writes them.
std::optional<std::string> Value(const IniSection& section, const char* key) {
    std::optional<IniValue> v = FindIniValue(section, key);
    if (!v || !v->whole) return std::nullopt;
    std::string_view text = v->text;
    // Cut at the first semicolon, then trimmed: "120 ; wide" gives "120". Without a semicolon
    // find() gives npos and the whole text stays.
    return std::string(TrimBlanks(text.substr(0, text.find(';'))));
}

bool HasArea(const Rect& r) { return r.left < r.right && r.top < r.bottom; }

std::optional<EdgeChoice> ReadEdge(const IniSection& section) {
    std::optional<std::string> from = Value(section, kFromKey), to = Value(section, kToKey), is = Value(section, kIsKey);
    if (!from || !to || !is) return std::nullopt;
    std::optional<Rect> a = ParseRectText(*from), b = ParseRectText(*to);
    std::optional<EdgeRule> rule = ParseEdgeRule(*is);
    // All three keys must parse. A monitor into itself is turned down here as in setRule(), so a
    // file edited by hand cannot bring one in.
    if (!a || !b || !rule || *a == *b) return std::nullopt;
    return EdgeChoice{*a, *b, *rule};
}

std::optional<Rect> ReadOff(const IniSection& section) {
    std::optional<std::string> monitor = Value(section, kMonitorKey);
    return monitor ? ParseRectText(*monitor) : std::nullopt;
}

std::string PushLine(int32_t pixels) { return std::string(kPushKey) + "=" + std::to_string(pixels); }

}  // namespace

std::string_view EdgeRuleName(EdgeRule rule) {
    switch (rule) {
        case EdgeRule::Sticky: return "Sticky";
        case EdgeRule::Blocked: return "Blocked";
        case EdgeRule::Free: break;
    }
    return "Free";
}

std::optional<EdgeRule> ParseEdgeRule(std::string_view text) {
    // Compares against EdgeRuleName() rather than a second list of names, so what is written and
    // what is read cannot drift apart.
    for (EdgeRule rule : {EdgeRule::Free, EdgeRule::Sticky, EdgeRule::Blocked})
        if (SameIniName(text, EdgeRuleName(rule))) return rule;
    return std::nullopt;
}

std::string RectText(const Rect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

std::optional<Rect> ParseRectText(std::string_view text) {
    int32_t n[4];
    for (int i = 0; i < 4; ++i) {
        std::size_t comma = text.find(',');
        // The first three numbers need a comma after them and the fourth must have none:
        // "0,0,1280" fails at i = 2, "0,0,1280,1024,5" at i = 3. On the last pass comma is npos,
        // so substr() takes all that is left.
        if ((comma == std::string_view::npos) != (i == 3)) return std::nullopt;
        std::optional<int32_t> value = ParseProfileInteger(std::string(TrimBlanks(text.substr(0, comma))));
        if (!value) return std::nullopt;
        n[i] = *value;
        if (i < 3) text.remove_prefix(comma + 1);
    }
    Rect r{n[0], n[1], n[2], n[3]};
    if (!HasArea(r)) return std::nullopt;
    return r;
}

EdgeSettings::EdgeSettings(FileSystem& fs, std::string path) : fs_(fs), path_(std::move(path)) { load(); }

void EdgeSettings::open(std::string path) {
    path_ = std::move(path);
    load();
}

void EdgeSettings::load() {
    std::optional<std::string> bytes = fs_.readAtMost(path_, kMaxIniDocumentBytes);
    std::optional<IniDocument> doc = bytes ? ParseIniDocument(*bytes) : std::nullopt;
    // A missing file leaves this false, so the first change can create it. One that exists but
    // could not be read or parsed sets it, and commit() then throws before it touches anything.
    unreadable_ = !doc && fs_.exists(path_);
    adopt(doc ? std::move(*doc) : IniDocument{});
}

void EdgeSettings::adopt(IniDocument doc) {
    doc_ = std::move(doc);
    // Each section starts as Kept. One that does not read as an edge or a kept-off monitor, or a
    // second Options section, stays so and is written back as it was.
    roles_.assign(doc_.sections.size(), Role::Kept);
    // choices_ is reset and refilled in place, so a reference handed out by choices() sees the new
    // values.
    choices_.push = kDefaultPush;
    choices_.edges.clear();
    choices_.off.clear();
    bool options = false;
    for (std::size_t i = 0; i < doc_.sections.size(); ++i) {
        const IniSection& section = doc_.sections[i];
        // Only the first section of a name counts, as for any reader of the file.
        if (!options && SameIniName(section.name, kOptionsSection)) {
            options = true;
            roles_[i] = Role::Options;
            std::optional<std::string> push = Value(section, kPushKey);
            std::optional<int32_t> pixels = push ? ParseProfileInteger(*push) : std::nullopt;
            // Only the value in use is clamped; the line in doc_ keeps its number until setPush()
            // replaces it.
            if (pixels) choices_.push = std::clamp(*pixels, kMinPush, kMaxPush);
        } else if (IsNumbered(section.name, kEdgePrefix)) {
            std::optional<EdgeChoice> edge = ReadEdge(section);
            if (!edge) continue;
            // Repeats get the role too, though only the first enters choices_. That lets
            // edgeSections() find every listing, so setRule() can drop the extra ones.
            roles_[i] = Role::Edge;
            // A direction listed twice counts as listed first.
            if (std::none_of(choices_.edges.begin(), choices_.edges.end(),
                             [&](const EdgeChoice& c) { return c.from == edge->from && c.to == edge->to; }))
                choices_.edges.push_back(*edge);
        } else if (IsNumbered(section.name, kOffPrefix)) {
            std::optional<Rect> monitor = ReadOff(section);
            if (!monitor) continue;
            roles_[i] = Role::Off;
            if (!keptOff(*monitor)) choices_.off.push_back(*monitor);
        }
    }
}

EdgeRule EdgeSettings::ruleOf(const Rect& from, const Rect& to) const {
    for (const EdgeChoice& choice : choices_.edges)
        if (choice.from == from && choice.to == to) return choice.is;
    return EdgeRule::Free;
}

bool EdgeSettings::keptOff(const Rect& monitor) const {
    return std::find(choices_.off.begin(), choices_.off.end(), monitor) != choices_.off.end();
}

std::vector<std::size_t> EdgeSettings::edgeSections(const Rect& from, const Rect& to) const {
    std::vector<std::size_t> found;
    // Role::Edge is given only where ReadEdge() succeeded on that same section, so `edge` holds a
    // value when it is dereferenced below. The indices come out ascending, as Remove() needs.
    for (std::size_t i = 0; i < doc_.sections.size(); ++i)
        if (roles_[i] == Role::Edge)
            if (std::optional<EdgeChoice> edge = ReadEdge(doc_.sections[i]); edge->from == from && edge->to == to)
                found.push_back(i);
    return found;
}

std::vector<std::size_t> EdgeSettings::offSections(const Rect& monitor) const {
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < doc_.sections.size(); ++i)
        if (roles_[i] == Role::Off && ReadOff(doc_.sections[i]) == monitor) found.push_back(i);
    return found;
}

void EdgeSettings::Remove(IniDocument& doc, std::vector<Role>& roles, const std::vector<std::size_t>& at) {
    // Goes from the back so that an erase does not shift the indices still to come: for {1, 3},
    // section 3 goes first and 1 still points at the right one.
    for (auto it = at.rbegin(); it != at.rend(); ++it) {
        doc.sections.erase(doc.sections.begin() + static_cast<std::ptrdiff_t>(*it));
        roles.erase(roles.begin() + static_cast<std::ptrdiff_t>(*it));
    }
}

void EdgeSettings::InsertAfterLast(IniDocument& doc, std::vector<Role>& roles, Role role, IniSection section) {
    auto last = std::find(roles.rbegin(), roles.rend(), role);
    // The distance from a reverse iterator to rend() is the index just past its element. With
    // roles Options, Edge, Kept, Edge, Off the last Edge is at 3, so `at` is 4 and the new section
    // lands before Off.
    std::size_t at = last == roles.rend() ? roles.size() : static_cast<std::size_t>(roles.rend() - last);
    doc.sections.insert(doc.sections.begin() + static_cast<std::ptrdiff_t>(at), std::move(section));
    roles.insert(roles.begin() + static_cast<std::ptrdiff_t>(at), role);
}

bool EdgeSettings::setRule(const Rect& from, const Rect& to, EdgeRule rule) {
    if (!HasArea(from) || !HasArea(to) || from == to) return false;
    // Setting an unlisted direction Free ends here too, since ruleOf() gives Free for it.
    if (ruleOf(from, to) == rule) return true;
    IniDocument doc = doc_;
    std::vector<Role> roles = roles_;
    std::vector<std::size_t> found = edgeSections(from, to);
    const std::string isLine = std::string(kIsKey) + "=" + std::string(EdgeRuleName(rule));
    if (rule != EdgeRule::Free && !found.empty()) {
        // The first listing takes the rule, every line of it but that one as it was.
        std::vector<std::string>& lines = doc.sections[found.front()].lines;
        *std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return IsIniKeyLine(l, kIsKey); }) = isLine;
        // The first listing has just been edited in place, so only the repeats are left for
        // Remove(). For Free the list stays whole and every listing goes.
        found.erase(found.begin());
    } else if (rule != EdgeRule::Free) {
        // Reached only when `found` is empty, so the insert cannot make its indices stale. The
        // bare "Edge" is a placeholder: commit() sets the numbered name and the header.
        InsertAfterLast(doc, roles, Role::Edge,
                        IniSection{std::string(kEdgePrefix), "",
                                   {std::string(kFromKey) + "=" + RectText(from),
                                    std::string(kToKey) + "=" + RectText(to), isLine}});
    }
    // Later listings of the direction go, so none of them counts once the first has gone.
    Remove(doc, roles, found);
    commit(std::move(doc), std::move(roles));
    return true;
}

bool EdgeSettings::setKeptOff(const Rect& monitor, bool off) {
    if (!HasArea(monitor)) return false;
    if (keptOff(monitor) == off) return true;
    IniDocument doc = doc_;
    std::vector<Role> roles = roles_;
    if (off)
        InsertAfterLast(doc, roles, Role::Off,
                        IniSection{std::string(kOffPrefix), "", {std::string(kMonitorKey) + "=" + RectText(monitor)}});
    else
        Remove(doc, roles, offSections(monitor));
    commit(std::move(doc), std::move(roles));
    return true;
}

void EdgeSettings::setPush(int32_t pixels) {
    // Clamped before the comparison, so a value above kMaxPush writes nothing when the push
    // already stands at kMaxPush.
    pixels = std::clamp(pixels, kMinPush, kMaxPush);
    if (pixels == choices_.push) return;
    IniDocument doc = doc_;
    std::vector<Role> roles = roles_;
    auto options = std::find(roles.begin(), roles.end(), Role::Options);
    if (options == roles.end()) {
        doc.sections.insert(doc.sections.begin(), IniSection{kOptionsSection, "[Options]", {PushLine(pixels)}});
        roles.insert(roles.begin(), Role::Options);
    } else {
        std::vector<std::string>& lines = doc.sections[static_cast<std::size_t>(options - roles.begin())].lines;
        // The first Push line is replaced whole, a note after its value included. A section
        // without one gets the line at its top.
        auto push = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return IsIniKeyLine(l, kPushKey); });
        if (push == lines.end()) lines.insert(lines.begin(), PushLine(pixels));
        else *push = PushLine(pixels);
    }
    commit(std::move(doc), std::move(roles));
}

void EdgeSettings::commit(IniDocument doc, std::vector<Role> roles) {
    // A file that is there but could not be read must not be replaced by what little we know.
    if (unreadable_) throw SettingsWriteError(path_);
    // Without an Options section adopt() has left the push at its default, and the new section
    // spells that value out.
    if (std::find(roles.begin(), roles.end(), Role::Options) == roles.end()) {
        doc.sections.insert(doc.sections.begin(), IniSection{kOptionsSection, "[Options]", {PushLine(choices_.push)}});
        roles.insert(roles.begin(), Role::Options);
    }
    // Our sections take the numbers from 1 up that no kept section is named by, so no two
    // sections of the file share a name.
    auto number = [&](Role role, std::string_view prefix) {
        // `n` runs on across the sections of a role, so numbers rise in file order and skip those
        // a kept section holds. With a kept "Edge2", two edges of ours become Edge1 and Edge3.
        int n = 0;
        for (std::size_t i = 0; i < roles.size(); ++i) {
            if (roles[i] != role) continue;
            std::string name;
            bool taken = true;
            while (taken) {
                name = std::string(prefix) + std::to_string(++n);
                taken = false;
                for (std::size_t k = 0; k < roles.size() && !taken; ++k)
                    taken = roles[k] == Role::Kept && SameIniName(doc.sections[k].name, name);
            }
            doc.sections[i].name = name;
            doc.sections[i].header = "[" + name + "]";
        }
    };
    number(Role::Edge, kEdgePrefix);
    number(Role::Off, kOffPrefix);

    std::string text;
    auto line = [&](std::string_view l) {
        text += l;
        text += "\r\n";
    };
    for (const std::string& l : doc.preamble) line(l);
    for (const IniSection& section : doc.sections) {
        line(section.header);
        for (const std::string& l : section.lines) line(l);
    }
    // What the settings hold now is what the file reads as; a user who never opts in gets no file.
    IniDocument was = std::move(doc_);
    // doc_ and roles_ can be moved out because adopt() assigns both afresh. All three old values
    // are held until the write has gone through.
    std::vector<Role> wasRoles = std::move(roles_);
    EdgeChoices wasChoices = choices_;
    // Every line came from the file, in its own encoding, or is ours (plain ASCII).
    std::optional<std::string> bytes = EncodeFileText(text, doc.encoding);
    adopt(bytes ? ParseIniDocument(*bytes).value_or(IniDocument{}) : IniDocument{});
    // Judged on the choices just adopted, not the old ones. With nothing set and no file there,
    // the write is skipped and counts as done; an existing file is still rewritten, so going back
    // to Free clears its entry.
    const bool anything = !choices_.edges.empty() || !choices_.off.empty() || choices_.push != kDefaultPush;
    if (!bytes || ((anything || fs_.exists(path_)) && !fs_.replace(path_, *bytes))) {
        // Covers text that could not be encoded as well as a refused write: memory must again
        // match the file on disk before the throw.
        doc_ = std::move(was);
        roles_ = std::move(wasRoles);
        choices_ = std::move(wasChoices);
        throw SettingsWriteError(path_);
    }
}

}  // namespace zorvane
