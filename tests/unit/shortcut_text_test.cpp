// The text form of a shortcut, as the Hotkey file, the tray menu and the printed sheet hold it.
#include <gtest/gtest.h>

#include "fakes.h"

namespace zorvane::testing {
namespace {

constexpr TShortCut kCtrl = kCtrlBit, kAlt = kAltBit, kShift = kShiftBit;

TEST(ShortCutText, EveryKeyNameWrittenAndReadBack) {
    FakeKeyNames layout;
    struct Case {
        uint8_t vk;
        const char* name;
    } cases[] = {
        {8, "BkSp"},   {9, "Tab"},     {13, "Enter"}, {27, "Esc"},   {32, "Space"}, {33, "PgUp"},
        {34, "PgDn"},  {35, "End"},    {36, "Home"},  {37, "Left"},  {38, "Up"},    {39, "Right"},
        {40, "Down"},  {45, "Ins"},    {46, "Del"},   {'0', "0"},    {'9', "9"},    {'A', "A"},
        {'Z', "Z"},    {112, "F1"},    {123, "F12"},  {135, "F24"},  {191, "/"},    {111, "Num /"},
        {226, "\xC3\x96"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TShortCut key = kCtrl | kAlt | c.vk;
        std::string text = std::string("Ctrl+Alt+") + c.name;
        EXPECT_EQ(ShortCutToText(key, layout), text);
        EXPECT_EQ(TextToShortCut(text, layout), key);
        EXPECT_EQ(ShortCutToText(c.vk, layout), c.name);  // no modifier at all
    }
    // Every code the layout or the table names comes back as itself, keypad digits aside.
    for (int vk = 8; vk <= 255; ++vk) {
        if (vk >= 96 && vk <= 105) continue;
        std::string text = ShortCutToText(static_cast<TShortCut>(kShift | vk), layout);
        if (!text.empty()) {
            EXPECT_EQ(TextToShortCut(text, layout), kShift | vk) << text;
        }
    }
}

TEST(ShortCutText, LayoutNamesThatWouldNotReadBackAreMadeDistinct) {
    FakeKeyNames raw;
    raw.names = {{7, "tab"},        {16, "Shift"},   {160, "Shift"}, {19, "Num Lock"}, {144, "Num Lock"},
                 {220, "^"},        {221, "Alt+Gr"}, {65, "Oops"},   {226, "\xC3\x96"}, {227, "z"}};
    DistinctKeyNames names(raw);
    struct Case {
        uint8_t vk;
        const char* name;
    } cases[] = {
        {7, "tab (7)"},  // the table's "Tab" keeps its key
        {16, "Shift"},
        {160, "Shift (160)"},
        {19, "Num Lock"},
        {144, "Num Lock (144)"},
        {220, "Key ^"},  // would read as Ctrl
        {221, "Key Alt+Gr"},
        {227, "z (227)"},
        {226, "\xC3\x96"},
        {65, ""},  // the table's own keys are not the layout's to name
        {8, ""},
        {200, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(names.name(c.vk), c.name) << int{c.vk};
    for (int vk = 8; vk <= 255; ++vk) {
        if (vk >= 96 && vk <= 105) continue;
        std::string text = ShortCutToText(static_cast<TShortCut>(kCtrl | vk), names);
        if (!text.empty()) {
            EXPECT_EQ(TextToShortCut(text, names), kCtrl | vk) << text;
        }
    }
}

TEST(ShortCutText, Writing) {
    FakeKeyNames layout;
    struct Case {
        TShortCut key;
        const char* text;
    } cases[] = {
        {0, ""},
        {0xC049, "Ctrl+Alt+I"},
        {kShift | kCtrl | kAlt | 'I', "Shift+Ctrl+Alt+I"},  // always in this order
        {kShift | kAlt | 'I', "Shift+Alt+I"},
        {kShift | 'I', "Shift+I"},
        {kCtrl | 96, "Ctrl+0"},  // keypad digits as plain digits
        {kCtrl | 105, "Ctrl+9"},
        {kCtrl | kAlt | 7, ""},     // a key without a name drops the modifiers too
        {kCtrl | kAlt | 0xFF, ""},
        {kCtrl, ""},  // modifiers with no key
    };
    for (const Case& c : cases) EXPECT_EQ(ShortCutToText(c.key, layout), c.text) << std::hex << c.key;
}

TEST(ShortCutText, Reading) {
    FakeKeyNames layout;
    struct Case {
        const char* text;
        TShortCut key;
    } cases[] = {
        {"Ctrl+Alt+I", 0xC049},
        {"ctrl+alt+i", 0xC049},
        {"Alt+Ctrl+I", 0xC049},  // any order
        {"^I", kCtrl | 'I'},
        {"^Alt+i", 0xC049},
        {"alt+ALT+Shift+i", kShift | kAlt | 'I'},  // repeated
        {"Ctrl+Alt+Num +", kCtrl | kAlt | 107},  // a layout name holding the separator
        {"Ctrl+-", kCtrl | 189},
        {"Ctrl+0", kCtrl | '0'},   // written from a keypad digit, read as the top-row digit
        {"Shift+f24", kShift | 135},
        {"ESC", 27},
        {"num 5", 12},
        {"Ctrl+Alt+", 0},
        {"Shift+", 0},
        {"Ctrl+Foo", 0},
        {"None", 0},
        {"", 0},
        {"Ctrl + I", 0},
        {"Ctrl+II", 0},
        {"Ctrl+Alt+I ", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(TextToShortCut(c.text, layout), c.key) << c.text;
}

}  // namespace
}  // namespace zorvane::testing
