#pragma once
// The maker's catalogue of applications: what a download leaves to save, and the nine
// entries read from the Catalogue file's bytes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/platform.h"

namespace zorvane {

inline constexpr int kCatalogueEntryCount = 9;
inline constexpr const char* kCatalogueAgent = "MyApp";
// The catalogue download is given up after this long. Start-up never waits for it.
inline constexpr int kCatalogueDeadlineMs = 5000;
// The catalogue is a few kilobytes; anything larger is not a catalogue.
inline constexpr std::size_t kCatalogueMaxBytes = 1024 * 1024;
// The body is taken in pieces of this size, each up to its first zero byte.
inline constexpr std::size_t kDownloadPiece = 1024;

// One entry as the file holds it; the texts are bytes in the Central European code page.
struct CatalogueEntry {
    int32_t show = 0;  // shown only when exactly 1
    std::string title;
    std::string text;
    std::string link;
};
using Catalogue = std::array<CatalogueEntry, kCatalogueEntryCount>;  // entries 1 to 9

// Reads [img] s1..s9, [title] N1..N9, [txt] T1..T9 and [link] L1..L9 with the settings
// files' rules. Any bytes make some catalogue; what cannot be read keeps its default.
Catalogue ReadCatalogue(const std::string& bytes);

// The body as the download keeps it: each 1024-byte piece up to its first zero byte.
std::string KeepUpToZeroBytes(std::string_view body);

// What the Catalogue file becomes after a download: the text to save, or nothing to keep
// the copy there is. Only a whole 2xx answer of at most 1 MiB is saved, an empty one too.
std::optional<std::string> CatalogueToSave(const std::optional<HttpAnswer>& answer);

// Catalogue text (code page 1250) as UTF-8.
std::string Cp1250ToUtf8(std::string_view bytes);

}  // namespace zorvane
