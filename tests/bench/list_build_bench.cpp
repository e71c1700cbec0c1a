// How long the picker takes to build its list; it should stay well under 50 ms for 200
// windows, since the user waits for it each time the picker first opens.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "fake_windows.h"

namespace zorvane::testing {
namespace {

std::string AppPath(int app) {
    std::string path = "C:\\Program Files\\App";
    path += std::to_string(app);
    path += "\\app.exe";
    return path;
}

// A desktop of `count` visible windows with varied titles, some sharing their first
// twenty characters, some without an own icon, some hidden.
void FillDesktop(FakeWindowSystem& ws, int count) {
    static const char* const kApps[] = {"Notepad", "Mail - Inbox", "Dr. \xC3\x89mile, Notes = week",
                                        "Report for the month of", "", "Calculator", "Terminal"};
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    for (int i = 0; i < count; ++i) {
        std::string title = kApps[next() % std::size(kApps)];
        if (!title.empty()) {
            title += ' ';
            title += std::to_string(next());
        }
        FakeTopWindow& w = ws.add(static_cast<WindowHandle>(0x10000 + i * 4), title);
        w.exePath = AppPath(i % 17);
        if (i % 5 == 0) w.largeIcon = 0;
        w.rect = Rect{i % 300, i % 200, 400 + i % 900, 300 + i % 700};
    }
    for (int i = 0; i < count / 4; ++i) ws.add(static_cast<WindowHandle>(0x90000 + i * 4), "Hidden").visible = false;
    for (int i = 0; i < 17; ++i) {
        ws.exeIcons[AppPath(i)] = 5000 + static_cast<IconHandle>(i);
    }
}

void ListBuild(benchmark::State& state) {
    FakeWindowSystem ws;
    FillDesktop(ws, static_cast<int>(state.range(0)));
    FakePickerHost host;
    int cards = 0;
    for (auto _ : state) {
        int32_t diag = 0;
        HighlightForm highlight(host);
        PickerForm picker(ws, host, highlight, diag);
        picker.FormCreate();
        picker.FormActivate();
        cards = picker.VisibleCards();
        benchmark::DoNotOptimize(picker.cards.data());
    }
    state.counters["cards"] = cards;
}
BENCHMARK(ListBuild)->Arg(200)->Arg(600)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorvane::testing

BENCHMARK_MAIN();
