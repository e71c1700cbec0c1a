// "Print Shortcuts": the sheet's lines, what reaches the printer, the text layout on the page and
// the failures of the printer output.
#include <gtest/gtest.h>

#include "core/print_layout.h"
#include "fakes.h"

namespace zorvane::testing {
namespace {

// Tests the printed list of shortcuts in two stages. The first group runs the print button in the
// shortcuts window and compares `Memo1`, the sheet's lines, with what the fake printer received,
// including cancelled setup and failures at each step of the job. The second group calls
// `PrintLines` directly on a small simulated page to check line spacing, wrapping and page breaks.
// This list is the sheet for untouched shortcuts; its heading carries the harness clock's time,
// and five commands are listed, unset ones as None.
const std::vector<std::string> kDefaultSheet = {
    " ",
    "Zorvane - ShortCuts    ( 12/15/2026 4:12:58 PM )",
    "________________________________________________________",
    " ",
    "  Ctrl+Alt+I : Lock / Unlock Cursor ",
    " ",
    "  None : Lock Cursor ",
    " ",
    "  None : Unlock Cursor ",
    " ",
    "  None : Select area and Lock  ",
    " ",
    "  None : Lock/Unlock Cursor to Current Position  ",
    " ",
    " ",
};

class ShortcutSheetTest : public ::testing::Test {
protected:
    Harness h;
    HotForm& hot = h.app.hot;

    void SetUp() override { h.start(); }
    // "Print Shortcuts" in the open window, after `edit`.
    void printFromWindow(std::function<void(HotForm&)> edit = nullptr) {
        h.ui.onShortcuts = [edit](HotForm& f) {
            if (edit) edit(f);
            f.xiPrintClick();
            f.XiButton4Click();
        };
        h.app.tray.Shortcuts1Click();
    }
};

TEST_F(ShortcutSheetTest, DefaultShortcutsPrintedLineByLine) {
    printFromWindow();
    EXPECT_EQ(h.printer.setupShown, 1);
    EXPECT_EQ(hot.Memo1, kDefaultSheet);
    EXPECT_EQ(h.printer.jobsStarted, 1);
    EXPECT_EQ(h.printer.jobsEnded, 1);
    EXPECT_EQ(h.printer.fontPoints, 12);
    EXPECT_EQ(h.printer.documentName, "Zorvane - ShortCuts");
    // Every line fits the page: one piece each, 50 + 2 pixels apart, from the top-left corner.
    ASSERT_EQ(h.printer.printed.size(), kDefaultSheet.size());
    for (std::size_t i = 0; i < kDefaultSheet.size(); ++i) {
        // Line i starts at 52 times i, so the fifteenth, at index 14, starts at 728, still on page
        // 1.
        EXPECT_EQ(h.printer.printed[i], (PrintedText{1, 0, static_cast<int32_t>(52 * i), kDefaultSheet[i]}));
    }
    EXPECT_TRUE(h.ui.messages.empty());
}

TEST_F(ShortcutSheetTest, RegisteredShortcutsArePrintedNotUnconfirmedEdits) {
    h.ui.onShortcuts = [](HotForm& f) {
        f.HotKey[1] = kCtrlBit | kAltBit | 'S';
        f.HotKey[4] = kShiftBit | kCtrlBit | 135;
        f.xig1Click();
    };
    h.app.tray.Shortcuts1Click();
    // The clock moves between registering and printing, so the heading shows the time of printing.
    h.clock.value = {"2027-01-02", "23:05:09"};
    printFromWindow([](HotForm& f) {
        f.HotKey[0] = 0;
        f.HotKey[2] = kCtrlBit | 'L';
    });
    std::vector<std::string> lines = hot.Memo1;
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[1], "Zorvane - ShortCuts    ( 2027-01-02 23:05:09 )");
    EXPECT_EQ(lines[4], "  Ctrl+Alt+I : Lock / Unlock Cursor ");
    EXPECT_EQ(lines[6], "  None : Lock Cursor ");
    EXPECT_EQ(lines[10], "  Ctrl+Alt+S : Select area and Lock  ");
    EXPECT_EQ(lines[12], "  Shift+Ctrl+F24 : Lock/Unlock Cursor to Current Position  ");
}

TEST_F(ShortcutSheetTest, LaterSlotsGetTheirLinesOnceOneIsUsed) {
    h.ui.onShortcuts = [](HotForm& f) {
        f.HotKey[6] = kCtrlBit | kAltBit | 'F';
        f.xig1Click();
    };
    h.app.tray.Shortcuts1Click();
    printFromWindow();
    std::vector<std::string> want = kDefaultSheet;
    // One used slot among the later ones brings in the lines of all four, the unused ones as None.
    // Eight entries go in before the two closing blanks, making 23 lines instead of 15.
    want.insert(want.end() - 2, {" ", "  None : Lock Cursor to Current Monitor ", " ",
                                 "  Ctrl+Alt+F : Move freely while held ", " ", "  None : Pointer to next monitor ",
                                 " ", "  None : Pointer to previous monitor "});
    EXPECT_EQ(hot.Memo1, want);
    EXPECT_EQ(h.printer.texts(), want);
}

TEST_F(ShortcutSheetTest, CancelledPrinterSetupPrintsNothing) {
    h.printer.setupAnswer = false;
    printFromWindow();
    EXPECT_EQ(h.printer.setupShown, 1);
    EXPECT_EQ(h.printer.jobsStarted, 0);
    EXPECT_TRUE(h.printer.printed.empty());
    // The sheet is built only once the printer setup is accepted, so a cancel leaves the memo
    // empty as well.
    EXPECT_TRUE(hot.Memo1.empty());
    EXPECT_TRUE(h.ui.messages.empty());
}

// A job that started is ended even when a line fails, and one that never started is not. Failing
// at text index 3 leaves the three before it printed. A failing end still counts as one end, after
// all 15 lines. Each case shows the same single message and nothing in `errors`.
TEST_F(ShortcutSheetTest, OutputFailuresAreShownAndTheJobIsClosed) {
    struct Case {
        const char* name;
        bool failStart;
        int failTextOutAt;
        bool failEnd;
        std::size_t printed;
        int ended;
    } cases[] = {
        {"the job cannot start", true, -1, false, 0, 0},
        {"a line cannot be written", false, 3, false, 3, 1},
        {"the job cannot be ended", false, -1, true, 15, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness run;
        run.start();
        run.printer.failStart = c.failStart;
        run.printer.failTextOutAt = c.failTextOutAt;
        run.printer.failEnd = c.failEnd;
        run.app.hot.xiPrintClick();
        EXPECT_EQ(run.printer.printed.size(), c.printed);
        EXPECT_EQ(run.printer.jobsEnded, c.ended);
        EXPECT_EQ(run.printer.jobsAbandoned, 0);
        EXPECT_EQ(run.ui.messages, std::vector<std::string>{"Zorvane: Error Printing text."});
        EXPECT_TRUE(run.ui.errors.empty());
    }
}

// The layout on a simulated page: characters 25 x 50 pixels, the page 250 x 400.
class PageLayoutTest : public ::testing::Test {
protected:
    // Declared before `job`, so the job, which came from this printer, is destroyed first.
    FakePrinter printer;
    std::unique_ptr<PrintJob> job;

    void SetUp() override {
        printer.width = 250;
        printer.height = 400;
        job = printer.startJob("test", 12);
    }
    void print(const std::vector<std::string>& lines) {
        PrintLines(lines, *job);
        job->end();
    }
};

TEST_F(PageLayoutTest, EachLineLowerByItsTallestTextPlusTwo) {
    printer.tallChars = {{'|', 70}};
    // Starts are 0, 102, 174 and 226. The empty string prints nothing and moves down 50 without
    // the 2-pixel gap, while a single space is printed and moves down the full 52.
    print({"a", "", "b|b", " ", "c"});
    EXPECT_EQ(printer.printed, (std::vector<PrintedText>{
                                   {1, 0, 0, "a"},
                                   {1, 0, 102, "b|b"},  // 52, then the empty line's 50
                                   {1, 0, 174, " "},    // 102 + 70 + 2
                                   {1, 0, 226, "c"},
                               }));
}

TEST_F(PageLayoutTest, WideLineContinuesBelowWithoutSplittingACharacter) {
    // At 25 pixels a character, 250 pixels hold ten, so the first piece ends after the digit 9.
    // The rest contains two 2-byte UTF-8 characters whose bytes must stay together. Each piece
    // counts as a line for spacing, which puts "x" at 104.
    print({"0123456789ABCDE\xC3\x96\xC3\x96Z", "x"});
    EXPECT_EQ(printer.printed, (std::vector<PrintedText>{
                                   {1, 0, 0, "0123456789"},
                                   {1, 0, 52, "ABCDE\xC3\x96\xC3\x96Z"},
                                   {1, 0, 104, "x"},
                               }));
}

TEST_F(PageLayoutTest, NewPageWithinTwoLineHeightsOfTheBottom) {
    // 400 high, 50-pixel characters: a line may start at 300 at most.
    print({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"});
    std::vector<PrintedText> want;
    // Six lines start at 0 to 260; the seventh would start at 312, past 300, so it opens page 2 at
    // 0. Hence i / 6 gives the page and i % 6 the row.
    for (int i = 0; i < 12; ++i) want.push_back({1 + i / 6, 0, 52 * (i % 6), std::to_string(i + 1)});
    EXPECT_EQ(printer.printed, want);
    EXPECT_EQ(printer.jobsEnded, 1);
}

TEST_F(PageLayoutTest, NoBlankPageAfterTheLastLine) {
    // The seventh line would start a page of its own, but the lines left are empty.
    print({"1", "2", "3", "4", "5", "6", "", ""});
    ASSERT_EQ(printer.printed.size(), 6u);
    EXPECT_EQ(printer.printed.back().page, 1);
}

TEST_F(PageLayoutTest, PageNarrowerThanOneCharacterStillPrintsEveryCharacter) {
    // The width changes after the job has started and still takes effect. A piece takes at least
    // one character even when none fits; taking none would never get through the line.
    printer.width = 10;
    print({"ab"});
    EXPECT_EQ(printer.texts(), (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace zorvane::testing
