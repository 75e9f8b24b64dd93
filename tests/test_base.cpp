// SPDX-License-Identifier: MIT
#include "base/atomic_file.h"
#include "base/atomic_file_seam.h"
#include "base/geometry.h"
#include "base/utf8.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace fudemaru;

// The chart captions, the chosen-character files, the trace tool's arguments and the data
// builder all cut text into characters with one decoder; a stray byte must come out alone and
// never swallow the character after it.
TEST(Utf8, SplitsIntoCharactersAndKeepsStrayBytesApart) {
    struct Case {
        const char *what;
        std::string text;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"empty", "", {}},
        {"one to four bytes", "aé山𠀋", {"a", "é", "山", "𠀋"}},
        {"cut-off kanji before a kana", "\xE5\xB1あ", {"\xE5", "\xB1", "あ"}},
        {"cut-off kanji at the end", "あ\xE5\xB1", {"あ", "\xE5", "\xB1"}},
        {"lone continuation byte", "\x80山", {"\x80", "山"}},
        {"byte that starts nothing", "\xFF\xF8", {"\xFF", "\xF8"}},
        {"NUL is a character", std::string("a\0b", 3), {"a", std::string(1, '\0'), "b"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(splitUtf8(c.text), c.expected);
    }
}

TEST(Utf8, DecodesCodePointsAndStepsOneByteOverAFault) {
    struct Case {
        std::string text;
        char32_t value;
        std::size_t next;
    };
    const Case cases[] = {
        {"A", U'A', 1},     {"é", U'é', 2},      {"山x", U'山', 3}, {"𠀋", U'𠀋', 4},
        {"\xE5\xB1", 0, 1}, {"\xE5\xB1x", 0, 1}, {"\xBF", 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        std::size_t pos = 0;
        EXPECT_EQ(decodeUtf8At(c.text, pos), c.value);
        EXPECT_EQ(pos, c.next);
    }
}

TEST(Utf8, PathsKeepTheirUtf8NamesWhateverTheLocale) {
    for (const char *name : {"設定.dat", "DATA/行書体/あ.mem", "plain.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(pathText(utf8Path(name)), name);
        EXPECT_TRUE(utf8Path(name).u8string() ==
                    std::u8string(reinterpret_cast<const char8_t *>(name)));
    }
}

namespace fudemaru {
namespace {

TEST(Geometry, ResamplesEvenlyKeepingTheEndsWhateverThePoints) {
    // An L of length 300: 100 down, 200 across, with a repeated point in the corner.
    const Polyline ell{{0, 0}, {0, 100}, {0, 100}, {200, 100}};
    const struct {
        const char *name;
        Polyline line;
        int count;
        Polyline expected;
    } cases[] = {
        {"an L in four", ell, 4, {{0, 0}, {0, 100}, {100, 100}, {200, 100}}},
        {"an L in seven",
         ell,
         7,
         {{0, 0}, {0, 50}, {0, 100}, {50, 100}, {100, 100}, {150, 100}, {200, 100}}},
        {"a dot", {{30, 40}}, 3, {{30, 40}, {30, 40}, {30, 40}}},
        {"a pen that did not move", {{30, 40}, {30, 40}}, 2, {{30, 40}, {30, 40}}},
        {"nothing", {}, 2, {{0, 0}, {0, 0}}},
    };
    for (const auto &c : cases) {
        const Polyline got = resampleEvenly(c.line, c.count);
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, c.expected[i].x, 1e-9) << c.name << " point " << i;
            EXPECT_NEAR(got[i].y, c.expected[i].y, 1e-9) << c.name << " point " << i;
        }
    }
    // Spacing-based resampling agrees on the same line.
    const Polyline bySpacing = resample(ell, 50);
    ASSERT_EQ(bySpacing.size(), 7u);
    EXPECT_NEAR(distance(bySpacing[3], {50, 100}), 0, 1e-9);
    EXPECT_DOUBLE_EQ(polylineLength(ell), 300);
    EXPECT_NEAR(distance(pointAtLength(ell, 250), {150, 100}), 0, 1e-9);
}

} // namespace
} // namespace fudemaru

namespace {

namespace fs = std::filesystem;

std::string contentsOf(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Names in `folder` that start with ".", the writer's temporary files among them.
std::vector<std::string> hiddenIn(const fs::path &folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().front() == '.')
            names.push_back(entry.path().filename().string());
    return names;
}

// The id of a process that has run and ended.
pid_t endedProcess() {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

} // namespace

// What lies at the path decides what the writer does: it writes files and through links, refuses
// everything else with words of its own, and leaves no temporary file either way.
TEST(AtomicFile, WritesFilesAndThroughLinksAndRefusesWhatIsNoFile) {
    const bool root = ::geteuid() == 0;
    struct Case {
        const char *what;
        std::function<void(const fs::path &dir)> make; // puts something at dir/"x"
        bool writes;
        const char *reason; // part of the message when refused
        fs::path written;   // relative to dir: where the new bytes must be
    };
    const Case cases[] = {
        {"nothing there", [](const fs::path &) {}, true, "", "x"},
        {"a regular file", [](const fs::path &d) { std::ofstream(d / "x") << "old"; }, true, "",
         "x"},
        {"a link to a file",
         [](const fs::path &d) {
             std::ofstream(d / "target") << "old";
             fs::create_symlink("target", d / "x");
         },
         true, "", "target"},
        {"a link to a link to a file in another folder",
         [](const fs::path &d) {
             fs::create_directory(d / "sub");
             std::ofstream(d / "sub" / "target") << "old";
             fs::create_symlink(d / "sub" / "target", d / "middle");
             fs::create_symlink("middle", d / "x");
         },
         true, "", "sub/target"},
        {"a link to nothing yet", [](const fs::path &d) { fs::create_symlink("target", d / "x"); },
         true, "", "target"},
        {"a link to itself", [](const fs::path &d) { fs::create_symlink("x", d / "x"); }, false,
         "循環", ""},
        {"a folder", [](const fs::path &d) { fs::create_directory(d / "x"); }, false, "フォルダー",
         ""},
        {"a FIFO", [](const fs::path &d) { ASSERT_EQ(::mkfifo((d / "x").c_str(), 0600), 0); },
         false, "ふつうのファイルではありません", ""},
        {"a link to a FIFO",
         [](const fs::path &d) {
             ASSERT_EQ(::mkfifo((d / "fifo").c_str(), 0600), 0);
             fs::create_symlink("fifo", d / "x");
         },
         false, "ふつうのファイルではありません", ""},
        {"a read-only file",
         [](const fs::path &d) {
             std::ofstream(d / "x") << "old";
             fs::permissions(d / "x", fs::perms::owner_read | fs::perms::group_read);
         },
         // The superuser may write any file; the writer refuses only what the system would.
         root, "書きこみが禁止", "x"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const test::TempDir dir("atomic");
        c.make(dir.path());
        const auto before = fs::symlink_status(dir.path() / "x").type();
        const std::string reason = replaceFileAtomically(dir.path() / "x", "new bytes");
        EXPECT_EQ(reason.empty(), c.writes) << reason;
        if (c.writes) {
            EXPECT_EQ(contentsOf(dir.path() / c.written), "new bytes");
            // A link stays a link.
            EXPECT_EQ(fs::symlink_status(dir.path() / "x").type(),
                      before == fs::file_type::not_found ? fs::file_type::regular : before);
        } else {
            EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
            EXPECT_EQ(fs::symlink_status(dir.path() / "x").type(), before) << "left alone";
        }
        EXPECT_TRUE(hiddenIn(dir.path()).empty()) << "no temporary file left";
    }
}

TEST(AtomicFile, KeepsTheFilesPermissions) {
    for (const fs::perms mode :
         {fs::perms::owner_read | fs::perms::owner_write,
          fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read}) {
        SCOPED_TRACE(static_cast<int>(mode));
        const test::TempDir dir("atomic");
        std::ofstream(dir.path() / "設定.dat") << "old";
        fs::permissions(dir.path() / "設定.dat", mode);
        ASSERT_EQ(replaceFileAtomically(dir.path() / "設定.dat", "new"), "");
        EXPECT_EQ(fs::status(dir.path() / "設定.dat").permissions(), mode);
        EXPECT_EQ(contentsOf(dir.path() / "設定.dat"), "new");
    }
}

// A write killed between writing and renaming leaves its temporary file; the next write of the
// same file removes it, unless the process that made it still runs.
TEST(AtomicFile, RemovesTemporaryFilesOfProcessesThatNoLongerRun) {
    const test::TempDir dir("atomic");
    const std::string dead = std::to_string(endedProcess());
    const std::string alive = std::to_string(::getppid());
    const std::vector<std::string> stale{".設定.dat.tmp" + dead, ".設定.dat.tmp" + dead + "-3"};
    const std::vector<std::string> kept{".設定.dat.tmp" + alive, ".設定.dat.tmpx",
                                        ".other.dat.tmp" + dead, ".設定.dat.tmp" + dead + "x"};
    for (const std::string &name : stale)
        std::ofstream(dir.path() / name) << std::string(1000, 'x');
    for (const std::string &name : kept)
        std::ofstream(dir.path() / name) << "x";
    ASSERT_EQ(replaceFileAtomically(dir.path() / "設定.dat", "new"), "");
    for (const std::string &name : stale)
        EXPECT_FALSE(fs::exists(dir.path() / name)) << name;
    for (const std::string &name : kept)
        EXPECT_TRUE(fs::exists(dir.path() / name)) << name;
}

namespace {

// What the writer handed to the rename that failed, and what its temporary file held then.
struct FailedRename {
    int error = 0;
    int calls = 0;
    std::string from, to, held;
};
FailedRename failedRename;

int failingRename(const char *from, const char *to) {
    ++failedRename.calls;
    failedRename.from = from;
    failedRename.to = to;
    failedRename.held = contentsOf(from);
    errno = failedRename.error;
    return -1;
}

} // namespace

// The last step can fail too (a full or failing disk, a folder that changed meanwhile; a race no
// check before it can rule out): the write is told as failed in Japanese, the old file stays as
// it was and the temporary file goes.
TEST(AtomicFile, AFailingRenameIsToldAndLeavesTheOldFileAndNoTemporary) {
    struct Restore {
        detail::RenameCall before = detail::renameForReplace;
        ~Restore() { detail::renameForReplace = before; }
    } restore;
    detail::renameForReplace = &failingRename;
    for (const int error : {EIO, ENOSPC, EXDEV, EBUSY, EACCES}) {
        SCOPED_TRACE(error);
        const test::TempDir dir("atomic");
        const fs::path file = dir.path() / "設定.dat";
        std::ofstream(file) << "old bytes";
        const fs::perms mode = fs::perms::owner_read | fs::perms::owner_write |
                               fs::perms::group_read;
        fs::permissions(file, mode);
        failedRename = {error, 0, {}, {}, {}};

        const std::string reason = replaceFileAtomically(file, "new bytes");

        ASSERT_EQ(failedRename.calls, 1) << "the rename was tried once";
        EXPECT_EQ(failedRename.to, file.string());
        EXPECT_EQ(fs::path(failedRename.from).parent_path(), dir.path()) << "beside the file";
        EXPECT_EQ(failedRename.held, "new bytes") << "the whole new file, ready to go in place";
        EXPECT_EQ(reason, systemReason(error)) << "told as failed";
        ASSERT_FALSE(reason.empty());
        EXPECT_GE(static_cast<unsigned char>(reason[0]), 0xE3u) << reason; // a kana or kanji
        EXPECT_EQ(contentsOf(file), "old bytes") << "the old file untouched";
        EXPECT_EQ(fs::status(file).permissions(), mode);
        EXPECT_FALSE(fs::exists(failedRename.from)) << "no temporary file left";
        EXPECT_TRUE(hiddenIn(dir.path()).empty()) << "no temporary file left";
        std::vector<std::string> names;
        for (const fs::directory_entry &entry : fs::directory_iterator(dir.path()))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"設定.dat"});
    }
    // A new file that fails at the rename leaves nothing at all.
    const test::TempDir dir("atomic");
    failedRename = {EIO, 0, {}, {}, {}};
    EXPECT_FALSE(replaceFileAtomically(dir.path() / "new.pdf", "bytes").empty());
    EXPECT_EQ(failedRename.calls, 1);
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

// Reasons reach the user's messages: Japanese words, never the system's text alone.
TEST(AtomicFile, SystemReasonsAreInJapanese) {
    for (const int error : {EACCES, EROFS, ENOSPC, ENOENT, EISDIR, ENAMETOOLONG, ELOOP, EIO, EMFILE,
                            EBUSY, EXDEV, EINVAL, EOVERFLOW}) {
        SCOPED_TRACE(error);
        const std::string reason = systemReason(error);
        ASSERT_FALSE(reason.empty());
        EXPECT_GE(static_cast<unsigned char>(reason[0]), 0xE3u) << reason; // a kana or kanji
        const std::string english = std::strerror(error);
        const std::size_t at = reason.find(english);
        if (at != std::string::npos) {
            EXPECT_TRUE(at > 0 && reason[at - 1] == '(') << "English only in parentheses";
        }
    }
}

// What a message quotes of a file: its own characters, never its raw bytes or controls.
TEST(Utf8, QuotedBytesAreCharactersOnlyAndShort) {
    const struct {
        const char *what;
        std::string bytes;
        std::string quoted;
    } cases[] = {
        {"plain", "12a", "12a"},
        {"Japanese", "山川", "山川"},
        {"a stray byte and a cut-off character",
         "1\xFF"
         "2\xE5\xB1",
         "1\xEF\xBF\xBD"
         "2\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"controls", std::string("a\0b\x1B[2J\x7F", 8),
         "a\xEF\xBF\xBD"
         "b\xEF\xBF\xBD[2J\xEF\xBF\xBD"},
        {"long", std::string(30, 'x'), std::string(20, 'x') + "…"},
        {"exactly twenty", std::string(20, 'x'), std::string(20, 'x')},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(quotableText(c.bytes), c.quoted);
    }
}
