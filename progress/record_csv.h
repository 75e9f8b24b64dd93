#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fudemaru {

// One field as RFC 4180 has it: quoted, with its quotes doubled, when it holds a comma, a quote,
// a line break or blanks at either end; as it is otherwise.
std::string csvField(std::string_view field);

// `text` as a spreadsheet shows it rather than runs it: a leading "=", "+", "-", "@", tab or CR
// would make a spreadsheet read a child's name as a formula (which can fetch or run things), so
// such text gets a leading apostrophe, which spreadsheets hide.
std::string spreadsheetText(std::string_view text);

// One record: the fields joined by commas, ended by CR LF.
std::string csvLine(const std::vector<std::string> &fields);

// The head of an export: a UTF-8 byte-order mark (so spreadsheet programs set to Japanese read
// it as UTF-8, not Shift-JIS) and the column names.
std::string csvHeader();

} // namespace fudemaru
