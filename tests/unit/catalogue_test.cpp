// The catalogue: reading the file's bytes, what a download leaves to save, and the window
// filled from it at start-up (panels, "MORE", scrolling, width, Close).
#include <gtest/gtest.h>
#include <iconv.h>

#include <filesystem>

#include "fakes.h"

namespace zorvane::testing {
namespace {

// "Žluťoučký kůň" in code page 1250, and as the window shows it.
const std::string kHorseCp1250 = "\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2";
// Compared byte for byte, so this source must stay saved as UTF-8. The single byte E8 above, for
// one, becomes the two bytes of "č" here.
const std::string kHorseUtf8 = "Žluťoučký kůň";

// Two entries shown; 1 (flag 0) and 3 (flag 2) are not: only a flag of exactly 1 shows one.
const std::string kTwoEntries =
    "[img]\r\ns1=0\r\ns2=1\r\ns3=2\r\ns5=1\r\n"
    "[title]\r\nN2=" + kHorseCp1250 + "\r\nN3=Not yet\r\nN5=Zorvane Pro\r\n"
    "[txt]\r\nT2=Runs with a horse.\r\nT5=Holds the pointer.\r\n"
    "[link]\r\nL2=http://apps.example/horse\r\nL5=ftp://apps.example/pro\r\n";

// The reader hands back what the file holds: a flag of 2 stays 2, and a title keeps its code-page
// bytes. Choosing what to show and converting to UTF-8 come later, on the way to the panels.
TEST(CatalogueReader, ShowFlagsTitlesTextsAndLinks) {
    struct Case {
        const char* name;
        std::string file;
        int entry;  // 1..9
        int32_t show;
        std::string title, text, link;
    } cases[] = {
        {"shown entry", kTwoEntries, 2, 1, kHorseCp1250, "Runs with a horse.", "http://apps.example/horse"},
        {"flag of 0", kTwoEntries, 1, 0, "", "", ""},
        {"missing entry", kTwoEntries, 9, 0, "", "", ""},
        {"flag of 2", "[img]\ns5=2\n", 5, 2, "", "", ""},
        {"flag as a word", "[img]\ns5=one\n", 5, 0, "", "", ""},
        {"hexadecimal 0x1", "[img]\ns1=0x1\n", 1, 1, "", "", ""},
        {"hexadecimal $1", "[img]\ns1=$1\n", 1, 1, "", "", ""},
        {"names in any case, blanks around values", "[IMG]\nS3 = 1 \n[Title]\nn3=  Tool  \n", 3, 1, "Tool", "", ""},
        {"shown without title or text", "[img]\ns3=1\n[link]\nL3=https://a.example/\n", 3, 1, "", "",
         "https://a.example/"},
        {"text longer than 2047", "[txt]\nT4=" + std::string(3000, 'x') + "\n", 4, 0, "", std::string(2047, 'x'), ""},
        // Code-page text: the cut falls at byte 2047 even where UTF-8 would see a split character.
        {"8-bit text cut at the byte", "[txt]\nT4=" + std::string(2046, 'x') + "\xE8\xA9\xA9z\n", 4, 0, "",
         std::string(2046, 'x') + "\xE8", ""},
        {"empty file", "", 1, 0, "", "", ""},
        {"not an INI file at all", std::string("\x00\xff[img\ns1=1", 10), 1, 0, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Catalogue entries = ReadCatalogue(c.file);
        // Entries are numbered from 1 in the file and stored from 0, so s5 is found at index 4.
        const CatalogueEntry& e = entries[static_cast<std::size_t>(c.entry - 1)];
        EXPECT_EQ(e.show, c.show);
        EXPECT_EQ(e.title, c.title);
        EXPECT_EQ(e.text, c.text);
        EXPECT_EQ(e.link, c.link);
    }
}

// A piece is 1024 bytes, counted from the start of the body. A zero byte drops the rest of its own
// piece and reading resumes at the next boundary: 1000 kept bytes, the zero and 23 dropped bytes
// fill the first piece, so all 1024 bytes of b survive and 2024 are kept.
TEST(CatalogueReader, BodyKeptUpToTheFirstZeroByteOfEachPiece) {
    std::string a(1000, 'a'), b(1024, 'b');
    struct Case {
        const char* name;
        std::string body, kept;
    } cases[] = {
        {"no zero byte", a + b, a + b},
        // The rest of the first piece goes; the next piece is taken whole.
        {"zero inside the first piece", a + std::string(1, '\0') + std::string(23, 'z') + b, a + b},
        {"zero opening a piece", std::string(1024, 'a') + std::string(1, '\0') + std::string(1023, 'b') + "c",
         std::string(1024, 'a') + "c"},
        {"zero in the short last piece", b + "tail" + std::string(1, '\0') + "gone", b + "tail"},
        {"two zeros in one piece", std::string("x\0y\0z", 5), "x"},
        {"empty body", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KeepUpToZeroBytes(c.body), c.kept);
    }
}

TEST(CatalogueReader, CentralEuropeanTextAsUtf8) {
    EXPECT_EQ(Cp1250ToUtf8(kHorseCp1250), kHorseUtf8);
    // The three high bytes become characters of three, two and two bytes, so the output can be
    // longer than the input; ASCII passes through unchanged.
    EXPECT_EQ(Cp1250ToUtf8("\x80\xA0\xFF plain"), "€\u00A0˙ plain");
    // Each of the 256 bytes is one character, even where the code page assigns none.
    for (int b = 1; b < 256; ++b) {
        std::string one = Cp1250ToUtf8(std::string(1, static_cast<char>(b)));
        std::size_t leads = 0;
        // Counts characters by counting the bytes that are not UTF-8 continuation bytes
        // (10xxxxxx): a three-byte "€" adds one, and an empty result would leave zero and fail.
        for (char c : one) leads += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        EXPECT_EQ(leads, 1u) << b;
    }
}

// The C library's own decoder, for each byte on its own; nothing where it assigns no character.
std::optional<std::string> IconvCp1250(unsigned char byte) {
    // Opened afresh for each byte, so no conversion state carries over from one call to the next.
    iconv_t cd = iconv_open("UTF-8", "CP1250");
    // iconv_open reports failure as -1, not as null. The caller gets the same empty result as for
    // an unassigned byte, which is why the test using this first tries a plain "A".
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    char in[1] = {static_cast<char>(byte)};
    char out[8] = {};
    char* inPtr = in;
    char* outPtr = out;
    std::size_t inLeft = 1, outLeft = sizeof out;
    // iconv moves outPtr on and lowers outLeft by what it writes, so the length is the difference:
    // for 0x80 three bytes are written, 5 of the 8 remain, and 8 - 5 = 3.
    std::size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    // Closed before the result is looked at, so the failing path releases the descriptor too.
    iconv_close(cd);
    if (done == static_cast<std::size_t>(-1)) return std::nullopt;
    return std::string(out, sizeof out - outLeft);
}

TEST(CatalogueReader, EveryHighByteAsAnIndependentDecoderReadsIt) {
    // Ends the test if the decoder is missing; otherwise every byte would look unassigned and the
    // comparisons below would mean nothing.
    ASSERT_TRUE(IconvCp1250('A')) << "no CP1250 decoder in the C library";
    std::vector<int> unassigned;
    // An int counter, because an unsigned char would wrap from 0xFF to 0 and the loop would not
    // end.
    for (int b = 0x80; b <= 0xFF; ++b) {
        auto want = IconvCp1250(static_cast<unsigned char>(b));
        std::string got = Cp1250ToUtf8(std::string(1, static_cast<char>(b)));
        if (want) {
            EXPECT_EQ(got, *want) << std::hex << b;
        } else {
            // The code page has nothing there: the control character of the same number.
            unassigned.push_back(b);
            // U+0080 to U+00BF are encoded as C2 followed by a byte equal to the code itself, so
            // 0x81 becomes C2 81. The braces make a string of exactly these two characters.
            const std::string control{static_cast<char>(0xC2), static_cast<char>(b)};
            EXPECT_EQ(got, control) << std::hex << b;
        }
    }
    // Pins the set of unassigned bytes as well, so a C library that maps one of them, or lacks
    // another, is noticed here rather than silently changing which branch was checked.
    EXPECT_EQ(unassigned, (std::vector<int>{0x81, 0x83, 0x88, 0x90, 0x98}));
}

// An absent result means that nothing is to be written, while an empty string means a file of no
// bytes. A body over the limit is refused whole, not cut to fit: exactly kCatalogueMaxBytes passes
// and one byte more does not.
TEST(CatalogueDownload, WhatIsSaved) {
    std::string catalogue = "[img]\r\ns1=1\r\n";
    struct Case {
        const char* name;
        std::optional<HttpAnswer> answer;
        std::optional<std::string> saved;
    } cases[] = {
        {"200", HttpAnswer{200, catalogue}, catalogue},
        {"200 with an empty body", HttpAnswer{200, ""}, ""},
        {"203", HttpAnswer{203, catalogue}, catalogue},
        {"404 error page", HttpAnswer{404, "<html>Not Found</html>"}, std::nullopt},
        {"500", HttpAnswer{500, catalogue}, std::nullopt},
        {"301", HttpAnswer{301, catalogue}, std::nullopt},
        {"no answer", std::nullopt, std::nullopt},
        {"exactly 1 MiB", HttpAnswer{200, std::string(kCatalogueMaxBytes, 'x')}, std::string(kCatalogueMaxBytes, 'x')},
        {"2 MiB", HttpAnswer{200, std::string(2 * kCatalogueMaxBytes, 'x')}, std::nullopt},
        {"one byte over 1 MiB", HttpAnswer{200, std::string(kCatalogueMaxBytes + 1, 'x')}, std::nullopt},
        {"zero byte", HttpAnswer{200, std::string("[img]\0junk", 10)}, "[img]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cut at zero bytes is part of this step: "[img]", a zero byte and "junk" are saved as
        // "[img]".
        EXPECT_EQ(CatalogueToSave(c.answer), c.saved);
    }
}

// The app with a catalogue server and, if given, an earlier copy of the Catalogue file.
struct CatalogueRig : Harness {
    std::string cataloguePath() const { return settingsFolder() + "/oaps.dat"; }
    // Goes straight to the disk and not through rig.fs, so it works even when that is set to
    // refuse writes. To be read at start-up the copy must be written before start().
    void writeEarlierCopy(const std::string& bytes) {
        // An ofstream creates a file but not its folder, and before start() the folder may not be
        // there yet.
        std::filesystem::create_directories(settingsFolder());
        // Binary, so that CR LF and code-page bytes land unchanged; the temporary stream closes at
        // the end of the statement, before anything can read the file.
        std::ofstream(cataloguePath(), std::ios::binary) << bytes;
    }
    // Tells a missing file (no value) from an empty one (""), a difference the start-up tests rely
    // on.
    std::optional<std::string> catalogueFile() const {
        if (!std::filesystem::exists(cataloguePath())) return std::nullopt;
        std::ifstream in(cataloguePath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Gives entry numbers from 1, in ascending order, so results compare directly with the digits
    // in the file's keys: panels[1] visible is reported as 2.
    std::vector<int> shownEntries() const {
        std::vector<int> shown;
        for (int i = 0; i < kCatalogueEntryCount; ++i)
            if (app.ourApps.panels[static_cast<std::size_t>(i)].Visible) shown.push_back(i + 1);
        return shown;
    }
    // The popup handler has to run before the flag is read, as it would when the user opens the
    // menu.
    bool menuShowsApps() {
        app.tray.popupAPopup();
        return app.tray.OurApps1Visible;
    }
};

// Start-up and download are two separate steps: start() returns with the request pending, and
// http.end() delivers the answer. A test can therefore look at the state in between.
TEST(CatalogueStartup, ServedCatalogueArrivesAfterStartUpAndIsSavedAndShown) {
    CatalogueRig rig;
    rig.start();

    // Start-up is over with the download still under way: nothing of it shows yet.
    ASSERT_EQ(rig.http.requests.size(), 1u);
    EXPECT_TRUE(rig.http.underWay());
    EXPECT_TRUE(rig.ui.created(WindowId::Programs));
    EXPECT_EQ(rig.catalogueFile(), std::nullopt);
    EXPECT_FALSE(rig.menuShowsApps());
    EXPECT_TRUE(rig.shownEntries().empty());
    EXPECT_EQ(rig.http.requests[0].address, "https://www.zorvane.example/oapps/oapps.dat");
    EXPECT_EQ(rig.http.requests[0].agent, "MyApp");
    EXPECT_EQ(rig.http.requests[0].maxBytes, kCatalogueMaxBytes);
    EXPECT_EQ(rig.http.requests[0].timeoutMs, 5000);

    rig.http.end(HttpAnswer{200, kTwoEntries});
    // The file keeps the bytes as served, in the code page; the conversion shows in the panel name
    // below, not on disk.
    EXPECT_EQ(rig.catalogueFile(), kTwoEntries);
    EXPECT_TRUE(rig.menuShowsApps());
    EXPECT_EQ(rig.shownEntries(), (std::vector<int>{2, 5}));
    const OurAppsForm& w = rig.app.ourApps;
    EXPECT_EQ(w.panels[1].name, kHorseUtf8);
    EXPECT_EQ(w.panels[1].description, "Runs with a horse.");
    EXPECT_EQ(w.panels[4].name, "Zorvane Pro");
    // Stacked without gaps in entry order.
    EXPECT_EQ(w.PanelTop(2), 0);
    // Entries 3 and 4 are hidden and take up no room, so entry 5 sits one panel height down, not
    // four.
    EXPECT_EQ(w.PanelTop(5), kCataloguePanelHeight);
    EXPECT_EQ(w.ScrollRange(), 2 * kCataloguePanelHeight);
    // An arriving catalogue fills the window but does not open it; that takes the click below.
    EXPECT_FALSE(rig.ui.isVisible(WindowId::OurApps));
    EXPECT_TRUE(rig.ui.errors.empty());

    rig.app.tray.OurApps1Click();
    EXPECT_TRUE(rig.ui.isVisible(WindowId::OurApps));
}

TEST(CatalogueStartup, FailedDownloadsKeepTheEarlierCopy) {
    // Entry 7 is used because the error page in the cases names s1: had that page been read as a
    // catalogue, entry 1 would appear.
    const std::string earlier = "[img]\r\ns7=1\r\n[title]\r\nN7=Earlier\r\n";
    struct Case {
        const char* name;
        std::optional<HttpAnswer> answer;
    } cases[] = {
        {"404 error page", HttpAnswer{404, "<html><body>[img] s1=1</body></html>"}},
        {"no answer", std::nullopt},
        {"2 MiB body", HttpAnswer{200, std::string(2 * kCatalogueMaxBytes, 'x')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CatalogueRig rig;
        rig.writeEarlierCopy(earlier);
        rig.start();
        // What the earlier run saved shows while the download is under way.
        EXPECT_EQ(rig.shownEntries(), std::vector<int>{7});
        EXPECT_TRUE(rig.menuShowsApps());
        rig.http.end(c.answer);
        // Still one request after the failure: the download is not tried again.
        EXPECT_EQ(rig.http.requests.size(), 1u);
        EXPECT_EQ(rig.catalogueFile(), earlier);
        EXPECT_EQ(rig.shownEntries(), std::vector<int>{7});
        EXPECT_EQ(rig.app.ourApps.panels[6].name, "Earlier");
        EXPECT_TRUE(rig.menuShowsApps());
    }
}

TEST(CatalogueStartup, NewerCatalogueReplacesWhatTheOpenWindowShows) {
    CatalogueRig rig;
    // Entry 7 has a name and a text that the newer catalogue lacks, so anything left over from the
    // old contents would be seen.
    rig.writeEarlierCopy("[img]\ns3=1\ns7=1\ns8=1\ns9=1\n[title]\nN7=Earlier\n[txt]\nT7=Gone soon.\n");
    rig.start();
    OurAppsForm& w = rig.app.ourApps;
    rig.app.tray.OurApps1Click();
    w.SetViewHeight(300);
    w.ScrollTo(w.ScrollRange());  // at the end of four entries
    // Four panels of 209 pixels are 836, less the 300 in view: 536.
    ASSERT_EQ(w.ScrollPos, 4 * kCataloguePanelHeight - 300);
    // Emptied so that a refresh found below can come only from what follows, not from opening or
    // scrolling.
    rig.ui.refreshed.clear();

    rig.http.end(HttpAnswer{200, kTwoEntries});
    EXPECT_EQ(rig.shownEntries(), (std::vector<int>{2, 5}));
    // The new contents replace the old ones rather than being merged: a hidden panel loses its
    // texts too.
    EXPECT_EQ(w.panels[6].name, "");
    EXPECT_EQ(w.panels[6].description, "");
    EXPECT_EQ(w.PanelTop(5), kCataloguePanelHeight);
    // Two entries are shorter than what was scrolled past: the list shows its end.
    EXPECT_EQ(w.ScrollPos, 2 * kCataloguePanelHeight - 300);
    EXPECT_TRUE(rig.ui.isVisible(WindowId::OurApps));
    EXPECT_NE(std::find(rig.ui.refreshed.begin(), rig.ui.refreshed.end(), WindowId::OurApps),
              rig.ui.refreshed.end());
}

TEST(CatalogueStartup, NothingServedAndNoCopyLeavesNoFileAndNoMenuItem) {
    CatalogueRig rig;
    rig.start();
    // The body is a good catalogue on purpose: the status alone must keep it from being saved or
    // shown.
    rig.http.end(HttpAnswer{500, "[img]\ns1=1\n"});
    EXPECT_EQ(rig.catalogueFile(), std::nullopt);
    EXPECT_TRUE(rig.shownEntries().empty());
    EXPECT_EQ(rig.app.ourApps.ScrollRange(), 0);
    EXPECT_FALSE(rig.menuShowsApps());
}

TEST(CatalogueStartup, EmptyAnswerReplacesTheCopy) {
    CatalogueRig rig;
    rig.writeEarlierCopy(kTwoEntries);
    rig.start();
    rig.http.end(HttpAnswer{200, ""});
    // An empty file, not a missing one: a successful answer without a body still overwrites the
    // copy.
    EXPECT_EQ(rig.catalogueFile(), "");
    EXPECT_TRUE(rig.shownEntries().empty());
    // The menu item stays although no entry is shown; the test above, which ends without a file,
    // has it hidden.
    EXPECT_TRUE(rig.menuShowsApps());
}

TEST(CatalogueStartup, AddressFromTheSettingsFileAndOnlyHttps) {
    struct Case {
        const char* setting;  // nullptr: no [Links] Catalogue
        const char* fetched;  // nullptr: nothing fetched
    } cases[] = {
        {nullptr, "https://www.zorvane.example/oapps/oapps.dat"},
        {"https://localhost:8443/oapps/oapps.dat", "https://localhost:8443/oapps/oapps.dat"},
        {"HTTPS://Mirror.example/oapps/oapps.dat", "HTTPS://Mirror.example/oapps/oapps.dat"},
        {"http://plain.example/oapps/oapps.dat", nullptr},
        {"file:///C:/catalogue.ini", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "(default)");
        CatalogueRig rig;
        // Written before start(), since the address is already in use when start() returns. With
        // nullptr no settings are written and the built-in address applies.
        if (c.setting) rig.writeSettings(std::string("[Links]\nCatalogue=") + c.setting + "\n");
        rig.start();
        // Called in every case, so that an answer offered where nothing was requested must not
        // produce a file either.
        rig.http.end(HttpAnswer{200, kTwoEntries});
        if (c.fetched) {
            ASSERT_EQ(rig.http.requests.size(), 1u);
            EXPECT_EQ(rig.http.requests[0].address, c.fetched);
        } else {
            EXPECT_TRUE(rig.http.requests.empty());
            EXPECT_EQ(rig.catalogueFile(), std::nullopt);
        }
    }
}

TEST(CatalogueStartup, RefusedSaveIsReportedAndKeepsTheCopyUnread) {
    CatalogueRig rig;
    rig.writeEarlierCopy(kTwoEntries);
    // Set before start() so that it covers the save after the download; the earlier copy is
    // already on disk by then.
    rig.fs.refuseWrites = true;
    rig.start();
    // Reading is not affected by refused writes, so the earlier copy shows until the download
    // ends.
    EXPECT_EQ(rig.shownEntries(), (std::vector<int>{2, 5}));
    rig.http.end(HttpAnswer{200, "[img]\r\ns1=1\r\n"});
    // An ASSERT, because back() on an empty list is undefined.
    ASSERT_FALSE(rig.ui.errors.empty());
    EXPECT_EQ(rig.ui.errors.back(), "Cannot create file \"" + rig.app.CatalogueFilePath() + "\".");
    // The file and the window part ways here: the old copy stays on disk while the window is
    // emptied, showing neither the old entries 2 and 5 nor the new entry 1.
    EXPECT_EQ(rig.catalogueFile(), kTwoEntries);
    // As the window would be had it waited for the download before reading the copy.
    EXPECT_TRUE(rig.shownEntries().empty());
    EXPECT_EQ(rig.app.ourApps.ScrollRange(), 0);
}

TEST(CatalogueWindow, MoreOpensOnlyWebAddresses) {
    struct Case {
        std::string link;
        bool opens;
    } cases[] = {
        {"http://apps.example/horse", true},
        {"https://apps.example/pro?x=1&y=2", true},
        {"HTTP://APPS.EXAMPLE/", true},
        {"", false},
        {"http://", false},
        {"ftp://apps.example/pro", false},
        {"notepad.exe", false},
        {"C:\\Windows\\System32\\calc.exe", false},
        {"file:///C:/Windows/System32/calc.exe", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        CatalogueRig rig;
        rig.start();
        rig.http.end(HttpAnswer{200, "[img]\ns4=1\n[link]\nL4=" + c.link + "\n"});
        // This button belongs to entry 4, the one the served file fills; the numbers in the button
        // names do not follow the entries.
        rig.app.ourApps.XiButton3Click();
        // The whole list is compared, so an accepted link must be opened once and unchanged, upper
        // case included, and a refused one must leave no call at all.
        EXPECT_EQ(rig.shell.opened, c.opens ? std::vector<std::string>{c.link} : std::vector<std::string>{});
    }
}

TEST(CatalogueWindow, EachMoreButtonOpensItsOwnEntry) {
    // No [img] section, so no entry is shown; the handlers are called directly and each still
    // opens its link.
    std::string file = "[link]\n";
    for (int i = 1; i <= 9; ++i) file += "L" + std::to_string(i) + "=https://apps.example/" + std::to_string(i) + "\n";
    CatalogueRig rig;
    rig.start();
    rig.http.end(HttpAnswer{200, file});
    OurAppsForm& w = rig.app.ourApps;
    // Listed in entry order, which differs from the numbers in the names: XiButton4Click is third
    // and opens entry 3, XiButton2Click is fifth and opens entry 5.
    void (OurAppsForm::*buttons[])() = {
        &OurAppsForm::XICancelClick, &OurAppsForm::XiButton1Click, &OurAppsForm::XiButton4Click,
        &OurAppsForm::XiButton3Click, &OurAppsForm::XiButton2Click, &OurAppsForm::XiButton5Click,
        &OurAppsForm::XiButton6Click, &OurAppsForm::XiButton7Click, &OurAppsForm::XiButton8Click,
    };
    for (auto button : buttons) (w.*button)();
    std::vector<std::string> expected;
    for (int i = 1; i <= 9; ++i) expected.push_back("https://apps.example/" + std::to_string(i));
    // Order matters in this comparison, so two handlers with their entries swapped would fail.
    EXPECT_EQ(rig.shell.opened, expected);
}

TEST(CatalogueWindow, WheelScrollsByEightWithinTheList) {
    CatalogueRig rig;
    rig.start();
    rig.http.end(HttpAnswer{200, "[img]\ns1=1\ns2=1\ns3=1\n"});  // 627 pixels of entries
    OurAppsForm& w = rig.app.ourApps;
    // Leaves 627 - 563 = 64 pixels to scroll, which is eight wheel steps of 8.
    w.SetViewHeight(563);

    w.FormMouseWheelUp();  // at the top already
    EXPECT_EQ(w.ScrollPos, 0);
    w.FormMouseWheelDown();
    w.FormMouseWheelDown();
    EXPECT_EQ(w.ScrollPos, 16);
    w.FormMouseWheelUp();
    EXPECT_EQ(w.ScrollPos, 8);
    // From 8, twenty steps would lead to 168; the position has to stop at the end of the range
    // instead.
    for (int i = 0; i < 20; ++i) w.FormMouseWheelDown();
    EXPECT_EQ(w.ScrollPos, 627 - 563);  // the last entry's bottom at the view's bottom
    w.ScrollTo(1000);
    EXPECT_EQ(w.ScrollPos, 64);
    // A taller window shows everything: nothing left to scroll.
    w.SetViewHeight(700);
    EXPECT_EQ(w.ScrollPos, 0);
    w.FormMouseWheelDown();
    EXPECT_EQ(w.ScrollPos, 0);
}

TEST(CatalogueWindow, WidthHeldAtEightHundred) {
    CatalogueRig rig;
    rig.start();
    OurAppsForm& w = rig.app.ourApps;
    // The result is the width the window may take: above 800 it is cut to 800, and anything
    // narrower passes unchanged.
    EXPECT_EQ(w.FormResize(1000), 800);
    EXPECT_EQ(w.FormResize(801), 800);
    EXPECT_EQ(w.FormResize(800), 800);
    EXPECT_EQ(w.FormResize(400), 400);
    // The width is also stored in the form, not just returned.
    EXPECT_EQ(w.Width, 400);
}

TEST(CatalogueWindow, CloseHidesAndTheContentsStay) {
    CatalogueRig rig;
    rig.start();
    rig.http.end(HttpAnswer{200, kTwoEntries});
    OurAppsForm& w = rig.app.ourApps;
    // Both ways of closing get the same checks; the window is opened anew in each round, so the
    // second starts from a visible window as well.
    for (auto close : {&OurAppsForm::XiButton9Click, &OurAppsForm::CloseBox}) {
        rig.app.tray.OurApps1Click();
        ASSERT_TRUE(rig.ui.isVisible(WindowId::OurApps));
        (w.*close)();
        EXPECT_FALSE(rig.ui.isVisible(WindowId::OurApps));
        EXPECT_EQ(rig.shownEntries(), (std::vector<int>{2, 5}));
    }
    // Filled once: a file changed later in the run shows at the next start.
    rig.writeEarlierCopy("[img]\ns1=1\n");
    // Opening the window neither reads the file again, which now names only entry 1, nor starts
    // another download, as the request count below shows.
    rig.app.tray.OurApps1Click();
    EXPECT_EQ(rig.shownEntries(), (std::vector<int>{2, 5}));
    EXPECT_EQ(rig.http.requests.size(), 1u);
}

}  // namespace
}  // namespace zorvane::testing
