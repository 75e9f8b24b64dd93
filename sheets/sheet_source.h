// SPDX-License-Identifier: MIT
#pragma once

#include "screens/screen_profile.h"
#include "sheets/sheet_ink.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace fudemaru {

// The readings the sheets print, by character: "DATA/readings.tsv", one line per character,
// CHARACTER, a tab, then the reading as spoken (kun in hiragana, "、", on in katakana).
inline constexpr char kReadingsFile[] = "DATA/readings.tsv";
using ReadingTable = std::map<std::string, std::string>;

// A reading as a sheet prints it: at most kMaxReadingCharacters characters (then "…") and
// kMaxMarksPerCharacter combining marks on any one of them; a reading file may hold anything.
inline constexpr std::size_t kMaxReadingCharacters = 40;
inline constexpr int kMaxMarksPerCharacter = 2;
std::string boundedReading(std::string_view reading);

// Reads a readings file. A missing or unreadable file gives an empty table (the sheets then print
// no readings); lines without a tab, blank lines and a carriage return at a line's end are
// skipped, and the first line for a character counts.
ReadingTable readReadingTable(const std::filesystem::path &path);
// The same from the file's bytes.
ReadingTable parseReadingTable(std::string_view text);

// The typeface the big model and the tracing characters of a block-print sheet are drawn in, so
// that they show とめ, はね and はらい as a school's model does (Klee One, put into DATA/ by the
// data builder). Without it, or for a character it lacks, the sheet draws our strokes instead.
inline constexpr char kModelFaceFile[] = "DATA/KleeOne-Regular.woff";

struct GlyphPoint {
    double x = 0;
    double y = 0;
};

// A character of the model face as closed outlines, in ems from the top-left corner of its em
// square, y downwards. Overlapping strokes are merged, so an outline never crosses the ink.
struct ModelGlyph {
    std::vector<std::vector<GlyphPoint>> contours;
    bool empty() const { return contours.empty(); }
};

// One character ready to be laid out: its strokes in canvas units (twips) as the screen draws
// them, and the square of the canvas that a box of the sheet shows.
struct SheetCharacter {
    std::string character;
    std::string reading; // empty when none is known
    // For a kanji: its on and kun readings as taught at school ("ヒツ", "かなら(ず)"), and a few
    // words using only kanji of its grade or lower, with their readings. For a kana: a word
    // beginning with it in `examples`. Empty when none is known.
    std::string onReadings;
    std::string kunReadings;
    std::string examples;
    bool semiCursive = false;
    std::vector<InkStroke> strokes;
    // The model face's glyph for the big model and the tracing; empty: they show our strokes.
    ModelGlyph glyph;
    double centreX = 0; // centre of the square, twips
    double centreY = 0;
    double span = 0; // side of the square, twips
};

struct SheetCharacterResult {
    bool ok = true;
    SheetCharacter character;
    std::string message; // why not, naming the character
};

// The round pen of block print on paper, as a radius in canvas twips (a box shows 5535 of them).
// Paper gets one pen of its own: the screen's thickness (0 to 300) would print hairlines or
// blobs, and two teachers' sheets of one character would differ.
inline constexpr double kPaperPenRadius = 115;

// Loads `character`'s stroke file as `screen` loads it (fitting included) from the DATA/ folder
// in `dataDir` ("" for the current folder); block print is drawn with kPaperPenRadius.
SheetCharacterResult loadSheetCharacter(const ScreenProfile &screen,
                                        const std::filesystem::path &dataDir,
                                        std::string_view character, const ReadingTable &readings);

struct SheetSelection {
    bool ok = true;
    std::vector<std::string> characters;
    std::string message; // why not, naming the refused character
};

// What a sheet of `screen` prints: the characters `asked` in that order, each of which must be on
// the screen's chart, or the whole chart when none is asked for (left block top to bottom, then
// the right block: the order the chart is read in). The two-character screen takes nothing and
// prints the two chosen characters from `workDir`.
SheetSelection selectSheetCharacters(const ScreenProfile &screen,
                                     const std::vector<std::string> &asked,
                                     const std::filesystem::path &workDir);

// The name a sheet of `screen` carries at its top: the caption of the menu button that opens it.
const char *sheetTitle(ScreenId screen);

// The school grade (3-6) all of `characters` belong to on the chart of grades 3 to 6; 0 when
// there are none, or they are of several grades or none.
int sheetGrade(const std::vector<std::string> &characters);

// The heading of a sheet of `characters` of `screen`: the grade ("３年") when they all belong to
// one grade of the chart of grades 3 to 6, otherwise sheetTitle.
std::string sheetHeading(ScreenId screen, const std::vector<std::string> &characters);

// The file name (without ".pdf") suggested for a sheet. `wholeChart` when the whole chart is
// printed. A grade gives "漢字3年"; a few characters are named, more are named by the first few
// and a count, so the name stays far below the file system's limit.
std::string suggestedSheetName(ScreenId screen, const std::vector<std::string> &characters,
                               bool wholeChart);

} // namespace fudemaru
