#include "core/print_layout.h"

#include <algorithm>

namespace zorvane {
namespace {

constexpr int32_t kLineGap = 2;

// Where the code point that starts at `at` ends, so a wrap never splits a character.
std::size_t NextCodePoint(const std::string& text, std::size_t at) {
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    return at;
}

// The longest start of `text` that fits `width`; at least one character, so that a page
// narrower than one character still makes progress.
std::size_t FittingLength(const std::string& text, int32_t width, PrintCanvas& canvas) {
    if (canvas.textExtent(text).width <= width) return text.size();
    std::size_t fits = NextCodePoint(text, 0);
    for (std::size_t end = fits; end < text.size();) {
        std::size_t next = NextCodePoint(text, end);
        if (canvas.textExtent(text.substr(0, next)).width > width) break;
        fits = end = next;
    }
    return fits;
}

class Pages {
public:
    explicit Pages(PrintCanvas& canvas)
        : canvas_(canvas), height_(canvas.pageHeight()), charHeight_(canvas.charHeight()) {}

    void put(const std::string& piece) {
        // A page is started only for something to print: no blank page at the end.
        if (pageBreakPending_) {
            canvas_.newPage();
            pageBreakPending_ = false;
        }
        canvas_.textOut(0, y_, piece);
    }
    void advance(int32_t by) {
        y_ += by;
        if (y_ > height_ - 2 * charHeight_) {
            y_ = 0;
            pageBreakPending_ = true;
        }
    }

private:
    PrintCanvas& canvas_;
    int32_t height_, charHeight_;
    int32_t y_ = 0;
    bool pageBreakPending_ = false;
};

}  // namespace

void PrintLines(const std::vector<std::string>& lines, PrintCanvas& canvas) {
    const int32_t width = canvas.pageWidth();
    Pages pages(canvas);
    for (const std::string& line : lines) {
        if (line.empty()) {
            pages.advance(canvas.charHeight());
            continue;
        }
        for (std::size_t at = 0; at < line.size();) {
            std::string rest = line.substr(at);
            std::string piece = rest.substr(0, FittingLength(rest, width, canvas));
            pages.put(piece);
            pages.advance(canvas.textExtent(piece).height + kLineGap);
            at += piece.size();
        }
    }
}

}  // namespace zorvane
