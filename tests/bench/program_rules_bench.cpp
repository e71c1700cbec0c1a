// How long one change in the Programs window takes with a long list: the file read again (to
// keep edits made by hand), the change applied and the whole file written. It should grow with
// the file's size only, not with the number of rules times the number of sections.
#include <benchmark/benchmark.h>

#include <string>

#include "core/program_rules.h"

namespace zorvane {
namespace {

// One file kept in memory, so that the disk's speed is not measured.
class MemoryFile final : public FileSystem {
public:
    std::optional<std::string> content;
    std::optional<std::string> read(const std::string&) override { return content; }
    bool replace(const std::string&, const std::string& text) override {
        content = text;
        return true;
    }
    bool exists(const std::string&) override { return content.has_value(); }
    bool directoryExists(const std::string&) override { return true; }
    bool createDirectory(const std::string&) override { return true; }
};

// A file of `count` rules as the window writes it, with a section of the user's own and an
// unreadable rule in the middle, which the numbering has to step around.
std::string RulesFile(int count) {
    std::string text = "[Options]\r\nAnyFullScreen=0\r\n";
    for (int i = 1; i <= count; ++i) {
        text += "[Program" + std::to_string(i) + "]\r\nExe=C:\\Games\\Game" + std::to_string(i) +
                "\\Game.exe\r\nHold=Inner\r\nOn=1\r\n";
        if (i == count / 2) text += "[Notes]\r\nMine=1\r\n[Program" + std::to_string(count + 5) + "]\r\nHold=Sideways\r\n";
    }
    return text;
}

void OneChange(benchmark::State& state) {
    MemoryFile file;
    file.content = RulesFile(static_cast<int>(state.range(0)));
    ProgramRules rules(file, "Programs.ini");
    const std::size_t last = rules.rules().size() - 1;
    bool on = false;
    for (auto _ : state) {
        rules.setOn(last, on);
        on = !on;
    }
    state.counters["rules"] = static_cast<double>(rules.rules().size());
    state.counters["bytes"] = static_cast<double>(file.content->size());
}
BENCHMARK(OneChange)->Arg(200)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorvane

BENCHMARK_MAIN();
