// The monitor details report: one pass per monitor and one more, what each device adds, and
// a report appended on every activation.
#include <gtest/gtest.h>

#include "fakes.h"

namespace zorvane::testing {
namespace {

using Lines = std::vector<std::string>;

// The reports below are compared with the program's own separator, so its form is pinned by a
// separate test.
const std::string kSeparator = ReportSeparator();

// The argument order differs from DisplayDevice's, so that the description can be left out. Name
// and description are std::string so that they can carry a NUL in the middle.
DisplayDevice Device(const std::string& name, uint32_t flags, const std::string& description = "Wine Adapter") {
    return DisplayDevice{name, description, flags};
}

// 71 dots and the 70 blanks between them make 141 characters, with the dots at even positions.
TEST(MonitorDetails, SeparatorIs71DotsJoinedBySingleBlanks) {
    ASSERT_EQ(kSeparator.size(), 141u);
    for (std::size_t i = 0; i < kSeparator.size(); ++i) EXPECT_EQ(kSeparator[i], i % 2 ? ' ' : '.') << i;
}

// With one monitor the passes ask for devices 0 and 1, so device 2 is never listed. A missing
// device leaves just its blank line. The lowest flag bit decides "active": 0x5 and 0x1 have it,
// 0x4 and 0x0 do not. Resolution lines depend only on a readable mode, so an inactive device can
// have them too. The NUL case passes explicit lengths (12 + 2 + 5 = 19), since a plain literal
// would end at the first NUL.
TEST(MonitorDetails, ReportLines) {
    struct Case {
        const char* name;
        std::vector<Rect> monitors;
        std::map<int, DisplayDevice> devices;
        std::map<std::string, DisplayMode> modes;
        Lines report;
    } cases[] = {
        {"one monitor with a second, inactive output of its adapter; later devices not listed",
         {Rect{0, 0, 1280, 1024}},
         {{0, Device("\\\\.\\DISPLAY1", 0x5)},
          {1, Device("\\\\.\\DISPLAY2", 0x4)},
          {2, Device("\\\\.\\DISPLAY3", 0x1)}},
         {{"\\\\.\\DISPLAY1", {1280, 1024, 32}}, {"\\\\.\\DISPLAY3", {800, 600, 16}}},
         {" ", "Monitor 1", "\\\\.\\DISPLAY1", "Wine Adapter", "Resolution 1280 x 1024", "Bits per pixels 32",
          kSeparator, " ", "Monitor 2", "Monitor isn't active", "\\\\.\\DISPLAY2", "Wine Adapter", kSeparator}},
        {"an active device whose mode cannot be read; no second device",
         {Rect{0, 0, 1280, 1024}},
         {{0, Device("\\\\.\\DISPLAY1", 0x1)}},
         {},
         {" ", "Monitor 1", "\\\\.\\DISPLAY1", "Wine Adapter", kSeparator, " "}},
        {"texts end at their first NUL, and the mode is asked for by the name so cut",
         {Rect{0, 0, 1920, 1080}},
         {{0, Device(std::string("\\\\.\\DISPLAY1\0\0stale", 19), 0x1, std::string("Adapter\0old text", 16))}},
         {{"\\\\.\\DISPLAY1", {1920, 1080, 24}}},
         {" ", "Monitor 1", "\\\\.\\DISPLAY1", "Adapter", "Resolution 1920 x 1080", "Bits per pixels 24", kSeparator,
          " "}},
        {"two monitors: a failing first query leaves its blank line, numbers follow the index",
         {kPrimary, kSecond},
         {{1, Device("\\\\.\\DISPLAY2", 0x1)}, {2, Device("\\\\.\\DISPLAY3", 0x0, "")}},
         {{"\\\\.\\DISPLAY2", {1280, 1024, 32}}, {"\\\\.\\DISPLAY3", {1024, 768, 32}}},
         {" ", " ", "Monitor 2", "\\\\.\\DISPLAY2", "Wine Adapter", "Resolution 1280 x 1024", "Bits per pixels 32",
          kSeparator, " ", "Monitor 3", "Monitor isn't active", "\\\\.\\DISPLAY3", "", "Resolution 1024 x 768",
          "Bits per pixels 32", kSeparator}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.desktop.monitorList = c.monitors;
        h.desktop.displayDevices = c.devices;
        h.desktop.displayModes = c.modes;
        // Called directly, without start(), so the list holds exactly one report.
        h.app.detail.FormActivate();
        EXPECT_EQ(h.app.detail.Memodisplay, c.report);
    }
}

// Activation never clears the list, and hiding the form keeps it, so each expected text is the
// earlier ones followed by a new report.
TEST(MonitorDetails, EveryActivationAppendsAFullReportAndCloseOnlyHides) {
    Harness h;
    h.desktop.displayDevices = {{0, Device("\\\\.\\DISPLAY1", 0x5)}};
    h.desktop.displayModes = {{"\\\\.\\DISPLAY1", {1280, 1024, 32}}};
    const Lines report = {" ",         "Monitor 1", "\\\\.\\DISPLAY1", "Wine Adapter", "Resolution 1280 x 1024",
                          "Bits per pixels 32", kSeparator, " "};
    h.start();
    DetailForm& detail = h.app.detail;
    ASSERT_TRUE(h.ui.created(WindowId::Detail));
    EXPECT_TRUE(detail.Memodisplay.empty());
    EXPECT_FALSE(h.ui.isVisible(WindowId::Detail));

    h.app.tray.MonitorDetails1Click();
    EXPECT_TRUE(h.ui.isVisible(WindowId::Detail));
    EXPECT_EQ(detail.Memodisplay, report);

    // The user goes to another window and comes back.
    detail.FormActivate();
    Lines twice = report;
    twice.insert(twice.end(), report.begin(), report.end());
    EXPECT_EQ(detail.Memodisplay, twice);

    detail.xig1Click();
    EXPECT_FALSE(h.ui.isVisible(WindowId::Detail));
    EXPECT_EQ(detail.Memodisplay, twice);

    // A monitor added meanwhile shows in the next report, below the earlier ones.
    h.desktop.monitorList.push_back(kSecond);
    h.desktop.displayDevices[1] = Device("\\\\.\\DISPLAY2", 0x1);
    h.app.tray.MonitorDetails1Click();
    // The new report has 7 lines for the first monitor, 5 for the second, which has no readable
    // mode and so lacks the two resolution lines, and 1 blank line for the extra pass that finds
    // no device.
    ASSERT_EQ(detail.Memodisplay.size(), twice.size() + 7 + 5 + 1);
    EXPECT_TRUE(std::equal(twice.begin(), twice.end(), detail.Memodisplay.begin()));
    // The second monitor's part begins at offset 7 with its blank line, so its heading is at
    // offset 8.
    EXPECT_EQ(detail.Memodisplay[twice.size() + 8], "Monitor 2");
    EXPECT_EQ(detail.Memodisplay.back(), " ");

    detail.CloseBox();
    EXPECT_FALSE(h.ui.isVisible(WindowId::Detail));
}

}  // namespace
}  // namespace zorvane::testing
