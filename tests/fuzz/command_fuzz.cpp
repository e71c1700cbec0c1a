// The command line: any bytes give an answer and no fault; arguments quoted as Windows programs
// quote them come back as they were.

#include "core/command_line.h"
#include "reference.h"

using namespace zorvane;

namespace {

// How a program builds a command line so that the runtime splits it back into `arg`.
std::string Quoted(const std::string& arg) {
    if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) return arg;
    std::string out = "\"";
    std::size_t backslashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled, and the quote escaped; elsewhere they stay.
        out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, '\\');  // before the closing quote
    return out + "\"";
}

void CheckLine(std::string_view text) {
    std::vector<CommandToken> tokens = SplitCommandLine(text);
    std::size_t last = 0;
    for (const CommandToken& t : tokens) {
        FUZZ_CHECK(t.begin >= last && t.begin < t.end && t.end <= text.size());
        FUZZ_CHECK(t.text.size() <= t.end - t.begin);  // quotes and escapes only shrink
        last = t.end;
    }
    CommandLine line = ParseCommandLine(text);
    FUZZ_CHECK((line.action == CommandAction::Bad) == !line.error.empty());
    if (line.action == CommandAction::Launch) {
        FUZZ_CHECK(!line.program.empty());
        FUZZ_CHECK(text.ends_with(line.arguments));  // passed on verbatim
    } else {
        FUZZ_CHECK(line.program.empty() && line.arguments.empty());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckLine(text);

    // The input's NUL-separated pieces as arguments, quoted: they split back the same.
    std::vector<std::string> args;
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t nul = text.find('\0', start);
        if (nul == std::string_view::npos) nul = text.size();
        args.emplace_back(text.substr(start, nul - start));
        start = nul + 1;
    }
    std::string line = "Zorvane.exe";
    for (const std::string& a : args) line += " " + Quoted(a);
    std::vector<CommandToken> tokens = SplitCommandLine(line);
    FUZZ_CHECK(tokens.size() == args.size() + 1);
    for (std::size_t i = 0; i < args.size(); ++i) FUZZ_CHECK(tokens[i + 1].text == args[i]);
    CheckLine(line);
    return 0;
}
