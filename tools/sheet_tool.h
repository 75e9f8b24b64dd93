// SPDX-License-Identifier: MIT
// fudemaru-sheet's whole work but the drawing of the PDF (see sheet_main.cpp), behind a function
// that takes the arguments, the folders and the output streams, so tests and a fuzz target drive
// it as the program runs it.
#pragma once

#include "screens/data_folders.h"
#include "sheets/sheet_output.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace fudemaru {

// Runs `fudemaru-sheet ARGS...` (the arguments after the program's name): messages go to `err`,
// the PDF of "-o -" and the answers to --help and --version to `out`. Returns the exit status:
// 0 written, 1 refused (a character, the data, the output file), 2 a usage error.
int runSheetTool(const std::vector<std::string> &args, const ToolFolders &folders,
                 const SheetPdfMaker &pdf, std::ostream &out, std::ostream &err);

// The tool's usage and help texts.
extern const char kSheetToolUsage[];
extern const char kSheetToolAbout[];

} // namespace fudemaru
