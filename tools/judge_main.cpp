// SPDX-License-Identifier: MIT
// fudemaru-judge: judges written strokes of one character as the practice window does, so the
// judge can be checked and measured without a window.
//
//   fudemaru-judge SCREEN CHAR < strokes
//
// SCREEN is hiragana, kanji1, kanji2, kanji36, gyosho-hiragana or gyosho-katakana. Run it in the
// folder that holds DATA/. Each input line is one stroke, "x y x y ...", in the chart canvas's
// twips.
// Output: one line per stroke, "ok K", "order K M", "reversed K" or "miss K", and "done MISTAKES"
// after the last stroke is accepted; input that ends before it prints "unfinished K" (K the
// stroke expected) and ends with status 1. Bad input, or a character not on the screen's chart,
// prints "error ..." and ends with status 2.
#include "tools/judge_tool.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char **argv) {
    return fudemaru::runJudgeTool(std::vector<std::string>(argv + 1, argv + argc), "", std::cin,
                                  std::cout, std::cerr);
}
