// SPDX-License-Identifier: MIT
// fudemaru-judge: judges written strokes of one character as the practice window does, so the
// judge can be checked and measured without a window.
//
//   fudemaru-judge SCREEN CHAR < strokes
//
// SCREEN is hiragana, kanji1, kanji2, kanji36, gyosho-hiragana or gyosho-katakana. Run it in the
// folder that holds DATA/. Each input line is one stroke, "x y x y ...", in the chart canvas's
// twips.
// Output: one line per stroke, "ok K", "order K M", "reversed K" or "miss K", and "done MISTAKES"
// after the last stroke is accepted; input that ends before it prints "unfinished K" (K the
// stroke expected) and ends with status 1. Bad input, or a character not on the screen's chart,
// prints "error ..." and ends with status 2.
#include "base/command_line.h"
#include "base/utf8.h"
#include "practice/judge.h"
#include "practice/written_strokes.h"
#include "screens/chart_session.h"
#include "screens/charts.h"
#include "screens/screen_profile.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>

using namespace fudemaru;

namespace {

const char kUsage[] = "usage: fudemaru-judge "
                      "hiragana|kanji1|kanji2|kanji36|gyosho-hiragana|gyosho-katakana CHAR "
                      "< strokes\n";

const char kAbout[] =
    "\n"
    "Judges written strokes of one character as 筆丸's practice window does. Each input line is\n"
    "one stroke, \"x y x y ...\" in the chart canvas's twips; each verdict is a line: \"ok K\",\n"
    "\"order K M\", \"reversed K\" or \"miss K\", then \"done MISTAKES\". Reads DATA/ in the\n"
    "current folder.\n";

int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

int fail(const std::string &message) {
    std::printf("error %s\n", message.c_str());
    return 2;
}

bool isSingleCharacter(const std::string &text) {
    return splitUtf8(text).size() == 1 && text.find_first_of("/\\.") == std::string::npos &&
           static_cast<unsigned char>(text[0]) >= 0x20;
}

} // namespace

int main(int argc, char **argv) {
    if (answerStandardOption(std::vector<std::string>(argv + 1, argv + argc), "fudemaru-judge",
                             std::string(kUsage) + kAbout))
        return 0;
    if (argc != 3)
        return usage();
    const ScreenProfile *profile = screenProfileByTraceName(argv[1]);
    if (!profile || profile->id == ScreenId::Two)
        return usage();
    const std::string character = argv[2];
    if (!isSingleCharacter(character))
        return fail("\"" + character + "\" is not one character");

    const std::vector<CharButton> &buttons = chartButtons(*profile->chart);
    if (std::none_of(buttons.begin(), buttons.end(),
                     [&](const CharButton &b) { return b.caption == character; }))
        return fail("\"" + character + "\" is not on the " + argv[1] + " chart");

    ChartSession session(*profile, "");
    const PipelineResult loaded = session.click(character);
    if (!loaded.ok)
        return fail(loaded.error);
    StrokeJudge judge(modelStrokes(session.table()));
    judge.setArea({0, 0}, {double(profile->animator->width), double(profile->animator->height)});
    if (judge.strokeCount() == 0)
        return fail("the stroke file of " + character + " has no strokes");
    // The chart's other characters, as the practice window knows them: one written instead of
    // this one is refused. A stroke file that will not load is left out.
    std::vector<std::vector<PenStroke>> others;
    StrokeTable table(profile->family);
    for (const CharButton &button : buttons)
        if (button.caption != character && session.loadTable(button.caption, table))
            others.push_back(modelStrokes(table));
    judge.setRivals(others);
    // A semi-cursive kana written as the block-print chart has it is the same character.
    const ScreenProfile &blockPrint = screenProfile(ScreenId::Hiragana);
    StrokeTable blockPrintTable(blockPrint.family);
    if (profile->id == ScreenId::GyoshoHiragana &&
        ChartSession(blockPrint, "").loadTable(character, blockPrintTable))
        judge.setOtherForm(modelStrokes(blockPrintTable));

    std::string line;
    int lineNumber = 0;
    while (!judge.done()) {
        // A line longer than the reader takes is refused as soon as it is too long: an input
        // that never sends a newline (a device, a stuck writer) must not keep the tool reading.
        line.clear();
        int c = 0;
        bool ended = true;
        while ((c = std::getchar()) != EOF && c != '\n') {
            ended = false;
            line.push_back(static_cast<char>(c));
            if (line.size() > kMaxWrittenLineBytes)
                break;
        }
        if (c == EOF && ended && line.empty())
            break;
        ++lineNumber;
        const WrittenLineResult stroke = parseWrittenLine(line);
        if (!stroke.ok)
            return fail("line " + std::to_string(lineNumber) + ": " + stroke.error);
        if (stroke.blank)
            continue;
        const Verdict verdict = judge.judge(stroke.stroke);
        std::printf("%s\n", verdictLine(verdict).c_str());
        std::fflush(stdout);
    }
    if (!judge.done()) {
        std::printf("unfinished %d\n", judge.expected());
        return 1;
    }
    std::printf("done %d\n", judge.mistakes());
    return 0;
}
