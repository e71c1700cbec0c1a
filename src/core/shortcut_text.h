#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace zorvane {

// A keyboard shortcut: virtual-key code in the low byte, modifier bits above; 0 is none.
using TShortCut = uint16_t;
inline constexpr TShortCut kShiftBit = 0x2000;
inline constexpr TShortCut kCtrlBit = 0x4000;
inline constexpr TShortCut kAltBit = 0x8000;

// Names of the keys the fixed table leaves out, as the current keyboard layout calls them.
class KeyNames {
public:
    virtual ~KeyNames() = default;
    // Empty when the layout has no name for the key.
    virtual std::string name(uint8_t virtualKey) const = 0;
};

// A layout's names made safe to read back: a name that reading would take for a modifier
// gets "Key " before it ("Key ^"), and a name that another key already has gets the key's
// code added ("Num Lock (144)").
class DistinctKeyNames : public KeyNames {
public:
    explicit DistinctKeyNames(const KeyNames& layout);
    std::string name(uint8_t virtualKey) const override { return names_[virtualKey]; }

private:
    std::array<std::string, 256> names_;
};

// A key that types text (a letter, a digit, a punctuation key, Space, Enter, Tab, Esc or
// Backspace) pressed alone or with Shift only: as a system-wide hotkey it would be taken from every
// program each time it is typed, so it is never made one. Function, navigation, keypad, media and
// lock keys stay usable alone.
bool IsTypingKey(TShortCut shortCut);

// The key's name as shortcut texts write it: the fixed table first, then the layout's.
std::string KeyName(uint8_t virtualKey, const KeyNames& layout);

// "Shift+", "Ctrl+", "Alt+" in that order, then the key's name; empty for 0 and for a key
// without a name (modifiers included).
std::string ShortCutToText(TShortCut shortCut, const KeyNames& layout);

// Modifier prefixes in any order, repeated, any case ("^" for Ctrl), then a key name matched
// without regard to case (the lowest code wins); 0 when no key is named.
TShortCut TextToShortCut(const std::string& text, const KeyNames& layout);

}  // namespace zorvane
