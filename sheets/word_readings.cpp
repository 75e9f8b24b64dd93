// SPDX-License-Identifier: MIT
#include "sheets/word_readings.h"

#include "base/utf8.h"
#include "sheets/table_text.h"

#include <algorithm>

namespace fudemaru {
namespace {

// The range is ぁ to ゖ, so ゝ, ゞ and ー are not hiragana, and a reading holding them never splits.
bool isHiragana(char32_t c) {
    return c >= U'ぁ' && c <= U'ゖ';
}
bool isKanji(char32_t c) {
    // This covers only the CJK Unified Ideographs block plus 々, so readingSplits refuses a word
    // holding a kanji outside that block.
    return (c >= 0x4E00 && c <= 0x9FFF) || c == U'々';
}

std::u32string decode(std::string_view text) {
    std::u32string out;
    for (std::size_t pos = 0; pos < text.size();)
        out.push_back(decodeUtf8At(text, pos));
    return out;
}

std::string encode(std::u32string_view text) {
    std::string out;
    for (const char32_t c : text)
        out += utf8(c);
    return out;
}

std::u32string hiragana(std::string_view reading) {
    // This is the same conversion as toHiragana, kept as code points so that readings can be
    // compared and cut by character.
    std::u32string out = decode(reading);
    for (char32_t &c : out)
        if (isKatakana(c))
            c -= U'ァ' - U'ぁ';
    return out;
}

// The kana whose sound a join can make voiced: the k-, s-, t- and h-rows without their dakuten.
bool isVoiceless(char32_t c) {
    // In Unicode each of these kana is directly followed by its voiced form, and each h-row kana
    // has its p-form two places on. Splitter's first + 1 and first + 2 rely on this.
    static constexpr std::u32string_view kVoiceless = U"かきくけこさしすせそたちつてとはひふへほ";
    return kVoiceless.find(c) != std::u32string_view::npos;
}
bool isHRow(char32_t c) {
    return c == U'は' || c == U'ひ' || c == U'ふ' || c == U'へ' || c == U'ほ';
}
bool isPRow(char32_t c) {
    return c == U'ぱ' || c == U'ぴ' || c == U'ぷ' || c == U'ぺ' || c == U'ぽ';
}

// How `kanji` may sound inside a word: each reading of its rows, a kun reading also without the
// okurigana its examples show (見る: み, as in 下見).
std::vector<std::u32string> readingForms(const JoyoTable &table, std::string_view kanji,
                                         std::string_view onlyReading, bool lastOfWord) {
    std::vector<std::u32string> forms;
    const auto entry = table.find(kanji);
    if (entry == table.end())
        return forms;
    // This keeps forms unique and drops empty ones, so Splitter can read form.front() safely.
    const auto add = [&](std::u32string form) {
        if (!form.empty() && std::find(forms.begin(), forms.end(), form) == forms.end())
            forms.push_back(std::move(form));
    };
    for (const JoyoReading &row : entry->second) {
        // The filter compares against the table's own spelling of the reading, before it is turned
        // into hiragana.
        if (!onlyReading.empty() && row.reading != onlyReading)
            continue;
        const std::u32string reading = hiragana(row.reading);
        bool withOkurigana = false;
        for (const std::string &example : row.examples) {
            // Only an example that is the kanji followed by more text counts; the kanji alone has
            // no okurigana to strip.
            if (!example.starts_with(kanji) || example.size() == kanji.size())
                continue;
            const std::u32string kana = decode(std::string_view(example).substr(kanji.size()));
            // For reading みる and example 見る, the tail る is hiragana, ends the reading and is
            // shorter than it, so the stem み is added. Because the tail must be shorter, the stem
            // is never empty.
            if (std::all_of(kana.begin(), kana.end(), isHiragana) && reading.ends_with(kana) &&
                kana.size() < reading.size()) {
                add(reading.substr(0, reading.size() - kana.size()));
                withOkurigana = true;
            }
        }
        // Written without its okurigana, a verb or adjective ending a word is said without them
        // too (下見 is したみ); before another part it may keep them (勝手 かって), and a noun
        // keeps them (夏祭 なつまつり).
        static constexpr std::u32string_view kPlainFormEndings = U"うくぐすつぬぶむるい";
        // The short-circuit keeps reading.back() off an empty reading, because withOkurigana is
        // set only after a shorter tail was found. For 見 ending 下見, みる had okurigana and ends in
        // る, so only み stays.
        if (!withOkurigana || !lastOfWord ||
            kPlainFormEndings.find(reading.back()) == std::u32string_view::npos)
            add(reading);
    }
    return forms;
}

struct Splitter {
    // The struct holds references only, so the forms and reading must outlive the call to splits.
    const std::vector<std::vector<std::u32string>> &forms;
    const std::u32string &reading;

    // Can the parts from `part` on make up the reading from `pos` on, the part before having
    // ended in `before` (0 for none)?
    bool splits(std::size_t part, std::size_t pos, char32_t before) const {
        // When all parts are used, the split counts only if the whole reading was used up too.
        if (part == forms.size())
            return pos == reading.size();
        for (const std::u32string &form : forms[part]) {
            const char32_t first = form.front();
            std::vector<char32_t> starts{first};
            // The first part keeps its own first sound; only later parts may turn voiced, as 紙 かみ
            // becomes がみ in 手紙.
            if (part > 0 && isVoiceless(first))
                starts.push_back(first + 1); // か → が, は → ば
            if (part > 0 && isHRow(first) && (before == U'っ' || before == U'ん'))
                starts.push_back(first + 2); // は → ぱ
            for (const char32_t start : starts) {
                // After っ only a voiceless sound or a p-sound follows (いっぽん, never いっほん).
                if (before == U'っ' && !(isVoiceless(start) && !isHRow(start)) && !isPRow(start))
                    continue;
                std::u32string piece = form;
                piece.front() = start;
                std::vector<std::u32string> pieces{piece};
                const char32_t last = piece.back();
                // The っ form is tried only for a part that is not last and has two or more kana,
                // so a word never ends in っ.
                if (part + 1 < forms.size() && piece.size() > 1 &&
                    (last == U'つ' || last == U'ち' || last == U'く' || last == U'き')) {
                    pieces.push_back(piece);
                    pieces.back().back() = U'っ'; // がく → がっ (学校)
                }
                // This backtracks: each candidate matching at pos is followed through the
                // remaining parts, and the first full split wins. For 学校 がっこう, がく fails against
                // がっ, がっ matches, then こう follows っ and ends the reading.
                for (const std::u32string &candidate : pieces)
                    if (reading.compare(pos, candidate.size(), candidate) == 0 &&
                        splits(part + 1, pos + candidate.size(), candidate.back()))
                        return true;
            }
        }
        return false;
    }
};

} // namespace

WordReadings parseWordReadings(std::string_view text) {
    WordReadings words;
    for (const std::vector<std::string_view> &fields : tableRows(text)) {
        // Rows with fewer than two fields, or with an empty word or reading, are dropped; fields
        // after the reading are ignored.
        if (fields.size() < 2 || fields[0].empty() || fields[1].empty())
            continue;
        words.push_back({std::string(fields[0]), std::string(fields[1])});
    }
    return words;
}

const WordReadings &wordReadings() {
    // The table is parsed on the first call only, and later calls return the same one.
    static const WordReadings words = parseWordReadings(wordReadingsText());
    return words;
}

std::map<std::string, std::string, std::less<>> noteReadings(const JoyoTable &table) {
    std::map<std::string, std::string, std::less<>> readings;
    for (const auto &[kanji, rows] : table)
        for (const JoyoReading &row : rows) {
            const std::u32string note = decode(row.note);
            // Each full-width opening parenthesis is tried in turn, searching on from just after
            // the previous one, so one note may give several words.
            for (std::size_t open = note.find(U'（'); open != std::u32string::npos;
                 open = note.find(U'（', open + 1)) {
                const std::size_t close = note.find(U'）', open);
                // An opening parenthesis without a closing one ends the scan of this note.
                if (close == std::u32string::npos)
                    break;
                const std::u32string reading = note.substr(open + 1, close - open - 1);
                if (reading.empty() || !std::all_of(reading.begin(), reading.end(), isHiragana))
                    continue;
                // The words are the kanji right before the parenthesis, "・" between spellings.
                std::size_t start = open;
                // This walks back over kanji and ・. For "海女・海士（あま）" the words run from 海 to 士,
                // giving 海女 and 海士, both read あま.
                while (start > 0 && (isKanji(note[start - 1]) || note[start - 1] == U'・'))
                    --start;
                const std::string words = encode(note.substr(start, open - start));
                for (std::string_view word : splitText(words, "・")) {
                    // Single kanji are left out, and so is the empty piece a leading ・ would give.
                    // emplace keeps the first reading found for a word.
                    if (decode(word).size() >= 2)
                        readings.emplace(std::string(word), encode(reading));
                }
            }
        }
    return readings;
}

bool readingSplits(const JoyoTable &table, std::string_view word, std::string_view reading,
                   std::string_view kanji, std::string_view kanjiReading) {
    const std::u32string chars = decode(word);
    const std::u32string kana = hiragana(reading);
    // A word holding kana, or a reading holding anything but kana, never splits.
    if (chars.empty() || kana.empty() || !std::all_of(chars.begin(), chars.end(), isKanji) ||
        !std::all_of(kana.begin(), kana.end(), isHiragana))
        return false;
    const std::u32string self = decode(kanji);
    std::vector<std::vector<std::u32string>> forms;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        // 々 repeats the kanji before it (人々 ひとびと).
        if (chars[i] == U'々') {
            // A leading 々 has nothing to repeat.
            if (i == 0)
                return false;
            // The repeat takes the forms computed for the kanji before it, which were built as not
            // last in the word. Splitter may then voice them, as ひと becomes びと in 人々.
            forms.push_back(forms.back());
            continue;
        }
        // Only a `kanji` of a single code point constrains; every occurrence of it in the word
        // then takes kanjiReading.
        const bool constrained = !self.empty() && self.size() == 1 && chars[i] == self.front();
        // Only the final kanji passes lastOfWord, so only there is a verb's or adjective's reading
        // limited to its stem.
        forms.push_back(readingForms(table, utf8(chars[i]),
                                     constrained ? kanjiReading : std::string_view{},
                                     i + 1 == chars.size()));
        // A kanji missing from the table, or left without any form, fails the whole word at once.
        if (forms.back().empty())
            return false;
    }
    return Splitter{forms, kana}.splits(0, 0, 0);
}

std::string PrefectureName::word() const {
    return std::string(name) + std::string(kind);
}

std::string PrefectureName::wordReading() const {
    // Only 県, 府 and 都 have readings here, and an empty kind, as for 北海道, adds nothing.
    const std::string_view kindReading = kind == "県"   ? "けん"
                                         : kind == "府" ? "ふ"
                                         : kind == "都" ? "と"
                                                        : "";
    return std::string(reading) + std::string(kindReading);
}

const std::vector<PrefectureName> &prefectureNames() {
    static const std::vector<PrefectureName> kNames = {
        {"北海道", "ほっかいどう", ""}, {"青森", "あおもり", "県"}, {"岩手", "いわて", "県"},
        {"宮城", "みやぎ", "県"},       {"秋田", "あきた", "県"},   {"山形", "やまがた", "県"},
        {"福島", "ふくしま", "県"},     {"茨城", "いばらき", "県"}, {"栃木", "とちぎ", "県"},
        {"群馬", "ぐんま", "県"},       {"埼玉", "さいたま", "県"}, {"千葉", "ちば", "県"},
        {"東京", "とうきょう", "都"},   {"神奈川", "かながわ", "県"}, {"新潟", "にいがた", "県"},
        {"富山", "とやま", "県"},       {"石川", "いしかわ", "県"}, {"福井", "ふくい", "県"},
        {"山梨", "やまなし", "県"},     {"長野", "ながの", "県"},   {"岐阜", "ぎふ", "県"},
        {"静岡", "しずおか", "県"},     {"愛知", "あいち", "県"},   {"三重", "みえ", "県"},
        {"滋賀", "しが", "県"},         {"京都", "きょうと", "府"}, {"大阪", "おおさか", "府"},
        {"兵庫", "ひょうご", "県"},     {"奈良", "なら", "県"},     {"和歌山", "わかやま", "県"},
        {"鳥取", "とっとり", "県"},     {"島根", "しまね", "県"},   {"岡山", "おかやま", "県"},
        {"広島", "ひろしま", "県"},     {"山口", "やまぐち", "県"}, {"徳島", "とくしま", "県"},
        {"香川", "かがわ", "県"},       {"愛媛", "えひめ", "県"},   {"高知", "こうち", "県"},
        {"福岡", "ふくおか", "県"},     {"佐賀", "さが", "県"},     {"長崎", "ながさき", "県"},
        {"熊本", "くまもと", "県"},     {"大分", "おおいた", "県"}, {"宮崎", "みやざき", "県"},
        {"鹿児島", "かごしま", "県"},   {"沖縄", "おきなわ", "県"},
    };
    return kNames;
}

bool readingConfirmed(const JoyoTable &table, std::string_view word, std::string_view reading) {
    // The tests run in order: a regular split, then a prefecture's name, then the joyo notes. The
    // first that holds confirms the reading.
    if (readingSplits(table, word, reading))
        return true;
    if (std::any_of(prefectureNames().begin(), prefectureNames().end(),
                    [&](const PrefectureName &p) {
                        // The word and the reading must both match as written, since the reading
                        // is not turned into hiragana here.
                        return p.word() == word && p.wordReading() == reading;
                    }))
        return true;
    const auto confirmed = [&](const std::map<std::string, std::string, std::less<>> &notes) {
        const auto found = notes.find(word);
        return found != notes.end() && found->second == reading;
    };
    // The built-in table is asked for many words: its notes are read once.
    if (&table == &joyoTable()) {
        // The notes are built on the first call for the built-in table and kept for the rest of
        // the program.
        static const auto notes = noteReadings(table);
        return confirmed(notes);
    }
    return confirmed(noteReadings(table));
}

} // namespace fudemaru
