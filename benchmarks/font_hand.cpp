// SPDX-License-Identifier: MIT
#include "benchmarks/font_hand.h"

#include "base/utf8.h"
#include "tools/databuilder/block_print.h"
#include "tools/databuilder/brush_font.h"
#include "tools/databuilder/glyph_trace.h"
#include "tools/databuilder/kanjivg.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace fudemaru::bench {
namespace {

// Any canvas will do: the strokes are laid onto the model's box afterwards.
constexpr int kCanvas = 5775;

// Cache lines: "CHAR x y x y ..." per stroke, strokes of a character on consecutive lines;
// "CHAR -" for a character that could not be traced whole. The first line names the font.
std::map<std::string, std::vector<PenStroke>> readCache(const std::filesystem::path &file,
                                                        const std::string &font,
                                                        std::set<std::string> &untraced) {
    std::map<std::string, std::vector<PenStroke>> out;
    std::ifstream in(file);
    std::string line;
    if (!std::getline(in, line) || line != font)
        return out;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string c;
        fields >> c;
        PenStroke stroke;
        double x = 0, y = 0;
        while (fields >> x >> y)
            stroke.push_back({x, y});
        if (stroke.empty())
            untraced.insert(c);
        else
            out[c].push_back(std::move(stroke));
    }
    return out;
}

} // namespace

FontHandStrokes fontHandStrokes(const std::filesystem::path &fontFile,
                                const std::vector<std::string> &characters,
                                const std::filesystem::path &kanjiVgFolder,
                                const std::filesystem::path &cacheFile) {
    FontHandStrokes result;
    std::set<std::string> untraced;
    std::map<std::string, std::vector<PenStroke>> cached =
        readCache(cacheFile, fontFile.string(), untraced);
    bool traced = false;
    const databuild::BrushFont font(fontFile);
    for (const std::string &c : characters) {
        if (cached.count(c) || untraced.count(c))
            continue;
        if (!font.ok()) {
            result.error = font.error();
            return result;
        }
        traced = true;
        const char32_t code = singleCodePoint(c);
        const databuild::KanjiVgResult svg =
            databuild::loadKanjiVg(databuild::kanjiVgFile(kanjiVgFolder, code));
        const QPainterPath outline = font.placedOutline(code, kCanvas, kCanvas);
        if (!svg.ok || outline.isEmpty()) {
            untraced.insert(c);
            continue;
        }
        std::vector<Polyline> curves;
        for (const databuild::SubPath &stroke : svg.glyph.strokes)
            curves.push_back(databuild::flatten(stroke, databuild::kFlattenTolerance));
        const databuild::RasterFrame frame =
            databuild::centredSquare(kCanvas, kCanvas, databuild::kTraceRaster);
        const databuild::GlyphTrace trace = databuild::traceGlyph(
            databuild::cleanGlyphInk(databuild::rasteriseOutline(outline, frame)), frame, curves,
            databuild::MatchStrategy::Nearness);
        std::vector<PenStroke> strokes;
        for (const databuild::BrushStroke &s : trace.strokes) {
            if (!s.traced || s.centre.size() < 2)
                break;
            strokes.push_back(s.centre);
        }
        if (strokes.size() != trace.strokes.size() || strokes.empty())
            untraced.insert(c);
        else
            cached[c] = std::move(strokes);
    }
    if (traced) {
        std::filesystem::create_directories(cacheFile.parent_path());
        std::ofstream out(cacheFile);
        out << fontFile.string() << '\n';
        for (const auto &[c, strokes] : cached)
            for (const PenStroke &s : strokes) {
                out << c;
                for (const PenPoint &p : s)
                    out << ' ' << p.x << ' ' << p.y;
                out << '\n';
            }
        for (const std::string &c : untraced)
            out << c << " -\n";
    }
    for (const std::string &c : characters) {
        const auto found = cached.find(c);
        if (found != cached.end())
            result.characters.emplace_back(c, found->second);
        else
            ++result.untraced;
    }
    return result;
}

} // namespace fudemaru::bench
