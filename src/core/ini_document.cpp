// The whole-file side of the settings reader: a file kept as its sections and lines, for lists
// that own a file of their own. Apart from ini_file.cpp so an exe that keeps no such list does
// not carry it.
#include <cstdint>
#include <string>
#include <vector>

#include "core/ini_file.h"
#include "core/ini_lines.h"

namespace zorvane {

using namespace ini_lines;

namespace {

constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

void AppendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
        return;
    }
    if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
    } else {
        if (c < 0x10000) {
            out += static_cast<char>(0xE0 | c >> 12);
        } else {
            out += static_cast<char>(0xF0 | c >> 18);
            out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        }
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    }
    out += static_cast<char>(0x80 | (c & 0x3F));
}

bool IsHighSurrogate(uint32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(uint32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Nothing for an odd number of bytes or a surrogate without its partner: one bad unit refuses the
// whole text, so no character is lost unnoticed.
std::optional<std::string> Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    if (bytes.size() % 2 != 0) return std::nullopt;
    auto unit = [&](std::size_t i) {
        auto b = [&](std::size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[k])); };
        return bigEndian ? b(i) << 8 | b(i + 1) : b(i + 1) << 8 | b(i);
    };
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        uint32_t c = unit(i);
        // The byte count is even, so `i + 2` inside the text means the whole next unit is. D83D
        // DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600; the extra step skips the low half.
        if (IsHighSurrogate(c) && i + 2 < bytes.size() && IsLowSurrogate(unit(i + 2))) {
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            i += 2;
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            return std::nullopt;
        }
        AppendUtf8(out, c);
    }
    return out;
}

// The next character of UTF-8 `text` at `i`, moving `i` past it; nothing for bytes that are
// not the shortest form of a character (overlong, a surrogate, past U+10FFFF, cut short).
std::optional<uint32_t> NextCharacter(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) return lead;
    int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    // A continuation byte in lead place gave -1, ruled out before the cast would make it a huge
    // count. `i` is at most the size here, so the subtraction cannot wrap.
    if (more < 0 || lead > 0xF4 || text.size() - i < static_cast<std::size_t>(more)) return std::nullopt;
    uint32_t c = lead & (0x3F >> more);
    for (int k = 0; k < more; ++k) {
        const auto next = static_cast<unsigned char>(text[i++]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        c = c << 6 | (next & 0x3F);
    }
    // Indexed by the number of bytes that follow the lead; C0 80 decodes to 0, below 0x80, and is
    // refused as overlong.
    constexpr uint32_t kShortest[] = {0, 0x80, 0x800, 0x10000};
    if (c < kShortest[more] || c > 0x10FFFF || IsHighSurrogate(c) || IsLowSurrogate(c)) return std::nullopt;
    return c;
}

// The mark goes first, so even empty text gives two bytes. Twice the length is room enough: no
// byte of UTF-8 needs more than two here.
std::optional<std::string> Utf8ToUtf16(std::string_view text, bool bigEndian) {
    std::string out(bigEndian ? kUtf16BeBom : kUtf16LeBom);
    out.reserve(2 + text.size() * 2);
    auto put = [&](uint32_t unit) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    };
    for (std::size_t i = 0; i < text.size();) {
        std::optional<uint32_t> c = NextCharacter(text, i);
        if (!c) return std::nullopt;
        if (*c < 0x10000) {
            put(*c);
        } else {
            // The reverse of Utf16ToUtf8: U+1F600 less 0x10000 is 0xF600, whose top bits 0x3D and
            // low ten bits 0x200 make D83D DE00.
            put(0xD800 + ((*c - 0x10000) >> 10));
            put(0xDC00 + ((*c - 0x10000) & 0x3FF));
        }
    }
    return out;
}

}  // namespace

// `encoding` may be null; it is set even when the text cannot be decoded. Bytes without a mark
// pass through as Plain, not checked for valid UTF-8.
std::optional<std::string> DecodeFileText(std::string_view bytes, FileEncoding* encoding) {
    FileEncoding found = FileEncoding::Plain;
    std::optional<std::string> text;
    if (bytes.starts_with(kUtf16LeBom)) {
        found = FileEncoding::Utf16Le;
        text = Utf16ToUtf8(bytes.substr(kUtf16LeBom.size()), false);
    } else if (bytes.starts_with(kUtf16BeBom)) {
        found = FileEncoding::Utf16Be;
        text = Utf16ToUtf8(bytes.substr(kUtf16BeBom.size()), true);
    } else {
        bool bom = false;
        text = std::string(WithoutBom(bytes, &bom));
        if (bom) found = FileEncoding::Utf8Bom;
    }
    if (encoding) *encoding = found;
    return text;
}

// Only the UTF-16 forms can fail, when `text` is not valid UTF-8.
std::optional<std::string> EncodeFileText(std::string_view text, FileEncoding encoding) {
    switch (encoding) {
        case FileEncoding::Utf16Le: return Utf8ToUtf16(text, false);
        case FileEncoding::Utf16Be: return Utf8ToUtf16(text, true);
        case FileEncoding::Utf8Bom: return std::string(kUtf8Bom).append(text);
        case FileEncoding::Plain: break;
    }
    return std::string(text);
}

// Lines before the first header go to the preamble, and sections of the same name stay apart in
// file order. The views point into `text`, which ends with this call, so the document takes
// copies.
std::optional<IniDocument> ParseIniDocument(std::string_view fileBytes) {
    IniDocument doc;
    std::optional<std::string> text = DecodeFileText(fileBytes, &doc.encoding);
    if (!text) return std::nullopt;
    for (std::string_view line : SplitLines(*text)) {
        if (auto name = SectionName(line)) {
            doc.sections.push_back(IniSection{std::string(*name), std::string(line), {}});
            continue;
        }
        (doc.sections.empty() ? doc.preamble : doc.sections.back().lines).emplace_back(line);
    }
    return doc;
}

// The first matching line wins. A key with an empty value gives empty text, not nothing.
std::optional<IniValue> FindIniValue(const IniSection& section, const std::string& key, ValueText text) {
    for (const std::string& line : section.lines)
        if (auto kl = ParseKeyLine(line); kl && SameIniName(kl->key, key)) return ValueAsRead(kl->value, text);
    return std::nullopt;
}

// For lines inside a section: ParseKeyLine does not look for headers, so [a=b] would count as the
// key "[a".
bool IsIniKeyLine(std::string_view line, std::string_view key) {
    auto kl = ParseKeyLine(line);
    return kl && SameIniName(kl->key, key);
}

// "Section" passes the name checks, so the key and value alone decide: a key with an equals sign
// fails, and so does a value with blanks at its ends or in quotes.
bool IniLineHolds(const std::string& key, const std::string& value) {
    return FileCanHold("Section", key, value) && ReadsBackWhole(value);
}

}  // namespace zorvane
