/*
 * Turns a shortcut value into text such as "Ctrl+A" and back, and decides which keys count as
 * typing keys. Both directions go through KeyName, which tries the fixed names, digits, letters
 * and function keys before asking the layout, so reading matches against the very names that
 * writing produces. Reading tries the codes in rising order, so a name shared by two keys finds
 * the lower one. DistinctKeyNames prepares a layout's names once, in its constructor, so that they
 * collide neither with modifier prefixes nor with names already given out.
 */
#include "core/shortcut_text.h"

#include <cctype>
#include <algorithm>
#include <vector>

namespace zorvane {
namespace {

// std::tolower is undefined for negative values other than EOF, and a plain char above 127 may be
// negative, as in a layout's accented key names; hence the cast.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Compares all of `a` from `from` onwards, so "F1" does not match "F12". `from` must not exceed
// a.size(), or the unsigned subtraction wraps round.
bool SameText(const std::string& a, std::size_t from, const std::string& b) {
    if (a.size() - from != b.size()) return false;
    for (std::size_t i = 0; i < b.size(); ++i)
        if (Lower(a[from + i]) != Lower(b[i])) return false;
    return true;
}

// True when `text` continues at `at` with `prefix`, letter case aside.
bool HasPrefixAt(const std::string& text, std::size_t at, const char* prefix) {
    for (std::size_t i = 0; prefix[i]; ++i)
        if (at + i >= text.size() || Lower(text[at + i]) != Lower(prefix[i])) return false;
    return true;
}

const char* FixedName(uint8_t vk) {
    switch (vk) {
        case 8: return "BkSp";
        case 9: return "Tab";
        case 13: return "Enter";
        case 27: return "Esc";
        case 32: return "Space";
        case 33: return "PgUp";
        case 34: return "PgDn";
        case 35: return "End";
        case 36: return "Home";
        case 37: return "Left";
        case 38: return "Up";
        case 39: return "Right";
        case 40: return "Down";
        case 45: return "Ins";
        case 46: return "Del";
        default: return nullptr;
    }
}

bool IsPrefixLike(const std::string& name) {
    return HasPrefixAt(name, 0, "Shift+") || HasPrefixAt(name, 0, "Ctrl+") || HasPrefixAt(name, 0, "^") ||
           HasPrefixAt(name, 0, "Alt+");
}

std::string Folded(std::string s) {
    for (char& c : s) c = Lower(c);
    return s;
}

// The names of the fixed table, which no layout name may take.
class NoLayout : public KeyNames {
public:
    std::string name(uint8_t) const override { return {}; }
};

}  // namespace

// Seeds the list with the fixed names, then adds each layout name as it is settled, so on a clash
// the lower code keeps the plain name. Keys the table names stay empty in names_, since KeyName
// never asks a layout for them.
DistinctKeyNames::DistinctKeyNames(const KeyNames& layout) {
    NoLayout none;
    // A plain list: a few hundred short names, looked through once at start-up.
    std::vector<std::string> taken;
    auto isTaken = [&taken](const std::string& folded) {
        return std::find(taken.begin(), taken.end(), folded) != taken.end();
    };
    for (int vk = 0; vk <= 255; ++vk) taken.push_back(Folded(KeyName(static_cast<uint8_t>(vk), none)));
    for (int vk = 0; vk <= 255; ++vk) {
        auto code = static_cast<uint8_t>(vk);
        if (!KeyName(code, none).empty()) continue;  // named by the table
        std::string name = layout.name(code);
        if (name.empty()) continue;
        // Comes before the duplicate check, so that the lengthened name is the one compared and
        // stored.
        if (IsPrefixLike(name)) name = "Key " + name;
        if (isTaken(Folded(name))) name += " (" + std::to_string(vk) + ")";
        taken.push_back(Folded(name));
        names_[code] = name;
    }
}

bool IsTypingKey(TShortCut shortCut) {
    // Shift is not tested: Shift+A still types, while Ctrl or Alt makes the combination usable.
    if (shortCut & (kCtrlBit | kAltBit)) return false;
    auto vk = static_cast<uint8_t>(shortCut & 0xFF);
    switch (vk) {
        case 8:     // Backspace
        case 9:     // Tab
        case 13:    // Enter
        case 27:    // Esc
        case 32:    // Space
        case 0xE2:  // the extra key beside the left Shift of European keyboards
            return true;
        default:
            return (vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z') || (vk >= 0xBA && vk <= 0xC0) ||
                   (vk >= 0xDB && vk <= 0xDF);  // the punctuation keys
    }
}

std::string KeyName(uint8_t vk, const KeyNames& layout) {
    if (const char* fixed = FixedName(vk)) return fixed;
    if (vk >= '0' && vk <= '9') return std::string(1, static_cast<char>(vk));
    if (vk >= 'A' && vk <= 'Z') return std::string(1, static_cast<char>(vk));
    if (vk >= 96 && vk <= 105) return std::string(1, static_cast<char>('0' + vk - 96));  // keypad digits
    if (vk >= 112 && vk <= 135) {
        std::string function(1, 'F');
        // Code 112 gives F1 and 135 gives F24.
        function += std::to_string(vk - 111);
        return function;
    }
    return layout.name(vk);
}

std::string ShortCutToText(TShortCut shortCut, const KeyNames& layout) {
    if (shortCut == 0) return {};
    std::string name = KeyName(static_cast<uint8_t>(shortCut & 0xFF), layout);
    // Leaves before any modifier is written, so a nameless key never yields a bare "Ctrl+".
    if (name.empty()) return {};
    std::string text;
    if (shortCut & kShiftBit) text += "Shift+";
    if (shortCut & kCtrlBit) text += "Ctrl+";
    if (shortCut & kAltBit) text += "Alt+";
    return text + name;
}

TShortCut TextToShortCut(const std::string& text, const KeyNames& layout) {
    TShortCut modifiers = 0;
    std::size_t at = 0;
    // Each pass consumes one prefix, and OR makes repeats harmless: "Shift+Ctrl+A" stops with `at`
    // at 11 and ends as 0x2000 | 0x4000 | 0x41 = 0x6041.
    for (;;) {
        if (HasPrefixAt(text, at, "Shift+")) {
            modifiers |= kShiftBit;
            at += 6;
        } else if (HasPrefixAt(text, at, "Ctrl+")) {
            modifiers |= kCtrlBit;
            at += 5;
        } else if (HasPrefixAt(text, at, "^")) {
            modifiers |= kCtrlBit;
            at += 1;
        } else if (HasPrefixAt(text, at, "Alt+")) {
            modifiers |= kAltBit;
            at += 4;
        } else {
            break;
        }
    }
    if (at == text.size()) return 0;
    // The first match wins: "5" gives 53, the digit row, although keypad code 101 has the same
    // name.
    for (int vk = 8; vk <= 255; ++vk) {
        std::string name = KeyName(static_cast<uint8_t>(vk), layout);
        if (!name.empty() && SameText(text, at, name)) return static_cast<TShortCut>(modifiers | vk);
    }
    return 0;
}

}  // namespace zorvane
