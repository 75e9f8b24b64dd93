// SPDX-License-Identifier: MIT
// fudemaru-judge's input loop from any bytes: the first byte picks the command line (a character
// with strokes on three charts, one without a stroke file, one not on the chart, usage errors,
// --help), the rest is its standard input. Every run ends with status 0, 1 or 2 and prints only
// the lines the tool promises: a verdict per stroke read, then "done N" (0), "unfinished K" (1)
// or "error ..." (2); never more verdicts than lines given, and nothing after the last.
#include "tool_fixture.h"
#include "tools/judge_tool.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>

using namespace fudemaru;

namespace {

bool startsWith(const std::string &text, std::string_view start) {
    return text.compare(0, start.size(), start) == 0;
}

bool isNumber(std::string_view text) {
    return !text.empty() && text.size() < 12 &&
           text.find_first_not_of("0123456789") == std::string_view::npos;
}

// "WORD N" or "WORD N M" with numbers of at most a few digits.
bool isVerdict(const std::string &line) {
    std::istringstream words(line);
    std::string word, first, second, rest;
    words >> word >> first;
    if (!isNumber(first))
        return false;
    if (word == "order")
        return static_cast<bool>(words >> second) && isNumber(second) && !(words >> rest);
    return (word == "ok" || word == "reversed" || word == "miss") && !(words >> rest);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static fuzz::ToolFixture fixture;
    if (size < 1)
        return 0;
    static const std::vector<std::vector<std::string>> commands = {
        {"kanji1", "山"},          {"hiragana", "あ"},   {"gyosho-hiragana", "あ"},
        {"kanji1", "山"},          {"hiragana", "あ"},   {"kanji1", "川"}, // no stroke file
        {"kanji1", "あ"},          {"two", "山"},        {"kanji1"},
        {"hiragana", "あい"},      {"kanji1", "山", "--help"}};
    const std::vector<std::string> &args = commands[data[0] % commands.size()];
    const std::string input(reinterpret_cast<const char *>(data + 1), size - 1);
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = runJudgeTool(args, fixture.work(), in, out, err);

    if (args.size() == 3) {
        if (status != 0 || out.str().empty())
            std::abort();
        return 0;
    }
    std::vector<std::string> lines;
    std::istringstream printed(out.str());
    for (std::string line; std::getline(printed, line);)
        lines.push_back(line);
    if (!out.str().empty() && out.str().back() != '\n')
        std::abort();
    const std::size_t verdicts = lines.empty() ? 0 : lines.size() - 1;
    for (std::size_t i = 0; i < verdicts; ++i)
        if (!isVerdict(lines[i]))
            std::abort();
    // No more verdicts than lines of input.
    std::size_t inputLines = 1;
    for (const char c : input)
        inputLines += c == '\n';
    if (verdicts > inputLines)
        std::abort();
    const std::string last = lines.empty() ? "" : lines.back();
    switch (status) {
    case 0:
        if (!startsWith(last, "done ") || !isNumber(last.substr(5)) || !err.str().empty())
            std::abort();
        break;
    case 1:
        if (!startsWith(last, "unfinished ") || !isNumber(last.substr(11)) || !err.str().empty())
            std::abort();
        break;
    case 2:
        // A usage error prints the usage and nothing else; anything else one error line.
        if (lines.empty() ? !startsWith(err.str(), "usage: ")
                          : !startsWith(last, "error ") || !err.str().empty())
            std::abort();
        break;
    default:
        std::abort();
    }
    fixture.checkAndClean();
    return 0;
}
