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
    return std::max({position, shape, ends, direction, length});
}

StrokeJudge::StrokeJudge(std::vector<PenStroke> model) : model_(std::move(model)) {
    double minX = std::numeric_limits<double>::max(), minY = minX;
    double maxX = std::numeric_limits<double>::lowest(), maxY = maxX;
    for (const PenStroke &stroke : model_) {
        modelSampled_.push_back(resampleEvenly(stroke, kResamplePoints));
        modelLength_.push_back(polylineLength(stroke));
        for (const PenPoint &p : stroke) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    }
    size_ = model_.empty() ? kMinCharacterSize
                           : std::max({maxX - minX, maxY - minY, kMinCharacterSize});
}

void StrokeJudge::reset() {
    expected_ = 1;
    mistakes_ = 0;
    mistakesOnExpected_ = 0;
    scale_ = 1.0;
    offset_ = {};
    accepted_.clear();
}

StrokeMatch StrokeJudge::match(const PenStroke &written, int index, bool reversed) const {
    // Into the model's frame: undo where and how big the child writes.
    PenStroke local;
    local.reserve(written.size());
    for (const PenPoint &p : written)
        local.push_back({(p.x - offset_.x) / scale_, (p.y - offset_.y) / scale_});
    if (reversed)
        std::reverse(local.begin(), local.end());
    const PenStroke w = resampleEvenly(local, kResamplePoints);
    const PenStroke &m = modelSampled_[static_cast<std::size_t>(index)];
    const double modelLength = modelLength_[static_cast<std::size_t>(index)];
    const double writtenLength = polylineLength(local);

    StrokeMatch result;
    const PenPoint wc = centre(w);
    const PenPoint mc = centre(m);
    const double positionTolerance =
        accepted_.empty() ? kFirstPositionTolerance : kPositionTolerance;
    result.position = distance(wc, mc) / (positionTolerance * size_);

    const double reach = std::max(modelLength, kShapeFloor * size_);
    const bool dot = modelLength < kDotLength * size_;
    const auto compare = [&](bool flipped) {
        double deviation = 0;
        double ends = 0;
        const std::size_t n = w.size();
        for (std::size_t i = 0; i < n; ++i) {
            const PenPoint &p = w[flipped ? n - 1 - i : i];
            const double offset =
                distance({p.x - wc.x, p.y - wc.y}, {m[i].x - mc.x, m[i].y - mc.y});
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
    }

    if (dot) {
        result.length = writtenLength / (kMaxWrittenDotLength * size_);
    } else {
        result.direction = (1.0 - directionAgreement(w, m)) / (1.0 - kMinDirectionAgreement);
        const double ratio = writtenLength / modelLength;
        result.length = ratio >= 1.0 ? ratio / kMaxLengthRatio : kMinLengthRatio / ratio;
    }
    return result;
}

Verdict StrokeJudge::judge(const PenStroke &written) {
    Verdict verdict;
    verdict.expected = expected_;
    if (done() || written.empty())
        return verdict;
    const int k = expected_ - 1;
    const double forward = match(written, k).cost();

    int later = 0;
    double laterCost = std::numeric_limits<double>::max();
    for (int j = k + 1; j < strokeCount(); ++j) {
        const double cost = match(written, j).cost();
        if (cost < laterCost) {
            laterCost = cost;
            later = j + 1;
        }
    }
    const bool laterFits = later > 0 && laterCost <= 1.0;

    if (laterFits && laterCost < kOrderMargin * forward) {
        verdict.kind = VerdictKind::Order;
        verdict.looksLike = later;
    } else if (forward <= 1.0) {
        verdict.kind = VerdictKind::Right;
    } else if (match(written, k, true).fits()) {
        verdict.kind = VerdictKind::Reversed;
    } else if (laterFits) {
        verdict.kind = VerdictKind::Order;
        verdict.looksLike = later;
    } else {
        verdict.kind = VerdictKind::Miss;
    }

    if (verdict.kind == VerdictKind::Right) {
        accepted_.emplace_back(resampleEvenly(written, kResamplePoints),
                               modelSampled_[static_cast<std::size_t>(k)]);
        learnFrame();
        ++expected_;
        mistakesOnExpected_ = 0;
    } else {
        ++mistakes_;
        ++mistakesOnExpected_;
    }
    return verdict;
}

void StrokeJudge::learnFrame() {
    // Least squares for written = scale * model + offset over every accepted point.
    PenStroke all;
    PenStroke allModel;
    for (const auto &[w, m] : accepted_) {
        all.insert(all.end(), w.begin(), w.end());
        allModel.insert(allModel.end(), m.begin(), m.end());
    }
    const PenPoint wc = centre(all);
    const PenPoint mc = centre(allModel);
    double scale = 1.0;
    if (static_cast<int>(accepted_.size()) >= kStrokesForScale) {
        double cross = 0, spread = 0;
        for (std::size_t i = 0; i < all.size(); ++i) {
            const double mx = allModel[i].x - mc.x, my = allModel[i].y - mc.y;
            cross += mx * (all[i].x - wc.x) + my * (all[i].y - wc.y);
            spread += mx * mx + my * my;
        }
        if (spread > 0)
            scale = std::clamp(cross / spread, kMinHandScale, kMaxHandScale);
    }
    scale_ = scale;
    offset_ = {wc.x - scale * mc.x, wc.y - scale * mc.y};
}

} // namespace fudemaru
