// SPDX-License-Identifier: MIT
// fudemaru-judge-bench: how the stroke judge fares on strokes written with the distortions of a
// child's hand. Run it where DATA/ is. It takes every character of the five charts, writes its
// own model strokes with a shifted and scaled whole, strokes shifted and turned a little, wobble,
// uneven point spacing and ends that over- or undershoot, and counts the verdicts:
//
//   right order accepted    strokes written in order, judged right at the first try
//   backwards caught        strokes written from their end (start and end over a fifth of the
//                           character apart), not judged right
//   first two swapped       stroke 2 written first (their centres over a fifth apart), not right
//   other character         another character of the chart with as many strokes written whole,
//                           not accepted stroke for stroke
//   time per stroke         wall time of one verdict
//
//   fudemaru-judge-bench [--repeats N] [--seed S] [--list]  (--list names the pairs accepted whole)
#include "practice/judge.h"
#include "screens/charts.h"
#include "screens/chart_session.h"
#include "screens/screen_profile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace fudemaru;

namespace {

struct Character {
    ScreenId screen;
    std::string name;
    std::vector<PenStroke> strokes;
};

// One child's way of writing one character: the whole placed and sized, then every stroke.
class Hand {
public:
    Hand(std::mt19937 &random, const std::vector<PenStroke> &model, double size)
        : random_(random), size_(size) {
        double minX = 1e18, minY = 1e18, maxX = -1e18, maxY = -1e18;
        for (const PenStroke &s : model)
            for (const PenPoint &p : s) {
                minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
            }
        centre_ = {(minX + maxX) / 2, (minY + maxY) / 2};
        scale_ = uniform(0.85, 1.15);
        const double angle = uniform(0, 2 * M_PI);
        const double shift = uniform(0, 0.15) * size;
        shift_ = {shift * std::cos(angle), shift * std::sin(angle)};
    }

    // The model stroke as this hand writes it, from its end when `backwards`.
    PenStroke write(PenStroke stroke, bool backwards) {
        if (backwards)
            std::reverse(stroke.begin(), stroke.end());
        const double length = polylineLength(stroke);
        // Ends that over- or undershoot, by up to a tenth of the stroke.
        const double startMove = uniform(-0.1, 0.1) * length;
        const double endMove = uniform(-0.1, 0.1) * length;
        const double from = std::max(0.0, -startMove);
        const double to = length + std::min(endMove, 0.0);
        std::vector<PenPoint> path;
        if (stroke.size() >= 2 && length > 0) {
            if (startMove > 0)
                path.push_back(extend(stroke[0], stroke[1], startMove));
            // Uneven spacing: points every 0.6 % to 3.4 % of the character along the way.
            for (double at = from; at < to; at += uniform(0.006, 0.034) * size_)
                path.push_back(pointAt(stroke, at));
            path.push_back(pointAt(stroke, to));
            if (endMove > 0)
                path.push_back(
                    extend(stroke[stroke.size() - 1], stroke[stroke.size() - 2], endMove));
        } else {
            path = {stroke.front(), stroke.front()};
        }
        // Wobble across the stroke's way, and a little jitter.
        const double amplitude = uniform(0, 0.015) * size_;
        const double cycles = uniform(1, 3);
        const double phase = uniform(0, 2 * M_PI);
        for (std::size_t i = 0; i < path.size(); ++i) {
            const double t = path.size() > 1 ? double(i) / double(path.size() - 1) : 0;
            const double wobble = amplitude * std::sin(2 * M_PI * cycles * t + phase);
            path[i].x += wobble * 0.7 + uniform(-0.004, 0.004) * size_;
            path[i].y += wobble * 0.7 + uniform(-0.004, 0.004) * size_;
        }
        // The stroke turned by up to 10 degrees about its centre and moved a little.
        PenPoint c{};
        for (const PenPoint &p : path)
            c.x += p.x / double(path.size()), c.y += p.y / double(path.size());
        const double turn = uniform(-10, 10) * M_PI / 180;
        const PenPoint move{uniform(-0.04, 0.04) * size_, uniform(-0.04, 0.04) * size_};
        for (PenPoint &p : path) {
            const double dx = p.x - c.x, dy = p.y - c.y;
            p = {c.x + dx * std::cos(turn) - dy * std::sin(turn) + move.x,
                 c.y + dx * std::sin(turn) + dy * std::cos(turn) + move.y};
            // The whole character's place and size.
            p = {centre_.x + (p.x - centre_.x) * scale_ + shift_.x,
                 centre_.y + (p.y - centre_.y) * scale_ + shift_.y};
        }
        return path;
    }

private:
    double uniform(double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(random_);
    }
    static PenPoint extend(PenPoint end, PenPoint inner, double by) {
        const double d = std::hypot(end.x - inner.x, end.y - inner.y);
        if (d <= 0)
            return end;
        return {end.x + (end.x - inner.x) / d * by, end.y + (end.y - inner.y) / d * by};
    }
    static PenPoint pointAt(const PenStroke &s, double at) {
        for (std::size_t i = 1; i < s.size(); ++i) {
            const double d = std::hypot(s[i].x - s[i - 1].x, s[i].y - s[i - 1].y);
            if (at <= d || i + 1 == s.size()) {
                const double t = d > 0 ? std::clamp(at / d, 0.0, 1.0) : 0;
                return {s[i - 1].x + (s[i].x - s[i - 1].x) * t,
                        s[i - 1].y + (s[i].y - s[i - 1].y) * t};
            }
            at -= d;
        }
        return s.back();
    }

    std::mt19937 &random_;
    double size_;
    PenPoint centre_;
    PenPoint shift_;
    double scale_ = 1;
};

struct Tally {
    long cases = 0;
    long hits = 0;
    long exact = 0; // the specific verdict (reversed, order)
    void add(bool hit, bool precise = false) {
        ++cases;
        hits += hit;
        exact += precise;
    }
    double percent() const { return cases ? 100.0 * double(hits) / double(cases) : 0; }
    double exactPercent() const { return cases ? 100.0 * double(exact) / double(cases) : 0; }
};

double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

struct Clock {
    double seconds = 0;
    long verdicts = 0;
    double worst = 0;
    std::vector<double> each;
    Verdict judge(StrokeJudge &judge, const PenStroke &stroke) {
        // Processor time of this thread: on a shared machine the wall clock also counts the
        // time slices other programs took meanwhile.
        const double start = threadSeconds();
        const Verdict v = judge.judge(stroke);
        const double s = threadSeconds() - start;
        seconds += s;
        worst = std::max(worst, s);
        each.push_back(s);
        ++verdicts;
        return v;
    }
};

// Writes strokes 1..count right (a rejected stroke is written again, up to five times); false
// when one would not be accepted.
bool writeRight(StrokeJudge &judge, Hand &hand, const std::vector<PenStroke> &model, int count,
                Clock &clock, Tally *firstTry) {
    for (int k = 0; k < count; ++k) {
        bool accepted = false;
        for (int attempt = 0; attempt < 5 && !accepted; ++attempt) {
            accepted = clock.judge(judge, hand.write(model[k], false)).kind == VerdictKind::Right;
            if (attempt == 0 && firstTry)
                firstTry->add(accepted);
        }
        if (!accepted)
            return false;
    }
    return true;
}

PenPoint centreOf(const PenStroke &s) {
    const PenStroke r = resampleEvenly(s, 32);
    PenPoint c{};
    for (const PenPoint &p : r)
        c.x += p.x / 32, c.y += p.y / 32;
    return c;
}

} // namespace

int main(int argc, char **argv) {
    int repeats = 3;
    unsigned seed = 1;
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--list")
            list = true;
        else if (i + 1 == argc)
            break;
        else if (option == "--repeats")
            repeats = std::max(1, std::atoi(argv[i + 1]));
        else if (option == "--seed")
            seed = static_cast<unsigned>(std::atoi(argv[i + 1]));
        if (option == "--repeats" || option == "--seed")
            ++i;
    }

    std::vector<Character> characters;
    for (ChartId chart : kAllCharts) {
        const ScreenProfile *profile = nullptr;
        for (ScreenId id : {ScreenId::Hiragana, ScreenId::Kanji1, ScreenId::Kanji2,
                            ScreenId::GyoshoHiragana, ScreenId::GyoshoKatakana})
            if (screenProfile(id).chart == chart)
                profile = &screenProfile(id);
        ChartSession session(*profile, "");
        for (const CharButton &button : chartButtons(chart)) {
            const PipelineResult loaded = session.click(button.caption);
            if (!loaded.ok) {
                std::fprintf(stderr, "%s\n", loaded.error.c_str());
                return 1;
            }
            characters.push_back({profile->id, button.caption, modelStrokes(session.table())});
        }
    }

    std::mt19937 random(seed);
    std::map<std::string, Tally> accepted; // by family
    Tally reversed, swapped, other, acceptedAll;
    Clock clock;
    long abandoned = 0;
    for (int r = 0; r < repeats; ++r) {
        for (std::size_t c = 0; c < characters.size(); ++c) {
            const Character &ch = characters[c];
            const auto &model = ch.strokes;
            const int n = static_cast<int>(model.size());
            const bool semi =
                ch.screen == ScreenId::GyoshoHiragana || ch.screen == ScreenId::GyoshoKatakana;
            Tally &family = accepted[semi ? "semi-cursive" : "block print"];
            {
                StrokeJudge judge(model);
                Hand hand(random, model, judge.size());
                Tally mine;
                if (!writeRight(judge, hand, model, n, clock, &mine))
                    ++abandoned;
                family.cases += mine.cases, family.hits += mine.hits;
                acceptedAll.cases += mine.cases, acceptedAll.hits += mine.hits;
            }
            for (int k = 0; k < n; ++k) {
                StrokeJudge judge(model);
                if (std::hypot(model[k].front().x - model[k].back().x,
                               model[k].front().y - model[k].back().y) <= judge.size() / 5)
                    continue;
                Hand hand(random, model, judge.size());
                if (!writeRight(judge, hand, model, k, clock, nullptr))
                    continue;
                const Verdict v = clock.judge(judge, hand.write(model[k], true));
                reversed.add(v.kind != VerdictKind::Right, v.kind == VerdictKind::Reversed);
            }
            if (n >= 2) {
                StrokeJudge judge(model);
                const PenPoint a = centreOf(model[0]), b = centreOf(model[1]);
                if (std::hypot(a.x - b.x, a.y - b.y) > judge.size() / 5) {
                    Hand hand(random, model, judge.size());
                    const Verdict v = clock.judge(judge, hand.write(model[1], false));
                    swapped.add(v.kind != VerdictKind::Right,
                                v.kind == VerdictKind::Order && v.looksLike == 2);
                }
            }
            // Another character of the same chart with as many strokes, the nearest in the chart.
            for (std::size_t d = 1; d < characters.size(); ++d) {
                const Character &o = characters[(c + d) % characters.size()];
                if (o.screen != ch.screen || o.strokes.size() != model.size() || o.name == ch.name)
                    continue;
                StrokeJudge judge(model);
                Hand hand(random, o.strokes, judge.size());
                bool whole = true;
                for (const PenStroke &s : o.strokes)
                    whole = whole &&
                            clock.judge(judge, hand.write(s, false)).kind == VerdictKind::Right;
                other.add(!whole);
                if (whole && list)
                    std::printf("accepted whole: %s written for %s\n", o.name.c_str(),
                                ch.name.c_str());
                break;
            }
        }
    }

    std::printf("characters %zu, repeats %d, seed %u\n", characters.size(), repeats, seed);
    std::printf("right order accepted at the first try   %6.2f %%  (%ld strokes)\n",
                acceptedAll.percent(), acceptedAll.cases);
    for (const auto &[name, t] : accepted)
        std::printf("  %-38s %6.2f %%  (%ld strokes)\n", name.c_str(), t.percent(), t.cases);
    std::printf("  characters not finished in 5 tries    %ld\n", abandoned);
    std::printf(
        "backwards caught                        %6.2f %%  (%ld strokes; as reversed %.2f %%)\n",
        reversed.percent(), reversed.cases, reversed.exactPercent());
    std::printf("first two swapped caught                %6.2f %%  (%ld characters; as order 1 2 "
                "%.2f %%)\n",
                swapped.percent(), swapped.cases, swapped.exactPercent());
    std::printf("other character not accepted whole      %6.2f %%  (%ld pairs)\n", other.percent(),
                other.cases);
    std::sort(clock.each.begin(), clock.each.end());
    const double p99 = clock.each.empty() ? 0 : clock.each[clock.each.size() * 99 / 100];
    std::printf("time per stroke (processor time)        mean %.1f us, p99 %.1f us, worst %.1f us "
                "(%ld verdicts)\n",
                1e6 * clock.seconds / double(std::max(clock.verdicts, 1L)), 1e6 * p99,
                1e6 * clock.worst, clock.verdicts);
    return 0;
}
