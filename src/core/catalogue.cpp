#include "core/catalogue.h"

#include "core/ini_file.h"

namespace zorvane {
namespace {

// The catalogue's bytes as a read-only file, so they are read by the very reader the
// settings files use.
class CatalogueBytes final : public FileSystem {
public:
    explicit CatalogueBytes(const std::string& bytes) : bytes_(bytes) {}
    std::optional<std::string> read(const std::string&) override { return bytes_; }
    bool replace(const std::string&, const std::string&) override { return false; }
    bool exists(const std::string&) override { return true; }
    bool directoryExists(const std::string&) override { return false; }
    bool createDirectory(const std::string&) override { return false; }

private:
    const std::string& bytes_;
};

// Code page 1250, bytes 0x80 to 0xFF. The five bytes the code page leaves unassigned stand
// for the control characters of the same number, as the system converts them.
constexpr char16_t kCp1250High[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

void AppendUtf8(std::string& out, char16_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

Catalogue ReadCatalogue(const std::string& bytes) {
    CatalogueBytes file(bytes);
    // Code-page text: one byte is one character, so the long-value cut is a plain byte cut.
    IniFile ini(file, "", ValueText::SingleByte);
    Catalogue entries;
    auto key = [](const char* prefix, int i) { return prefix + std::to_string(i + 1); };
    for (int i = 0; i < kCatalogueEntryCount; ++i) entries[i].show = ini.ReadInteger("img", key("s", i), 0);
    for (int i = 0; i < kCatalogueEntryCount; ++i) entries[i].title = ini.ReadString("title", key("N", i), "");
    for (int i = 0; i < kCatalogueEntryCount; ++i) entries[i].text = ini.ReadString("txt", key("T", i), "");
    for (int i = 0; i < kCatalogueEntryCount; ++i) entries[i].link = ini.ReadString("link", key("L", i), "");
    return entries;
}

std::string KeepUpToZeroBytes(std::string_view body) {
    std::string kept;
    kept.reserve(body.size());
    for (std::size_t at = 0; at < body.size(); at += kDownloadPiece) {
        std::string_view piece = body.substr(at, kDownloadPiece);
        kept.append(piece.substr(0, piece.find('\0')));
    }
    return kept;
}

std::optional<std::string> CatalogueToSave(const std::optional<HttpAnswer>& answer) {
    // An error page is no catalogue: the copy of the last good download stays.
    if (!answer || answer->status < 200 || answer->status > 299) return std::nullopt;
    if (answer->body.size() > kCatalogueMaxBytes) return std::nullopt;
    return KeepUpToZeroBytes(answer->body);
}

std::string Cp1250ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char b : bytes) {
        auto byte = static_cast<unsigned char>(b);
        AppendUtf8(out, byte < 0x80 ? char16_t{byte} : kCp1250High[byte - 0x80]);
    }
    return out;
}

}  // namespace zorvane
