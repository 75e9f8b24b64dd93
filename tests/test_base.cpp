// SPDX-License-Identifier: MIT
#include "base/geometry.h"
#include "base/utf8.h"

#include <gtest/gtest.h>

#include <string>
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
