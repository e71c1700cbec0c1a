// The catalogue's bytes as any download could leave them: what is kept of the body, and the
// nine entries read with the settings files' rules, its texts cut as 8-bit text.
#include <fuzzer/FuzzedDataProvider.h>

#include "core/catalogue.h"
#include "reference.h"

using namespace zorvane;
using namespace zorvane::fuzz;

namespace {

std::string Stored(const IniKeys& keys, const char* section, const char* prefix, int entry) {
    const std::string* v = FindKey(keys, section, prefix + std::to_string(entry));
    return v ? AsRead(*v, false) : std::string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string body(reinterpret_cast<const char*>(data), size);

    // The download keeps each 1024-byte piece up to its first zero byte.
    std::string kept = KeepUpToZeroBytes(body);
    std::string expectedKept;
    for (std::size_t at = 0; at < body.size(); at += kDownloadPiece)
        expectedKept += std::string(body.c_str() + at, strnlen(body.c_str() + at, std::min(kDownloadPiece, body.size() - at)));
    FUZZ_CHECK(kept == expectedKept);
    HttpAnswer answer;
    answer.status = size > 0 ? 100 + data[0] * 2 : 200;
    answer.body = body;
    auto saved = CatalogueToSave(answer);
    FUZZ_CHECK(saved.has_value() == (answer.status >= 200 && answer.status <= 299 && size <= kCatalogueMaxBytes));
    if (saved) FUZZ_CHECK(*saved == kept);

    {
        Catalogue entries = ReadCatalogue(body);
        IniKeys keys = ReadIniKeys(body);
        for (int i = 0; i < kCatalogueEntryCount; ++i) {
            const CatalogueEntry& e = entries[static_cast<std::size_t>(i)];
            const std::string* show = FindKey(keys, "img", "s" + std::to_string(i + 1));
            FUZZ_CHECK(e.show == (show ? ReferenceInteger(AsRead(*show, false)).value_or(0) : 0));
            FUZZ_CHECK(e.title == Stored(keys, "title", "N", i + 1));
            FUZZ_CHECK(e.text == Stored(keys, "txt", "T", i + 1));
            FUZZ_CHECK(e.link == Stored(keys, "link", "L", i + 1));
            // Every code-page byte becomes one whole character.
            for (const std::string* t : {&e.title, &e.text, &e.link}) {
                std::string utf8 = Cp1250ToUtf8(*t);
                FUZZ_CHECK(ValidUtf8(utf8));
                std::size_t characters = 0;
                for (char c : utf8) characters += !Continuation(c);
                FUZZ_CHECK(characters == t->size());
            }
        }
    }
    return 0;
}
