// SPDX-License-Identifier: MIT
#include "tools/sheet_tool.h"

#include "base/atomic_file.h"
#include "base/command_line.h"
#include "base/utf8.h"
#include "screens/charts.h"
#include "screens/screen_profile.h"
#include "sheets/sheet_output.h"
#include "sheets/sheet_source.h"

#include <algorithm>
#include <cerrno>
#include <ostream>

namespace fudemaru {

// The usage text; usage() prints it after a reason, and together with kSheetToolAbout it answers a
// standard option.
const char kSheetToolUsage[] =
    "usage: fudemaru-sheet "
    "hiragana|kanji1|kanji2|kanji36|gyosho-hiragana|gyosho-katakana "
    "[CHAR...] "
    "-o FILE.pdf\n"
    "       fudemaru-sheet kanji36 --grade 3|4|5|6 [CHAR...] -o FILE.pdf\n"
    "       fudemaru-sheet two -o FILE.pdf\n";

const char kSheetToolAbout[] =
    "\n"
    "Writes stroke-order practice sheets of 筆丸 as a PDF: the characters given, the whole chart\n"
    "without any (kanji36: the 786 kanji of grades 3 to 6, or one grade with --grade), or the two\n"
    "chosen characters. Reads DATA/ in the current folder, or the user's or the installed data.\n";

namespace {

// Bad arguments: prints the reason, then the usage, and gives exit status 2.
int usage(std::ostream &err, const std::string &why) {
    err << "fudemaru-sheet: " << why.c_str() << '\n' << kSheetToolUsage;
    return 2;
}

// A request that is well formed but cannot be carried out: prints only the message and gives exit
// status 1, which keeps it apart from the 2 of bad usage.
int refuse(std::ostream &err, const std::string &message) {
    err << "fudemaru-sheet: " << message.c_str() << '\n';
    return 1;
}

} // namespace

// Returns 0 when the PDF is written or a standard option is answered. The order matters: parse the
// arguments, check the output path, select the characters, load each one, prepare the face, lay
// out the pages, then write.
int runSheetTool(const std::vector<std::string> &args, const ToolFolders &folders,
                 const SheetPdfMaker &pdf, std::ostream &out, std::ostream &err) {
    if (answerStandardOption(args, "fudemaru-sheet", std::string(kSheetToolUsage) + kSheetToolAbout,
                             out))
        return 0;
    std::string output;
    int grade = 0;
    std::vector<std::string> words;
    // Options may come anywhere. Every other argument is a word: the first names the screen and
    // the rest hold characters. For example, "kanji36 --grade 4 -o a.pdf" leaves words as
    // {"kanji36"}.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-o") {
            if (i + 1 == args.size())
                return usage(err, "-o のあとに PDF のファイル名をつけてください。");
            if (!output.empty())
                return usage(err, "-o は一つだけです。");
            output = args[++i];
        } else if (args[i] == "--grade") {
            const std::string value = i + 1 < args.size() ? args[++i] : "";
            // Only one digit from kFirstUpperGrade to kLastUpperGrade is accepted. A second
            // --grade is refused because grade is no longer 0. A --grade at the end has an empty
            // value and gets the same refusal.
            if (value.size() != 1 || value[0] < '0' + kFirstUpperGrade ||
                value[0] > '0' + kLastUpperGrade || grade != 0)
                return usage(err, "--grade は 3、4、5、6 のどれか一つです。");
            grade = value[0] - '0';
        } else {
            words.push_back(args[i]);
        }
    }
    if (words.empty())
        return usage(err, "どの表の字をプリントするか書いてください。");
    if (output.empty())
        return usage(err, "-o で PDF のファイル名をつけてください。");
    const ScreenProfile *screen = screenProfileByTraceName(words.front());
    if (!screen)
        return usage(err, "「" + words.front() + "」という表はありません。");
    if (grade != 0 && screen->id != ScreenId::Kanji36)
        return usage(err, "--grade は kanji36（漢字３〜６）の表にだけつけられます。");
    // "右左生" and "右 左 生" ask for the same three characters.
    std::vector<std::string> asked;
    for (auto word = words.begin() + 1; word != words.end(); ++word)
        for (std::string &character : splitUtf8(*word))
            asked.push_back(std::move(character));
    // With --grade, every asked character must belong to that grade. If none is asked, the whole
    // grade is taken in gradeKanji's order.
    if (grade != 0) {
        const std::vector<std::string> &ofGrade = gradeKanji(grade);
        for (const std::string &character : asked)
            if (std::find(ofGrade.begin(), ofGrade.end(), character) == ofGrade.end())
                return refuse(err, "「" + character + "」は" + std::to_string(grade) +
                                       "年の漢字ではありません。");
        if (asked.empty())
            asked = ofGrade;
    }
    // The output path is checked before any stroke file is loaded, so an unwritable file fails
    // early. "-" means standard output, so there is nothing to check.
    if (output != "-")
        if (const std::string problem = sheetOutputProblem(utf8Path(output)); !problem.empty())
            return refuse(err, sheetWriteFailure(utf8Path(output), problem));

    const std::filesystem::path workDir = toolWorkFolder(folders.current, folders.user);
    const SheetSelection selection = selectSheetCharacters(*screen, asked, workDir);
    if (!selection.ok)
        return refuse(err, selection.message);

    const std::filesystem::path dataDir = findDataFolder(workDir, folders.installed);
    const ReadingTable readings = readReadingTable(dataDir / kReadingsFile);
    std::vector<SheetCharacter> characters;
    // The first character that will not load stops the run with its message, so no PDF is written
    // at all.
    for (const std::string &character : selection.characters) {
        SheetCharacterResult loaded = loadSheetCharacter(*screen, dataDir, character, readings);
        if (!loaded.ok)
            return refuse(err, loaded.message);
        characters.push_back(std::move(loaded.character));
    }
    // Without the model face the sheets are still right, drawn with our strokes: said once.
    if (pdf.prepare)
        if (const std::string notice = pdf.prepare(characters, dataDir); !notice.empty())
            err << "fudemaru-sheet: " << notice.c_str() << '\n';

    const auto pages = layOutSheets(characters, sheetHeading(screen->id, selection.characters));
    // For "-" the PDF is built in memory, and empty bytes count as failure. errno is cleared
    // before writing so that systemReason reports this write's error and not an older one.
    if (output == "-") {
        const std::string bytes = pdf.bytes(pages);
        if (bytes.empty())
            return refuse(err, "PDFを作れませんでした。");
        errno = 0;
        if (!out.write(bytes.data(), std::streamsize(bytes.size())) || !out.flush())
            return refuse(err, "PDFを書き出せませんでした: " + systemReason(errno));
        return 0;
    }
    // write returns an empty string on success; otherwise it returns the reason, which
    // sheetWriteFailure joins to the path.
    if (const std::string failed = pdf.write(utf8Path(output), pages); !failed.empty())
        return refuse(err, sheetWriteFailure(utf8Path(output), failed));
    return 0;
}

} // namespace fudemaru
