#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace fudemaru::databuild {

// What the builder takes from a KANJIDIC2 entry.
struct KanjiInfo {
    int strokeCount = 0;          // the first <stroke_count>: the accepted count
    int grade = 0;                // school grade 1-6 of the allocation table; 0 when none
    std::vector<std::string> on;  // ja_on readings in dictionary order (katakana)
    std::vector<std::string> kun; // ja_kun readings in dictionary order ("ひと.つ", "-め")
};

struct KanjidicResult {
    bool ok = true;
    std::map<std::string, KanjiInfo> kanji; // by literal (UTF-8)
    std::string edition;                    // database version and date, from the header
    std::string error;
};

// Entries of `wanted` literals from KANJIDIC2 XML text.
KanjidicResult parseKanjidic(std::string_view xml, const std::set<std::string> &wanted);

// Reads a gzip-compressed (or plain) file whole.
bool readMaybeGzipped(const std::filesystem::path &file, std::string &out, std::string &error);

// The text the synthesiser is fed for a kanji, in katakana so no other reading can be chosen:
// its first kun reading with okurigana ("ひと.つ" → "ヒトツ"; a prefix or suffix form such as
// "ひと-" only when there is no other kun reading), "、" for a short pause, then its first on
// reading; the on reading alone when there is no kun. Empty when the entry has no reading.
std::string kanjiSpeechText(const KanjiInfo &info);

// The text for a kana: the kana itself as katakana, so "は" is read "ha" and not as a particle.
std::string kanaSpeechText(std::string_view kana);

} // namespace fudemaru::databuild
