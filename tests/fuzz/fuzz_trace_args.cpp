// SPDX-License-Identifier: MIT
// fudemaru-trace's command line from any bytes: the arguments split at NUL bytes, run in a folder
// with the tests' stroke files and two chosen characters. Every run ends with status 0 or 2; a
// usage error prints the usage alone, a run prints only drawing calls, summaries and error lines;
// nothing in the folder changes.
#include "base/command_line.h"
#include "tool_fixture.h"
#include "tools/trace_tool.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <streambuf>

using namespace fudemaru;

namespace {

bool startsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

// A line of the trace: a drawing call, a sound, a summary or an error.
bool isTraceLine(std::string_view line, bool summary) {
    if (startsWith(line, "error "))
        return true;
    if (summary)
        return line.find(" calls ") != std::string_view::npos && line.size() > 2 &&
               line.substr(line.size() - 2) == " s";
    for (const char *kind : {"erase Picture", "circle Picture", "line Picture", "label Picture",
                             "sound "})
        if (startsWith(line, kind))
            return true;
    return false;
}

// Checks the trace line by line as it is written, without keeping megabytes of it (a character's
// full trace runs to hundreds of thousands of lines).
class LineCheck : public std::streambuf {
public:
    explicit LineCheck(bool summary) : summary_(summary) { setp(buffer_, buffer_ + sizeof buffer_); }
    // False when a line was not a trace line, or the text did not end with a line break.
    bool good() {
        drain();
        return good_ && carry_.empty();
    }
    bool empty() {
        drain();
        return bytes_ == 0;
    }

protected:
    int_type overflow(int_type c) override {
        drain();
        if (c != traits_type::eof()) {
            *pptr() = static_cast<char>(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override {
        drain();
        return 0;
    }

private:
    void drain() {
        std::string_view text(pbase(), std::size_t(pptr() - pbase()));
        bytes_ += text.size();
        while (!text.empty()) {
            const std::size_t end = text.find('\n');
            if (end == std::string_view::npos) {
                carry_.append(text);
                break;
            }
            if (carry_.empty()) {
                good_ = good_ && isTraceLine(text.substr(0, end), summary_);
            } else {
                carry_.append(text.substr(0, end));
                good_ = good_ && isTraceLine(carry_, summary_);
                carry_.clear();
            }
            text.remove_prefix(end + 1);
        }
        setp(buffer_, buffer_ + sizeof buffer_);
    }
    bool summary_;
    bool good_ = true;
    char buffer_[1 << 16];
    std::string carry_;
    std::size_t bytes_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static fuzz::ToolFixture fixture;
    const std::vector<std::string> args =
        fuzz::splitArguments({reinterpret_cast<const char *>(data), size}, 6);
    const bool standard = standardOption(args) != StandardOption::None;
    LineCheck lines(!args.empty() && args.front() == "--summary");
    std::ostringstream answer, err;
    std::ostream out(&lines);
    const ToolFolders folders{fixture.work(), fixture.nowhere(), fixture.nowhere()};
    const int status = runTraceTool(args, folders, standard ? static_cast<std::ostream &>(answer) : out,
                                    err);

    if (standard) {
        if (status != 0 || answer.str().empty())
            std::abort();
    } else if (status == 2) {
        if (!lines.empty() || err.str().empty())
            std::abort();
    } else if (status == 0) {
        if (!lines.good())
            std::abort();
    } else {
        std::abort();
    }
    fixture.checkAndClean();
    return 0;
}
