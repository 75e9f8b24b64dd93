// SPDX-License-Identifier: MIT
#include "practice/written_strokes.h"

#include <charconv>
#include <cmath>

namespace fudemaru {
namespace {

// A newline is no blank: readWrittenStrokes cuts the text at each '\n' before parsing, and a '\n'
// left inside a line makes its token fail as not a number.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

} // namespace

WrittenLineResult parseWrittenLine(std::string_view line) {
    WrittenLineResult result;
    // Checked before any tokenising, so an oversized line is refused without being parsed.
    if (line.size() > kMaxWrittenLineBytes) {
        result.ok = false;
        result.error =
            "line too long (more than " + std::to_string(kMaxWrittenLineBytes) + " bytes)";
        return result;
    }
    std::vector<double> values;
    std::size_t i = 0;
    while (i < line.size()) {
        if (isBlank(line[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < line.size() && !isBlank(line[end]))
            ++end;
        const std::string_view token = line.substr(i, end - i);
        double value = 0;
        const char *first = token.data();
        // std::from_chars takes no leading '+', so one is stepped over by hand.
        if (!token.empty() && token.front() == '+')
            ++first;
        const auto [ptr, ec] = std::from_chars(first, token.data() + token.size(), value);
        // Three failures: from_chars reports an error (out of range included), characters are left
        // after the number ("12px" stops at 'p'), or nothing was read at all, as with a lone "+".
        if (ec != std::errc() || ptr != token.data() + token.size() || first == ptr) {
            result.ok = false;
            // Only the first 40 bytes of the token go into the message.
            result.error = "\"" + std::string(token.substr(0, 40)) + "\" is not a number";
            return result;
        }
        // from_chars accepts "inf" and "nan", so finiteness is checked separately.
        if (!std::isfinite(value) || std::fabs(value) > kMaxWrittenCoordinate) {
            result.ok = false;
            result.error = "coordinate \"" + std::string(token.substr(0, 40)) +
                           "\" is not a finite number within the canvas's reach";
            return result;
        }
        // Checked before the push: values never holds more than 40000 numbers, and the 40001st
        // trips the limit.
        if (values.size() >= 2 * kMaxWrittenPoints) {
            result.ok = false;
            result.error = "more than " + std::to_string(kMaxWrittenPoints) + " points in a stroke";
            return result;
        }
        values.push_back(value);
        i = end;
    }
    // An empty or all-blank line is ok and marked blank rather than failing.
    if (values.empty()) {
        result.blank = true;
        return result;
    }
    if (values.size() % 2 != 0) {
        result.ok = false;
        result.error = "odd number of coordinates: every point needs x and y";
        return result;
    }
    // "10 20" has an even count but only one point, so it fails here.
    if (values.size() < 4) {
        result.ok = false;
        result.error = "a stroke needs at least two points";
        return result;
    }
    result.stroke.reserve(values.size() / 2);
    for (std::size_t k = 0; k < values.size(); k += 2)
        result.stroke.push_back({values[k], values[k + 1]});
    return result;
}

WrittenReadResult readWrittenStrokes(std::string_view text) {
    WrittenReadResult result;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        // A missing final '\n' makes the rest of the text the last line; a '\r' before a '\n' is a
        // blank and is skipped.
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        ++lineNumber;
        WrittenLineResult line = parseWrittenLine(text.substr(start, end - start));
        if (!line.ok) {
            result.ok = false;
            result.errorLine = lineNumber;
            result.error = std::move(line.error);
            return result;
        }
        if (!line.blank)
            result.strokes.push_back(std::move(line.stroke));
        // After the last line start passes text.size(), so a trailing '\n' adds no empty line.
        start = end + 1;
    }
    return result;
}

} // namespace fudemaru
