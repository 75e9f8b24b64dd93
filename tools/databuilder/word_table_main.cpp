// SPDX-License-Identifier: MIT
// fudemaru-wordtable: writes the table of example words and their readings the sheets print
// (tools/databuilder/data/word-readings.tsv) from the IPA dictionary's UTF-8 files.
//
//   fudemaru-wordtable DICTIONARY_DIR [-o FILE] [--per-kanji N]
//
// On standard error it reports, grade by grade, how many school kanji get 0, 1, 2 and 3 example
// words without the table and with it.
// DICTIONARY_DIR holds the dictionary's *.dic files (/usr/share/chasen/ipadic of Debian's
// ipadic-common); scripts/make-word-readings.sh fetches the package and runs this. The table goes
// to FILE, or to standard output. Exit status 0 when written, 1 when the dictionary cannot be
// read or the table not written, 2 for bad usage.
#include "screens/charts.h"
#include "sheets/school_readings.h"
#include "sheets/word_readings.h"
#include "tools/databuilder/word_table.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using namespace fudemaru;
using namespace fudemaru::databuild;

namespace {

// How many kanji of each grade get 0, 1, 2 or 3 words.
void reportCoverage(const WordReadings &words, const char *label) {
    std::cerr << label << "\n";
    for (int grade = 1; grade <= kLastUpperGrade; ++grade) {
        int counts[kMaxWords + 1] = {};
        for (const auto &[kanji, rows] : joyoTable()) {
            if (schoolGrade(kanji) != grade)
                continue;
            const std::size_t n =
                printedWords(schoolReadings(joyoTable(), words, kanji, grade).words);
            ++counts[std::min(n, kMaxWords)];
        }
        std::cerr << "  " << grade << "年: 0語 " << counts[0] << "  1語 " << counts[1] << "  2語 "
                  << counts[2] << "  3語 " << counts[3] << "\n";
    }
}

int usage() {
    std::cerr << "使いかた: fudemaru-wordtable 辞書のフォルダ [-o ファイル] [--per-kanji 数]\n";
    return 2;
}

} // namespace

int main(int argc, char **argv) {
    std::string dictionaryDir, output;
    std::size_t perKanji = 4;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-o") == 0 && i + 1 < argc) {
            output = argv[++i];
        } else if (std::strcmp(argv[i], "--per-kanji") == 0 && i + 1 < argc) {
            const int n = std::atoi(argv[++i]);
            if (n <= 0)
                return usage();
            perKanji = std::size_t(n);
        } else if (argv[i][0] != '-' && dictionaryDir.empty()) {
            dictionaryDir = argv[i];
        } else {
            return usage();
        }
    }
    if (dictionaryDir.empty())
        return usage();

    std::vector<DictionaryEntry> dictionary;
    std::error_code ec;
    for (const fs::directory_entry &file : fs::directory_iterator(dictionaryDir, ec)) {
        if (file.path().extension() != ".dic")
            continue;
        std::ifstream in(file.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        if (!in) {
            std::cerr << "辞書のファイルを読めません: " << file.path().string() << "\n";
            return 1;
        }
        std::vector<DictionaryEntry> entries = parseDictionary(text.str());
        dictionary.insert(dictionary.end(), std::make_move_iterator(entries.begin()),
                          std::make_move_iterator(entries.end()));
    }
    if (ec || dictionary.empty()) {
        std::cerr << "辞書が見つかりません (*.dic のファイルがありません): " << dictionaryDir
                  << "\n";
        return 1;
    }

    const std::string text = wordTableText(chooseWords(joyoTable(), dictionary, perKanji));
    reportCoverage({}, "常用漢字表だけで:");
    const WordReadings words = parseWordReadings(text);
    reportCoverage(words, "この表とともに:");
    if (output.empty()) {
        std::cout << text;
        return std::cout.good() ? 0 : 1;
    }
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        std::cerr << "表を書けません: " << output << "\n";
        return 1;
    }
    return 0;
}
