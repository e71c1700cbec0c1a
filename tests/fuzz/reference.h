// Small independent statements of the rules the readers implement, for the harnesses to
// hold the product's answers against. Written plainly, not for speed.
#pragma once
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/filesystem.h"

namespace zorvane::fuzz {

// Stops the run with a message libFuzzer keeps beside the input.
#define FUZZ_CHECK(cond)                                                              \
    do {                                                                              \
        if (!(cond)) {                                                                \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                             \
        }                                                                             \
    } while (0)

inline bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

inline std::string Trimmed(std::string_view s) {
    while (!s.empty() && Blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && Blank(s.back())) s.remove_suffix(1);
    return std::string(s);
}

inline std::string AsciiFolded(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Every key an INI text gives: folded section name -> folded key -> the trimmed value text.
// Only the first section of a name counts, and the first key of a name within it; lines
// end at LF, a CR before the LF is dropped; a line starting (after blanks) with "[" names
// a section up to its first "]"; any other line with "=" is a key before its first "=". A
// UTF-8 byte-order mark at the very start is no part of the text.
using IniKeys = std::map<std::string, std::map<std::string, std::string>>;

inline constexpr std::string_view kBom = "\xEF\xBB\xBF";

// An INI text's lines without a leading BOM, each without its LF and a CR before it.
inline std::vector<std::string_view> IniLines(std::string_view text) {
    std::vector<std::string_view> lines;
    if (text.substr(0, 3) == kBom) text.remove_prefix(3);
    while (!text.empty()) {
        std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
    }
    return lines;
}

inline bool IsHeaderLine(std::string_view line) {
    std::string whole = Trimmed(line);
    return !whole.empty() && whole[0] == '[';
}

// The folded name a section header gives.
inline std::string HeaderName(const std::string& header) {
    std::string whole = Trimmed(header);
    return AsciiFolded(Trimmed(std::string_view(whole).substr(1, whole.find(']', 1) - 1)));
}

inline IniKeys ReadIniKeys(std::string_view text) {
    IniKeys keys;
    std::map<std::string, std::string>* current = nullptr;
    for (std::string_view line : IniLines(text)) {
        if (IsHeaderLine(line)) {
            std::string name = HeaderName(std::string(line));
            current = keys.count(name) ? nullptr : &keys[name];
            continue;
        }
        std::size_t eq = line.find('=');
        if (!current || eq == std::string_view::npos) continue;
        current->emplace(AsciiFolded(Trimmed(line.substr(0, eq))), Trimmed(line.substr(eq + 1)));
    }
    return keys;
}

// An INI text's lines as they stand, split as ReadIniKeys splits them: the lines before the
// first section, then each section as its header line and the lines up to the next header.
struct IniBlocks {
    std::vector<std::string> preamble;
    std::vector<std::pair<std::string, std::vector<std::string>>> sections;
};

inline IniBlocks SplitIniBlocks(std::string_view text) {
    IniBlocks blocks;
    for (std::string_view line : IniLines(text)) {
        if (IsHeaderLine(line)) blocks.sections.emplace_back(std::string(line), std::vector<std::string>{});
        else (blocks.sections.empty() ? blocks.preamble : blocks.sections.back().second).emplace_back(line);
    }
    return blocks;
}

inline const std::string* FindKey(const IniKeys& keys, const std::string& section, const std::string& key) {
    auto s = keys.find(AsciiFolded(section));
    if (s == keys.end()) return nullptr;
    auto k = s->second.find(AsciiFolded(key));
    return k == s->second.end() ? nullptr : &k->second;
}

inline bool Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The stored text as a read gives it: at most 2047 bytes, then one pair of enclosing quotes
// dropped. For UTF-8, the bytes dropped up to byte 2047 are those of one split character:
// the cut n is the first of 2047, 2046, 2045, 2044 after which only continuation bytes are
// dropped and at which a character starts (2044 in any case: no character is longer).
inline std::string AsRead(const std::string& stored, bool utf8) {
    std::string v = stored;
    if (v.size() > 2047) {
        std::size_t n = 2047;
        if (utf8) {
            for (n = 2047; n > 2044; --n) {
                bool onlyTails = true;
                for (std::size_t i = n + 1; i <= 2047; ++i) onlyTails = onlyTails && Continuation(v[i]);
                if (onlyTails && !Continuation(v[n])) break;
            }
        }
        v.resize(n);
    }
    if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0]) v = v.substr(1, v.size() - 2);
    return v;
}

// Whole, well-formed UTF-8 (shortest forms, no surrogates, nothing above U+10FFFF).
inline bool ValidUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        std::size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) return false;
        uint32_t cp = len == 1 ? b : b & (0x7F >> len);
        for (std::size_t k = 1; k < len; ++k) {
            if (!Continuation(s[i + k])) return false;
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        static constexpr uint32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kLeast[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

// Integer text: "$" or "0x"/"0X" then hexadecimal digits (32 bits, taken as signed), or an
// optional sign then decimal digits within the signed 32-bit range.
inline std::optional<int32_t> ReferenceInteger(std::string_view t) {
    int base = 10;
    bool negative = false;
    if (t.substr(0, 1) == "$") {
        base = 16;
        t.remove_prefix(1);
    } else if (t.substr(0, 2) == "0x" || t.substr(0, 2) == "0X") {
        base = 16;
        t.remove_prefix(2);
    } else if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
        negative = t[0] == '-';
        t.remove_prefix(1);
    }
    if (t.empty() || t[0] == '+' || t[0] == '-') return std::nullopt;
    uint64_t v = 0;
    auto [end, err] = std::from_chars(t.data(), t.data() + t.size(), v, base);
    if (err != std::errc() || end != t.data() + t.size()) return std::nullopt;
    if (base == 16) {
        if (v > 0xFFFFFFFFull) return std::nullopt;
        return static_cast<int32_t>(static_cast<uint32_t>(v));
    }
    if (v > (negative ? 2147483648ull : 2147483647ull)) return std::nullopt;
    return static_cast<int32_t>(negative ? -static_cast<int64_t>(v) : static_cast<int64_t>(v));
}

// One file kept in memory; a write can be made to fail.
class MemoryFile final : public FileSystem {
public:
    std::optional<std::string> content;
    std::optional<std::string> read(const std::string&) override { return content; }
    bool replace(const std::string&, const std::string& text) override {
        content = text;
        return true;
    }
    bool exists(const std::string&) override { return content.has_value(); }
    bool directoryExists(const std::string&) override { return true; }
    bool createDirectory(const std::string&) override { return true; }
};

}  // namespace zorvane::fuzz
