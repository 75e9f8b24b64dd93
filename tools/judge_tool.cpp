// SPDX-License-Identifier: MIT
#include "tools/judge_tool.h"

#include "base/command_line.h"
#include "base/utf8.h"
#include "practice/judge.h"
#include "practice/written_strokes.h"
#include "screens/chart_session.h"
#include "screens/charts.h"
#include "screens/screen_profile.h"

#include <algorithm>
#include <istream>
#include <ostream>
#include <streambuf>

namespace fudemaru {

const char kJudgeToolUsage[] = "usage: fudemaru-judge "
                               "hiragana|kanji1|kanji2|kanji36|gyosho-hiragana|gyosho-katakana "
                               "CHAR "
                               "< strokes\n";

const char kJudgeToolAbout[] =
    "\n"
    "Judges written strokes of one character as 筆丸's practice window does. Each input line is\n"
    "one stroke, \"x y x y ...\" in the chart canvas's twips; each verdict is a line: \"ok K\",\n"
    "\"order K M\", \"reversed K\" or \"miss K\", then \"done MISTAKES\". Reads DATA/ in the\n"
    "current folder.\n";

namespace {

int usage(std::ostream &err) {
    err << kJudgeToolUsage;
    return 2;
}

int fail(std::ostream &out, const std::string &message) {
    out << "error " << message.c_str() << '\n';
    return 2;
}

bool isSingleCharacter(const std::string &text) {
    return splitUtf8(text).size() == 1 && text.find_first_of("/\\.") == std::string::npos &&
           static_cast<unsigned char>(text[0]) >= 0x20;
}

} // namespace

int runJudgeTool(const std::vector<std::string> &args, const std::filesystem::path &folder,
                 std::istream &in, std::ostream &out, std::ostream &err) {
    if (answerStandardOption(args, "fudemaru-judge", std::string(kJudgeToolUsage) + kJudgeToolAbout,
                             out))
        return 0;
    if (args.size() != 2)
        return usage(err);
    const ScreenProfile *profile = screenProfileByTraceName(args[0].c_str());
    if (!profile || profile->id == ScreenId::Two)
        return usage(err);
    // Arguments come from a C command line: a NUL ends each.
    const std::string character = args[1].c_str();
    if (!isSingleCharacter(character))
        return fail(out, "\"" + character + "\" is not one character");

    const std::vector<CharButton> &buttons = chartButtons(*profile->chart);
    if (std::none_of(buttons.begin(), buttons.end(),
                     [&](const CharButton &b) { return b.caption == character; }))
        return fail(out, "\"" + character + "\" is not on the " + args[0].c_str() + " chart");

    ChartSession session(*profile, folder);
    const PipelineResult loaded = session.click(character);
    if (!loaded.ok)
        return fail(out, loaded.error);
    StrokeJudge judge(modelStrokes(session.table()));
    judge.setArea({0, 0}, {double(profile->animator->width), double(profile->animator->height)});
    if (judge.strokeCount() == 0)
        return fail(out, "the stroke file of " + character + " has no strokes");
    // The chart's other characters, as the practice window knows them: one written instead of
    // this one is refused. A stroke file that will not load is left out.
    std::vector<std::vector<PenStroke>> others;
    StrokeTable table(profile->family);
    for (const CharButton &button : buttons)
        if (button.caption != character && session.loadTable(button.caption, table))
            others.push_back(modelStrokes(table));
    // On a semi-cursive chart the others written in block print are other characters too.
    if (profile->id == ScreenId::GyoshoHiragana || profile->id == ScreenId::GyoshoKatakana) {
        const ScreenProfile &blockPrintProfile = screenProfile(ScreenId::Hiragana);
        const ChartSession blockPrintSession(blockPrintProfile, folder);
        StrokeTable blockPrintOther(blockPrintProfile.family);
        for (const CharButton &button : buttons)
            if (button.caption != character &&
                blockPrintSession.loadTable(button.caption, blockPrintOther))
                others.push_back(modelStrokes(blockPrintOther));
    }
    judge.setRivals(others);
    // A semi-cursive kana written as the block-print chart has it is the same character (the
    // katakana's block-print forms lie beside the hiragana's; a missing one leaves the model).
    const ScreenProfile &blockPrint = screenProfile(ScreenId::Hiragana);
    StrokeTable blockPrintTable(blockPrint.family);
    if ((profile->id == ScreenId::GyoshoHiragana || profile->id == ScreenId::GyoshoKatakana) &&
        ChartSession(blockPrint, folder).loadTable(character, blockPrintTable))
        judge.setOtherForm(modelStrokes(blockPrintTable));

    std::streambuf &input = *in.rdbuf();
    constexpr int kEnd = std::char_traits<char>::eof();
    std::string line;
    int lineNumber = 0;
    while (!judge.done()) {
        // A line longer than the reader takes is refused as soon as it is too long: an input
        // that never sends a newline (a device, a stuck writer) must not keep the tool reading.
        line.clear();
        int c = 0;
        bool ended = true;
        while ((c = input.sbumpc()) != kEnd && c != '\n') {
            ended = false;
            line.push_back(static_cast<char>(c));
            if (line.size() > kMaxWrittenLineBytes)
                break;
        }
        if (c == kEnd && ended && line.empty())
            break;
        ++lineNumber;
        const WrittenLineResult stroke = parseWrittenLine(line);
        if (!stroke.ok)
            return fail(out, "line " + std::to_string(lineNumber) + ": " + stroke.error);
        if (stroke.blank)
            continue;
        const Verdict verdict = judge.judge(stroke.stroke);
        out << verdictLine(verdict).c_str() << '\n';
        out.flush();
    }
    if (!judge.done()) {
        out << "unfinished " << judge.expected() << '\n';
        return 1;
    }
    out << "done " << judge.mistakes() << '\n';
    return 0;
}

} // namespace fudemaru
