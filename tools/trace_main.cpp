// SPDX-License-Identifier: MIT
// fudemaru-trace: prints the drawing calls a character screen makes, one line per call, so stroke
// files and behaviour can be checked without a window.
//
//   fudemaru-trace [--summary] SCREEN CHAR...
//
// SCREEN is hiragana, kanji1, kanji2, kanji36 (the chart of grades 3 to 6, whatever grade it
// shows), gyosho-hiragana, gyosho-katakana (one click per CHAR on one screen instance) or two (one
// run of the two-character sequence, no CHAR). Run it in the folder that holds "設定.dat" and
// DATA/; without a DATA/ there it reads the data installed with it.
#include "tools/trace_tool.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char **argv) {
    // Traces run to millions of lines: standard output goes out in large blocks.
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    return fudemaru::runTraceTool(std::vector<std::string>(argv + 1, argv + argc),
                                  fudemaru::processToolFolders(), std::cout, std::cerr);
}
