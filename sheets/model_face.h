// SPDX-License-Identifier: MIT
#pragma once

#include "sheets/sheet_source.h"

#include <QPainterPath>
#include <QRawFont>
#include <QTransform>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fudemaru::ui {

// The typeface of the printed models (kModelFaceFile), read once. Needs a QGuiApplication.
class ModelFace {
public:
    explicit ModelFace(const std::filesystem::path &file);

    bool ok() const { return font_.isValid(); }
    // Why the face cannot be used, in the user's words; empty when it can.
    const std::string &problem() const { return problem_; }

    // The glyph of `character` (one character, UTF-8) with its overlapping strokes merged; empty
    // when the face has none of its own for it — never another typeface's glyph.
    ModelGlyph glyph(std::string_view character) const;
    // The glyphs of `characters`, as glyph() gives them one by one; the strokes are merged on
    // every core.
    std::vector<ModelGlyph> glyphs(const std::vector<std::string_view> &characters) const;

private:
    // A glyph's outline as the face has it, and how it goes into ems.
    struct Outline {
        QPainterPath path;
        QTransform toEms;
        bool found = false;
    };
    Outline outline(std::string_view character) const;
    static ModelGlyph glyphOf(const Outline &outline);

    QRawFont font_;
    std::string problem_;
    double emMiddle_ = 0; // the em square's middle, from the baseline (outline units, y down)
};

// Gives every block-print character of `characters` its glyph of the model face in `dataDir`
// (DATA/ there). Returns what to tell the user once when the model or the tracing of some of them
// is drawn with our strokes instead, because the face is missing, unreadable or lacks the
// character; empty when nothing needs saying.
std::string giveModelGlyphs(std::vector<SheetCharacter> &characters,
                            const std::filesystem::path &dataDir);

} // namespace fudemaru::ui
