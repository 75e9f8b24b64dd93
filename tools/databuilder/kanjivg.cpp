// SPDX-License-Identifier: MIT
#include "tools/databuilder/kanjivg.h"

#include "base/atomic_file.h"

#include <QXmlStreamReader>

#include <cstdio>

namespace fudemaru::databuild {

// `%05x` pads to at least five lower-case hex digits, so U+4E00 gives "04e00.svg". Code points
// above 0xFFFFF give six digits, and the 16-byte buffer still holds them.
std::filesystem::path kanjiVgFile(const std::filesystem::path &mainFolder, char32_t codePoint) {
    char name[16];
    std::snprintf(name, sizeof name, "%05x.svg", static_cast<unsigned>(codePoint));
    return mainFolder / name;
}

KanjiVgResult parseKanjiVg(std::string_view svgText) {
    KanjiVgResult result;
    // The view need not end in a null byte. Only its `size()` bytes are handed to the reader.
    QXmlStreamReader xml(QByteArray(svgText.data(), static_cast<qsizetype>(svgText.size())));
    while (!xml.atEnd()) {
        // Only start tags of elements named path count. Groups, text and every other element or
        // token are passed over.
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"path")
            continue;
        const std::string data = xml.attributes().value("d").toString().toStdString();
        const std::string id = xml.attributes().value("id").toString().toStdString();
        PathParseResult path = parsePathData(data);
        // Each path must come out as exactly one sub-path. On the first one that doesn't, parsing
        // stops at once. The error numbers the offending stroke from 1 and keeps the parser's own
        // message or the sub-path count.
        if (!path.ok || path.subPaths.size() != 1) {
            result.ok = false;
            result.error =
                "stroke " + std::to_string(result.glyph.strokes.size() + 1) + " (" + id + "): " +
                (path.ok ? std::to_string(path.subPaths.size()) + " sub-paths" : path.error);
            return result;
        }
        result.glyph.strokes.push_back(std::move(path.subPaths.front()));
    }
    // An XML error is reported ahead of "no strokes", since a broken document may also have
    // yielded no paths.
    if (xml.hasError()) {
        result.ok = false;
        result.error = "XML: " + xml.errorString().toStdString();
    } else if (result.glyph.strokes.empty()) {
        result.ok = false;
        result.error = "no strokes";
    }
    return result;
}

KanjiVgResult loadKanjiVg(const std::filesystem::path &file) {
    std::string text;
    if (!readWholeFile(file, text)) {
        KanjiVgResult result;
        result.ok = false;
        result.error = "cannot read " + file.string();
        return result;
    }
    KanjiVgResult result = parseKanjiVg(text);
    // The file's path is prefixed only on failure, so the message names which character's file
    // broke.
    if (!result.ok)
        result.error = file.string() + ": " + result.error;
    return result;
}

} // namespace fudemaru::databuild
