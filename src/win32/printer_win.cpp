/*
 * Prints text through GDI: setup() lets the user choose a printer, startJob() opens a device
 * context for that choice, and the job draws on it page by page. The chosen printer's memory
 * blocks are kept between calls, so the next dialog starts from the last choice and startJob()
 * throws if there is none. Failures within a job are thrown as PrintError. The clock at the end
 * gives date and time in the user's format.
 */
#include "printer_win.h"

#include <commdlg.h>

#include "handles.h"
#include "system_functions.h"
#include "text.h"

namespace zorvane::win {
namespace {

// A movable block locked for as long as this lives.
class Locked {
public:
    // A null block, or one that can't be locked, leaves data_ null; as() then returns null and
    // nothing is unlocked.
    explicit Locked(HGLOBAL block) : block_(block), data_(block ? GlobalLock(block) : nullptr) {}
    ~Locked() {
        if (data_) GlobalUnlock(block_);
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
    template <typename T>
    T* as() const {
        return static_cast<T*>(data_);
    }

private:
    HGLOBAL block_;
    void* data_;
};

// The constructor opens the document and its first page, newPage() moves on, and end() completes
// the job. A job destroyed without end() is aborted.
class WinPrintJob : public PrintJob {
public:
    WinPrintJob(UniqueMemoryDc dc, const std::string& documentName, int fontPoints) : dc_(std::move(dc)) {
        HDC h = dc_.get();
        // The printer's own default face, at the size asked for.
        wchar_t face[LF_FACESIZE] = {};
        GetTextFaceW(h, LF_FACESIZE, face);
        LOGFONTW lf{};
        // A negative height measures the characters without their internal leading. At 600 dots
        // per inch, 10 points give 10 * 600 / 72, rounded to 83, so -83.
        lf.lfHeight = -MulDiv(fontPoints, GetDeviceCaps(h, LOGPIXELSY), 72);
        lf.lfCharSet = DEFAULT_CHARSET;
        lstrcpynW(lf.lfFaceName, face, LF_FACESIZE);
        font_.reset(CreateFontIndirectW(&lf));
        if (!font_) throw PrintError("no font");

        std::wstring name = Widen(documentName);
        DOCINFOW doc{};
        doc.cbSize = sizeof doc;
        doc.lpszDocName = name.c_str();
        if (StartDocW(h, &doc) <= 0) throw PrintError("StartDoc");
        started_ = true;
        if (StartPage(h) <= 0) {
            AbortDoc(h);  // no destructor runs for a constructor that throws
            throw PrintError("StartPage");
        }
        // Kept for the destructor: GDI can't properly delete a font that is still selected.
        previousFont_ = SelectObject(h, font_.get());
    }
    ~WinPrintJob() override {
        if (previousFont_) SelectObject(dc_.get(), previousFont_);
        if (started_ && !ended_) AbortDoc(dc_.get());
    }

    // The printable width in device pixels, not the paper's full width; text extents use the same
    // unit.
    int32_t pageWidth() override { return GetDeviceCaps(dc_.get(), HORZRES); }
    int32_t pageHeight() override { return GetDeviceCaps(dc_.get(), VERTRES); }
    int32_t charHeight() override {
        TEXTMETRICW tm{};
        GetTextMetricsW(dc_.get(), &tm);
        return tm.tmHeight;
    }
    TextExtent textExtent(const std::string& text) override {
        std::wstring wide = Widen(text);
        SIZE size{};
        GetTextExtentPoint32W(dc_.get(), wide.c_str(), static_cast<int>(wide.size()), &size);
        return TextExtent{size.cx, size.cy};
    }
    void textOut(int32_t x, int32_t y, const std::string& text) override {
        std::wstring wide = Widen(text);
        if (!TextOutW(dc_.get(), x, y, wide.c_str(), static_cast<int>(wide.size()))) throw PrintError("TextOut");
    }
    void newPage() override {
        if (EndPage(dc_.get()) <= 0 || StartPage(dc_.get()) <= 0) throw PrintError("new page");
        SelectObject(dc_.get(), font_.get());  // a new page may start with the default font
    }
    void end() override {
        // Set first, so the destructor doesn't abort after a failed ending. EndDoc is called even
        // if EndPage failed.
        ended_ = true;
        bool pageOk = EndPage(dc_.get()) > 0;
        bool docOk = EndDoc(dc_.get()) > 0;
        if (!pageOk || !docOk) throw PrintError("EndDoc");
    }

private:
    UniqueMemoryDc dc_;
    UniqueFont font_;
    HGDIOBJ previousFont_ = nullptr;
    bool started_ = false, ended_ = false;
};

}  // namespace

WinPrinter::~WinPrinter() {
    // The blocks from the dialog belong to this object until the next setup() hands them over
    // again.
    if (devMode_) GlobalFree(devMode_);
    if (devNames_) GlobalFree(devNames_);
}

bool WinPrinter::setup() {
    PRINTDLGW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = GetActiveWindow();  // the Shortcuts window
    dialog.hDevMode = devMode_;
    dialog.hDevNames = devNames_;
    dialog.Flags = PD_PRINTSETUP;
    auto printDlg = Comdlg32().PrintDlgW;
    if (!printDlg) return false;
    BOOL chosen = printDlg(&dialog);
    // The dialog may have replaced the blocks it was given, whatever the answer.
    devMode_ = dialog.hDevMode;
    devNames_ = dialog.hDevNames;
    // Cancelling and a dialog error both give false.
    return chosen != FALSE;
}

std::unique_ptr<PrintJob> WinPrinter::startJob(const std::string& documentName, int fontPoints) {
    std::wstring driver, device;
    {
        // Locked just long enough to copy both names. The offsets count characters from the start
        // of the block, hence the wchar_t base.
        Locked names(devNames_);
        const DEVNAMES* n = names.as<DEVNAMES>();
        if (!n) throw PrintError("no printer chosen");
        const auto* base = reinterpret_cast<const wchar_t*>(n);
        driver = base + n->wDriverOffset;
        device = base + n->wDeviceOffset;
    }
    // Stays locked while CreateDCW reads it; null means the driver's default settings.
    Locked mode(devMode_);
    UniqueMemoryDc dc(CreateDCW(driver.c_str(), device.c_str(), nullptr, mode.as<DEVMODEW>()));
    if (!dc) throw PrintError("CreateDC");
    return std::make_unique<WinPrintJob>(std::move(dc), documentName, fontPoints);
}

LocalTimeText WinClock::now() {
    // One reading serves both texts, so they can't fall on different sides of midnight. A text
    // that can't be formatted stays empty.
    SYSTEMTIME time;
    GetLocalTime(&time);
    wchar_t date[128] = {}, clock[128] = {};
    GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr, date, 128);
    GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &time, nullptr, clock, 128);
    return LocalTimeText{Narrow(date), Narrow(clock)};
}

}  // namespace zorvane::win
