// Enumerating, ordering and filtering the windows the picker lists.
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "fake_windows.h"

namespace zorvane::testing {
namespace {

// Runs made-up windows through WindowList and checks what each stage leaves behind. A rig gets its
// windows first; then Reset, Enumerate and NaloziSort run in that order, because Enumerate
// produces the count and the text of title=handle entries that NaloziSort orders and turns into
// table rows. AcceptRow then works on a finished row and answers with the number of the rule that
// rejects it, or 0. A failure while enumerating or measuring shows up in diag, which the list
// shares with the rig. The path tests query the fake window system directly, without a list.
struct ListRig {
    FakeWindowSystem ws;
    int32_t diag = 0;
    int pumps = 0;
    // Declared after ws and diag because it is built from them and members are initialised in
    // declaration order. The callback captures this, so a rig has to stay where it was made: a
    // copy's list would still count into the old object.
    WindowList list{ws, [this] { ++pumps; }, diag};

    void build() {
        list.Reset();
        list.Enumerate();
        list.NaloziSort();
    }
    // Goes by RowCount, not WindowCount. With 600 windows the count is 600 but the table ends at
    // row 500, and asking for the title of row 501 throws UsageError.
    std::vector<std::string> rowTitles() const {
        std::vector<std::string> out;
        for (int i = 0; i < list.RowCount(); ++i) out.push_back(list.table.title(i));
        return out;
    }
    // Turns the handle text of the rows back into numbers, so order checks also depend on
    // HandleFromText. Text it cannot read would show up here as 0.
    std::vector<WindowHandle> rowHandles() const {
        std::vector<WindowHandle> out;
        for (int i = 0; i < list.RowCount(); ++i) out.push_back(HandleFromText(list.table.handle(i)));
        return out;
    }
};

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// The key a title sorts by: its entry after the sort pass's filter, without "=handle".
std::string SortKeyOf(const std::string& title) {
    ListRig r;
    // The two-digit handle fixes the entry's tail at four characters, "=77,", which is what the
    // substr calls below cut off. A handle of another length needs another cut.
    r.ws.add(77, title);
    r.list.Reset();
    r.list.Enumerate();
    // EnumText still holds bytes the filter drops, such as the blank after the comma, so the entry
    // has to be filtered before its tail is compared.
    std::string entry = KeyCharFilter(r.list.EnumText);
    EXPECT_EQ(entry.substr(entry.size() - 4), "=77,");
    return entry.substr(0, entry.size() - 4);
}

// The filter works on bytes and keeps 0x29 to 0x7D. The comma (0x2C), the equals sign (0x3D) and
// the digits lie inside that range, so the structure of the entry text survives filtering; UTF-8
// bytes of non-ASCII characters start at 0x80 and go.
TEST(KeyCharFilter, KeepsOnlyCloseParenthesisToCloseBrace) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"", ""},
        {"a b", "ab"},
        {"(x)", "x)"},                        // 0x28 goes, 0x29 stays
        {"{|}~", "{|}"},                      // 0x7D stays, 0x7E goes
        {"!\"#$%&'", ""},                     // everything below ')'
        {"tab\there\r\n", "tabhere"},         // control characters
        {"caf\xC3\xA9 \xE2\x82\xAC", "caf"},  // every byte of a UTF-8 character
        {"A=1, B=2, ", "A=1,B=2,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(KeyCharFilter(c.in), c.out);
    }
}

// The order of the steps decides the key: first cut to twenty characters, then drop separators and
// filtered bytes. In the first case the twentieth character is the "w" of "week", so the key ends
// in "Notesw" although just thirteen characters are left. Separators inside a title must go
// because the filter would let them through into the entry. The four-byte character is a literal
// of its own because a hex escape would otherwise swallow the letters b to f that follow it.
TEST(SortKey, TwentyCharactersWithoutSeparatorsAndFilteredBytes) {
    const std::string e = "\xC3\xA9";  // é, two bytes
    struct Case {
        const char* name;
        std::string title, key;
    } cases[] = {
        {"accented capital counts as one character", "Dr. \xC3\x89mile, Notes = week", "Dr.mileNotesw"},
        {"cut after twenty characters", "abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrst"},
        {"blanks count before they are dropped", "a b c d e f g h i j k l", "abcdefghij"},
        {"twenty accented letters leave nothing", Repeat(e, 20) + "X", ""},
        {"a four-byte character is one character",
         "\xF0\x9F\x98\x80" "bcdefghijklmnopqrstuvwxyz", "bcdefghijklmnopqrst"},
        {"no title sorts as Empty", "", "Empty"},
        {"separators inside the first twenty go", "a,b=c,d=e", "abcde"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SortKeyOf(c.title), c.key);
    }
}

// Whole entries are compared, with "=handle" still attached, so the place of "=" in the order
// matters. It comes before letters and digits, which puts "Abc=9" ahead of "Abcd=1": the shorter
// key wins whatever the handles are. With a punctuation mark such as ")" it is the longer key that
// comes first.
TEST(CompareEntries, FollowsTheLocaleOrderWithCaseIgnored) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"Same=1000", "Same=999", -1},  // handle digits compare as text
        {"abc=5", "ABD=4", -1},
        {"ABC=5", "abd=4", -1},
        {"Abc=9", "Abcd=1", -1},   // "=" before a letter
        {"Abc=9", "Abc1=1", -1},   // "=" before a digit
        {"Abc)=1", "Abc=1", -1},   // punctuation before "="
        {"Abc>=1", "Abc=1", 1},    // ">" after "="
        {"Z9=1", "Za=1", -1},      // digits before letters
        {"_x=1", "a=1", -1},       // punctuation before letters, whatever its byte value
        {"[x=1", "A=1", -1},
        {"{x=1", "a=1", -1},
        {"+x=1", "@x=1", 1},       // the math signs after the other punctuation
        {"A-C=1", "AB=1", 1},      // a hyphen is passed over
        {"A-B=1", "AB=2", -1},
        {"Notes=12", "notes=12", -1},  // equal but for case: still a fixed order
        {"abc=1", "abc=1", 0},
        {"", "a=1", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        // The result is compared exactly, so it has to be -1, 0 or 1 and not just any negative or
        // positive number.
        EXPECT_EQ(CompareEntries(c.a, c.b), c.sign);
        // Swapping the arguments must flip the sign. A sort needs that to give a consistent order,
        // including for pairs that differ in case alone.
        EXPECT_EQ(CompareEntries(c.b, c.a), -c.sign);
    }
}

// Equal keys fall back to the handle as text. Both "Report for the month of ..." titles are cut
// after "month", so their keys match, and "20" goes before "3" because "2" sorts before "3".
TEST(NaloziSort, OrdersRowsByKeyThenHandleText) {
    struct Win {
        WindowHandle h;
        const char* title;
    };
    struct Case {
        const char* name;
        std::vector<Win> windows;  // in enumeration order
        std::vector<WindowHandle> order;
    } cases[] = {
        {"case ignored", {{1, "Notes"}, {2, "alpha"}, {3, "Beta"}}, {2, 3, 1}},
        {"equal keys by handle text", {{999, "Same title"}, {1000, "Same title"}}, {1000, 999}},
        {"equal first twenty characters",
         {{3, "Report for the month of May"}, {20, "Report for the month of April"}},
         {20, 3}},
        {"shorter key first", {{1, "Abcd"}, {5, "Abc"}}, {5, 1}},
        {"empty title under E", {{1, "Foxtrot"}, {2, ""}, {3, "Delta"}}, {3, 2, 1}},
        {"blanks and accents do not count", {{1, "b a"}, {2, "\xC3\x89" "ab"}}, {2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListRig r;
        for (const Win& w : c.windows) r.ws.add(w.h, w.title);
        r.build();
        EXPECT_EQ(r.list.WindowCount, static_cast<int>(c.windows.size()));
        EXPECT_EQ(r.rowHandles(), c.order);
    }
}

TEST(NaloziSort, FillsEachRowFromTheWindow) {
    ListRig r;
    // The handle is 2147483664 and the process id 4000000000, both beyond a signed 32-bit integer.
    // Either would come out negative in the table if it passed through one.
    FakeTopWindow& w = r.ws.add(0x80000010ULL, "Dr. \xC3\x89mile, Notes = week");
    w.className = "";
    w.pid = 4000000000U;
    r.ws.add(7, "").className = "Notepad";
    r.build();

    ASSERT_EQ(r.list.RowCount(), 2);
    // The row shows the full title, not the key.
    EXPECT_EQ(r.list.table.title(0), "Dr. \xC3\x89mile, Notes = week");
    // An empty class name is replaced by the word "Empty", just as an empty title is.
    EXPECT_EQ(r.list.table.className(0), "Empty");
    EXPECT_EQ(r.list.table.handle(0), "2147483664");
    EXPECT_EQ(r.list.table.process(0), "4000000000");
    EXPECT_EQ(r.list.table.title(1), "Empty");
    EXPECT_EQ(r.list.table.className(1), "Notepad");
    EXPECT_EQ(r.list.table.handle(1), "7");
}

// The limit for the listed text is separate from the twenty characters of the sort key. It counts
// characters: 254 accented letters take 508 bytes, and cutting by bytes would leave 127 of them.
TEST(NaloziSort, CutsTitlesToTwoHundredFiftyFourCharacters) {
    const std::string e = "\xC3\xA9";
    struct Case {
        const char* name;
        std::string title, listed;
    } cases[] = {
        {"300 letters", Repeat("a", 300), Repeat("a", 254)},
        {"exactly 254", Repeat("b", 254), Repeat("b", 254)},
        {"255", Repeat("c", 255), Repeat("c", 254)},
        {"accented letters are characters, not bytes", Repeat(e, 300), Repeat(e, 254)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListRig r;
        r.ws.add(5, c.title).className = Repeat("K", 300);
        r.build();
        EXPECT_EQ(r.list.table.title(0), c.listed);
        EXPECT_EQ(r.list.table.className(0), Repeat("K", 254));
    }
}

// Hidden windows are left out while enumerating, so they are missing from the count as well as
// from the rows.
TEST(Enumeration, CountsOnlyVisibleWindows) {
    ListRig r;
    r.ws.add(1, "Shown");
    r.ws.add(2, "Hidden").visible = false;
    r.ws.add(3, "Also shown");
    r.build();
    EXPECT_EQ(r.list.WindowCount, 2);
    EXPECT_EQ(r.rowTitles(), (std::vector<std::string>{"Also shown", "Shown"}));
}

TEST(Enumeration, NoVisibleWindowGivesNoRows) {
    ListRig r;
    r.ws.add(1, "Hidden").visible = false;
    r.build();
    EXPECT_EQ(r.list.WindowCount, 0);
    EXPECT_EQ(r.list.RowCount(), 0);
    EXPECT_TRUE(r.list.table.rowEmpty(0));
    // Finding nothing to list is a normal result and records no failure.
    EXPECT_EQ(r.diag, 0);
}

TEST(Enumeration, AFailureStopsItAndKeepsWhatWasCounted) {
    ListRig r;
    r.ws.add(1, "Charlie");
    r.ws.add(2, "Alpha");
    // The failing title ends the pass at the third window. The fourth is sound but is never
    // reached, otherwise "Before all" would stand between "Alpha" and "Charlie". The two windows
    // already counted are still sorted and listed.
    r.ws.add(3, "Broken").failTitle = true;
    r.ws.add(4, "Before all");
    r.build();
    EXPECT_EQ(r.diag, kDiagEnumeration);
    EXPECT_EQ(r.list.WindowCount, 2);
    EXPECT_EQ(r.rowTitles(), (std::vector<std::string>{"Alpha", "Charlie"}));
}

TEST(Enumeration, FailingToListTheWindowsIsRecorded) {
    ListRig r;
    r.ws.add(1, "Alpha");
    // Here the listing itself fails, before any window is seen. The code recorded is the same as
    // for a failing title, so diag alone does not tell the two apart; the count does not either if
    // the first window fails.
    r.ws.failEnumeration = true;
    r.build();
    EXPECT_EQ(r.diag, kDiagEnumeration);
    EXPECT_EQ(r.list.WindowCount, 0);
}

// NaloziSort looks at each window again when it fills the rows. A window that has gone by then
// keeps its place as a blank row, so later rows do not move up and the count stays at 3.
TEST(NaloziSort, AWindowGoneBeforeTheSortLeavesItsRowEmpty) {
    struct Case {
        const char* name;
        bool destroy;  // closed instead of hidden
    } cases[] = {{"hidden", false}, {"closed", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListRig r;
        r.ws.add(1, "Alpha");
        r.ws.add(2, "Bravo");
        r.ws.add(3, "Charlie");
        // The stages are called one by one instead of through build, because the window has to
        // vanish between Enumerate and NaloziSort.
        r.list.Reset();
        r.list.Enumerate();
        if (c.destroy) r.ws.destroy(2);
        else r.ws.window(2).visible = false;
        r.list.NaloziSort();
        EXPECT_EQ(r.list.WindowCount, 3);
        EXPECT_EQ(r.list.table.title(0), "Alpha");
        EXPECT_TRUE(r.list.table.rowEmpty(1));
        // A blank row has an empty title, whereas a living window without a title shows "Empty".
        EXPECT_EQ(r.list.table.title(1), "");
        EXPECT_EQ(r.list.table.title(2), "Charlie");
    }
}

// The count and the table part ways here: WindowCount reports all 600 windows while the rows stop
// at the table's 501. Code that walks the rows has to use RowCount.
TEST(NaloziSort, MoreWindowsThanTheTableHoldsListTheFirst501) {
    ListRig r;
    r.ws.addNumbered(600);
    r.build();
    EXPECT_EQ(r.list.WindowCount, 600);
    EXPECT_EQ(r.list.RowCount(), kTableRows);
    // Four cells a row: title, class name, handle and process id.
    EXPECT_EQ(r.list.table.cells().size(), 4u * kTableRows);
    EXPECT_EQ(r.list.table.title(0), "Window 000");
    EXPECT_EQ(r.list.table.title(kTableRows - 1), "Window 500");
    EXPECT_EQ(r.list.table.handle(kTableRows - 1), "501");
    EXPECT_THROW(r.list.table.title(kTableRows), UsageError);
    EXPECT_THROW(r.list.table.handle(-1), UsageError);
}

// One character that is not a digit makes the whole text 0, so "12a" does not read as 12. Overflow
// gives 0 too instead of wrapping, and it is judged by value, not by length. Since 0 also stands
// for no window, a caller cannot tell bad text from "0".
TEST(HandleFromText, ReadsAllDigitTextExactly) {
    constexpr WindowHandle kMax = std::numeric_limits<WindowHandle>::max();
    struct Case {
        std::string text;
        WindowHandle value;
    } cases[] = {
        {"", 0},
        {"0", 0},
        {"123", 123},
        {"2147483647", 2147483647ULL},
        {"2147483648", 2147483648ULL},
        {"4294967296", 4294967296ULL},  // past 32 bits, no wrap
        {"18446744073709551615", kMax},
        {"18446744073709551616", 0},  // one past 64 bits
        {"99999999999999999999", 0},
        {"00000000000000000000000042", 42},  // long, but small
        {"-5", 0},
        {"+5", 0},
        {" 5", 0},
        {"5 ", 0},
        {"12a", 0},
        {"0x1F", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HandleFromText(c.text), c.value);
    }
}

TEST(HandleFromText, HandlesAboveTwoToTheThirtyOneRoundTrip) {
    // The values sit around the limits of 32 bits. 0x100000005 would come back as 5 if its upper
    // half were lost on the way.
    for (WindowHandle h : {WindowHandle{1}, WindowHandle{0x7FFFFFFF}, WindowHandle{0x80000000},
                           WindowHandle{0xFFFFFFFF}, WindowHandle{0x100000005ULL},
                           std::numeric_limits<WindowHandle>::max()}) {
        SCOPED_TRACE(h);
        EXPECT_EQ(HandleFromText(HandleToText(h)), h);
    }
    // Through the table as well.
    ListRig r;
    r.ws.add(0xFFFFFFF0ULL, "High");
    r.build();
    EXPECT_EQ(HandleFromText(r.list.table.handle(0)), 0xFFFFFFF0ULL);
}

// Stands for a system whose path query throws instead of answering with an empty string.
// WindowExePath has to catch that, so its callers need to handle just one kind of failure.
class ThrowingPathSystem : public FakeWindowSystem {
public:
    std::string executablePath(WindowHandle) override { throw std::runtime_error("psapi"); }
};

TEST(WindowExePath, EmptyOnEveryFailure) {
    FakeWindowSystem ws;
    ws.add(1, "Own").exePath = "C:\\Tools\\own.exe";
    ws.add(2, "Refused").exePath = "";
    EXPECT_EQ(WindowExePath(ws, 1), "C:\\Tools\\own.exe");
    EXPECT_EQ(WindowExePath(ws, 2), "");
    EXPECT_EQ(WindowExePath(ws, 3), "");  // names no window
    EXPECT_EQ(WindowExePath(ws, 0), "");
    EXPECT_EQ(WindowExePath(ws, HandleFromText("-5")), "");
    ThrowingPathSystem failing;
    failing.add(1, "Own");
    EXPECT_EQ(WindowExePath(failing, 1), "");
}

constexpr const char* kFrameHost = "C:\\Windows\\System32\\ApplicationFrameHost.exe";
constexpr const char* kCalculator = "C:\\Program Files\\WindowsApps\\Calc\\Calculator.exe";

// A desktop with Store apps: a frame hosting Calculator among children of its own process,
// a frame whose app has left it, and an ordinary program that hosts a core window itself.
struct StoreDesktop {
    FakeWindowSystem ws;
    StoreDesktop() {
        // Both helpers set process id and path after adding the window. The frames share process
        // 500, which is how a frame's own children are told from those of a hosted app.
        auto frame = [&](WindowHandle h, const char* exe) {
            FakeTopWindow& w = ws.add(h, "Frame");
            w.className = "ApplicationFrameWindow";
            w.pid = 500;
            w.exePath = exe;
        };
        // The process id of a child decides whether it counts as hosted: it has to differ from the
        // id of the frame it sits in.
        auto child = [&](WindowHandle parent, WindowHandle h, const char* cls, uint32_t pid, const char* exe) {
            FakeTopWindow& c = ws.addChild(parent, h, cls);
            c.pid = pid;
            c.exePath = exe;
        };
        frame(10, kFrameHost);
        child(10, 11, "ApplicationFrameTitleBarWindow", 500, kFrameHost);
        child(10, 12, kCoreWindowClass, 500, kFrameHost);  // the frame's own
        // Added after window 12, which has the same class but the frame's own process. A search
        // that stopped at the first core window would pick 12 and report the frame host as the
        // program.
        child(10, 13, kCoreWindowClass, 700, kCalculator);
        frame(20, kFrameHost);
        child(20, 21, "ApplicationFrameTitleBarWindow", 500, kFrameHost);
        frame(40, "c:\\windows\\system32\\APPLICATIONFRAMEHOST.EXE");
        child(40, 41, kCoreWindowClass, 800, "");  // its process refuses access
        // Window 30 also has a core window of another process, yet it stands for itself because
        // its executable is not the frame host.
        FakeTopWindow& own = ws.add(30, "Own");
        own.exePath = "C:\\Apps\\app.exe";
        own.pid = 600;
        child(30, 31, kCoreWindowClass, 900, "C:\\Apps\\helper.exe");
    }
};

// The path falls back but the process does not. For frame 40 the hosted window 41 gives no path,
// so the path is the frame's own, while the process is still the app's 800. Path and process can
// therefore belong to different programs. An unknown window is handed back as it is, with an empty
// path and process 0.
TEST(ProgramPath, AStoreFrameStandsForTheProgramItHosts) {
    StoreDesktop d;
    struct Case {
        const char* name;
        WindowHandle window;
        WindowHandle program;
        const char* path;
        uint32_t process;
    } cases[] = {
        {"frame hosting an app", 10, 13, kCalculator, 700},
        {"frame whose app has left", 20, 20, kFrameHost, 500},
        {"hosted app refuses access", 40, 41, "c:\\windows\\system32\\APPLICATIONFRAMEHOST.EXE", 800},
        {"ordinary program with a core window", 30, 30, "C:\\Apps\\app.exe", 600},
        {"no window", 99, 99, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ProgramWindow(d.ws, c.window), c.program);
        EXPECT_EQ(ProgramPath(d.ws, c.window), c.path);
        EXPECT_EQ(ProgramProcess(d.ws, c.window), c.process);
    }
    // Once the app's core window is gone, the frame is only the host again.
    d.ws.destroy(13);
    EXPECT_EQ(ProgramPath(d.ws, 10), kFrameHost);
    // Child windows are no top-level windows.
    EXPECT_EQ(d.ws.topLevelWindows(), (std::vector<WindowHandle>{10, 20, 40, 30}));
}

// The part after the last slash or backslash has to match as a whole, with case ignored. Testing
// for the end of the path would accept "MyApplicationFrameHost.exe", and searching anywhere in it
// would accept the folder and ".bak" cases.
TEST(ProgramPath, OnlyTheFrameHostsFileNameMakesAFrame) {
    struct Case {
        const char* path;
        bool frame;
    } cases[] = {
        {"C:\\Windows\\System32\\ApplicationFrameHost.exe", true},
        {"D:\\applicationframehost.EXE", true},
        {"ApplicationFrameHost.exe", true},
        {"C:/Windows/System32/ApplicationFrameHost.exe", true},
        {"C:\\Tools\\MyApplicationFrameHost.exe", false},
        {"C:\\ApplicationFrameHost.exe\\other.exe", false},
        {"C:\\Windows\\System32\\ApplicationFrameHost.exe.bak", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(IsFrameHost(c.path), c.frame);
    }
}

// The number is that of the first rule that matches, so the order shows in the result.
// "Quesmyr-Zorvane" also contains the name rule 4 looks for, but rule 3 is tested before it. Rule
// 4 ignores case, while "plivora - display", "start" and "shell_traywnd" pass because their rules
// do not. Rule 9 needs both the title "Empty" and the task bar's class.
TEST(RejectionRule, NineRulesInOrder) {
    struct Case {
        const char* title;
        const char* cls;
        CaptureSize size;
        int rule;
    } cases[] = {
        {"Notepad", "Notepad", {19, 300}, 1},
        {"Notepad", "Notepad", {300, 19}, 1},
        {"Notepad", "Notepad", {20, 20}, 0},
        {"Notepad", "Notepad", {0, 0}, 1},    // 0 counts as 1
        {"Notepad", "Notepad", {-5, 300}, 1},
        {"Zorvane", "Notepad", {10, 10}, 1},  // size is tested first
        {"Zorvane", "TFselectWindow", {400, 300}, 2},
        {"Quesmyr-Zorvane", "Notepad", {400, 300}, 3},
        {"zorvane notes", "Notepad", {400, 300}, 4},
        {"My ZORVANE settings", "Notepad", {400, 300}, 4},
        {"Zorvan", "Notepad", {400, 300}, 0},
        {"Plivora - Display", "Notepad", {400, 300}, 5},
        {"plivora - display", "Notepad", {400, 300}, 0},
        {"Start", "Button", {400, 300}, 6},
        {"start", "Button", {400, 300}, 0},
        {"Start menu", "Button", {400, 300}, 0},
        {"StartForm", "TStartForm", {400, 300}, 7},
        {"Preview-105202", "Notepad", {400, 300}, 8},
        {"Empty", "Shell_TrayWnd", {1920, 40}, 9},
        {"Empty", "Notepad", {400, 300}, 0},
        {"Taskbar", "Shell_TrayWnd", {1920, 40}, 0},
        {"Empty", "shell_traywnd", {1920, 40}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title) + " / " + c.cls);
        EXPECT_EQ(RejectionRule(c.title, c.cls, c.size), c.rule);
    }
}

// Width and height are differences of the edges, so 119 - 100 = 19 is too small, and -1800 -
// (-1900) = 100 is fine left of the primary monitor. Without window printing there is no usable
// size and rule 1 applies. The untitled task bar reaches rule 9 because its row already says
// "Empty".
TEST(AcceptRow, CaptureSizeComesFromTheWindowRectangle) {
    struct Case {
        const char* name;
        const char* title;
        const char* cls;
        Rect rect;
        bool printing;
        int rule;
    } cases[] = {
        {"ordinary window", "Notes", "Notepad", {100, 100, 500, 400}, true, 0},
        {"19 by 300", "Notes", "Notepad", {100, 100, 119, 400}, true, 1},
        {"20 by 20", "Notes", "Notepad", {100, 100, 120, 120}, true, 0},
        {"negative corner", "Notes", "Notepad", {-1900, -8, -1800, 92}, true, 0},
        {"no window printing", "Notes", "Notepad", {100, 100, 500, 400}, false, 1},
        {"Program Manager", "Program Manager", "Progman", {0, 0, 1920, 1080}, true, 1},
        {"task bar, empty title", "", "Shell_TrayWnd", {0, 1040, 1920, 1080}, true, 9},
        {"empty title of another class", "", "Notepad", {100, 100, 500, 400}, true, 0},
        {"product in lower case", "zorvane notes", "Notepad", {100, 100, 500, 400}, true, 4},
        {"bare product name", "Zorvane", "TFmain", {100, 100, 500, 400}, true, 2},
        {"run-key name", "Quesmyr-Zorvane", "Notepad", {100, 100, 500, 400}, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListRig r;
        FakeTopWindow& w = r.ws.add(9, c.title);
        w.className = c.cls;
        w.rect = c.rect;
        r.ws.printing = c.printing;
        r.build();
        EXPECT_EQ(r.list.AcceptRow(0), c.rule);
        // Rejecting a row is an ordinary answer and must not be recorded as a failure.
        EXPECT_EQ(r.diag, 0);
    }
}

TEST(AcceptRow, ProgramManagerIsNotMeasured) {
    ListRig r;
    r.ws.add(9, "Program Manager").className = "Progman";
    r.build();
    std::vector<std::string> journal;
    // Attached after build, so that the journal holds just the calls made by RowCaptureSize.
    r.ws.journal = &journal;
    EXPECT_EQ(r.list.RowCaptureSize(0).width, 0);
    EXPECT_TRUE(journal.empty());
}

TEST(AcceptRow, AFailedMeasureIsRecordedAndTheTestGoesOn) {
    ListRig r;
    r.ws.add(9, "Notes").failRect = true;
    r.build();
    // A failed measure leaves a size that counts as too small, so the row is rejected by rule 1
    // and the reason is kept in diag.
    EXPECT_EQ(r.list.AcceptRow(0), 1);
    EXPECT_EQ(r.diag, kDiagCaptureSize);
}

TEST(AcceptRow, LetsMessagesRunAroundTheMeasure) {
    FakeWindowSystem ws;
    std::vector<std::string> journal;
    int32_t diag = 0;
    // Made without ListRig so that the callback can write into the same journal as the fake
    // system, which shows how the two interleave.
    WindowList list(ws, [&] { journal.push_back("pump"); }, diag);
    ws.add(9, "Notes");
    list.Reset();
    list.Enumerate();
    list.NaloziSort();
    ws.journal = &journal;
    list.AcceptRow(0);
    // The callback writes to the journal from the start, so this exact match also shows that
    // Reset, Enumerate and NaloziSort did not call it.
    EXPECT_EQ(journal, (std::vector<std::string>{"pump", "rect 9", "pump"}));
}

}  // namespace
}  // namespace zorvane::testing
