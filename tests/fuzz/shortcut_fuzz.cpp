// Shortcut texts against any keyboard layout, made distinct as the application makes it:
// text -> shortcut -> text is stable after one round, from any text and from the text of any
// shortcut. (A key may read back as another of the same name, as keypad digits read as the
// top-row digits; the text stays the same.)
#include <algorithm>
#include <map>
#include <memory>

#include "core/shortcut_text.h"
#include "reference.h"

using namespace zorvane;

namespace {

class FuzzedLayout : public KeyNames {
public:
    std::map<uint8_t, std::string> names;
    std::string name(uint8_t vk) const override {
        auto it = names.find(vk);
        return it == names.end() ? std::string() : it->second;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // The layout first: a count, then for each named key its code, a length and the name.
    std::size_t at = 0;
    auto next = [&]() -> uint8_t { return at < size ? data[at++] : 0; };
    FuzzedLayout layout;
    int named = next() % 25;
    for (int i = 0; i < named; ++i) {
        uint8_t vk = next();
        std::size_t length = std::min<std::size_t>(next() % 17, size - std::min(at, size));
        layout.names[vk] = std::string(reinterpret_cast<const char*>(data) + at, length);
        at += length;
    }
    // Making a layout distinct is the slow part; the mutations mostly keep the layout.
    static std::map<std::string, std::unique_ptr<DistinctKeyNames>> made;
    std::string layoutBytes(reinterpret_cast<const char*>(data), std::min(at, size));
    auto& slot = made[layoutBytes];
    if (!slot) {
        if (made.size() > 4096) {
            made.clear();
            return LLVMFuzzerTestOneInput(data, size);
        }
        slot = std::make_unique<DistinctKeyNames>(layout);
    }
    const DistinctKeyNames& names = *slot;
    TShortCut shortCut = next();
    shortCut = static_cast<TShortCut>(shortCut | next() << 8);
    std::string text(reinterpret_cast<const char*>(data) + std::min(at, size), size - std::min(at, size));

    TShortCut first = TextToShortCut(text, names);
    std::string once = ShortCutToText(first, names);
    TShortCut second = TextToShortCut(once, names);
    FUZZ_CHECK(ShortCutToText(second, names) == once);
    if (!once.empty()) FUZZ_CHECK(second == first);

    // Written, read and written again: the same text, with the same modifiers (reading starts
    // at code 8, so names of the codes below are not read).
    std::string written = ShortCutToText(shortCut, names);
    if (!written.empty() && (shortCut & 0xFF) >= 8) {
        TShortCut read = TextToShortCut(written, names);
        FUZZ_CHECK(ShortCutToText(read, names) == written);
        FUZZ_CHECK((read & 0xFF00) == (shortCut & (kShiftBit | kCtrlBit | kAltBit)));
    }
    return 0;
}
