// SPDX-License-Identifier: MIT
// What the fuzz targets of the command-line tools share: a folder laid out as a user's (the
// tests' stroke files in DATA/, the readings, two chosen characters), a scratch folder that is
// the only place a run may write, arguments cut out of the fuzz input, and the check that a run
// left the folder as it found it.
#pragma once

#include "screens/chosen_chars.h"
#include "sheets/sheet_source.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace fudemaru::fuzz {

namespace fs = std::filesystem;

class ToolFixture {
public:
    ToolFixture() {
        std::error_code error;
        const fs::path base = fs::temp_directory_path(error);
        std::string pattern = ((error ? fs::path("/tmp") : base) / "fudemaru-fuzz.XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        root_ = pattern;
        work_ = root_ / "work";
        scratch_ = root_ / "scratch";
        fs::create_directories(work_);
        fs::create_directories(scratch_);
        fs::copy(FUDEMARU_TEST_DATA "/ui/DATA", work_ / "DATA", fs::copy_options::recursive);
        fs::copy_file(FUDEMARU_TEST_DATA "/sheets/readings.tsv", work_ / kReadingsFile);
        if (!storeChosenChar(work_ / kFirstChosenFile, "山").ok ||
            !storeChosenChar(work_ / kSecondChosenFile, "山").ok)
            std::abort();
        before_ = listing(work_);
    }
    ~ToolFixture() {
        std::error_code error;
        fs::remove_all(root_, error);
    }
    ToolFixture(const ToolFixture &) = delete;
    ToolFixture &operator=(const ToolFixture &) = delete;

    // The folder the tool runs in, as a user's: DATA/ and the chosen characters.
    const fs::path &work() const { return work_; }
    // The one folder a run may write in; empty before each run.
    const fs::path &scratch() const { return scratch_; }
    // A folder that does not exist (the user's or the installed data a run must not find).
    fs::path nowhere() const { return root_ / "nowhere"; }

    // Aborts when the run changed anything in the work folder; empties the scratch folder.
    void checkAndClean() {
        if (listing(work_) != before_)
            std::abort();
        std::error_code error;
        for (const fs::directory_entry &entry : fs::directory_iterator(scratch_, error))
            fs::remove_all(entry.path(), error);
    }

    // Every path below `folder` with its size, relative to it.
    static std::set<std::string> listing(const fs::path &folder) {
        std::set<std::string> names;
        std::error_code error;
        for (auto it = fs::recursive_directory_iterator(folder, error);
             !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
            std::error_code sizeError;
            const auto size = it->is_regular_file(sizeError) ? it->file_size(sizeError) : 0;
            names.insert(fs::relative(it->path(), folder, sizeError).string() + " " +
                         std::to_string(size));
        }
        return names;
    }

private:
    fs::path root_, work_, scratch_;
    std::set<std::string> before_;
};

// The arguments in `bytes`: split at NUL bytes, at most `maxArgs` of them.
inline std::vector<std::string> splitArguments(std::string_view bytes, std::size_t maxArgs) {
    std::vector<std::string> args;
    if (bytes.empty())
        return args;
    std::size_t start = 0;
    while (args.size() < maxArgs) {
        const std::size_t end = bytes.find('\0', start);
        args.emplace_back(bytes.substr(start, end == std::string_view::npos ? bytes.npos
                                                                            : end - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return args;
}

// `asked` made a path inside `scratch`: its names kept in order, "", "." and ".." dropped, a
// trailing "/" kept (so "out/", "a/b.pdf" and too-long names still reach the tool's checks).
// "" and "-" (standard output) stay as they are.
inline std::string intoScratch(const std::string &asked, const fs::path &scratch) {
    if (asked.empty() || asked == "-")
        return asked;
    std::string mapped = scratch.string();
    std::size_t start = 0;
    while (start <= asked.size()) {
        std::size_t slash = asked.find('/', start);
        if (slash == std::string::npos)
            slash = asked.size();
        const std::string part = asked.substr(start, slash - start);
        if (!part.empty() && part != "." && part != "..")
            mapped += "/" + part;
        start = slash + 1;
    }
    if (asked.back() == '/')
        mapped += "/";
    return mapped;
}

// True when `path` is lexically inside `folder`.
inline bool isInside(const fs::path &path, const fs::path &folder) {
    const fs::path normal = path.lexically_normal();
    const fs::path relative = normal.lexically_relative(folder.lexically_normal());
    return !relative.empty() && *relative.begin() != ".." && relative.is_relative();
}

} // namespace fudemaru::fuzz
