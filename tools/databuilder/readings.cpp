// SPDX-License-Identifier: MIT
#include "tools/databuilder/readings.h"

#include "base/utf8.h"
#include "tools/databuilder/text_util.h"

#include <QXmlStreamReader>

#include <zlib.h>

#include <algorithm>
#include <map>

namespace fudemaru::databuild {
namespace {

// True when the first character lies in the katakana range used for on readings; an empty reading
// gives false.
bool isOnReading(std::string_view reading) {
    const std::vector<std::string> chars = splitUtf8(reading);
    return !chars.empty() && singleCodePoint(chars.front()) >= 0x30A1 &&
           singleCodePoint(chars.front()) <= 0x30FA;
}

// Every character is kana of the one kind: katakana for an on reading, hiragana for a kun.
bool isKanaOfKind(std::string_view reading, bool katakana) {
    const char32_t low = katakana ? 0x30A1 : 0x3041, high = katakana ? 0x30FA : 0x3096;
    for (const std::string &c : splitUtf8(reading)) {
        const char32_t code = singleCodePoint(c);
        if (code < low || code > high)
            return false;
    }
    // Every character was in range, so only an empty reading can fail here.
    return !reading.empty();
}

} // namespace

// Streams the XML once, filling info for each <character> and storing it only if its literal is in
// wanted; version and creation-date elements are joined into edition with ", ".
KanjidicResult parseKanjidic(std::string_view text, const std::set<std::string> &wanted) {
    KanjidicResult result;
    QXmlStreamReader xml(QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    std::string literal;
    KanjiInfo info;
    bool inCharacter = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const auto name = xml.name();
            if (name == u"database_version" || name == u"date_of_creation") {
                if (!result.edition.empty())
                    result.edition += ", ";
                result.edition += xml.readElementText().toStdString();
            } else if (name == u"character") {
                inCharacter = true;
                literal.clear();
                info = KanjiInfo{};
            } else if (!inCharacter) {
                continue;
            } else if (name == u"literal") {
                // readElementText consumes up to the element's end tag, so that end tag never
                // reaches the EndElement branch below.
                literal = xml.readElementText().toStdString();
            } else if (name == u"stroke_count") {
                const int count = xml.readElementText().toInt();
                // Only the first stroke_count of an entry is kept: counts 7 then 8 leave 7.
                if (info.strokeCount == 0)
                    info.strokeCount = count;
            } else if (name == u"grade") {
                info.grade = xml.readElementText().toInt();
            } else if (name == u"reading") {
                // The r_type attribute must be read before readElementText moves past the start
                // tag; readings of other types are dropped.
                const QString type = xml.attributes().value("r_type").toString();
                const std::string reading = xml.readElementText().toStdString();
                if (type == u"ja_on")
                    info.on.push_back(reading);
                else if (type == u"ja_kun")
                    info.kun.push_back(reading);
            }
        } else if (token == QXmlStreamReader::EndElement && xml.name() == u"character") {
            inCharacter = false;
            // Only wanted literals are stored; a later entry with the same literal replaces the
            // earlier one.
            if (wanted.contains(literal))
                result.kanji[literal] = info;
        }
    }
    // An XML error ends the loop early; kanji gathered before it stay in result, but ok becomes
    // false and error gives the line.
    if (xml.hasError()) {
        result.ok = false;
        result.error = "KANJIDIC2 XML, line " + std::to_string(xml.lineNumber()) + ": " +
                       xml.errorString().toStdString();
    }
    return result;
}

// zlib's gzread passes a file that is not gzip through unchanged, so one reader serves both kinds.
bool readMaybeGzipped(const std::filesystem::path &file, std::string &out, std::string &error) {
    gzFile in = gzopen(file.c_str(), "rb");
    if (in == nullptr) {
        error = "cannot open " + file.string();
        return false;
    }
    out.clear();
    char buffer[1 << 16];
    int got = 0;
    // gzread returns 0 at the end of the data and -1 on error; either ends the loop.
    while ((got = gzread(in, buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<std::size_t>(got));
    int code = Z_OK;
    // gzerror is asked before gzclose, while the stream still holds its error state.
    const char *message = gzerror(in, &code);
    // Success needs a clean end (got 0) and no zlib error; a truncated stream fails here, and out
    // keeps whatever was read before it.
    const bool ok = got == 0 && (code == Z_OK || code == Z_STREAM_END);
    if (!ok)
        error = file.string() + ": " + (message ? message : "read error");
    gzclose(in);
    return ok;
}

JoyoTable parseJoyoTable(std::string_view text) {
    JoyoTable table;
    for (const auto &[line, fields] : tsvRows(text)) {
        // A reading is checked as one kind throughout, chosen by its first character: "タベ" must be
        // all katakana, "たべる" all hiragana, and a mix such as "たベる" fails.
        if (fields.size() < 2 || singleCodePoint(fields[0]) == 0 || fields[1].empty() ||
            !isKanaOfKind(fields[1], isOnReading(fields[1]))) {
            table.ok = false;
            table.error = "line " + std::to_string(line) + ": not kanji<TAB>reading";
            return table;
        }
        // Each kanji keeps its readings in row order, which joyoFallbackReading relies on to take
        // the first of each kind; duplicates are kept.
        table.readings[fields[0]].push_back(fields[1]);
    }
    // A text without a single reading row fails as well.
    if (table.readings.empty()) {
        table.ok = false;
        table.error = "no readings";
    }
    return table;
}

ReadingTable parseReadingTable(std::string_view text) {
    ReadingTable table;
    for (const auto &[line, fields] : tsvRows(text)) {
        // Needs exactly three fields and at least one reading: the kun, if present, all hiragana;
        // the on, if present, all katakana.
        const bool wellFormed = fields.size() == 3 && singleCodePoint(fields[0]) != 0 &&
                                !(fields[1].empty() && fields[2].empty()) &&
                                (fields[1].empty() || isKanaOfKind(fields[1], false)) &&
                                (fields[2].empty() || isKanaOfKind(fields[2], true));
        const std::string where = "line " + std::to_string(line) + ": ";
        if (!wellFormed) {
            table.ok = false;
            table.error = where + "not kanji<TAB>kun in hiragana<TAB>on in katakana";
            return table;
        }
        // emplace leaves an existing entry untouched, so a repeated kanji is reported rather than
        // overwriting the first row.
        if (!table.kanji.emplace(fields[0], KanjiReading{fields[1], fields[2]}).second) {
            table.ok = false;
            table.error = where + fields[0] + " is there twice";
            return table;
        }
    }
    return table;
}

// Walks the table in map order, so results come sorted by the kanji's UTF-8 bytes, with each
// kanji's kun before its on.
std::vector<std::string> readingsNotInJoyo(const ReadingTable &table, const JoyoTable &joyo) {
    std::vector<std::string> invented;
    for (const auto &[kanji, reading] : table.kanji) {
        const auto found = joyo.readings.find(kanji);
        // A kanji the 常用漢字表 does not list has every non-empty reading counted as not in it.
        for (const std::string &r : {reading.kun, reading.on})
            if (!r.empty() &&
                (found == joyo.readings.end() ||
                 std::find(found->second.begin(), found->second.end(), r) == found->second.end()))
                invented.push_back(kanji + " " + r);
    }
    return invented;
}

KanjiReading joyoFallbackReading(const std::vector<std::string> &joyoReadings) {
    KanjiReading reading;
    for (const std::string &r : joyoReadings) {
        // The first character decides the kind, and only the first reading of each kind is kept.
        std::string &slot = isOnReading(r) ? reading.on : reading.kun;
        if (slot.empty())
            slot = r;
    }
    return reading;
}

std::string spokenText(const KanjiReading &reading) {
    // With one side empty this is just the other side; with both empty it is empty.
    if (reading.kun.empty() || reading.on.empty())
        return reading.kun + reading.on;
    return reading.kun + "、" + reading.on;
}

ChosenReading chooseReading(const std::string &kanji, const ReadingTable &table,
                            const JoyoTable &joyo) {
    // Our table wins whenever it lists the kanji, even for a reading the 常用漢字表 lacks.
    if (const auto found = table.kanji.find(kanji); found != table.kanji.end())
        return {spokenText(found->second), true};
    if (const auto found = joyo.readings.find(kanji); found != joyo.readings.end())
        return {spokenText(joyoFallbackReading(found->second)), false};
    // Neither table lists the kanji: empty text, fromTable false.
    return {};
}

std::string synthesiserText(std::string_view spoken) {
    // Texts the synthesiser says otherwise than written when fed in katakana, found by the
    // build's phoneme check, and what it is fed instead: シュツ alone comes out "sh u cl", as
    // if a word followed (しゅっ), while the hiragana しゅつ keeps the final "ts u".
    static const std::map<std::string, std::string, std::less<>> adjusted{
        {"でる、シュツ", "デル、しゅつ"},
    };
    // std::less<> lets find take the string_view directly; only an exact whole-text match is
    // replaced, and the replacement is used as written, without toKatakana.
    if (const auto found = adjusted.find(spoken); found != adjusted.end())
        return found->second;
    return toKatakana(spoken);
}

} // namespace fudemaru::databuild
