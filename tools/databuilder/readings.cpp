#include "tools/databuilder/readings.h"

#include "tools/databuilder/text_util.h"

#include <QXmlStreamReader>

#include <zlib.h>

#include <algorithm>

namespace fudemaru::databuild {
namespace {

// A reading as spoken: okurigana joined on, prefix and suffix marks dropped.
std::string spoken(std::string_view reading) {
    std::string out;
    for (char c : reading)
        if (c != '.' && c != '-')
            out += c;
    return out;
}

bool isAffixForm(std::string_view reading) {
    return reading.find('-') != std::string_view::npos;
}

} // namespace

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
                literal = xml.readElementText().toStdString();
            } else if (name == u"stroke_count") {
                const int count = xml.readElementText().toInt();
                if (info.strokeCount == 0)
                    info.strokeCount = count;
            } else if (name == u"grade") {
                info.grade = xml.readElementText().toInt();
            } else if (name == u"reading") {
                const QString type = xml.attributes().value("r_type").toString();
                const std::string reading = xml.readElementText().toStdString();
                if (type == u"ja_on")
                    info.on.push_back(reading);
                else if (type == u"ja_kun")
                    info.kun.push_back(reading);
            }
        } else if (token == QXmlStreamReader::EndElement && xml.name() == u"character") {
            inCharacter = false;
            if (wanted.contains(literal))
                result.kanji[literal] = info;
        }
    }
    if (xml.hasError()) {
        result.ok = false;
        result.error = "KANJIDIC2 XML, line " + std::to_string(xml.lineNumber()) + ": " +
                       xml.errorString().toStdString();
    }
    return result;
}

bool readMaybeGzipped(const std::filesystem::path &file, std::string &out, std::string &error) {
    gzFile in = gzopen(file.c_str(), "rb");
    if (in == nullptr) {
        error = "cannot open " + file.string();
        return false;
    }
    out.clear();
    char buffer[1 << 16];
    int got = 0;
    while ((got = gzread(in, buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<std::size_t>(got));
    int code = Z_OK;
    const char *message = gzerror(in, &code);
    const bool ok = got == 0 && (code == Z_OK || code == Z_STREAM_END);
    if (!ok)
        error = file.string() + ": " + (message ? message : "read error");
    gzclose(in);
    return ok;
}

std::string kanjiSpeechText(const KanjiInfo &info) {
    std::string kun;
    const auto plain = std::find_if(info.kun.begin(), info.kun.end(),
                                    [](const std::string &r) { return !isAffixForm(r); });
    if (plain != info.kun.end())
        kun = spoken(*plain);
    else if (!info.kun.empty())
        kun = spoken(info.kun.front());
    const std::string on = info.on.empty() ? std::string() : spoken(info.on.front());
    if (kun.empty())
        return toKatakana(on);
    if (on.empty())
        return toKatakana(kun);
    return toKatakana(kun + "、" + on);
}

std::string kanaSpeechText(std::string_view kana) {
    return toKatakana(kana);
}

} // namespace fudemaru::databuild
