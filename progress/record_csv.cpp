/*
 * Builds the pieces of a CSV export: each field is quoted only when it has to be, text that a
 * spreadsheet would run as a formula is made inert, and the header adds a byte-order mark before
 * the column names.
 */
#include "progress/record_csv.h"

namespace fudemaru {

std::string csvField(std::string_view field) {
    const bool quote = field.find_first_of(",\"\r\n") != std::string_view::npos ||
                       (!field.empty() && (field.front() == ' ' || field.back() == ' '));
    if (!quote)
        return std::string(field);
    std::string quoted = "\"";
    for (char c : field) {
        // Each quote inside a field is written twice, so a"b becomes "a""b" once the outer quotes
        // are added.
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string spreadsheetText(std::string_view text) {
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos)
        return "'" + std::string(text);
    return std::string(text);
}

std::string csvLine(const std::vector<std::string> &fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += ',';
        line += csvField(fields[i]);
    }
    return line + "\r\n";
}

std::string csvHeader() {
    return "\xEF\xBB\xBF" +
           csvLine({"名前", "表", "文字", "日時", "まちがいの数", "一画ごとの判定"});
}

} // namespace fudemaru
