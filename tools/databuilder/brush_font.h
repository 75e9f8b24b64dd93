// SPDX-License-Identifier: MIT
#pragma once

#include "tools/databuilder/ink_map.h"

#include <QPainterPath>
#include <QRawFont>

#include <filesystem>
#include <string>

namespace fudemaru::databuild {

// The brush font the semi-cursive charts show their buttons in.
inline constexpr char kBrushFontFile[] =
    "/usr/share/fonts/truetype/kouzan-mouhitsu/kouzan-mouhitsu-gyosho.ttf";

// Twips per em of the brush font on the semi-cursive canvases: the median hiragana (0.72 em)
// spans 73 % of the 5055-twip canvas and the tallest (う, 0.92 em) stays 170 twips clear of its
// edges. Katakana share the scale, as they share the button size.
inline constexpr double kBrushEmTwips = 5100;

class BrushFont {
public:
    // Reads the font file. Needs a QGuiApplication (the offscreen platform will do).
    explicit BrushFont(const std::filesystem::path &file);

    bool ok() const { return font_.isValid(); }
    const std::string &error() const { return error_; }

    // The glyph of `c` in twips on a width × height canvas: kBrushEmTwips to the em, the box of
    // its ink centred. Empty when the font has no glyph for `c`.
    QPainterPath placedOutline(char32_t c, int width, int height) const;

private:
    QRawFont font_;
    std::string error_;
};

// The pixels of `frame` whose area the outline (twips) covers at least half of.
InkMask rasteriseOutline(const QPainterPath &outline, const RasterFrame &frame);

} // namespace fudemaru::databuild
