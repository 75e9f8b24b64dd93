// SPDX-License-Identifier: MIT
#pragma once

#include "tools/databuilder/brush_ends.h"
#include "tools/databuilder/brush_guides.h"
#include "tools/databuilder/readings.h"
#include "tools/databuilder/speech.h"
#include "tools/databuilder/stroke_corrections.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace fudemaru::databuild {

// Which characters get which files.
struct CharacterPlan {
    std::vector<std::string> blockPrint;          // DATA/<c>.mem
    std::vector<std::string> semiCursiveHiragana; // DATA/行書体/<c>.mem, drawn on 行ひ
    std::vector<std::string> semiCursiveKatakana; // DATA/行書体/<c>.mem, drawn on か
    std::vector<std::string> spokenKana;          // DATA/<c>.wav, read as themselves
    std::vector<std::string> spokenKanji;         // DATA/<c>.wav, read as school-readings.tsv says
};

// The characters of the charts: block print for the hiragana and the kanji of grades 1 to 6,
// semi-cursive for the two semi-cursive charts, sound for every kana and kanji.
CharacterPlan chartPlan();

struct BuildInputs {
    std::filesystem::path kanjiVg;  // KanjiVG's folder of main forms (<5 hex digits>.svg)
    std::filesystem::path kanjidic; // KANJIDIC2 XML, gzip-compressed or not
    Synthesiser speech;
    std::filesystem::path brushFont; // the semi-cursive charts' brush font (TrueType)
    // The typeface of the printed models (Klee One, WOFF), its licence beside its folder.
    std::filesystem::path modelFace;
    std::filesystem::path joyoReadings = kJoyoReadingsFile;     // the 常用漢字表's readings
    std::filesystem::path schoolReadings = kSchoolReadingsFile; // the readings we speak
    std::filesystem::path strokeCorrections = kStrokeCorrectionsFile; // mends to KanjiVG
    std::filesystem::path brushEnds = kBrushEndsFile; // semi-cursive ends judged by eye
    std::filesystem::path brushGuides =
        kBrushGuidesFile; // semi-cursive strokes on the brush's line
};

// The inputs where set-up puts them: npm packages under `nodeModules`, Debian's KANJIDIC2, Open
// JTalk and the brush font.
BuildInputs defaultInputs(const std::filesystem::path &nodeModules);

struct BuildOptions {
    std::filesystem::path dataDir; // gets DATA/ and a first "設定.dat"
    CharacterPlan plan = chartPlan();
    int jobs = 2;       // synthesiser processes at a time
    bool force = false; // build even when the stamp says nothing changed
};

enum class BuildStatus { Built, UpToDate, Failed };

struct BuildOutcome {
    BuildStatus status = BuildStatus::Failed;
    std::string message; // for the user, in Japanese; on failure says what is missing or wrong
    std::string report;  // the figures of a build (fidelity, stroke counts, pacing, times)
};

// Builds DATA/ into a temporary folder beside it and swaps it in when everything is there, so an
// interrupted or failed build leaves the old DATA/ (or none) as it was. Does nothing but check
// when the inputs and the builder are those of the last build. Writes "設定.dat" with the
// default settings when the data folder has none; never touches an existing one. Progress
// ("done / total") goes to `progress`. The semi-cursive strokes are traced from the brush
// font's outlines, which needs a QGuiApplication (the offscreen platform will do).
BuildOutcome buildData(const BuildInputs &inputs, const BuildOptions &options,
                       std::ostream &progress);

// Says the reading of every kanji of school-readings.tsv into a scratch folder under `scratch`
// (removed afterwards), `jobs` at a time, and checks the phonemes as a build does: Built when
// every text is said as written, Failed with each one that is not. For checking the whole
// table before its kanji get charts of their own.
BuildOutcome checkAllReadings(const BuildInputs &inputs, const std::filesystem::path &scratch,
                              int jobs, std::ostream &progress);

// The user's data folder: $XDG_DATA_HOME/fudemaru, or ~/.local/share/fudemaru.
std::filesystem::path defaultDataDir();

} // namespace fudemaru::databuild
