#pragma once

#include "screens/stamp_kind.h"
#include "sheets/sheet_layout.h"

#include <string>
#include <vector>

namespace fudemaru {

// One character on a child's card.
struct CardCell {
    std::string character; // UTF-8
    StampKind stamp = StampKind::None;
    int cleanMonth = 0; // the date of the first finish without a mistake (local), 0 when none
    int cleanDay = 0;
    // Where the character stands on its chart, counted in the chart's rows and columns of
    // buttons; -1 when the card should simply fill its rows in order.
    int row = -1;
    int column = -1;
};

// Everything a card shows: whose it is, which chart, each character, this month's practice.
struct CardContent {
    std::string childName;
    std::string chartTitle;
    std::vector<CardCell> cells; // in chart order
    int month = 1;               // this month, 1-12
    int daysThisMonth = 0;       // days of this month with at least one finished character
};

// Its red 花丸 and its date, or the small mark of a character tried, or nothing.
inline constexpr Rgb kStampInk{220, 20, 20};
// The card's 花丸 lie under their characters: a lighter red keeps each character readable.
inline constexpr Rgb kCardStampInk{240, 110, 110};
inline constexpr Rgb kTriedInk{235, 150, 40};
// Cells of the card are never drawn wider than this, in millimetres, so a short chart stays a
// card and not a poster.
inline constexpr double kMaxCardCellMm = 26;

// `n` as full-width digits, as the child reads numbers on the charts ("２３").
std::string fullWidthNumber(int n);
// "８０字のうち ２３字 できたよ": of `total` characters, `clean` are done without a mistake.
std::string doneSummary(int total, int clean);
// "１２がつは ５にち れんしゅうしたよ".
std::string daysSummary(int month, int days);
// Characters of `content` finished without a mistake.
int cleanCount(const CardContent &content);

// The card as one A4 page for the sheet painter: a heading with the child's name and the chart,
// the two summary lines, then one square cell per character, as large as the page allows (where
// every cell has its chart place, in the chart's own arrangement, gaps included), each
// with its character, its stamp and the date of the first 花丸 ("12/5"). Each cell's place is
// the page's band of that character (its `model` box).
SheetPage layOutCard(const CardContent &content);

} // namespace fudemaru
