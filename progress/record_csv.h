#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fudemaru {

// One field as RFC 4180 has it: quoted, with its quotes doubled, when it holds a comma, a quote,
// a line break or blanks at either end; as it is otherwise.
std::string csvField(std::string_view field);

// One record: the fields joined by commas, ended by CR LF.
std::string csvLine(const std::vector<std::string> &fields);

// The head of an export: a UTF-8 byte-order mark (so spreadsheet programs set to Japanese read
// it as UTF-8, not Shift-JIS) and the column names.
std::string csvHeader();

} // namespace fudemaru
