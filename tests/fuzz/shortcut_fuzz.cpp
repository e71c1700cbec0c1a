// Shortcut texts against any keyboard layout, made distinct as the application makes it:
// text -> shortcut -> text is stable after one round, from any text and from the text of any
// shortcut. (A key may read back as another of the same name, as keypad digits read as the
// top-row digits; the text stays the same.)
#include <fuzzer/FuzzedDataProvider.h>

#include <map>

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
    FuzzedDataProvider in(data, size);
    FuzzedLayout layout;
    int named = in.ConsumeIntegralInRange(0, 24);
    for (int i = 0; i < named; ++i) {
        auto vk = in.ConsumeIntegral<uint8_t>();
        layout.names[vk] = in.ConsumeRandomLengthString(16);
    }
    DistinctKeyNames names(layout);
    auto shortCut = in.ConsumeIntegral<TShortCut>();
    std::string text = in.ConsumeRemainingBytesAsString();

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
