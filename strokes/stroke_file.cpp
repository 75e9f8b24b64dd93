// SPDX-License-Identifier: MIT
#include "strokes/stroke_file.h"

#include "base/atomic_file.h"
#include "base/utf8.h"

#include <charconv>
#include <optional>
#include <vector>

namespace fudemaru {
namespace {

// Reads the flat field sequence of a stroke file: fields end at a comma or a line end, blanks
// before a field are skipped, and a field that opens with a double quote runs to the closing
// quote. Line ends at the start of a field are skipped, so blank lines and records that end in a
// comma carry no empty fields.
class FieldReader {
public:
    explicit FieldReader(std::string_view text) : text_(text) {}

    // The next field, or nothing at the end of the text.
    std::optional<std::string_view> next() {
        skipLeadingBlanksAndLineEnds();
        if (pos_ >= text_.size())
            return std::nullopt;
        ++index_;
        if (text_[pos_] == '"') {
            const std::size_t open = ++pos_;
            const std::size_t close = text_.find('"', open);
            const std::size_t end = close == std::string_view::npos ? text_.size() : close;
            const std::string_view field = text_.substr(open, end - open);
            pos_ = end == text_.size() ? end : end + 1;
            skipToSeparator();
            return field;
        }
        const std::size_t start = pos_;
        while (pos_ < text_.size() && !isSeparator(text_[pos_]))
            ++pos_;
        std::string_view field = text_.substr(start, pos_ - start);
        while (!field.empty() && isBlank(field.back()))
            field.remove_suffix(1);
        consumeSeparator();
        return field;
    }

    // 1-based number of the field last returned.
    int index() const { return index_; }

private:
    static bool isBlank(char c) { return c == ' ' || c == '\t'; }
    static bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
    static bool isSeparator(char c) { return c == ',' || isLineEnd(c); }

    void skipLeadingBlanksAndLineEnds() {
        while (pos_ < text_.size() && (isBlank(text_[pos_]) || isLineEnd(text_[pos_])))
            ++pos_;
    }
    void skipToSeparator() {
        while (pos_ < text_.size() && !isSeparator(text_[pos_]))
            ++pos_;
        consumeSeparator();
    }
    void consumeSeparator() {
        if (pos_ < text_.size() && text_[pos_] == ',')
            ++pos_;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int index_ = 0;
};

std::optional<std::int32_t> toInt32(std::string_view field) {
    if (!field.empty() && field.front() == '+')
        field.remove_prefix(1);
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (field.empty() || error != std::errc() || end != field.data() + field.size())
        return std::nullopt;
    return value;
}

StrokeLoadResult failure(StrokeTable &table, std::string_view fileLabel, const std::string &what) {
    table.markEmpty();
    StrokeLoadResult result;
    result.ok = false;
    result.message =
        "文字のデータがこわれています。（" + std::string(fileLabel) + ": " + what + "）";
    return result;
}

} // namespace

StrokeLoadResult parseStrokeText(std::string_view text, StrokeTable &table,
                                 std::string_view fileLabel) {
    const bool semiCursive = table.family() == StrokeFamily::SemiCursive;
    const int bound = maxEntries(table.family());
    FieldReader reader(text);
    std::vector<StrokeRecord> records;

    // Every kept field: the next field as a 32-bit integer, or the reason why not.
    std::string problem;
    auto keptField = [&](std::int32_t &out) {
        const auto field = reader.next();
        if (!field) {
            problem = "終わりの印 99999 の前でファイルが終わっています";
            return false;
        }
        const auto value = toInt32(*field);
        if (!value) {
            problem = std::to_string(reader.index()) + " 番目の値「" + quotableText(*field, 20) +
                      "」が 32 ビットの整数ではありません";
            return false;
        }
        out = *value;
        return true;
    };
    auto skipFields = [&](int count) {
        for (int i = 0; i < count; ++i)
            if (!reader.next()) {
                problem = "終わりの印 99999 の前でファイルが終わっています";
                return false;
            }
        return true;
    };

    if (!skipFields(1))
        return failure(table, fileLabel, problem);
    bool ended = false;
    for (int i = 1; i <= bound; ++i) {
        StrokeRecord record = table[i];
        if (!skipFields(1) || !keptField(record.x1))
            return failure(table, fileLabel, problem);
        if (record.x1 == kEndMark) {
            ended = true;
            break;
        }
        if (!keptField(record.y1) || !keptField(record.x2) || !keptField(record.y2) ||
            !keptField(record.kind))
            return failure(table, fileLabel, problem);
        if (semiCursive) {
            if (!keptField(record.thickness) || !skipFields(4))
                return failure(table, fileLabel, problem);
            if (record.thickness == 0)
                record.thickness = 1;
        } else if (!skipFields(5)) {
            return failure(table, fileLabel, problem);
        }
        records.push_back(record);
    }
    if (!ended)
        return failure(table, fileLabel,
                       "最初の " + std::to_string(bound) +
                           " 本の線の中に終わりの印 99999 がありません");

    // The whole text is good: store the segments and the end mark, leaving the rest as it was.
    for (std::size_t k = 0; k < records.size(); ++k)
        table[static_cast<int>(k) + 1] = records[k];
    table[static_cast<int>(records.size()) + 1].x1 = kEndMark;
    StrokeLoadResult result;
    result.segments = static_cast<int>(records.size());
    return result;
}

StrokeLoadResult loadStrokeFile(const std::filesystem::path &path, StrokeTable &table) {
    const std::string label = path.generic_string();
    std::string text;
    if (!readWholeFile(path, text)) {
        table.markEmpty();
        StrokeLoadResult result;
        result.ok = false;
        result.message = "この文字のデータが見つかりません。（" + label + " を開けません）";
        return result;
    }
    return parseStrokeText(text, table, label);
}

} // namespace fudemaru
