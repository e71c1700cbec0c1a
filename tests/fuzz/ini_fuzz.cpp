// The settings file reader and writer on any bytes: every read agrees with the reference
// reading of the file, and every write either leaves the file as it was (refused) or changes
// exactly the one key written, which then reads back as written. The same bytes then as
// Programs.ini, now and then saved as UTF-16: the list read, changed (with rules added by hand
// between the changes) and saved reads back as the list, the file stays in its encoding, and
// nothing of the file it does not own is lost. And as Edges.ini: the monitor edges read, changed
// and saved read back as set, and every section they do not own stays as it was.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <vector>

#include "core/edge_settings.h"
#include "core/ini_file.h"
#include "core/program_rules.h"
#include "core/window_list.h"
#include "reference.h"

using namespace zorvane;
using namespace zorvane::fuzz;

namespace {

// Names and values full of what the format treats specially.
std::string Text(FuzzedDataProvider& in, std::size_t maxLength) {
    static const std::string kSpecial[] = {"\r", "\n", "\r\n", "=",  "[", "]",          std::string(1, '\0'),
                                           " ",  "\t", "\"",   "'", ";", "\xC3\xA9", "\xE2\x82\xAC", "\x80"};
    std::string s;
    int pieces = in.ConsumeIntegralInRange(0, 6);
    for (int i = 0; i < pieces; ++i) {
        if (in.ConsumeBool()) {
            s += kSpecial[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kSpecial) - 1)];
        } else {
            s += in.ConsumeRandomLengthString(maxLength);
        }
    }
    // Now and then a long value, so the 2047-byte cut is met.
    if (in.ConsumeIntegralInRange(0, 15) == 0) s.insert(0, std::string(in.ConsumeIntegralInRange(2030, 2060), 'v'));
    return s;
}

bool HasAny(const std::string& s, const char* chars) { return s.find_first_of(chars) != std::string::npos; }
bool BlankEnd(const std::string& s) {
    return !s.empty() && (s.front() == ' ' || s.front() == '\t' || s.back() == ' ' || s.back() == '\t');
}

// What "[section]" and "key=value" lines can carry and give back unchanged.
bool Holdable(const std::string& section, const std::string& key, const std::string& value) {
    if (HasAny(section, "\r\n]") || BlankEnd(section)) return false;
    if (HasAny(key, "\r\n=") || BlankEnd(key) || (!key.empty() && key[0] == '[')) return false;
    return !HasAny(value, "\r\n");
}

// What the reader gives for the key, held against the reference reading; the text read.
std::string CheckRead(IniFile& ini, const IniKeys& keys, const std::string& section, const std::string& key) {
    const std::string* stored = FindKey(keys, section, key);
    std::string got = ini.ReadString(section, key, "\x01" "default");
    if (!stored) {
        FUZZ_CHECK(got == "\x01" "default");
        FUZZ_CHECK(!ini.ReadWholeString(section, key));
        FUZZ_CHECK(ini.ReadInteger(section, key, -7) == -7);
        return got;
    }
    FUZZ_CHECK(got == AsRead(*stored, true));
    FUZZ_CHECK(got.size() <= kMaxValueLength);
    // Surely whole only when shorter than a read takes.
    std::optional<std::string> whole = ini.ReadWholeString(section, key);
    FUZZ_CHECK(whole == (stored->size() < 2047 ? std::optional<std::string>(got) : std::nullopt));
    if (ValidUtf8(*stored)) FUZZ_CHECK(ValidUtf8(got));
    FUZZ_CHECK(ini.ReadInteger(section, key, -7) == ReferenceInteger(got).value_or(-7));
    return got;
}

// The two readings agree on every key but `key` of `section` (folded names), which may be
// new in the second, with its section.
bool SameBut(const IniKeys& before, const IniKeys& after, const std::string& section, const std::string& key) {
    for (const auto& [s, ks] : before) {
        if (s == section) continue;
        auto it = after.find(s);
        if (it == after.end() || it->second != ks) return false;
    }
    for (const auto& [s, ks] : after)
        if (s != section && !before.count(s)) return false;
    auto was = before.find(section), is = after.find(section);
    if (is == after.end()) return false;
    std::size_t kept = 0;
    for (const auto& [k, v] : is->second) {
        if (k == key) continue;
        if (was == before.end()) return false;
        auto it = was->second.find(k);
        if (it == was->second.end() || it->second != v) return false;
        ++kept;
    }
    return kept == (was == before.end() ? 0 : was->second.size() - was->second.count(key));
}

// A name: one the file already has (in another letter case now and then), or any text.
std::string Name(FuzzedDataProvider& in, const std::vector<std::string>& known) {
    if (!known.empty() && in.ConsumeBool()) {
        std::string n = known[in.ConsumeIntegralInRange<std::size_t>(0, known.size() - 1)];
        if (in.ConsumeBool())
            for (char& c : n)
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return n;
    }
    return Text(in, 12);
}

bool RuleSectionName(const std::string& folded) {
    return folded.size() > 7 && folded.starts_with("program") &&
           folded.find_first_not_of("0123456789", 7) == std::string::npos;
}

std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// UTF-8 text as UTF-16 with its mark: each character's code point found by its lead byte and
// split into surrogates past U+FFFF. Only for text ValidUtf8 accepts.
std::string AsUtf16(const std::string& text, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    auto unit = [&](uint32_t u) {
        char bytes[2] = {static_cast<char>(u >> 8), static_cast<char>(u & 0xFF)};
        out += bytes[bigEndian ? 0 : 1];
        out += bytes[bigEndian ? 1 : 0];
    };
    for (std::size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        uint32_t c = length == 1 ? lead : lead & (0xFF >> (length + 1));
        for (std::size_t k = 1; k < length; ++k) c = c << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += length;
        if (c < 0x10000) {
            unit(c);
        } else {
            unit(0xD800 | (c - 0x10000) >> 10);
            unit(0xDC00 | (c & 0x3FF));
        }
    }
    return out;
}

// The file's text as the reference reads it: UTF-16 turned back by AsUtf16 in reverse, anything
// else as it is. Nothing for UTF-16 that does not turn back.
std::optional<std::string> ReferenceText(const std::string& bytes) {
    for (bool bigEndian : {false, true}) {
        if (!bytes.starts_with(bigEndian ? "\xFE\xFF" : "\xFF\xFE")) continue;
        std::string text;
        std::u16string units;
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
            auto hi = static_cast<unsigned char>(bytes[i + (bigEndian ? 0 : 1)]);
            auto lo = static_cast<unsigned char>(bytes[i + (bigEndian ? 1 : 0)]);
            units += static_cast<char16_t>(hi << 8 | lo);
        }
        if (bytes.size() % 2 != 0) return std::nullopt;
        for (std::size_t i = 0; i < units.size(); ++i) {
            uint32_t c = units[i];
            if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000)
                c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
            else if (c >= 0xD800 && c < 0xE000)
                return std::nullopt;
            if (c < 0x80) {
                text += static_cast<char>(c);
            } else if (c < 0x800) {
                text += static_cast<char>(0xC0 | c >> 6);
                text += static_cast<char>(0x80 | (c & 0x3F));
            } else if (c < 0x10000) {
                text += static_cast<char>(0xE0 | c >> 12);
                text += static_cast<char>(0x80 | (c >> 6 & 0x3F));
                text += static_cast<char>(0x80 | (c & 0x3F));
            } else {
                text += static_cast<char>(0xF0 | c >> 18);
                text += static_cast<char>(0x80 | (c >> 12 & 0x3F));
                text += static_cast<char>(0x80 | (c >> 6 & 0x3F));
                text += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        return text;
    }
    return bytes;
}

void CheckProgramRules(const std::optional<std::string>& plain, FuzzedDataProvider& in) {
    // Now and then the same text saved as Notepad's "Unicode": it must read as the same list,
    // and every write must leave it UTF-16 as a whole.
    std::optional<std::string> original = plain;
    int encoding = in.ConsumeIntegralInRange(0, 3);  // 1: UTF-16 LE, 2: UTF-16 BE
    if (original && (encoding == 1 || encoding == 2) && ValidUtf8(*original) && !original->starts_with(kBom)) {
        MemoryFile plainFile;
        plainFile.content = original;
        const std::vector<ProgramRule> asPlain = ProgramRules(plainFile, "Programs.ini").rules();
        original = AsUtf16(*original, encoding == 2);
        MemoryFile unicodeFile;
        unicodeFile.content = original;
        FUZZ_CHECK(ProgramRules(unicodeFile, "Programs.ini").rules() == asPlain);
    }
    // Bytes with a UTF-16 mark that are no UTF-16: a file that cannot be read, so it holds no
    // rule and is never replaced.
    if (original && !ReferenceText(*original)) {
        MemoryFile file;
        file.content = original;
        ProgramRules rules(file, "Programs.ini");
        FUZZ_CHECK(rules.rules().empty() && !rules.anyFullScreen());
        int refused = 0;
        try {
            rules.add("C:\\A.exe");
        } catch (const SettingsWriteError&) {
            ++refused;
        }
        try {
            rules.setAnyFullScreen(true);
        } catch (const SettingsWriteError&) {
            ++refused;
        }
        FUZZ_CHECK(refused == 2 && file.content == original);
        return;
    }
    const bool utf16 = original && (original->starts_with("\xFF\xFE") || original->starts_with("\xFE\xFF"));
    const std::string mark = utf16 ? original->substr(0, 2) : "";
    MemoryFile file;
    file.content = original;
    ProgramRules rules(file, "Programs.ini");
    FUZZ_CHECK(file.content == original);  // reading writes nothing
    for (const ProgramRule& r : rules.rules()) FUZZ_CHECK(!r.Exe.empty() && ReadsBackWhole(r.Exe));
    std::vector<ProgramRule> expected = rules.rules();
    bool anyFullScreen = rules.anyFullScreen();
    auto readsBack = [&] {
        FUZZ_CHECK(rules.rules() == expected && rules.anyFullScreen() == anyFullScreen);
        ProgramRules again(file, "Programs.ini");
        FUZZ_CHECK(again.rules() == expected && again.anyFullScreen() == anyFullScreen);
    };
    bool handEdited = false;
    std::optional<std::string> handLeft = original;
    int steps = in.ConsumeIntegralInRange(1, 5);
    for (int step = 0; step < steps; ++step) {
        // One past the end of the list as shown now and then: such a change changes nothing.
        // (A rule added by hand since comes after the last one shown.)
        const std::size_t shown = rules.rules().size();
        std::size_t index = in.ConsumeIntegralInRange<std::size_t>(0, shown);
        bool inRange = index < shown;
        std::optional<std::string> before = file.content;
        int kind = in.ConsumeIntegralInRange(0, 5);
        switch (kind) {
            case 0: {
                std::string exe = inRange && in.ConsumeBool() ? Upper(expected[index].Exe) : Text(in, 40);
                bool fresh = !exe.empty() && ReadsBackWhole(exe) && !HasAny(exe, "\r\n") && (!utf16 || ValidUtf8(exe)) &&
                             std::none_of(expected.begin(), expected.end(),
                                          [&](const ProgramRule& r) { return SameExecutable(r.Exe, exe); });
                FUZZ_CHECK(rules.add(exe) == fresh);
                if (fresh) expected.push_back(ProgramRule{exe, RuleHold::Inner, true});
                else FUZZ_CHECK(file.content == before);
                break;
            }
            case 1:
                rules.remove(index);
                if (inRange) expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(index));
                break;
            case 2: {
                auto hold = static_cast<RuleHold>(in.ConsumeIntegralInRange(0, 2));
                rules.setHold(index, hold);
                if (inRange) expected[index].Hold = hold;
                break;
            }
            case 3: {
                bool on = in.ConsumeBool();
                rules.setOn(index, on);
                if (inRange) expected[index].On = on;
                break;
            }
            case 4:
                anyFullScreen = !anyFullScreen;
                rules.setAnyFullScreen(anyFullScreen);
                break;
            default: {
                // A rule added by hand after the last one, then a change in the window: the
                // change reads the file again, keeps the edit and reaches the rule it was
                // meant for (the rules shown before keep their places).
                std::string exe = "C:\\Hand\\" + Text(in, 12) + ".exe";
                if (!ReadsBackWhole(exe) || HasAny(exe, "\r\n") || !ValidUtf8(exe) || !file.content) continue;
                std::string edit = "\r\n[Program" + std::to_string(900 + step) + "]\r\nExe=" + exe + "\r\n";
                file.content = utf16 ? mark + AsUtf16(*ReferenceText(*file.content) + edit, mark == "\xFE\xFF").substr(2)
                                     : *file.content + edit;
                expected.push_back(ProgramRule{exe, RuleHold::Inner, true});
                handEdited = true;
                // From now on the file as the hand left it is what must be kept.
                handLeft = file.content;
                continue;
            }
        }
        // A change of a rule that is not there changes nothing.
        if (kind >= 1 && kind <= 3 && !inRange) FUZZ_CHECK(file.content == before);
        // What was written is what was read last: nothing more to read, unless the change
        // came after an edit by hand and read nothing (a rule not there, a path refused).
        const bool reloaded = rules.reloadIfChanged();
        if (!handEdited) FUZZ_CHECK(!reloaded);
        handEdited = false;
        // Never a file of two encodings.
        if (utf16 && file.content) {
            FUZZ_CHECK(file.content->starts_with(mark));
            FUZZ_CHECK(ReferenceText(*file.content).has_value());
        }
        readsBack();
    }
    // A save that leaves the list as it is.
    rules.setAnyFullScreen(!anyFullScreen);
    rules.setAnyFullScreen(anyFullScreen);
    readsBack();
    if (!handLeft) return;
    // The lines before the first section, and every section that is neither the options nor
    // a rule's, are there as they were, in their order.
    IniBlocks was = SplitIniBlocks(*ReferenceText(*handLeft)),
              is = SplitIniBlocks(file.content ? *ReferenceText(*file.content) : "");
    FUZZ_CHECK(is.preamble == was.preamble);
    bool optionsSeen = false;
    std::size_t j = 0;
    for (const auto& section : was.sections) {
        std::string name = HeaderName(section.first);
        if (!optionsSeen && name == "options") {
            optionsSeen = true;
            continue;
        }
        if (RuleSectionName(name)) continue;
        while (j < is.sections.size() && is.sections[j] != section) ++j;
        FUZZ_CHECK(j < is.sections.size());
        ++j;
    }
}

// "prefix" and a number, the name folded.
bool NumberedName(const std::string& folded, const std::string& prefix) {
    return folded.size() > prefix.size() && folded.starts_with(prefix) &&
           folded.find_first_not_of("0123456789", prefix.size()) == std::string::npos;
}

bool HasArea(const Rect& r) { return r.left < r.right && r.top < r.bottom; }

// A rectangle the file names already, one of a plain desktop, or any four numbers.
Rect SomeRect(FuzzedDataProvider& in, const EdgeChoices& now) {
    static const Rect kDesk[] = {{0, 0, 1280, 1024}, {1280, 0, 2304, 768}, {-1920, -56, 0, 1024}};
    std::vector<Rect> named(std::begin(kDesk), std::end(kDesk));
    for (const EdgeChoice& e : now.edges) {
        named.push_back(e.from);
        named.push_back(e.to);
    }
    named.insert(named.end(), now.off.begin(), now.off.end());
    if (in.ConsumeIntegralInRange(0, 4) != 0) return named[in.ConsumeIntegralInRange<std::size_t>(0, named.size() - 1)];
    Rect r;
    r.left = in.ConsumeIntegral<int32_t>();
    r.top = in.ConsumeIntegral<int32_t>();
    r.right = in.ConsumeIntegral<int32_t>();
    r.bottom = in.ConsumeIntegral<int32_t>();
    return r;
}

void CheckEdgeSettings(const std::optional<std::string>& original, FuzzedDataProvider& in) {
    MemoryFile file;
    file.content = original;
    EdgeSettings settings(file, "Edges.ini");
    FUZZ_CHECK(file.content == original);  // reading writes nothing
    if (original && !ReferenceText(*original)) {
        // UTF-16 that does not turn back: nothing is read, and no change may replace the file.
        FUZZ_CHECK(settings.choices().edges.empty() && settings.choices().off.empty());
        bool refused = false;
        try {
            settings.setPush(kDefaultPush + 1);
        } catch (const SettingsWriteError&) {
            refused = true;
        }
        FUZZ_CHECK(refused && file.content == original);
        return;
    }
    EdgeChoices expected = settings.choices();
    // What is read is what the edges can act on: rectangles with an area, a direction or a
    // monitor listed once, a push within its range.
    FUZZ_CHECK(expected.push >= kMinPush && expected.push <= kMaxPush);
    for (std::size_t i = 0; i < expected.edges.size(); ++i) {
        const EdgeChoice& e = expected.edges[i];
        FUZZ_CHECK(HasArea(e.from) && HasArea(e.to) && !(e.from == e.to));
        for (std::size_t j = 0; j < i; ++j)
            FUZZ_CHECK(!(expected.edges[j].from == e.from && expected.edges[j].to == e.to));
    }
    for (std::size_t i = 0; i < expected.off.size(); ++i) {
        FUZZ_CHECK(HasArea(expected.off[i]));
        for (std::size_t j = 0; j < i; ++j) FUZZ_CHECK(!(expected.off[j] == expected.off[i]));
    }
    auto same = [&](const EdgeChoices& c) {
        return c.push == expected.push && c.edges == expected.edges && c.off == expected.off;
    };
    int steps = in.ConsumeIntegralInRange(1, 5);
    for (int step = 0; step < steps; ++step) {
        std::optional<std::string> before = file.content;
        int kind = in.ConsumeIntegralInRange(0, 2);
        if (kind == 0) {
            Rect from = SomeRect(in, expected), to = SomeRect(in, expected);
            auto rule = static_cast<EdgeRule>(in.ConsumeIntegralInRange(0, 2));
            bool valid = HasArea(from) && HasArea(to) && !(from == to);
            FUZZ_CHECK(settings.setRule(from, to, rule) == valid);
            auto it = std::find_if(expected.edges.begin(), expected.edges.end(),
                                   [&](const EdgeChoice& e) { return e.from == from && e.to == to; });
            EdgeRule was = it == expected.edges.end() ? EdgeRule::Free : it->is;
            if (!valid || was == rule) FUZZ_CHECK(file.content == before);
            else if (rule == EdgeRule::Free) expected.edges.erase(it);
            else if (it != expected.edges.end()) it->is = rule;
            else expected.edges.push_back(EdgeChoice{from, to, rule});
        } else if (kind == 1) {
            Rect monitor = SomeRect(in, expected);
            bool off = in.ConsumeBool();
            FUZZ_CHECK(settings.setKeptOff(monitor, off) == HasArea(monitor));
            auto it = std::find(expected.off.begin(), expected.off.end(), monitor);
            if (!HasArea(monitor) || (it != expected.off.end()) == off) FUZZ_CHECK(file.content == before);
            else if (off) expected.off.push_back(monitor);
            else expected.off.erase(it);
        } else {
            int32_t push = in.ConsumeIntegralInRange(-50, 1200);
            settings.setPush(push);
            expected.push = std::clamp(push, kMinPush, kMaxPush);
        }
        FUZZ_CHECK(same(settings.choices()));
        FUZZ_CHECK(same(EdgeSettings(file, "Edges.ini").choices()));
    }
    if (!original) return;
    std::optional<std::string> wasText = ReferenceText(*original);
    // The lines before the first section, and every section that is neither the options nor an
    // edge's or a monitor's, are there as they were, in their order; a UTF-16 file is compared
    // as the text it holds, since it is written back in its own encoding.
    std::optional<std::string> isText = file.content ? ReferenceText(*file.content) : std::string();
    FUZZ_CHECK(isText.has_value());
    IniBlocks was = SplitIniBlocks(*wasText), is = SplitIniBlocks(*isText);
    FUZZ_CHECK(is.preamble == was.preamble);
    bool optionsSeen = false;
    std::size_t j = 0;
    for (const auto& section : was.sections) {
        std::string name = HeaderName(section.first);
        if (!optionsSeen && name == "options") {
            optionsSeen = true;
            continue;
        }
        if (NumberedName(name, "edge") || NumberedName(name, "off")) continue;
        while (j < is.sections.size() && is.sections[j] != section) ++j;
        FUZZ_CHECK(j < is.sections.size());
        ++j;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    MemoryFile file;
    // No file, a file, or now and then one as Notepad saves "UTF-8 with BOM".
    int shape = in.ConsumeIntegralInRange(0, 7);
    if (shape != 0) file.content = in.ConsumeRandomLengthString(size);
    if (shape == 7) file.content->insert(0, kBom);
    IniFile ini(file, "fuzz.ini");
    const std::optional<std::string> original = file.content;

    IniKeys now = ReadIniKeys(file.content.value_or(""));
    int steps = in.ConsumeIntegralInRange(1, 4);
    for (int step = 0; step < steps && in.remaining_bytes() > 0; ++step) {
        const IniKeys& before = now;
        std::vector<std::string> sections, keys;
        for (const auto& [s, ks] : before) {
            sections.push_back(s);
            for (const auto& k : ks) keys.push_back(k.first);
        }
        std::string section = Name(in, sections), key = Name(in, keys);
        int kind = in.ConsumeIntegralInRange(0, 3);
        if (kind == 0) {
            CheckRead(ini, before, section, key);
            continue;
        }
        std::string value;
        if (kind == 1) value = Text(in, 64);
        else if (kind == 2) value = std::to_string(in.ConsumeIntegral<int32_t>());
        else value = in.ConsumeBool() ? "1" : "0";
        std::optional<std::string> old = file.content;
        bool written = kind == 1   ? ini.WriteString(section, key, value)
                       : kind == 2 ? ini.WriteInteger(section, key, std::stoi(value))
                                   : ini.WriteBool(section, key, value == "1");
        FUZZ_CHECK(written == Holdable(section, key, value));
        if (!written) {
            FUZZ_CHECK(file.content == old);
            continue;
        }
        IniKeys after = ReadIniKeys(file.content.value_or(""));
        // The byte-order mark is kept where there was one, and none is added.
        auto hasBom = [](const std::optional<std::string>& t) { return t && t->starts_with(kBom); };
        FUZZ_CHECK(hasBom(file.content) == hasBom(old));
        // The key holds the value, its own blanks aside; the read gives it back.
        const std::string* stored = FindKey(after, section, key);
        FUZZ_CHECK(stored && *stored == Trimmed(value));
        std::string got = CheckRead(ini, after, section, key);
        bool plain = value.size() <= kMaxValueLength && !BlankEnd(value) &&
                     !(value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0]);
        if (plain) FUZZ_CHECK(got == value);
        if (ReadsBackWhole(value)) FUZZ_CHECK(ini.ReadWholeString(section, key) == value);
        if (kind >= 2) FUZZ_CHECK(ReferenceInteger(got) == std::stoi(value));
        if (kind == 3) FUZZ_CHECK(ini.ReadBool(section, key, value != "1") == (value == "1"));
        // Every other key is as it was: none added, none lost, none changed.
        FUZZ_CHECK(SameBut(before, after, AsciiFolded(section), AsciiFolded(key)));
        now = std::move(after);
    }
    // A key the file holds now, through the reader.
    for (const auto& [s, ks] : now)
        if (!ks.empty()) {
            CheckRead(ini, now, s, ks.begin()->first);
            break;
        }
    CheckProgramRules(original, in);
    CheckEdgeSettings(original, in);
    return 0;
}
