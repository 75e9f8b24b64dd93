// SPDX-License-Identifier: MIT
#include "benchmarks/font_hand.h"

#include "base/utf8.h"
#include "tools/databuilder/block_print.h"
#include "tools/databuilder/brush_font.h"
#include "tools/databuilder/glyph_trace.h"
#include "tools/databuilder/kanjivg.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace fudemaru::bench {
namespace {

// Any canvas will do: the strokes are laid onto the model's box afterwards.
constexpr int kCanvas = 5775;
// A traced stroke turning this much more or less than its KanjiVG stroke laid onto the glyph
// (radians; a loop is 2π) lost its way.
constexpr double kLostTurning = 4.0;
constexpr double kHairpin = 2.5;
// Written first into the cache: a cache from another way of tracing is traced anew.
constexpr char kTracingVersion[] =
    "tracing 3: a stroke that turns a loop more or less than KanjiVG's is traced by shape";

// How far the line turns in all (radians), over even points so the skeleton's pixel steps count
// as little as the guide's curve; hairpins left out.
double turningOf(const PenStroke &line) {
    const PenStroke even = resampleEvenly(line, 48);
    double sum = 0;
    for (std::size_t i = 2; i < even.size(); ++i) {
        const double a = std::atan2(even[i - 1].y - even[i - 2].y, even[i - 1].x - even[i - 2].x);
        const double b = std::atan2(even[i].y - even[i - 1].y, even[i].x - even[i - 1].x);
        const double turn = std::remainder(b - a, 2 * M_PI);
        // A hairpin turns left or right by a hair's breadth: it counts for neither.
        if (std::abs(turn) < kHairpin)
            sum += turn;
    }
    return sum;
}

// True when a traced stroke lost its way through the glyph's ink: the skeleton path cut across a
// loop the stroke draws (は, る, の: it then turns about a whole circle less than its KanjiVG
// stroke laid onto the glyph), or ran on around a loop of another stroke. Such a line is the
// tracing's fault, not the typeface's form. (A typeface's own proportions move a stroke
// away from KanjiVG's without turning it otherwise, so distance alone says nothing here.)
bool lostItsWay(const PenStroke &traced, const PenStroke &guide) {
    return std::abs(turningOf(traced) - turningOf(guide)) > kLostTurning;
}

// Cache lines: "CHAR x y x y ..." per stroke, strokes of a character on consecutive lines;
// "CHAR -" for a character that could not be traced whole. The first line names the font.
std::map<std::string, std::vector<PenStroke>> readCache(const std::filesystem::path &file,
                                                        const std::string &font,
                                                        std::set<std::string> &untraced) {
    std::map<std::string, std::vector<PenStroke>> out;
    std::ifstream in(file);
    std::string line;
    if (!std::getline(in, line) || line != font + " " + kTracingVersion)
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
        // Matched by nearness first; a character with a stroke that lost its way is matched by
        // shape; one that loses its way both times is left untraced.
        const databuild::TraceSetup setup = databuild::setUpTrace(
            databuild::cleanGlyphInk(databuild::rasteriseOutline(outline, frame)), frame, curves);
        std::vector<PenStroke> strokes;
        for (const databuild::MatchStrategy strategy :
             {databuild::MatchStrategy::Nearness, databuild::MatchStrategy::Shape}) {
            const databuild::GlyphTrace trace = databuild::traceGlyph(setup, strategy);
            strokes.clear();
            bool lost = false;
            for (std::size_t i = 0; i < trace.strokes.size(); ++i) {
                const databuild::BrushStroke &s = trace.strokes[i];
                if (!s.traced || s.centre.size() < 2)
                    break;
                lost = lost || lostItsWay(s.centre, trace.fitted[i]);
                strokes.push_back(s.centre);
            }
            if (strokes.size() != trace.strokes.size() || lost)
                strokes.clear();
            if (!strokes.empty())
                break;
        }
        if (strokes.empty())
            untraced.insert(c);
        else
            cached[c] = std::move(strokes);
    }
    if (traced) {
        std::filesystem::create_directories(cacheFile.parent_path());
        std::ofstream out(cacheFile);
        out << fontFile.string() << ' ' << kTracingVersion << '\n';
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
