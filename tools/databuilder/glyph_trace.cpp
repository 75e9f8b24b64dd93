// SPDX-License-Identifier: MIT
#include "tools/databuilder/glyph_trace.h"

#include "tools/databuilder/brush_fidelity.h"
#include "tools/databuilder/centre_line.h"
#include "tools/databuilder/run_ons.h"
#include "tools/databuilder/skeleton.h"
#include "tools/databuilder/uncovered_ink.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace fudemaru::databuild {

namespace {

// A guided stroke's match begins where the ink's centre line begins, which stops short of a knob
// (a thick blob where the brush touches down and turns): the centre line of a blob is its middle,
// not its top. The guide says where the brush touches down, so its part before the match, as far
// as it lies on ink, goes before the match (pixels): the stroke is then drawn from there.
Polyline withGuidedLead(const Polyline &match, const Polyline &guide, const Field &depth) {
    if (match.empty() || guide.size() < 2)
        return match;
    const Polyline along = resample(guide, kSampleSpacing);
    std::size_t joins = 0;
    for (std::size_t k = 1; k < along.size(); ++k)
        if (distance(along[k], match.front()) < distance(along[joins], match.front()))
            joins = k;
    // The lead runs back from where it joins the match while it stays on ink.
    std::size_t first = joins;
    while (first > 0 && depth.sample(along[first - 1].x, along[first - 1].y) > 0)
        --first;
    Polyline out(along.begin() + static_cast<std::ptrdiff_t>(first),
                 along.begin() + static_cast<std::ptrdiff_t>(joins));
    out.insert(out.end(), match.begin(), match.end());
    return out;
}

} // namespace

InkMask cleanGlyphInk(const InkMask &raw) {
    const double area = double(raw.width) * raw.height;
    return dropSpecks(fillDryStreaks(raw), static_cast<int>(0.0002 * area));
}

TraceSetup layOntoInk(const InkMask &ink, const RasterFrame &frame,
                      const std::vector<Polyline> &kanjiVgStrokes) {
    TraceSetup setup;
    setup.frame = frame;
    setup.size = ink.width;
    setup.toPaper = distanceToPaper(ink);
    setup.depth = signedDepth(ink);
    setup.halfWidth = std::max(2.0, typicalHalfWidth(setup.toPaper, ink));
    setup.skeleton = pruneSpurs(thinInk(ink), 1.5 * setup.halfWidth);
    setup.fit = registerStrokes(ink, setup.depth, ridgePoints(setup.skeleton), kanjiVgStrokes,
                                setup.halfWidth);
    for (const Polyline &stroke : kanjiVgStrokes) {
        Polyline placed;
        for (Point p : stroke)
            placed.push_back(setup.fit.apply(p));
        setup.registered.push_back(placed);
    }
    return setup;
}

TraceSetup setUpTrace(const InkMask &ink, const RasterFrame &frame,
                      const std::vector<Polyline> &kanjiVgStrokes) {
    TraceSetup setup = layOntoInk(ink, frame, kanjiVgStrokes);
    setup.fitted = fitEachStroke(setup.depth, setup.registered, setup.halfWidth);
    setup.graph = std::make_shared<const SkeletonGraph>(setup.skeleton, 0.2 * ink.width);
    return setup;
}

GlyphTrace traceGlyph(const InkMask &ink, const RasterFrame &frame,
                      const std::vector<Polyline> &kanjiVgStrokes, MatchStrategy strategy) {
    return traceGlyph(setUpTrace(ink, frame, kanjiVgStrokes), strategy);
}

GlyphTrace traceGlyph(const TraceSetup &setup, MatchStrategy strategy) {
    GlyphTrace trace;
    const RasterFrame &frame = setup.frame;
    const Field &toPaper = setup.toPaper;
    const Field &depth = setup.depth;
    const InkMask &skeleton = setup.skeleton;
    const SkeletonGraph &graph = *setup.graph;
    const std::vector<Polyline> &fitted = setup.fitted;
    trace.halfWidth = setup.halfWidth;
    trace.fit = setup.fit;
    auto inTwips = [&](const Polyline &pixels) {
        Polyline out;
        for (Point p : pixels)
            out.push_back(frame.toTwips(p));
        return out;
    };
    for (const Polyline &placed : setup.registered)
        trace.registered.push_back(inTwips(placed));

    // First every stroke's match, so that each can keep off the others when it runs on.
    std::vector<Polyline> lines(fitted.size()); // pixels
    std::vector<std::vector<double>> radii(fitted.size());
    std::vector<std::optional<Point>> guidedStarts(fitted.size());
    trace.strokes.resize(fitted.size());
    for (std::size_t i = 0; i < fitted.size(); ++i) {
        const Polyline &placed = fitted[i];
        trace.fitted.push_back(inTwips(placed));
        BrushStroke &brush = trace.strokes[i];
        const SkeletonPath match =
            matchSkeleton(graph, placed, strategy, trace.halfWidth, setup.size);
        const double matchedLength = polylineLength(match.points);
        if (!match.found || match.points.size() < 2)
            brush.note = "no ink near the stroke";
        else if (match.matchedShare < 0.4)
            brush.note = "less than 40 % of the stroke finds ink";
        else if (match.jumped > 0.4 * matchedLength)
            brush.note = "the stroke runs mostly outside the ink";
        else if (match.meanDistance > 4 * trace.halfWidth)
            brush.note = kInkElsewhere;
        else if (i < setup.guided.size() && setup.guided[i])
            lines[i] = withGuidedLead(match.points, placed, depth);
        else
            lines[i] = match.points;
    }
    for (std::size_t i = 0; i < fitted.size(); ++i) {
        if (lines[i].empty())
            continue;
        std::vector<const Polyline *> others;
        for (std::size_t j = 0; j < lines.size(); ++j)
            if (j != i && !lines[j].empty())
                others.push_back(&lines[j]);
        const Field apart = distanceToLines(others, setup.size, setup.size);
        // The brush often runs on beyond KanjiVG's ends: on along the skeleton, then along the
        // ridge to the ink's edge (a skeleton stops short of round ends).
        const double planned = polylineLength(fitted[i]);
        const double limit = 0.8 * planned + 3 * trace.halfWidth;
        const double keepOff = 1.5 * trace.halfWidth;
        const double jumpReach = 0.15 * setup.size;
        Polyline line = lines[i];
        Polyline reversed(line.rbegin(), line.rend());
        const double crossing = 5 * trace.halfWidth;
        // A guided stroke begins where the brush touches down; before that it was in the air.
        const bool guided = i < setup.guided.size() && setup.guided[i];
        if (guided)
            guidedStarts[i] = line.front();
        Polyline head =
            guided ? Polyline{}
                   : followSkeleton(skeleton, reversed, apart, keepOff, crossing, jumpReach, limit);
        Polyline tail = followSkeleton(skeleton, line, apart, keepOff, crossing, jumpReach, limit);
        Polyline full(head.rbegin(), head.rend());
        full.insert(full.end(), line.begin(), line.end());
        full.insert(full.end(), tail.begin(), tail.end());
        full = smooth(full, 4);
        const std::vector<Point> dir = tangents(full, 4);
        const double tipLimit = 3 * trace.halfWidth + 4;
        head = guided ? Polyline{} : extendTip(depth, full.front(), dir.front() * -1.0, tipLimit);
        tail = extendTip(depth, full.back(), dir.back(), tipLimit);
        Polyline tipped(head.rbegin(), head.rend());
        tipped.insert(tipped.end(), full.begin(), full.end());
        tipped.insert(tipped.end(), tail.begin(), tail.end());
        full = centreOnRidge(toPaper, resample(smooth(tipped, 2), kSampleSpacing), 4.0);
        std::vector<double> r;
        for (Point p : full)
            r.push_back(std::max(0.0, toPaper.sample(p.x, p.y)));
        lines[i] = full;
        radii[i] = r;
        trace.strokes[i].traced = true;
    }

    bridgeCrossings(lines, radii);
    for (std::size_t i = 0; i < lines.size(); ++i)
        radii[i] = brushRadii(lines[i], radii[i]);
    // A visit out along a long branch and back costs time, not order: between its ends the stroke
    // still runs KanjiVG's way.
    takeInBranches(lines, radii, skeleton, toPaper, 4 * trace.halfWidth, 12 * trace.halfWidth);
    handOverRunOns(lines, radii, trace.strokes, fitted);
    cutConnectors(lines, radii, toPaper, setup.toRawInk, setup.registered, 5.0);
    const double hairline = kHairlineInk * frame.pixelsPerTwip();
    cutHairlineConnectors(lines, radii, toPaper, InkBodies(toPaper, hairline), hairline,
                          kShortestGap * frame.pixelsPerTwip());
    trimRunsOntoLaterStrokes(lines, radii, 2 * trace.halfWidth);
    handBackLeadIns(lines, radii, fitted, 0.75);
    takeBarePieces(lines, radii, trace.strokes, setup.registered, toPaper);
    // What the passes above hung before a guided stroke's start (a hairline the brush drew in the
    // air from the previous stroke's end, and the knob it leaves) is neither stroke's ink.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!guidedStarts[i] || lines[i].size() < 2)
            continue;
        std::size_t first = 0;
        for (std::size_t k = 1; 2 * k < lines[i].size(); ++k)
            if (distance(lines[i][k], *guidedStarts[i]) <
                distance(lines[i][first], *guidedStarts[i]))
                first = k;
        lines[i].erase(lines[i].begin(), lines[i].begin() + static_cast<std::ptrdiff_t>(first));
        radii[i].erase(radii[i].begin(), radii[i].begin() + static_cast<std::ptrdiff_t>(first));
    }
    const double twipsPerPixel = 1 / frame.pixelsPerTwip();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        BrushStroke &brush = trace.strokes[i];
        if (!brush.traced)
            continue;
        std::vector<double> r = radii[i];
        trimCoveredEnds(lines[i], r);
        for (std::size_t p = 0; p < lines[i].size(); ++p) {
            brush.centre.push_back(frame.toTwips(lines[i][p]));
            brush.radius.push_back(r[p] * twipsPerPixel);
        }
    }
    return trace;
}

} // namespace fudemaru::databuild
