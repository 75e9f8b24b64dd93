// SPDX-License-Identifier: MIT
#include "practice/judge.h"

#include "practice/judge_thresholds.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <utility>

namespace fudemaru {
namespace {

using namespace judging;

// Spacing of the points a written stroke is smoothed over, as a share of the character's size.
constexpr double kSmoothingSpacing = 0.005;
// A stroke of thousands of points is smoothed over no more points than this.
constexpr int kMaxSmoothedPoints = 1200;
// A turn sharper than this between neighbouring points is a hairpin (radians).
constexpr double kHairpin = 2.5;
// Costs up to this make a refusal a near miss (the child may think the stroke was written).
constexpr double kNearMissCost = 2.0;

PenPoint centre(const PenStroke &points) {
    PenPoint sum;
    for (const PenPoint &p : points) {
        sum.x += p.x;
        sum.y += p.y;
    }
    const auto n = static_cast<double>(std::max<std::size_t>(points.size(), 1));
    return {sum.x / n, sum.y / n};
}

// Mean cosine between the directions of corresponding chunks; chunks without length agree.
double directionAgreement(const PenStroke &written, const PenStroke &model) {
    const int step = (kResamplePoints - 1) / kDirectionChunks;
    double sum = 0;
    int counted = 0;
    for (int c = 0; c + step < kResamplePoints; c += step) {
        const double wx = written[c + step].x - written[c].x;
        const double wy = written[c + step].y - written[c].y;
        const double mx = model[c + step].x - model[c].x;
        const double my = model[c + step].y - model[c].y;
        const double norms = std::hypot(wx, wy) * std::hypot(mx, my);
        sum += norms > 0 ? (wx * mx + wy * my) / norms : 1.0;
        ++counted;
    }
    return counted > 0 ? sum / counted : 1.0;
}

// How far the line turns in all, signed (radians); steps without length turn nothing, and
// neither does a hairpin (whether it turns left or right is down to a hair's breadth).
double totalTurning(const PenStroke &line) {
    double sum = 0;
    double last = 0;
    bool have = false;
    for (std::size_t i = 1; i < line.size(); ++i) {
        const double dx = line[i].x - line[i - 1].x, dy = line[i].y - line[i - 1].y;
        if (dx == 0 && dy == 0)
            continue;
        const double heading = std::atan2(dy, dx);
        const double turn = std::remainder(heading - last, 2 * M_PI);
        if (have && std::abs(turn) < kHairpin)
            sum += turn;
        last = heading;
        have = true;
    }
    return sum;
}

// Loops of the line: places where it crosses itself around at least `minArea` (a brush going
// back over its own line crosses it too, around next to nothing).
int loopsOf(PenStroke line, double minArea, double reach) {
    // An end that stops just short of the line it curls back to closes its loop all the same.
    const auto extend = [reach](PenPoint end, PenPoint inner) {
        const double d = std::hypot(end.x - inner.x, end.y - inner.y);
        return d > 0 ? PenPoint{end.x + (end.x - inner.x) / d * reach,
                                end.y + (end.y - inner.y) / d * reach}
                     : end;
    };
    if (line.size() >= 3) {
        line.front() = extend(line.front(), line[1]);
        line.back() = extend(line.back(), line[line.size() - 2]);
    }
    const auto side = [](PenPoint a, PenPoint b, PenPoint p) {
        return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    };
    int loops = 0;
    for (std::size_t i = 1; i < line.size(); ++i)
        for (std::size_t j = i + 2; j < line.size(); ++j) {
            const PenPoint a = line[i - 1], b = line[i], c = line[j - 1], d = line[j];
            if (side(a, b, c) * side(a, b, d) >= 0 || side(c, d, a) * side(c, d, b) >= 0)
                continue;
            double area = 0;
            for (std::size_t k = i; k < j; ++k) {
                const PenPoint p = line[k], q = line[k + 1 < j ? k + 1 : i];
                area += p.x * q.y - q.x * p.y;
            }
            if (std::abs(area) / 2 >= minArea)
                ++loops;
        }
    return loops;
}

double angleBetween(PenPoint a, PenPoint b) {
    const double norms = std::hypot(a.x, a.y) * std::hypot(b.x, b.y);
    if (norms <= 0)
        return 0;
    return std::acos(std::clamp((a.x * b.x + a.y * b.y) / norms, -1.0, 1.0));
}

// The least distance between a point of one line and a point of the other.
double nearestDistance(const PenStroke &first, const PenStroke &second) {
    double best = std::numeric_limits<double>::max();
    for (const PenPoint &a : first)
        for (const PenPoint &b : second)
            best = std::min(best, distance(a, b));
    return best;
}

} // namespace

std::vector<PenStroke> modelStrokes(const StrokeTable &table) {
    std::vector<PenStroke> strokes;
    for (int k = 1; k <= table.lastIndex() && table[k].x1 != kEndMark; ++k) {
        const StrokeRecord &r = table[k];
        if (r.kind == 1)
            strokes.push_back({{double(r.x1), double(r.y1)}, {double(r.x2), double(r.y2)}});
        else if (r.kind == 2 && !strokes.empty())
            strokes.back().push_back({double(r.x2), double(r.y2)});
    }
    return strokes;
}

std::string verdictLine(const Verdict &verdict) {
    const std::string k = std::to_string(verdict.expected);
    switch (verdict.kind) {
    case VerdictKind::Right:
        return "ok " + k;
    case VerdictKind::Order:
        return "order " + k + " " + std::to_string(verdict.looksLike);
    case VerdictKind::Reversed:
        return "reversed " + k;
    case VerdictKind::Miss:
        break;
    }
    return "miss " + k;
}

double StrokeMatch::cost() const {
    return std::max({position, shape, ends, direction, length, turning, loops});
}

void StrokeJudge::Sums::add(const PenStroke &w, const PenStroke &m) {
    for (std::size_t i = 0; i < w.size(); ++i) {
        n += 1;
        wx += w[i].x, wy += w[i].y, mx += m[i].x, my += m[i].y;
        mw += m[i].x * w[i].x + m[i].y * w[i].y;
        mm += m[i].x * m[i].x + m[i].y * m[i].y;
    }
}

StrokeJudge::StrokeJudge(std::vector<PenStroke> model) : model_(std::move(model)) {
    double minX = std::numeric_limits<double>::max(), minY = minX;
    double maxX = std::numeric_limits<double>::lowest(), maxY = maxX;
    for (const PenStroke &stroke : model_) {
        for (const PenPoint &p : stroke) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    }
    size_ = model_.empty() ? kMinCharacterSize
                           : std::max({maxX - minX, maxY - minY, kMinCharacterSize});
    if (model_.empty())
        minX = maxX = minY = maxY = 0;
    modelTopLeft_ = {minX, minY};
    modelBottomRight_ = {maxX, maxY};
    forms_.push_back(formOf(model_));
    // How far the model's points lie from their centre (root mean square): what strokes that
    // span the whole character spread.
    Sums all;
    for (const PenStroke &stroke : forms_[0].sampled)
        all.add(stroke, stroke);
    if (all.n > 0)
        modelRadius_ = std::max(
            std::sqrt(std::max(0.0, all.mm - (all.mx * all.mx + all.my * all.my) / all.n) / all.n),
            kDotLength * size_);
    const double margin = kAreaMargin * size_;
    areaTopLeft_ = {minX - margin, minY - margin};
    areaBottomRight_ = {maxX + margin, maxY + margin};
}

StrokeJudge::Form StrokeJudge::formOf(const std::vector<PenStroke> &strokes) const {
    Form form;
    for (const PenStroke &stroke : strokes) {
        form.sampled.push_back(resampleEvenly(stroke, kResamplePoints));
        form.length.push_back(polylineLength(stroke));
        // Turning is compared on lines smoothed alike, so the model's jagged brush edges count
        // as little as a hand's tremor.
        const PenStroke even = resampleEvenly(smoothed(stroke), kResamplePoints);
        form.turning.push_back(totalTurning(even));
        form.loops.push_back(
            loopsOf(even, kLoopArea * std::pow(kMinHandScale * size_, 2), kLoopGap * size_));
    }
    form.neighbours.resize(form.sampled.size());
    for (std::size_t k = 0; k < form.sampled.size(); ++k)
        for (std::size_t j = 0; j < k; ++j)
            if (nearestDistance(form.sampled[k], form.sampled[j]) <= kNeighbourReach * size_)
                form.neighbours[k].push_back(j);
    return form;
}

void StrokeJudge::setOtherForm(const std::vector<PenStroke> &form) {
    forms_.resize(1);
    if (form.size() != model_.size() || model_.empty())
        return;
    // Laid onto the model's box: the same centre, the same larger side.
    double minX = std::numeric_limits<double>::max(), minY = minX;
    double maxX = std::numeric_limits<double>::lowest(), maxY = maxX;
    for (const PenStroke &stroke : form)
        for (const PenPoint &p : stroke) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
    const double side = std::max(maxX - minX, maxY - minY);
    if (!(side > 0))
        return;
    const double modelSide =
        std::max(modelBottomRight_.x - modelTopLeft_.x, modelBottomRight_.y - modelTopLeft_.y);
    const double scale = modelSide / side;
    const PenPoint from{(minX + maxX) / 2, (minY + maxY) / 2};
    const PenPoint to{(modelTopLeft_.x + modelBottomRight_.x) / 2,
                      (modelTopLeft_.y + modelBottomRight_.y) / 2};
    std::vector<PenStroke> placed;
    for (const PenStroke &stroke : form) {
        PenStroke moved;
        for (const PenPoint &p : stroke)
            moved.push_back({to.x + (p.x - from.x) * scale, to.y + (p.y - from.y) * scale});
        placed.push_back(std::move(moved));
    }
    forms_.push_back(formOf(placed));
}

void StrokeJudge::setArea(PenPoint topLeft, PenPoint bottomRight) {
    areaTopLeft_ = topLeft;
    areaBottomRight_ = bottomRight;
}

void StrokeJudge::setRivals(const std::vector<std::vector<PenStroke>> &rivals) {
    rivals_.clear();
    for (const std::vector<PenStroke> &rival : rivals) {
        if (rival.size() != model_.size() || rival == model_)
            continue;
        std::vector<PenStroke> sampled;
        for (const PenStroke &stroke : rival)
            sampled.push_back(resampleEvenly(stroke, kResamplePoints));
        rivals_.push_back(std::move(sampled));
    }
}

double StrokeJudge::arrangementDeviation(const std::vector<PenStroke> &written,
                                         const std::vector<PenStroke> &model) {
    Sums sums;
    for (std::size_t i = 0; i < written.size() && i < model.size(); ++i)
        if (written[i].size() == model[i].size())
            sums.add(written[i], model[i]);
    if (sums.n <= 0)
        return std::numeric_limits<double>::max();
    const double cross = sums.mw - (sums.mx * sums.wx + sums.my * sums.wy) / sums.n;
    const double spread = sums.mm - (sums.mx * sums.mx + sums.my * sums.my) / sums.n;
    const double scale = spread > 0 && cross > 0 ? cross / spread : 0;
    const PenPoint offset{(sums.wx - scale * sums.mx) / sums.n,
                          (sums.wy - scale * sums.my) / sums.n};
    double deviation = 0;
    for (std::size_t i = 0; i < written.size() && i < model.size(); ++i)
        if (written[i].size() == model[i].size())
            for (std::size_t p = 0; p < written[i].size(); ++p)
                deviation += distance(written[i][p], {scale * model[i][p].x + offset.x,
                                                      scale * model[i][p].y + offset.y});
    return deviation / sums.n;
}

bool StrokeJudge::looksLikeRival(const PenStroke &last, std::size_t lastForm) const {
    if (rivals_.empty())
        return false;
    std::vector<PenStroke> written = acceptedWritten_;
    written.push_back(last);
    // Laid out as the model, unless every stroke was written in the other form.
    double own = arrangementDeviation(written, forms_[0].sampled);
    if (forms_.size() > 1 && otherFormStrokes_ == acceptedCount_ && lastForm > 0)
        own = std::min(own, arrangementDeviation(written, forms_[1].sampled));
    return std::any_of(rivals_.begin(), rivals_.end(), [&](const std::vector<PenStroke> &rival) {
        return arrangementDeviation(written, rival) < kRivalMargin * own;
    });
}

bool StrokeJudge::firstTwoSwapped(const PenStroke &second) const {
    if (acceptedWritten_.size() != 1 || model_.size() < 2)
        return false;
    const std::vector<PenStroke> written{acceptedWritten_[0], second};
    double straight = std::numeric_limits<double>::max();
    double swapped = straight;
    for (const Form &form : forms_) {
        straight =
            std::min(straight, arrangementDeviation(written, {form.sampled[0], form.sampled[1]}));
        swapped =
            std::min(swapped, arrangementDeviation(written, {form.sampled[1], form.sampled[0]}));
    }
    return swapped < kOrderMargin * straight;
}

void StrokeJudge::reset() {
    expected_ = 1;
    mistakes_ = 0;
    mistakesOnExpected_ = 0;
    accepted_ = {};
    acceptedCount_ = 0;
    acceptedWritten_.clear();
    otherFormStrokes_ = 0;
    firstScale_ = 0;
    nearMiss_ = false;
}

PenStroke StrokeJudge::smoothed(const PenStroke &line) const {
    // Even points, then a moving average: a shaky hand's tremor neither lengthens the stroke
    // nor bends its form.
    const double rawLength = polylineLength(line);
    const double spacing = std::max(kSmoothingSpacing * size_, rawLength / kMaxSmoothedPoints);
    const int count = std::max(2, static_cast<int>(rawLength / spacing) + 1);
    const int reach = std::max(1, static_cast<int>(kSmoothingReach / kSmoothingSpacing));
    return smooth(resampleEvenly(line, count), reach);
}

StrokeJudge::Prepared StrokeJudge::prepare(const PenStroke &written) const {
    Prepared out;
    const PenStroke smoothed = this->smoothed(written);
    const double length = polylineLength(smoothed);
    out.variants.push_back(resampleEvenly(smoothed, kResamplePoints));
    out.lengths.push_back(length);

    // A flick at the end: a short tail turning sharply away from the way the stroke went; and
    // the same at the start, where the pen lands with a little hook or a serif before the stroke
    // sets off. Each is also judged without them.
    std::vector<double> flicks{0}, leadIns{0};
    for (const double share : kFlickShares) {
        const double tail = share * size_;
        if (tail >= 0.4 * length)
            break;
        const PenPoint cut = pointAtLength(smoothed, length - tail);
        const PenPoint before = pointAtLength(smoothed, std::max(0.0, length - tail - 0.1 * size_));
        const PenPoint end = smoothed.back();
        if (angleBetween({cut.x - before.x, cut.y - before.y}, {end.x - cut.x, end.y - cut.y}) >=
            kFlickTurn)
            flicks.push_back(tail);
        if (share > kLeadInLength)
            continue;
        const PenPoint landed = pointAtLength(smoothed, tail);
        const PenPoint after = pointAtLength(smoothed, std::min(length, tail + 0.1 * size_));
        const PenPoint start = smoothed.front();
        if (angleBetween({landed.x - start.x, landed.y - start.y},
                         {after.x - landed.x, after.y - landed.y}) >= kFlickTurn)
            leadIns.push_back(tail);
    }
    const std::vector<double> along = arcLengths(smoothed);
    for (const double leadIn : leadIns)
        for (const double flick : flicks) {
            if (leadIn == 0 && flick == 0)
                continue;
            if (leadIn + flick >= 0.6 * length)
                continue;
            PenStroke kept{pointAtLength(smoothed, leadIn)};
            for (std::size_t i = 0; i < smoothed.size(); ++i)
                if (along[i] > leadIn && along[i] < length - flick)
                    kept.push_back(smoothed[i]);
            kept.push_back(pointAtLength(smoothed, length - flick));
            out.lengths.push_back(polylineLength(kept));
            out.variants.push_back(resampleEvenly(kept, kResamplePoints));
        }
    // Loops and turning belong to the written line whichever stroke it is matched with. A loop
    // counts from the size of one at the smallest scale a child may write at.
    const double loopArea = kLoopArea * std::pow(kMinHandScale * size_, 2);
    for (const PenStroke &variant : out.variants) {
        out.loops.push_back(loopsOf(variant, loopArea, kLoopGap * size_));
        out.turning.push_back(totalTurning(variant));
    }
    return out;
}

StrokeMatch StrokeJudge::match(const PenStroke &written, int index, bool reversed) const {
    return matchPrepared(prepare(written), index, reversed,
                         acceptedCount_ == 0 ? Place::InArea : Place::Expected);
}

StrokeMatch StrokeJudge::matchPrepared(const Prepared &written, int index, bool reversed,
                                       Place place, std::size_t *bestVariant,
                                       std::size_t *bestForm) const {
    StrokeMatch best;
    double bestCost = std::numeric_limits<double>::max();
    const auto at = static_cast<std::size_t>(index);
    // The model first: another form counts only for a stroke the model's does not fit, so a
    // stroke written as the model has it is placed by the model.
    for (std::size_t f = 0; f < forms_.size() && !(f > 0 && bestCost <= 1.0); ++f)
        for (std::size_t v = 0; v < written.variants.size(); ++v) {
            StrokeMatch m =
                matchOne(written.variants[v], written.lengths[v], index, reversed, place, f);
            if (!judgedAsDot(written.lengths[v], index, f)) {
                // Backwards, the line turns the other way.
                const double turning = reversed ? -written.turning[v] : written.turning[v];
                const double turnedOff = std::abs(turning - forms_[f].turning[at]);
                m.turning = turnedOff / kTurningTolerance;
                // A loop more or less turns the line about a whole circle further; a crossing
                // that turns it little is the brush's or the pen's, not a loop.
                m.loops = written.loops[v] == forms_[f].loops[at] ? 0 : turnedOff / kLoopTurning;
            }
            if (m.cost() < bestCost) {
                bestCost = m.cost();
                best = m;
                if (bestForm)
                    *bestForm = f;
            }
        }
    if (bestVariant && bestForm) {
        // The written line that joins the frame: the one nearest the form in place and shape
        // (with or without a flick).
        double nearest = std::numeric_limits<double>::max();
        for (std::size_t v = 0; v < written.variants.size(); ++v) {
            const double cost =
                matchOne(written.variants[v], written.lengths[v], index, reversed, place, *bestForm)
                    .cost();
            if (cost < nearest) {
                nearest = cost;
                *bestVariant = v;
            }
        }
    }
    return best;
}

bool StrokeJudge::judgedAsDot(double writtenLength, int index, std::size_t form) const {
    const double modelLength = forms_[form].length[static_cast<std::size_t>(index)];
    return modelLength < kDotLength * size_ ||
           (modelLength < kTappedStrokeLength * size_ && writtenLength < kTapLength * size_);
}

StrokeJudge::Frame StrokeJudge::frameFor(const PenStroke &w, double writtenLength, int index,
                                         Place place, std::size_t form) const {
    const auto at = static_cast<std::size_t>(index);
    const double modelLength = forms_[form].length[at];
    const bool dot = judgedAsDot(writtenLength, index, form);
    // The stroke's own length over the model's: a dot tells nothing of the size.
    const double own = dot || modelLength <= 0 ? 0 : writtenLength / modelLength;
    Frame frame;
    frame.place = place;
    if (place == Place::AsModel || place == Place::AsModelSized) {
        frame.tolerance = kFirstPositionTolerance;
        return frame;
    }
    if (place == Place::InArea) {
        frame.scale = std::clamp(own > 0 ? own : 1.0, kMinHandScale, kMaxHandScale);
        const PenPoint wc = centre(w), mc = centre(forms_[form].sampled[at]);
        frame.offset = {wc.x - frame.scale * mc.x, wc.y - frame.scale * mc.y};
        frame.tolerance = kFirstPlaceSlack;
        return frame;
    }
    const Sums &a = accepted_;
    double scale = 0;
    if (acceptedCount_ >= kStrokesForScale) {
        const double cross = a.mw - (a.mx * a.wx + a.my * a.wy) / a.n;
        const double spread = a.mm - (a.mx * a.mx + a.my * a.my) / a.n;
        // Accepted dots alone spread too little to tell a scale.
        if (spread > a.n * std::pow(kDotLength * size_ / 2, 2))
            scale = cross / spread;
    }
    const bool fittedScale = scale > 0;
    if (scale <= 0) {
        if (firstScale_ > 0 && own > 0)
            scale = std::sqrt(firstScale_ * own);
        else
            scale = firstScale_ > 0 ? firstScale_ : own > 0 ? own : 1.0;
    }
    frame.scale = std::clamp(scale, kMinHandScale, kMaxHandScale);
    frame.offset = {(a.wx - frame.scale * a.mx) / a.n, (a.wy - frame.scale * a.my) / a.n};
    frame.tolerance =
        acceptedCount_ >= kStrokesForScale ? kPositionTolerance : kSecondPositionTolerance;
    if (place == Place::Expected && a.n > 0) {
        // The scale is known only as well as the strokes accepted so far tell it: a guess from
        // one stroke's length (or dots), or a fit to strokes that span only part of the
        // character (ク of 角, 十 of 古). The farther this stroke lies from them, the more a
        // scale that is off moves where it belongs; once they span the character, it is known.
        double doubt = 1.0;
        if (fittedScale) {
            const double spread = a.mm - (a.mx * a.mx + a.my * a.my) / a.n;
            const double spanned = std::sqrt(std::max(0.0, spread) / a.n) / modelRadius_;
            doubt = std::clamp(1.0 - spanned, 0.0, 1.0);
        }
        const PenPoint anchor{a.mx / a.n, a.my / a.n};
        const PenPoint mc = centre(forms_[form].sampled[at]);
        frame.tolerance += kScaleDoubt * doubt * distance(anchor, mc) / size_;
    }
    return frame;
}

JudgeFrame StrokeJudge::frame() const {
    if (acceptedCount_ == 0 || accepted_.n <= 0)
        return {};
    const Frame learnt = frameFor(PenStroke{}, 0, 0, Place::Learnt, 0);
    return {learnt.scale, learnt.offset};
}

bool StrokeJudge::writesAwayFromModel() const {
    const JudgeFrame learnt = frame();
    const PenPoint centre{(modelTopLeft_.x + modelBottomRight_.x) / 2,
                          (modelTopLeft_.y + modelBottomRight_.y) / 2};
    const PenPoint placed = learnt.apply(centre);
    return std::hypot(placed.x - centre.x, placed.y - centre.y) > judging::kAwayShift * size_ ||
           std::abs(learnt.scale - 1.0) > judging::kAwayScale;
}

double StrokeJudge::neighbourPlace(PenPoint wc, int index, double scale, std::size_t form) const {
    const auto at = static_cast<std::size_t>(index);
    Sums near;
    for (const std::size_t j : forms_[form].neighbours[at])
        if (j < acceptedWritten_.size())
            near.add(acceptedWritten_[j], forms_[form].sampled[j]);
    if (near.n <= 0)
        return std::numeric_limits<double>::infinity();
    const double cross = near.mw - (near.mx * near.wx + near.my * near.wy) / near.n;
    const double spread = near.mm - (near.mx * near.mx + near.my * near.my) / near.n;
    const double fitted = spread > 0 ? cross / spread : scale;
    const double local =
        std::clamp(fitted, scale / (1 + kNeighbourScaleSlack), scale * (1 + kNeighbourScaleSlack));
    const PenPoint offset{(near.wx - local * near.mx) / near.n,
                          (near.wy - local * near.my) / near.n};
    const PenPoint mc = centre(forms_[form].sampled[at]);
    const double off =
        std::hypot(wc.x - (local * mc.x + offset.x), wc.y - (local * mc.y + offset.y));
    return off / (kPositionTolerance * size_ * scale);
}

StrokeMatch StrokeJudge::matchOne(const PenStroke &sampled, double writtenLength, int index,
                                  bool reversed, Place place, std::size_t form) const {
    const auto at = static_cast<std::size_t>(index);
    PenStroke w = sampled;
    if (reversed)
        std::reverse(w.begin(), w.end());
    const PenStroke &m = forms_[form].sampled[at];
    const double modelLength = forms_[form].length[at];
    const bool dot = judgedAsDot(writtenLength, index, form);
    const PenPoint wc = centre(w);
    const PenPoint mc = centre(m);
    const Frame frame = frameFor(w, writtenLength, index, place, form);
    const double scale = frame.scale;

    StrokeMatch result;
    if (place == Place::InArea) {
        // How far the whole character, at the smallest scale about this stroke, leaves the
        // square.
        const double s = kMinHandScale;
        const double left = wc.x + s * (modelTopLeft_.x - mc.x);
        const double right = wc.x + s * (modelBottomRight_.x - mc.x);
        const double top = wc.y + s * (modelTopLeft_.y - mc.y);
        const double bottom = wc.y + s * (modelBottomRight_.y - mc.y);
        const double out = std::max({areaTopLeft_.x - left, right - areaBottomRight_.x,
                                     areaTopLeft_.y - top, bottom - areaBottomRight_.y, 0.0});
        result.position = out / (frame.tolerance * size_);
    } else {
        const double off = std::hypot(wc.x - (scale * mc.x + frame.offset.x),
                                      wc.y - (scale * mc.y + frame.offset.y));
        result.position = off / (frame.tolerance * size_ * scale);
        // The stroke that comes next may also be in its place by the written strokes next to it.
        if (place == Place::Expected && result.position > 1.0)
            result.position = std::min(result.position, neighbourPlace(wc, index, scale, form));
    }

    // Form, in the model's units, the written stroke brought to the model's length.
    const double localLength = writtenLength / scale;
    const double stretch = dot || localLength <= 0 ? 1.0
                                                   : std::clamp(modelLength / localLength,
                                                                kShapeMinStretch, kShapeMaxStretch);
    const double toModel = stretch / scale;
    const double reach = std::max(modelLength, kShapeFloor * size_);
    const auto compare = [&](bool flipped) {
        double deviation = 0;
        double ends = 0;
        const std::size_t n = w.size();
        for (std::size_t i = 0; i < n; ++i) {
            const PenPoint &p = w[flipped ? n - 1 - i : i];
            const double offset = distance({(p.x - wc.x) * toModel, (p.y - wc.y) * toModel},
                                           {m[i].x - mc.x, m[i].y - mc.y});
            deviation += offset;
            if (i == 0 || i + 1 == n)
                ends = std::max(ends, offset);
        }
        return std::pair{deviation / static_cast<double>(n) / (kShapeTolerance * reach),
                         ends / (kEndTolerance * reach)};
    };
    std::tie(result.shape, result.ends) = compare(false);
    // A dot may be written either way.
    if (dot) {
        const auto [shape, ends] = compare(true);
        if (std::max(shape, ends) < std::max(result.shape, result.ends))
            std::tie(result.shape, result.ends) = std::pair{shape, ends};
        result.length = localLength / (kMaxWrittenDotLength * size_);
    } else {
        result.direction = (1.0 - directionAgreement(w, m)) / (1.0 - kMinDirectionAgreement);
        const double ratio = localLength / modelLength;
        const bool modelSize = place == Place::AsModelSized;
        result.length = ratio >= 1.0
                            ? ratio / (modelSize ? kFirstAsModelMaxLength : kMaxLengthRatio)
                            : (modelSize ? kFirstAsModelMinLength : kMinLengthRatio) / ratio;
    }
    return result;
}

Verdict StrokeJudge::judge(const PenStroke &written) {
    Verdict verdict;
    verdict.expected = expected_;
    if (done() || written.empty())
        return verdict;
    const int k = expected_ - 1;
    const bool first = acceptedCount_ == 0;
    const Place place = first ? Place::InArea : Place::Expected;
    const Prepared prepared = prepare(written);
    std::size_t best = 0, bestForm = 0;
    const StrokeMatch forwardMatch = matchPrepared(prepared, k, false, place, &best, &bestForm);
    const double forward = forwardMatch.cost();
    // Written from its end, the expected stroke may still fit better than any other: then it is
    // that stroke reversed, not another stroke.
    const double backward = matchPrepared(prepared, k, true, place).cost();
    const double eitherWay = std::min(forward, backward);

    // The stroke that fits best of the others: a later one is a wrong order, an earlier one a
    // stroke written again. Before any stroke is accepted the place is free, so form alone
    // cannot tell 三's strokes apart: there another stroke counts only where the model has it,
    // as long as the model has it, and only when the expected stroke does not fit there.
    const Place otherPlace = first ? Place::AsModelSized : Place::Learnt;
    int other = -1;
    double otherCost = std::numeric_limits<double>::max();
    for (int j = first ? k + 1 : 0; j < strokeCount(); ++j) {
        if (j == k)
            continue;
        const double cost = matchPrepared(prepared, j, false, otherPlace).cost();
        if (cost < otherCost) {
            otherCost = cost;
            other = j;
        }
    }
    bool otherFits = other >= 0 && otherCost <= 1.0;
    bool clearlyOther = otherFits && otherCost < kOrderMargin * backward &&
                        (first ? !matchPrepared(prepared, k, false, Place::AsModel).fits()
                               : otherCost < kOrderMargin * forward);
    if (first && !clearlyOther) {
        // Anywhere in the square, a later stroke whose form fits clearly better.
        for (int j = k + 1; j < strokeCount(); ++j) {
            const double cost = matchPrepared(prepared, j, false, Place::InArea).cost();
            if (cost <= 1.0 && cost < kOrderMargin * eitherWay) {
                clearlyOther = true;
                otherFits = true;
                if (other < 0 || cost < otherCost)
                    other = j, otherCost = cost;
            }
        }
    }

    if (clearlyOther) {
        verdict.kind = other > k ? VerdictKind::Order : VerdictKind::Miss;
        verdict.looksLike = other > k ? other + 1 : 0;
    } else if (forward <= 1.0 && backward < kOrderMargin * forward) {
        // Fits either way, clearly better from its end (す's looped stroke).
        verdict.kind = VerdictKind::Reversed;
    } else if (forward <= 1.0) {
        verdict.kind = VerdictKind::Right;
    } else if (backward <= 1.0) {
        verdict.kind = VerdictKind::Reversed;
    } else if (otherFits && other > k) {
        verdict.kind = VerdictKind::Order;
        verdict.looksLike = other + 1;
    } else {
        verdict.kind = VerdictKind::Miss;
    }
    // Each stroke right, yet together clearly another character of the chart. The written line
    // that fitted (with or without a flick) is the one that counts.
    if (verdict.kind == VerdictKind::Right && expected_ == strokeCount() &&
        looksLikeRival(prepared.variants[best], bestForm))
        verdict.kind = VerdictKind::Miss;
    // Strokes of one form (三, 川, キ) cannot be told apart by the first alone while it may go
    // anywhere at any size. A teacher sees the order once the second is down: both strokes laid
    // together onto the model's first two by one scale and shift, and onto them swapped. When
    // the swapped pair lies clearly closer, stroke 2 was written first, whether this stroke
    // would be taken or refused: the first stroke is taken back and stroke 1 is expected again.
    // Only while no stroke has been refused.
    if ((verdict.kind == VerdictKind::Right || verdict.kind == VerdictKind::Miss) &&
        expected_ == 2 && acceptedCount_ == 1 && mistakes_ == 0 &&
        firstTwoSwapped(prepared.variants[best])) {
        const int mistakes = mistakes_;
        reset();
        mistakes_ = mistakes + 1;
        mistakesOnExpected_ = 1;
        verdict.kind = VerdictKind::Order;
        verdict.expected = 1;
        verdict.looksLike = 2;
        return verdict;
    }
    // After a near miss the child goes on as if the stroke were written: no wrong order.
    if (verdict.kind == VerdictKind::Order && nearMiss_) {
        verdict.kind = VerdictKind::Miss;
        verdict.looksLike = 0;
    }
    if (verdict.kind == VerdictKind::Miss) {
        const StrokeMatch &f = forwardMatch;
        const auto failsMost = [&f](double term) { return term > 1.0 && term >= f.cost() - 1e-9; };
        const double modelLength = forms_[bestForm].length[static_cast<std::size_t>(k)];
        if (failsMost(f.length) && prepared.lengths[0] < modelLength)
            verdict.hint = VerdictHint::Bigger;
        else if (failsMost(f.position))
            verdict.hint = VerdictHint::StartHere;
    }

    if (verdict.kind == VerdictKind::Right) {
        // The written line and the model's form that fitted join the frame.
        const auto at = static_cast<std::size_t>(k);
        const Form &form = forms_[bestForm];
        if (first)
            firstScale_ = judgedAsDot(prepared.lengths[best], k, bestForm) || form.length[at] <= 0
                              ? 0
                              : prepared.lengths[best] / form.length[at];
        accepted_.add(prepared.variants[best], form.sampled[at]);
        acceptedWritten_.push_back(prepared.variants[best]);
        otherFormStrokes_ += bestForm > 0 ? 1 : 0;
        ++acceptedCount_;
        ++expected_;
        mistakesOnExpected_ = 0;
        nearMiss_ = false;
    } else {
        ++mistakes_;
        ++mistakesOnExpected_;
        nearMiss_ = verdict.kind == VerdictKind::Miss && forward <= kNearMissCost;
    }
    return verdict;
}

} // namespace fudemaru
