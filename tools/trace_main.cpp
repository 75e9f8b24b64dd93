// SPDX-License-Identifier: MIT
// fudemaru-trace: prints the drawing calls a character screen makes, one line per call, so stroke
// files and behaviour can be checked without a window.
//
//   fudemaru-trace [--summary] SCREEN CHAR...
//
// SCREEN is hiragana, kanji1, kanji2, kanji36 (the chart of grades 3 to 6, whatever grade it
// shows), gyosho-hiragana, gyosho-katakana (one click per CHAR on one screen instance) or two (one
// run of the two-character sequence, no CHAR). Run it in the folder that holds "設定.dat" and
// DATA/; without a DATA/ there it reads the data installed with it.
#include "animation/drawing_list.h"
#include "base/command_line.h"
#include "base/utf8.h"
#include "screens/chart_session.h"
#include "screens/charts.h"
#include "screens/data_folders.h"
#include "screens/screen_profile.h"
#include "screens/two_character_session.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using namespace fudemaru;

namespace {

const char *canvasName(CanvasId canvas) {
    return canvas == CanvasId::Picture1 ? "Picture1" : "Picture2";
}

void printCalls(const DrawingList &list) {
    for (const DrawCall &call : list.calls()) {
        const char *canvas = canvasName(call.canvas);
        char line[256];
        int length = 0;
        switch (call.kind) {
        case CallKind::Erase:
            length = std::snprintf(line, sizeof line, "erase %s\n", canvas);
            break;
        case CallKind::Circle:
            length = std::snprintf(line, sizeof line, "circle %s %.9g %.9g %.9g %d %d %d\n", canvas,
                                   double(call.a), double(call.b), double(call.c), call.color.red,
                                   call.color.green, call.color.blue);
            break;
        case CallKind::Line:
            length =
                std::snprintf(line, sizeof line, "line %s %.9g %.9g %.9g %.9g %d %d %d\n", canvas,
                              double(call.a), double(call.b), double(call.c), double(call.d),
                              call.color.red, call.color.green, call.color.blue);
            break;
        case CallKind::LabelHide:
            length = std::snprintf(line, sizeof line, "label %s hide\n", canvas);
            break;
        case CallKind::LabelShow:
            length = std::snprintf(line, sizeof line, "label %s show\n", canvas);
            break;
        case CallKind::LabelText:
            std::printf("label %s text %s\n", canvas, list.text(call).c_str());
            continue;
        case CallKind::Sound:
            std::printf("sound %s\n", list.text(call).c_str());
            continue;
        }
        for (std::uint32_t i = 0; i < call.repeat; ++i)
            std::fwrite(line, 1, static_cast<std::size_t>(length), stdout);
    }
}

void report(const std::string &what, const PipelineResult &result, bool summary) {
    if (summary)
        std::printf("%s calls %llu model %.3f s\n", what.c_str(),
                    static_cast<unsigned long long>(result.calls.drawingCallCount()),
                    modelDurationSeconds(result.calls));
    else
        printCalls(result.calls);
    if (!result.ok)
        std::printf("error %s\n", result.error.c_str());
}

// A character argument must be one character that cannot step out of DATA/.
bool isSingleCharacter(const std::string &text) {
    const auto characters = splitUtf8(text);
    return characters.size() == 1 && text.find_first_of("/\\.") == std::string::npos &&
           static_cast<unsigned char>(text[0]) >= 0x20;
}

const char kUsage[] = "usage: fudemaru-trace [--summary] "
                      "hiragana|kanji1|kanji2|kanji36|gyosho-hiragana|gyosho-katakana "
                      "CHAR...\n"
                      "       fudemaru-trace [--summary] two\n";

const char kAbout[] =
    "\n"
    "Prints the drawing calls a screen of 筆丸 makes for each character clicked (or for one run\n"
    "of the two-character screen), one line per call; --summary prints counts instead. Reads\n"
    "\"設定.dat\" and DATA/ in the current folder, or the data installed with it.\n";

int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

} // namespace

int main(int argc, char **argv) {
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);

    std::vector<std::string> args(argv + 1, argv + argc);
    if (answerStandardOption(args, "fudemaru-trace", std::string(kUsage) + kAbout))
        return 0;
    bool summary = false;
    if (!args.empty() && args.front() == "--summary") {
        summary = true;
        args.erase(args.begin());
    }
    if (args.empty())
        return usage();
    const ScreenProfile *profile = screenProfileByTraceName(args.front());
    if (!profile)
        return usage();
    const std::vector<std::string> characters(args.begin() + 1, args.end());
    const std::filesystem::path dataDir =
        findDataFolder("", installedDataFolder(runningExecutable()));

    if (profile->id == ScreenId::Two) {
        if (!characters.empty())
            return usage();
        TwoCharacterSession session("", dataDir);
        const SettingsReadResult settings = session.loadSettings();
        if (!settings.message.empty())
            std::fprintf(stderr, "%s\n", settings.message.c_str());
        report("two", session.run(), summary);
        return 0;
    }

    if (characters.empty())
        return usage();
    for (const std::string &character : characters)
        if (!isSingleCharacter(character)) {
            std::fprintf(stderr, "fudemaru-trace: \"%s\" is not one character\n",
                         character.c_str());
            return 2;
        }
    ChartSession session(*profile, "", dataDir);
    const SettingsReadResult settings = session.loadSettings();
    if (!settings.message.empty())
        std::fprintf(stderr, "%s\n", settings.message.c_str());
    for (const std::string &character : characters)
        report(character, session.click(character), summary);
    return 0;
}
