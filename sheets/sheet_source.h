// SPDX-License-Identifier: MIT
#pragma once

#include "screens/screen_profile.h"
#include "settings/settings_record.h"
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

// Reads a readings file. A missing or unreadable file gives an empty table (the sheets then print
// no readings); lines without a tab, blank lines and a carriage return at a line's end are
// skipped, and the first line for a character counts.
ReadingTable readReadingTable(const std::filesystem::path &path);

// One character ready to be laid out: its strokes in canvas units (twips) as the screen draws
// them, and the square of the canvas that a box of the sheet shows.
struct SheetCharacter {
    std::string character;
    std::string reading; // empty when none is known
    bool semiCursive = false;
    std::vector<InkStroke> strokes;
    double centreX = 0; // centre of the square, twips
    double centreY = 0;
    double span = 0; // side of the square, twips
};

struct SheetCharacterResult {
    bool ok = true;
    SheetCharacter character;
    std::string message; // why not, naming the character
};

// Loads `character`'s stroke file as `screen` loads it (fitting included) from the DATA/ folder
// in `dataDir` ("" for the current folder), with the block-print pen of `settings`.
SheetCharacterResult loadSheetCharacter(const ScreenProfile &screen,
                                        const std::filesystem::path &dataDir,
                                        std::string_view character, const SettingsRecord &settings,
                                        const ReadingTable &readings);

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

} // namespace fudemaru
