// SPDX-License-Identifier: MIT
#include "benchmarks/judge_hands.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace fudemaru::bench {

double Box::side() const {
    return std::max(right - left, bottom - top);
}

Box boxOf(const std::vector<PenStroke> &strokes) {
    Box b{1e18, 1e18, -1e18, -1e18};
    for (const PenStroke &s : strokes)
        for (const PenPoint &p : s) {
            b.left = std::min(b.left, p.x), b.right = std::max(b.right, p.x);
            b.top = std::min(b.top, p.y), b.bottom = std::max(b.bottom, p.y);
        }
    return b;
}

namespace {

double uniform(std::mt19937 &random, double a, double b) {
    return std::uniform_real_distribution<double>(a, b)(random);
}

bool chance(std::mt19937 &random, double p) {
    return uniform(random, 0, 1) < p;
}

PenPoint extend(PenPoint end, PenPoint inner, double by) {
    const double d = std::hypot(end.x - inner.x, end.y - inner.y);
    if (d <= 0)
        return end;
    return {end.x + (end.x - inner.x) / d * by, end.y + (end.y - inner.y) / d * by};
}

// Character size as the judge takes it.
double judgeSize(const std::vector<PenStroke> &model) {
    return StrokeJudge(model).size();
}

// Places a character's strokes: scaled by `scale` and turned by `turn` about the model box's
// centre, then moved by `shift`.
struct Placement {
    PenPoint centre;
    double scale = 1;
    double turn = 0;
    PenPoint shift;
    PenPoint apply(PenPoint p) const {
        const double dx = (p.x - centre.x) * scale, dy = (p.y - centre.y) * scale;
        return {centre.x + dx * std::cos(turn) - dy * std::sin(turn) + shift.x,
                centre.y + dx * std::sin(turn) + dy * std::cos(turn) + shift.y};
    }
};

// What the hands that write our model strokes share: their randomness, the model and its size,
// the placing of the whole character, and a path along a stroke with moved ends.
class ModelHand : public Writer {
protected:
    void start(const BenchCharacter &character, std::mt19937 &random) {
        random_ = &random;
        model_ = &character.strokes;
        size_ = judgeSize(character.strokes);
        place_ = {};
        place_.centre = boxOf(character.strokes).centre();
    }
    double u(double a, double b) { return uniform(*random_, a, b); }
    // Points along `stroke` every `spacing()` twips, its start moved back (positive) or on by
    // `startMove`, its end on (positive) or back by `endMove`.
    template <typename Spacing>
    static PenStroke alongWithEnds(const PenStroke &stroke, double startMove, double endMove,
                                   Spacing spacing) {
        const double length = polylineLength(stroke);
        const double from = std::max(0.0, -startMove);
        const double to = length + std::min(endMove, 0.0);
        PenStroke path;
        if (startMove > 0)
            path.push_back(extend(stroke[0], stroke[1], startMove));
        for (double at = from; at < to; at += spacing())
            path.push_back(pointAtLength(stroke, at));
        path.push_back(pointAtLength(stroke, to));
        if (endMove > 0)
            path.push_back(extend(stroke[stroke.size() - 1], stroke[stroke.size() - 2], endMove));
        return path;
    }

    std::mt19937 *random_ = nullptr;
    const std::vector<PenStroke> *model_ = nullptr;
    double size_ = 1;
    Placement place_;
};

// The bench's distortions as they always were (see judge_bench.cpp's history).
class Present : public ModelHand {
public:
    std::string name() const override { return "present distortions"; }
    bool begin(const BenchCharacter &character, std::mt19937 &random) override {
        start(character, random);
        place_.scale = u(0.85, 1.15);
        const double angle = u(0, 2 * M_PI);
        const double shift = u(0, 0.15) * size_;
        place_.shift = {shift * std::cos(angle), shift * std::sin(angle)};
        return true;
    }
    PenStroke write(int k, bool backwards) override {
        PenStroke stroke = (*model_)[static_cast<std::size_t>(k)];
        if (backwards)
            std::reverse(stroke.begin(), stroke.end());
        const double length = polylineLength(stroke);
        const double startMove = u(-0.1, 0.1) * length;
        const double endMove = u(-0.1, 0.1) * length;
        PenStroke path;
        if (stroke.size() >= 2 && length > 0) {
            path = alongWithEnds(stroke, startMove, endMove,
                                 [this] { return u(0.006, 0.034) * size_; });
        } else {
            path = {stroke.front(), stroke.front()};
        }
        const double amplitude = u(0, 0.015) * size_;
        const double cycles = u(1, 3);
        const double phase = u(0, 2 * M_PI);
        for (std::size_t i = 0; i < path.size(); ++i) {
            const double t = path.size() > 1 ? double(i) / double(path.size() - 1) : 0;
            const double wobble = amplitude * std::sin(2 * M_PI * cycles * t + phase);
            path[i].x += wobble * 0.7 + u(-0.004, 0.004) * size_;
            path[i].y += wobble * 0.7 + u(-0.004, 0.004) * size_;
        }
        PenPoint c{};
        for (const PenPoint &p : path)
            c.x += p.x / double(path.size()), c.y += p.y / double(path.size());
        Placement own{
            c, 1, u(-10, 10) * M_PI / 180, {u(-0.04, 0.04) * size_, u(-0.04, 0.04) * size_}};
        for (PenPoint &p : path)
            p = place_.apply(own.apply(p));
        return path;
    }
};

// A child's hand: see childHand().
class Child : public ModelHand {
public:
    std::string name() const override { return "child's hand"; }
    bool begin(const BenchCharacter &character, std::mt19937 &random) override {
        start(character, random);
        const Box box = boxOf(character.strokes);
        place_.scale = u(0.5, 1.5);
        place_.turn = u(-8, 8) * M_PI / 180;
        // Anywhere the whole character stays inside the canvas (or centred when it cannot).
        const double halfW = (box.right - box.left) / 2 * place_.scale;
        const double halfH = (box.bottom - box.top) / 2 * place_.scale;
        const auto anywhere = [&](double half, double extent, double now) {
            return half * 2 >= extent ? extent / 2 - now : u(half, extent - half) - now;
        };
        place_.shift = {anywhere(halfW, character.canvasWidth, place_.centre.x),
                        anywhere(halfH, character.canvasHeight, place_.centre.y)};
        // One way of writing for the whole character.
        shaky_ = chance(random, 0.5);
        fast_ = !shaky_ && chance(random, 0.5);
        flicks_ = chance(random, 0.4);
        return true;
    }
    PenStroke write(int k, bool backwards) override {
        PenStroke stroke = (*model_)[static_cast<std::size_t>(k)];
        if (backwards)
            std::reverse(stroke.begin(), stroke.end());
        const double length = polylineLength(stroke);
        PenStroke path;
        if (length < 0.12 * size_) {
            // A dot: tapped (the pen barely moves) or dabbed short, roughly the dot's way.
            const PenPoint c = pointAtLength(stroke, length / 2);
            if (chance(*random_, 0.5)) {
                path = {c, {c.x + u(-0.004, 0.004) * size_, c.y + u(-0.004, 0.004) * size_}};
            } else {
                const double dx = stroke.back().x - stroke.front().x;
                const double dy = stroke.back().y - stroke.front().y;
                const double angle = std::atan2(dy, dx) + u(-0.5, 0.5);
                const double reach = u(0.02, 0.05) * size_;
                for (int i = 0; i <= 4; ++i) {
                    const double t = i / 4.0 - 0.5;
                    path.push_back(
                        {c.x + std::cos(angle) * reach * t, c.y + std::sin(angle) * reach * t});
                }
            }
        } else {
            // Slow and shaky: dense points, a tremor of ±0.75 % of the size; fast: few points
            // and ends that overshoot; else in between.
            const double spacing = shaky_ ? 0.004 : fast_ ? u(0.04, 0.07) : u(0.01, 0.03);
            // Over- and undershooting ends, by a share of the stroke but never much more than
            // a pen's flourish on the character.
            const double reachOff = std::min(length, 0.6 * size_);
            const double startMove = u(-0.08, fast_ ? 0.12 : 0.06) * reachOff;
            const double endMove = u(-0.08, fast_ ? 0.15 : 0.08) * reachOff;
            path = alongWithEnds(stroke, startMove, endMove,
                                 [this, spacing] { return spacing * size_; });
            const double tremor = shaky_ ? 0.0075 : 0.003;
            for (PenPoint &p : path)
                p = {p.x + u(-tremor, tremor) * size_, p.y + u(-tremor, tremor) * size_};
            // A short flick off the end, 8 % of the size, anywhere but straight back.
            if (flicks_ && chance(*random_, 0.5) && path.size() >= 2) {
                const PenPoint end = path.back();
                const PenPoint before = path[path.size() - 2];
                const double heading = std::atan2(end.y - before.y, end.x - before.x);
                const double angle = heading + u(-2.3, 2.3);
                const double reach = 0.08 * size_;
                for (int i = 1; i <= 3; ++i)
                    path.push_back({end.x + std::cos(angle) * reach * i / 3,
                                    end.y + std::sin(angle) * reach * i / 3});
            }
            // Each stroke a little off its place and turn.
            PenPoint c = pointAtLength(stroke, length / 2);
            const Placement own{c,
                                u(0.9, 1.1),
                                u(-6, 6) * M_PI / 180,
                                {u(-0.04, 0.04) * size_, u(-0.04, 0.04) * size_}};
            for (PenPoint &p : path)
                p = own.apply(p);
        }
        for (PenPoint &p : path)
            p = place_.apply(p);
        return path;
    }

private:
    bool shaky_ = false;
    bool fast_ = false;
    bool flicks_ = false;
};

// Key points of a stroke: Douglas–Peucker within `tolerance`.
void keyPoints(const PenStroke &line, std::size_t a, std::size_t b, double tolerance,
               std::vector<std::size_t> &out) {
    double worst = 0;
    std::size_t at = a;
    for (std::size_t i = a + 1; i < b; ++i) {
        const double d = distanceToSegment(line[i], line[a], line[b]);
        if (d > worst)
            worst = d, at = i;
    }
    if (worst > tolerance) {
        keyPoints(line, a, at, tolerance, out);
        keyPoints(line, at, b, tolerance, out);
    } else {
        out.push_back(b);
    }
}

double normalCdf(double z) {
    return 0.5 * std::erfc(-z / std::sqrt(2.0));
}

// A synthetic writer: see lognormalWriter().
class Lognormal : public Writer {
public:
    std::string name() const override { return "lognormal writer"; }
    bool begin(const BenchCharacter &character, std::mt19937 &random) override {
        random_ = &random;
        model_ = &character.strokes;
        size_ = judgeSize(character.strokes);
        const Box box = boxOf(character.strokes);
        centre_ = box.centre();
        // This writer's proportions, slant and size, and how it moves.
        scaleX_ = u(0.8, 1.2);
        scaleY_ = u(0.8, 1.2);
        shear_ = u(-0.15, 0.15);
        shift_ = {u(-0.15, 0.15) * size_, u(-0.15, 0.15) * size_};
        overlap_ = u(0.25, 0.6);
        bend_ = u(0.0, 0.5);
        sigma_ = u(0.2, 0.35);
        hooks_ = u(0, 0.5);
        sweeps_ = u(0, 0.5);
        return true;
    }
    PenStroke write(int k, bool backwards) override {
        const PenStroke &model = (*model_)[static_cast<std::size_t>(k)];
        std::vector<PenPoint> keys;
        if (model.size() >= 2 && polylineLength(model) > 0) {
            std::vector<std::size_t> at{0};
            keyPoints(model, 0, model.size() - 1, 0.03 * size_, at);
            for (std::size_t i : at)
                keys.push_back(place(model[i]));
        } else {
            keys = {place(model.front()), place(model.front())};
        }
        if (backwards)
            std::reverse(keys.begin(), keys.end());
        // Key points a little off, the writer's own way.
        for (std::size_t i = 0; i < keys.size(); ++i)
            keys[i] = {keys[i].x + u(-0.025, 0.025) * size_, keys[i].y + u(-0.025, 0.025) * size_};
        const double total = [&] {
            double t = 0;
            for (std::size_t i = 1; i < keys.size(); ++i)
                t += std::hypot(keys[i].x - keys[i - 1].x, keys[i].y - keys[i - 1].y);
            return t;
        }();
        const bool dot = total < 0.12 * size_;
        // A long sweep: the last movement carried on further.
        if (!dot && keys.size() >= 2 && chance(*random_, sweeps_))
            keys.back() =
                extend(keys.back(), keys[keys.size() - 2],
                       u(0.1, 0.25) * std::hypot(keys.back().x - keys[keys.size() - 2].x,
                                                 keys.back().y - keys[keys.size() - 2].y));
        struct Pulse {
            PenPoint move;
            double start, mu, sigma, bend;
        };
        std::vector<Pulse> pulses;
        double t0 = 0;
        for (std::size_t i = 1; i < keys.size(); ++i) {
            const PenPoint move{keys[i].x - keys[i - 1].x, keys[i].y - keys[i - 1].y};
            const double duration = 0.15 + 0.5 * std::sqrt(std::hypot(move.x, move.y) / size_);
            pulses.push_back({move, t0, std::log(duration / 2), sigma_ * u(0.85, 1.15),
                              dot ? 0 : u(-bend_, bend_)});
            t0 += duration * (1 - overlap_);
        }
        // A short hook at the end: a small quick pulse turned away.
        if (!dot && pulses.size() >= 1 && chance(*random_, hooks_)) {
            const PenPoint last = pulses.back().move;
            const double heading = std::atan2(last.y, last.x) + (chance(*random_, 0.5) ? 2 : -2);
            const double reach = u(0.03, 0.07) * size_;
            pulses.push_back({{std::cos(heading) * reach, std::sin(heading) * reach},
                              t0 + 0.05,
                              std::log(0.06),
                              0.25,
                              0});
        }
        double end = 0;
        for (const Pulse &p : pulses)
            end = std::max(end, p.start + std::exp(p.mu + 3 * p.sigma));
        // Sampled at a steady rate as a tablet does: slow parts get dense points.
        PenStroke path;
        const int samples = std::clamp(static_cast<int>(end / 0.008), 8, 400);
        for (int s = 0; s <= samples; ++s) {
            const double t = end * s / samples;
            PenPoint p = keys.front();
            for (const Pulse &pulse : pulses) {
                if (t <= pulse.start)
                    continue;
                const double done = normalCdf((std::log(t - pulse.start) - pulse.mu) / pulse.sigma);
                // Along an arc whose chord is the pulse's move, bending by `bend` radians.
                const double length = std::hypot(pulse.move.x, pulse.move.y);
                const double heading = std::atan2(pulse.move.y, pulse.move.x);
                if (std::abs(pulse.bend) < 1e-6) {
                    p.x += pulse.move.x * done, p.y += pulse.move.y * done;
                } else {
                    const double radius = length / (2 * std::sin(pulse.bend / 2));
                    const double a0 = heading - pulse.bend / 2;
                    const double a = a0 + pulse.bend * done;
                    p.x += radius * (std::sin(a) - std::sin(a0));
                    p.y += radius * (std::cos(a0) - std::cos(a));
                }
            }
            path.push_back(p);
        }
        return path;
    }

private:
    double u(double a, double b) { return uniform(*random_, a, b); }
    PenPoint place(PenPoint p) const {
        const double dx = (p.x - centre_.x) * scaleX_, dy = (p.y - centre_.y) * scaleY_;
        return {centre_.x + dx + shear_ * dy + shift_.x, centre_.y + dy + shift_.y};
    }
    std::mt19937 *random_ = nullptr;
    const std::vector<PenStroke> *model_ = nullptr;
    double size_ = 1;
    PenPoint centre_;
    double scaleX_ = 1, scaleY_ = 1, shear_ = 0;
    PenPoint shift_;
    double overlap_ = 0.4, bend_ = 0, sigma_ = 0.3, hooks_ = 0, sweeps_ = 0;
};

// A traced stroke with more than this share of its points nearer another model stroke than its
// own ran along that stroke's ink: the skeleton path took the wrong branch at a crossing.
constexpr double kAlongOtherShare = 0.75;
// ... counting only points that lie this far (share of the character's size) nearer the other:
// where two strokes meet or run close, a point is about as near to both.
constexpr double kAlongOtherMargin = 0.05;

// True when a traced stroke, laid onto the model's box, lies mostly along another model stroke
// than its own.
bool runsAlongAnother(const std::vector<PenStroke> &placed, const std::vector<PenStroke> &model,
                      double size) {
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const PenStroke even = resampleEvenly(placed[i], 24);
        int along = 0;
        for (const PenPoint &p : even) {
            const double own = distanceToPolyline(p, model[i]);
            for (std::size_t j = 0; j < model.size(); ++j)
                if (j != i && distanceToPolyline(p, model[j]) + kAlongOtherMargin * size < own) {
                    ++along;
                    break;
                }
        }
        if (along > kAlongOtherShare * static_cast<double>(even.size()))
            return true;
    }
    return false;
}

// Strokes of another source laid onto the model's box.
class Traced : public Writer {
public:
    Traced(std::string name, std::vector<std::pair<std::string, std::vector<PenStroke>>> strokes,
           bool keepAlongOther)
        : name_(std::move(name)), keepAlongOther_(keepAlongOther) {
        for (auto &[c, s] : strokes)
            strokes_[c] = std::move(s);
    }
    std::string name() const override { return name_; }
    bool begin(const BenchCharacter &character, std::mt19937 &) override {
        const auto found = strokes_.find(character.name);
        if (found == strokes_.end() || found->second.size() != character.strokes.size())
            return false;
        const Box from = boxOf(found->second);
        const Box to = boxOf(character.strokes);
        const double scale = from.side() > 0 ? to.side() / from.side() : 1;
        placed_.clear();
        for (const PenStroke &s : found->second) {
            placed_.emplace_back();
            for (const PenPoint &p : s)
                placed_.back().push_back({to.centre().x + (p.x - from.centre().x) * scale,
                                          to.centre().y + (p.y - from.centre().y) * scale});
        }
        if (runsAlongAnother(placed_, character.strokes, to.side())) {
            leftOut_.insert(character.name);
            if (!keepAlongOther_)
                return false;
        }
        return true;
    }
    std::vector<std::string> alongAnotherStroke() const override {
        return {leftOut_.begin(), leftOut_.end()};
    }
    PenStroke write(int k, bool backwards) override {
        PenStroke s = placed_[static_cast<std::size_t>(k)];
        if (backwards)
            std::reverse(s.begin(), s.end());
        return s;
    }

private:
    std::string name_;
    bool keepAlongOther_;
    std::map<std::string, std::vector<PenStroke>> strokes_;
    std::vector<PenStroke> placed_;
    std::set<std::string> leftOut_;
};

} // namespace

std::unique_ptr<Writer> presentDistortions() {
    return std::make_unique<Present>();
}
std::unique_ptr<Writer> childHand() {
    return std::make_unique<Child>();
}
std::unique_ptr<Writer> lognormalWriter() {
    return std::make_unique<Lognormal>();
}
std::unique_ptr<Writer>
tracedHand(std::string name, std::vector<std::pair<std::string, std::vector<PenStroke>>> strokes,
           bool keepAlongOther) {
    return std::make_unique<Traced>(std::move(name), std::move(strokes), keepAlongOther);
}

} // namespace fudemaru::bench
