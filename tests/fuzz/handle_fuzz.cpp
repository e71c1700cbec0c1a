// The window-handle text of the picker's list: all-digit text is read exactly, anything else
// (a sign, a blank, an empty text, a value past 64 bits) is no window.
#include <cstring>

#include "core/window_list.h"
#include "reference.h"

using namespace zorvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    uint64_t expected = 0;
    bool digitsOnly = !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
    if (digitsOnly) {
        auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), expected);
        if (err != std::errc() || end != text.data() + text.size()) expected = 0;
    }
    FUZZ_CHECK(HandleFromText(text) == expected);

    // Every handle value is written as plain decimal and read back.
    uint64_t handle = 0;
    std::memcpy(&handle, data, std::min(size, sizeof handle));
    char decimal[32];
    std::snprintf(decimal, sizeof decimal, "%llu", static_cast<unsigned long long>(handle));
    FUZZ_CHECK(HandleToText(handle) == decimal);
    FUZZ_CHECK(HandleFromText(HandleToText(handle)) == handle);
    return 0;
}
