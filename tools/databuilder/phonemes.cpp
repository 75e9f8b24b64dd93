// SPDX-License-Identifier: MIT
#include "tools/databuilder/phonemes.h"

#include "base/utf8.h"
#include "tools/databuilder/text_util.h"

#include <map>

namespace fudemaru::databuild {
namespace {

// Kana (one katakana, or one followed by a small ャ, ュ or ョ) to its phonemes.
const std::map<std::string, Phonemes> &kanaTable() {
    // The table is built on the first call and then reused. Its keys are UTF-8 katakana of one or
    // two characters.
    static const std::map<std::string, Phonemes> table = [] {
        std::map<std::string, Phonemes> t;
        const char *vowels[] = {"a", "i", "u", "e", "o"};
        // Each row: its five kana and the consonant before each vowel ("" for none).
        const struct {
            const char *kana[5];
            const char *consonant[5];
        } rows[] = {
            {{"ア", "イ", "ウ", "エ", "オ"}, {"", "", "", "", ""}},
            {{"ァ", "ィ", "ゥ", "ェ", "ォ"}, {"", "", "", "", ""}},
            {{"カ", "キ", "ク", "ケ", "コ"}, {"k", "k", "k", "k", "k"}},
            {{"ガ", "ギ", "グ", "ゲ", "ゴ"}, {"g", "g", "g", "g", "g"}},
            {{"サ", "シ", "ス", "セ", "ソ"}, {"s", "sh", "s", "s", "s"}},
            {{"ザ", "ジ", "ズ", "ゼ", "ゾ"}, {"z", "j", "z", "z", "z"}},
            {{"タ", "チ", "ツ", "テ", "ト"}, {"t", "ch", "ts", "t", "t"}},
            {{"ダ", "ヂ", "ヅ", "デ", "ド"}, {"d", "j", "z", "d", "d"}},
            {{"ナ", "ニ", "ヌ", "ネ", "ノ"}, {"n", "n", "n", "n", "n"}},
            {{"ハ", "ヒ", "フ", "ヘ", "ホ"}, {"h", "h", "f", "h", "h"}},
            {{"バ", "ビ", "ブ", "ベ", "ボ"}, {"b", "b", "b", "b", "b"}},
            {{"パ", "ピ", "プ", "ペ", "ポ"}, {"p", "p", "p", "p", "p"}},
            {{"マ", "ミ", "ム", "メ", "モ"}, {"m", "m", "m", "m", "m"}},
            {{"ラ", "リ", "ル", "レ", "ロ"}, {"r", "r", "r", "r", "r"}},
        };
        for (const auto &row : rows)
            for (int v = 0; v < 5; ++v) {
                Phonemes p;
                // An empty consonant means the vowel stands alone: ア gives "a", シ gives "sh i".
                if (row.consonant[v][0] != '\0')
                    p.push_back(row.consonant[v]);
                p.push_back(vowels[v]);
                t[row.kana[v]] = p;
            }
        // These kana lie outside the rows. A small ャ, ュ or ョ also has its own entry, used when it
        // doesn't follow an i-column kana.
        for (const auto &[kana, p] : std::initializer_list<std::pair<const char *, Phonemes>>{
                 {"ヤ", {"y", "a"}},
                 {"ユ", {"y", "u"}},
                 {"ヨ", {"y", "o"}},
                 {"ャ", {"y", "a"}},
                 {"ュ", {"y", "u"}},
                 {"ョ", {"y", "o"}},
                 {"ワ", {"w", "a"}},
                 {"ヮ", {"w", "a"}},
                 {"ヰ", {"i"}},
                 {"ヱ", {"e"}},
                 {"ヲ", {"o"}},
                 {"ン", {"N"}},
                 {"ッ", {"cl"}},
                 {"ヴ", {"v", "u"}},
                 {"、", {"pau"}},
             })
            t[kana] = p;
        // Contracted sounds: the i-column kana with a small ャ, ュ or ョ.
        const struct {
            const char *kana;
            const char *consonant;
        } contracted[] = {{"キ", "ky"}, {"ギ", "gy"}, {"シ", "sh"}, {"ジ", "j"},
                          {"チ", "ch"}, {"ヂ", "j"},  {"ニ", "ny"}, {"ヒ", "hy"},
                          {"ビ", "by"}, {"ピ", "py"}, {"ミ", "my"}, {"リ", "ry"}};
        // Each key joins two characters, e.g. "キ" + "ャ" gives "ky a" and "シ" + "ョ" gives "sh o".
        for (const auto &c : contracted)
            for (const auto &[small, vowel] :
                 {std::pair{"ャ", "a"}, std::pair{"ュ", "u"}, std::pair{"ョ", "o"}})
                t[std::string(c.kana) + small] = {c.consonant, vowel};
        return t;
    }();
    return table;
}

bool isVowel(const std::string &p) {
    return p == "a" || p == "i" || p == "u" || p == "e" || p == "o";
}

} // namespace

WrittenPhonemes writtenPhonemes(std::string_view text) {
    WrittenPhonemes result;
    // The table holds only katakana keys, so the text is first passed through `toKatakana` and
    // split into single characters.
    const std::vector<std::string> chars = splitUtf8(toKatakana(text));
    const auto &table = kanaTable();
    for (std::size_t i = 0; i < chars.size(); ++i) {
        // The pair is tried first, so キャ gives "ky a" and not "k i" followed by "y a".
        if (i + 1 < chars.size()) {
            if (const auto pair = table.find(chars[i] + chars[i + 1]); pair != table.end()) {
                result.phonemes.insert(result.phonemes.end(), pair->second.begin(),
                                       pair->second.end());
                ++i;
                continue;
            }
        }
        const auto one = table.find(chars[i]);
        // Reading stops at the first character with no entry. The result is not ok, and the
        // phonemes gathered so far stay in it.
        if (one == table.end()) {
            result.ok = false;
            result.error = "「" + chars[i] + "」は仮名ではありません";
            return result;
        }
        result.phonemes.insert(result.phonemes.end(), one->second.begin(), one->second.end());
    }
    return result;
}

Phonemes tracePhonemes(std::string_view trace) {
    Phonemes out;
    // Labels are the lines after the "[Output label]" header. Without the header, or without a
    // newline after it, the result is empty.
    const std::size_t section = trace.find("[Output label]");
    if (section == std::string_view::npos)
        return out;
    std::size_t pos = trace.find('\n', section);
    while (pos != std::string_view::npos && pos + 1 < trace.size()) {
        const std::size_t start = pos + 1;
        pos = trace.find('\n', start);
        const std::string_view line = trace.substr(
            start, pos == std::string_view::npos ? std::string_view::npos : pos - start);
        // A blank line ends the label section.
        if (line.empty())
            break;
        // "start end p1^p2-p3+p4=p5/A:…": the phoneme is p3.
        const std::size_t label = line.rfind(' ', line.find('/'));
        const std::size_t minus = line.find('-', label);
        const std::size_t plus = line.find('+', minus);
        if (label == std::string_view::npos || minus == std::string_view::npos ||
            plus == std::string_view::npos)
            continue;
        std::string phoneme(line.substr(minus + 1, plus - minus - 1));
        // Every "sil" label is dropped, wherever it stands.
        if (phoneme == "sil")
            continue;
        // A lone upper-case vowel is lowered so it compares equal to the written vowel, e.g. "U"
        // becomes "u". "N" isn't among AIUEO and stays as it is.
        if (phoneme.size() == 1 && std::string_view("AIUEO").find(phoneme[0]) != std::string::npos)
            phoneme[0] = static_cast<char>(phoneme[0] - 'A' + 'a');
        out.push_back(phoneme);
    }
    return out;
}

// Phonemes are compared one to one, so an inserted or missing phoneme fails on length alone.
bool saidAsWritten(const Phonemes &written, const Phonemes &spoken) {
    if (written.size() != spoken.size())
        return false;
    for (std::size_t i = 0; i < written.size(); ++i) {
        if (written[i] == spoken[i])
            continue;
        // `before` comes from the written side. At index 0 it is empty and not a vowel, so the
        // first phoneme must match exactly. For written "o u" against spoken "o o", index 1 has
        // `before` "o", so it passes.
        const std::string &before = i > 0 ? written[i - 1] : std::string();
        const bool heldLong =
            isVowel(before) && spoken[i] == before &&
            ((written[i] == "u" && before == "o") || (written[i] == "i" && before == "e"));
        if (!heldLong)
            return false;
    }
    return true;
}

std::string phonemeText(const Phonemes &phonemes) {
    std::string out;
    // Spaces go only between phonemes. An empty list gives an empty string.
    for (const std::string &p : phonemes)
        out += (out.empty() ? "" : " ") + p;
    return out;
}

} // namespace fudemaru::databuild
