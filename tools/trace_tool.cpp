// SPDX-License-Identifier: MIT
#include "tools/trace_tool.h"

#include "animation/drawing_list.h"
#include "base/command_line.h"
#include "base/utf8.h"
#include "screens/chart_session.h"
#include "screens/charts.h"
#include "screens/screen_profile.h"
#include "screens/two_character_session.h"

#include <cstdio>
#include <ostream>

namespace fudemaru {

// Printed to err on every usage error, and joined with kTraceToolAbout as the text that
// answerStandardOption is given.
const char kTraceToolUsage[] = "usage: fudemaru-trace [--summary] "
                               "hiragana|kanji1|kanji2|kanji36|gyosho-hiragana|gyosho-katakana "
                               "CHAR...\n"
                               "       fudemaru-trace [--summary] two\n";

const char kTraceToolAbout[] =
    "\n"
    "Prints the drawing calls a screen of 筆丸 makes for each character clicked (or for one run\n"
    "of the two-character screen), one line per call; --summary prints counts instead. Reads\n"
    "\"設定.dat\" and DATA/ in the current folder, or the data installed with it.\n";

namespace {

const char *canvasName(CanvasId canvas) {
    return canvas == CanvasId::Picture1 ? "Picture1" : "Picture2";
}

// Writes one text line per drawing call. A call with repeat count n gives n identical lines, so
// the trace shows every repeat even though the list stores it once.
void printCalls(const DrawingList &list, std::ostream &out) {
    for (const DrawCall &call : list.calls()) {
        const char *canvas = canvasName(call.canvas);
        char line[256];
        int length = 0;
        switch (call.kind) {
        case CallKind::Erase:
            length = std::snprintf(line, sizeof line, "erase %s\n", canvas);
            break;
        case CallKind::Circle:
            // Coordinates print with nine significant digits, so small differences between stroke
            // files show up when two traces are compared.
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
            // Text and sound lines go straight to the stream, so a long label is not limited by
            // the 256-byte buffer. The `continue` skips the repeat loop, so these lines print once
            // whatever call.repeat holds.
            out << "label " << canvas << " text " << list.text(call).c_str() << '\n';
            continue;
        case CallKind::Sound:
            out << "sound " << list.text(call).c_str() << '\n';
            continue;
        }
        // A repeat of 0 prints nothing for the call; a repeat of 3 writes the same formatted line
        // three times.
        for (std::uint32_t i = 0; i < call.repeat; ++i)
            out.write(line, length);
    }
}

// Prints one result: the full call list, or in summary mode one line per result. A failed pipeline
// adds an "error" line after either form, on out as well.
void report(const std::string &what, const PipelineResult &result, bool summary,
            std::ostream &out) {
    if (summary) {
        char line[512]; // "%.3f" of the largest double fits
        std::snprintf(line, sizeof line, " calls %llu model %.3f s\n",
                      static_cast<unsigned long long>(result.calls.drawingCallCount()),
                      modelDurationSeconds(result.calls));
        // `what` comes first and the line begins with a space, giving for example "あ calls 1200
        // model 3.500 s".
        out << what.c_str() << line;
    } else {
        printCalls(result.calls, out);
    }
    if (!result.ok)
        out << "error " << result.error.c_str() << '\n';
}

// A character argument must be one character that cannot step out of DATA/.
bool isSingleCharacter(const std::string &text) {
    // Refuses empty text (zero characters) and text of two or more characters. It also refuses any
    // slash, backslash or dot, so the argument cannot name a path, and a first byte below 0x20,
    // which excludes control characters. The size test comes first, so text[0] is never read on an
    // empty string.
    const auto characters = splitUtf8(text);
    return characters.size() == 1 && text.find_first_of("/\\.") == std::string::npos &&
           static_cast<unsigned char>(text[0]) >= 0x20;
}

// Every usage error exits with status 2.
int usage(std::ostream &err) {
    err << kTraceToolUsage;
    return 2;
}

} // namespace

int runTraceTool(const std::vector<std::string> &given, const ToolFolders &folders,
                 std::ostream &out, std::ostream &err) {
    // A copy, so --summary and standard options can be removed without touching the caller's
    // vector.
    std::vector<std::string> args = given;
    // When answerStandardOption reports that it answered an option, the run ends with status 0
    // before any screen or data is looked at.
    if (answerStandardOption(args, "fudemaru-trace", std::string(kTraceToolUsage) + kTraceToolAbout,
                             out))
        return 0;
    bool summary = false;
    // --summary is recognised only as the first argument; anywhere else it would be read as the
    // screen name or as a character.
    if (!args.empty() && args.front() == "--summary") {
        summary = true;
        args.erase(args.begin());
    }
    if (args.empty())
        return usage(err);
    const ScreenProfile *profile = screenProfileByTraceName(args.front().c_str());
    if (!profile)
        return usage(err);
    const std::vector<std::string> characters(args.begin() + 1, args.end());
    // The data folder is chosen once, from the current folder or else the installed one, and
    // handed to whichever session runs.
    const std::filesystem::path dataDir = findDataFolder(folders.current, folders.installed);

    // The two-character screen runs its fixed sequence once and takes no characters.
    if (profile->id == ScreenId::Two) {
        if (!characters.empty())
            return usage(err);
        TwoCharacterSession session(folders.current, dataDir);
        const SettingsReadResult settings = session.loadSettings();
        // A message from the settings is reported but does not stop the run; the session goes on
        // with what loadSettings left it.
        if (!settings.message.empty())
            err << settings.message.c_str() << '\n';
        // The status is 0 even when the result is not ok; the error appears only in the output.
        report("two", session.run(), summary, out);
        return 0;
    }

    if (characters.empty())
        return usage(err);
    // Every character is checked before a session is made, so one bad argument produces no partial
    // trace.
    for (const std::string &character : characters)
        if (!isSingleCharacter(character)) {
            err << "fudemaru-trace: \"" << character.c_str() << "\" is not one character\n";
            return 2;
        }
    // One session serves all the characters, so each click runs on the same screen instance after
    // the clicks before it.
    ChartSession session(*profile, folders.current, dataDir);
    const SettingsReadResult settings = session.loadSettings();
    if (!settings.message.empty())
        err << settings.message.c_str() << '\n';
    for (const std::string &character : characters)
        report(character, session.click(character), summary, out);
    return 0;
}

} // namespace fudemaru
