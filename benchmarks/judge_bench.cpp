// SPDX-License-Identifier: MIT
// fudemaru-judge-bench: how the stroke judge fares on the characters of the five charts written
// by several hands. Run it where DATA/ is. First the present distortions (our own model strokes
// with a shifted and scaled whole, strokes shifted and turned a little, wobble, uneven point
// spacing and ends that over- or undershoot), as always; then, hand by hand, a child's hand, a
// synthetic writer of lognormal strokes and typefaces traced into centre lines (the Mincho face
// held out of the tuning; see judge_hands.h and font_hand.h). For each it counts:
//
//   right order accepted    strokes written in order, judged right at the first try
//   whole characters        characters finished without a refusal
//   backwards caught        strokes written from their end (start and end over a fifth of the
//                           character apart), not judged right (and told "reversed")
//   first two swapped       stroke 2 written first (their centres over a fifth apart), then
//                           stroke 1: either refused
//   other character         another character of the chart with as many strokes written whole,
//                           not accepted stroke for stroke
//   kana pairs              ろ/る, め/ぬ, ね/れ/わ, う/え written for one another, not accepted whole
//   time per stroke         processor time of one verdict
//
//   fudemaru-judge-bench [--repeats N] [--seed S] [--list] [--no-fonts] [--no-rivals]
//                        [--no-other-forms] [--refusals] [--refusal-points] [--pictures FOLDER]
//                        [--keep-along-other]
//   (--list names what was accepted whole; --no-fonts leaves the typefaces out; --no-rivals
//   judges without the chart's other characters, --no-other-forms semi-cursive kana without
//   their block-print form, as a judge that is not given them; --refusals lists every right
//   stroke refused at the first try with the term over its tolerance, the next-largest term and
//   how many of each kind (--refusal-points also prints the written strokes up to it as points
//   for a test's fixture), --pictures draws each of them into FOLDER as a PNG; neither shows the
//   held-out face's; a typeface's character with a traced stroke running mostly along another
//   stroke's ink is left out and named, or with --keep-along-other measured and named)
#include "benchmarks/font_hand.h"
#include "benchmarks/judge_hands.h"
#include "practice/judge.h"
#include "screens/chart_session.h"
#include "screens/charts.h"
#include "screens/screen_profile.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace fudemaru;

namespace {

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

// Why right strokes were refused at the first try: the term over its tolerance the most, or the
// verdict when no term was over (another stroke fitted clearly better).
std::map<std::string, long> refusedFor;

// The terms of a match, largest first.
std::vector<std::pair<double, const char *>> termsOf(const StrokeMatch &m) {
    std::vector<std::pair<double, const char *>> terms{
        {m.position, "position"},   {m.shape, "shape"},   {m.ends, "ends"},
        {m.direction, "direction"}, {m.length, "length"}, {m.turning, "turning"},
        {m.loops, "loops"}};
    std::stable_sort(terms.begin(), terms.end(),
                     [](const auto &a, const auto &b) { return a.first > b.first; });
    return terms;
}

std::string largestTerm(const StrokeMatch &m) {
    const auto terms = termsOf(m);
    return terms.front().first > 1.0 ? terms.front().second : "another stroke";
}

// A right stroke refused at the first try, as --refusals lists it and --pictures draws it.
struct Refusal {
    std::string hand, chart, character, verdict;
    int stroke = 0; // 0-based
    int screen = 0;
    StrokeMatch match;
    std::vector<PenStroke> model;
    std::vector<PenStroke> writtenBefore; // the strokes accepted before it
    PenStroke written;
};
bool keepRefusals = false;
// Measure the typefaces' characters whose traced stroke runs along another stroke's ink too.
bool keepAlongOther = false;
bool printPoints = false;
std::vector<Refusal> refusals;

// What is being written, for the refusals.
struct Writing {
    const std::string *hand = nullptr;
    const bench::BenchCharacter *character = nullptr;
};

// Writes strokes 1..count right (a rejected stroke is written again, up to five times); false
// when one would not be accepted. `clean` is cleared at a refusal.
bool writeRight(StrokeJudge &judge, bench::Writer &hand, int count, Clock &clock, Tally *firstTry,
                bool *clean = nullptr, Writing writing = {}) {
    std::vector<PenStroke> accepted;
    for (int k = 0; k < count; ++k) {
        bool right = false;
        for (int attempt = 0; attempt < 5 && !right; ++attempt) {
            const PenStroke stroke = hand.write(k, false);
            const StrokeMatch why =
                firstTry && attempt == 0 ? judge.match(stroke, k) : StrokeMatch{};
            const Verdict verdict = clock.judge(judge, stroke);
            right = verdict.kind == VerdictKind::Right;
            if (attempt == 0 && firstTry) {
                firstTry->add(right);
                if (!right)
                    ++refusedFor[largestTerm(why)];
                if (!right && keepRefusals && writing.character)
                    refusals.push_back({*writing.hand, writing.character->chart,
                                        writing.character->name, verdictLine(verdict), k,
                                        writing.character->screen, why,
                                        writing.character->strokes, accepted, stroke});
            }
            if (!right && clean)
                *clean = false;
            if (right)
                accepted.push_back(stroke);
        }
        if (!right)
            return false;
    }
    return true;
}

// Prints the refusals one a line, then counted by hand, chart and the term over the most.
void listRefusals() {
    std::map<std::string, long> counted;
    for (const Refusal &r : refusals) {
        const auto terms = termsOf(r.match);
        const std::string term = largestTerm(r.match);
        std::printf("refused\t%s\t%s\t%s\t%d\t%s\t%s %.2f\t%s %.2f\n", r.hand.c_str(),
                    r.chart.c_str(), r.character.c_str(), r.stroke + 1, r.verdict.c_str(),
                    term.c_str(), terms[0].first, terms[1].second, terms[1].first);
        ++counted[r.hand + "\t" + r.chart + "\t" + term];
        if (printPoints) {
            // The strokes accepted before it (16 points each) and the refused one (48, so that
            // a serif or a flick keeps its form), for a fixture.
            std::printf("points of screen %d\n", r.screen);
            std::vector<PenStroke> strokes = r.writtenBefore;
            strokes.push_back(r.written);
            for (std::size_t i = 0; i < strokes.size(); ++i) {
                std::printf("points\t");
                for (const PenPoint &p :
                     resampleEvenly(strokes[i], i + 1 < strokes.size() ? 16 : 48))
                    std::printf(" {%.0f, %.0f},", p.x, p.y);
                std::printf("\n");
            }
        }
    }
    for (const auto &[group, count] : counted)
        std::printf("refusals\t%s\t%ld\n", group.c_str(), count);
}

// Draws each refusal: the model in grey with the expected stroke in blue, the strokes accepted
// before in black and the refused stroke in red, each written stroke's start as a dot.
void drawRefusals(const std::filesystem::path &folder) {
    std::filesystem::create_directories(folder);
    int number = 0;
    for (const Refusal &r : refusals) {
        std::vector<PenStroke> all = r.model;
        all.insert(all.end(), r.writtenBefore.begin(), r.writtenBefore.end());
        all.push_back(r.written);
        const bench::Box box = bench::boxOf(all);
        constexpr int kSide = 400, kMargin = 30;
        const double scale = (kSide - 2 * kMargin) / std::max(box.side(), 1.0);
        const auto at = [&](PenPoint p) {
            return QPointF(kMargin + (p.x - box.left) * scale, kMargin + (p.y - box.top) * scale);
        };
        QImage image(kSide, kSide + 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto draw = [&](const PenStroke &s, QColor colour, double width, bool start) {
            painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            QPolygonF line;
            for (const PenPoint &p : s)
                line << at(p);
            painter.drawPolyline(line);
            if (start && !s.empty()) {
                painter.setBrush(colour);
                painter.drawEllipse(at(s.front()), 5, 5);
                painter.setBrush(Qt::NoBrush);
            }
        };
        for (std::size_t i = 0; i < r.model.size(); ++i)
            if (int(i) != r.stroke)
                draw(r.model[i], QColor(200, 200, 200), 6, false);
        draw(r.model[std::size_t(r.stroke)], QColor(90, 140, 255), 6, true);
        for (const PenStroke &s : r.writtenBefore)
            draw(s, Qt::black, 2, false);
        draw(r.written, Qt::red, 2, true);
        const auto terms = termsOf(r.match);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(5, kSide, kSide - 10, 40), Qt::AlignLeft | Qt::TextWordWrap,
                         QString::fromStdString(r.hand + " " + r.chart + " " + r.character +
                                                " stroke " + std::to_string(r.stroke + 1) + ": " +
                                                terms[0].second + " ") +
                             QString::number(terms[0].first, 'f', 2) + ", " + terms[1].second +
                             " " + QString::number(terms[1].first, 'f', 2));
        painter.end();
        char name[32];
        std::snprintf(name, sizeof name, "%04d.png", ++number);
        image.save(QString::fromStdString((folder / name).string()));
    }
}

PenPoint centreOf(const PenStroke &s) {
    const PenStroke r = resampleEvenly(s, 32);
    PenPoint c{};
    for (const PenPoint &p : r)
        c.x += p.x / 32, c.y += p.y / 32;
    return c;
}

// What one hand's writing earned.
struct Figures {
    std::map<std::string, Tally> accepted; // strokes at the first try, by family
    Tally acceptedAll;
    Tally clean; // characters finished without a refusal
    Tally reversed, swapped, other, pairs;
    long abandoned = 0;
    long without = 0; // characters the hand has no strokes for
};

// Characters that differ by a loop or a crossing, written for one another: (written, expected).
constexpr std::pair<const char *, const char *> kKanaPairs[] = {
    {"ろ", "る"}, {"る", "ろ"}, {"め", "ぬ"}, {"ぬ", "め"}, {"れ", "ね"},
    {"ね", "れ"}, {"れ", "わ"}, {"わ", "れ"}, {"ね", "わ"}, {"わ", "ね"},
    // They differ where the last stroke starts and ends.
    {"え", "う"}, {"う", "え"},
};

// The other characters of each screen, as the practice window gives them to its judge.
std::map<int, std::vector<std::vector<PenStroke>>> chartModels;
// The block-print model of a semi-cursive kana, by name, as the practice window gives it.
std::map<std::string, std::vector<PenStroke>> blockPrintForms;
// The characters of each screen.
std::map<int, std::set<std::string>> chartNames;

// A judge of `c` that knows the canvas the character is written on and the chart's others.
StrokeJudge judgeOf(const bench::BenchCharacter &c) {
    StrokeJudge judge(c.strokes);
    judge.setArea({0, 0}, {c.canvasWidth, c.canvasHeight});
    // On a semi-cursive chart a child may write any of its kana in block print: the others'
    // block-print forms are rivals too.
    std::vector<std::vector<PenStroke>> rivals = chartModels[c.screen];
    if (c.chart == "semi-cursive" && !chartModels[c.screen].empty())
        for (const auto &[name, form] : blockPrintForms)
            if (name != c.name && chartNames[c.screen].count(name))
                rivals.push_back(form);
    judge.setRivals(rivals);
    if (c.chart == "semi-cursive" && blockPrintForms.count(c.name))
        judge.setOtherForm(blockPrintForms[c.name]);
    return judge;
}

// A pair of kana is written this many times by a hand that writes anew each time, so that each
// pair weighs less than a point of the figure.
constexpr int kPairTries = 5;

void measure(bench::Writer &hand, const std::vector<bench::BenchCharacter> &characters,
             std::mt19937 &random, Clock &clock, bool list, bool writesAnew, Figures &f) {
    for (std::size_t c = 0; c < characters.size(); ++c) {
        const bench::BenchCharacter &ch = characters[c];
        const auto &model = ch.strokes;
        const int n = static_cast<int>(model.size());
        if (!hand.begin(ch, random)) {
            ++f.without;
            continue;
        }
        {
            StrokeJudge judge = judgeOf(ch);
            Tally mine;
            bool clean = true;
            const std::string handName = hand.name();
            if (!writeRight(judge, hand, n, clock, &mine, &clean, {&handName, &ch}))
                ++f.abandoned;
            f.clean.add(clean);
            f.accepted[ch.chart].cases += mine.cases, f.accepted[ch.chart].hits += mine.hits;
            f.acceptedAll.cases += mine.cases, f.acceptedAll.hits += mine.hits;
        }
        for (int k = 0; k < n; ++k) {
            StrokeJudge judge = judgeOf(ch);
            if (std::hypot(model[k].front().x - model[k].back().x,
                           model[k].front().y - model[k].back().y) <= judge.size() / 5)
                continue;
            hand.begin(ch, random);
            if (!writeRight(judge, hand, k, clock, nullptr))
                continue;
            const Verdict v = clock.judge(judge, hand.write(k, true));
            f.reversed.add(v.kind != VerdictKind::Right, v.kind == VerdictKind::Reversed);
            if (list && v.kind != VerdictKind::Reversed)
                std::printf("%s: backwards told %s: %s (%s)\n", hand.name().c_str(),
                            verdictLine(v).c_str(), ch.name.c_str(), ch.chart.c_str());
        }
        if (n >= 2) {
            StrokeJudge judge = judgeOf(ch);
            const PenPoint a = centreOf(model[0]), b = centreOf(model[1]);
            if (std::hypot(a.x - b.x, a.y - b.y) > judge.size() / 5) {
                hand.begin(ch, random);
                Verdict v = clock.judge(judge, hand.write(1, false));
                // Taken for stroke 1, it may still be told once stroke 1 follows it.
                if (v.kind == VerdictKind::Right)
                    v = clock.judge(judge, hand.write(0, false));
                f.swapped.add(v.kind != VerdictKind::Right,
                              v.kind == VerdictKind::Order && v.looksLike == 2);
                if (list && v.kind == VerdictKind::Right)
                    std::printf("%s: strokes 2 and 1 accepted: %s (%s)\n", hand.name().c_str(),
                                ch.name.c_str(), ch.chart.c_str());
            }
        }
        const auto writeWhole = [&](const bench::BenchCharacter &written) {
            StrokeJudge judge = judgeOf(ch);
            bool whole = true;
            for (int k = 0; k < static_cast<int>(written.strokes.size()); ++k)
                whole =
                    whole && clock.judge(judge, hand.write(k, false)).kind == VerdictKind::Right;
            return whole;
        };
        // Another character of the same chart with as many strokes, the nearest in the chart.
        for (std::size_t d = 1; d < characters.size(); ++d) {
            const bench::BenchCharacter &o = characters[(c + d) % characters.size()];
            if (o.screen != ch.screen || o.strokes.size() != model.size() || o.name == ch.name)
                continue;
            if (!hand.begin(o, random))
                break;
            const bool whole = writeWhole(o);
            f.other.add(!whole);
            if (whole && list)
                std::printf("%s: accepted whole: %s written for %s\n", hand.name().c_str(),
                            o.name.c_str(), ch.name.c_str());
            break;
        }
        for (const auto &[written, expected] : kKanaPairs) {
            if (ch.name != expected)
                continue;
            for (int t = 0; t < (writesAnew ? kPairTries : 1); ++t)
                for (const bench::BenchCharacter &o : characters)
                    if (o.screen == ch.screen && o.name == written &&
                        o.strokes.size() == model.size() && hand.begin(o, random)) {
                        const bool whole = writeWhole(o);
                        f.pairs.add(!whole);
                        if (whole && list)
                            std::printf("%s: kana accepted: %s written for %s (%s)\n",
                                        hand.name().c_str(), written, expected, ch.chart.c_str());
                    }
        }
    }
}

} // namespace

int main(int argc, char **argv) {
    int repeats = 3;
    unsigned seed = 1;
    bool list = false;
    bool fonts = true;
    bool rivals = true;
    bool otherForms = true;
    std::filesystem::path pictures;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--list")
            list = true;
        else if (option == "--no-fonts")
            fonts = false;
        else if (option == "--no-rivals")
            rivals = false;
        else if (option == "--no-other-forms")
            otherForms = false;
        else if (option == "--keep-along-other")
            keepAlongOther = true;
        else if (option == "--refusals")
            keepRefusals = true;
        else if (option == "--refusal-points")
            keepRefusals = printPoints = true;
        else if (i + 1 == argc)
            break;
        else if (option == "--repeats")
            repeats = std::max(1, std::atoi(argv[i + 1]));
        else if (option == "--seed")
            seed = static_cast<unsigned>(std::atoi(argv[i + 1]));
        else if (option == "--pictures")
            pictures = argv[i + 1], keepRefusals = true;
        if (option == "--repeats" || option == "--seed" || option == "--pictures")
            ++i;
    }
    // The typefaces are read and filled by Qt.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    std::vector<bench::BenchCharacter> characters;
    for (ChartId chart : kAllCharts) {
        const ScreenProfile *profile = nullptr;
        for (ScreenId id : {ScreenId::Hiragana, ScreenId::Kanji1, ScreenId::Kanji2,
                            ScreenId::GyoshoHiragana, ScreenId::GyoshoKatakana})
            if (screenProfile(id).chart == chart)
                profile = &screenProfile(id);
        ChartSession session(*profile, "");
        const bool semi =
            profile->id == ScreenId::GyoshoHiragana || profile->id == ScreenId::GyoshoKatakana;
        for (const CharButton &button : chartButtons(chart)) {
            const PipelineResult loaded = session.click(button.caption);
            if (!loaded.ok) {
                std::fprintf(stderr, "%s\n", loaded.error.c_str());
                return 1;
            }
            characters.push_back({semi ? "semi-cursive" : "block print",
                                  static_cast<int>(profile->id), button.caption,
                                  modelStrokes(session.table()), double(profile->animator->width),
                                  double(profile->animator->height)});
        }
    }

    for (const bench::BenchCharacter &c : characters) {
        if (rivals)
            chartModels[c.screen].push_back(c.strokes);
        chartNames[c.screen].insert(c.name);
        if (otherForms && c.screen == static_cast<int>(ScreenId::Hiragana))
            blockPrintForms[c.name] = c.strokes;
    }
    // The semi-cursive katakana's block-print forms lie beside the hiragana's, as the practice
    // window finds them; one with another stroke count is not taken.
    if (otherForms) {
        const ScreenProfile &blockPrint = screenProfile(ScreenId::Hiragana);
        ChartSession session(blockPrint, "");
        StrokeTable table(blockPrint.family);
        int found = 0, missing = 0, otherCount = 0;
        for (const bench::BenchCharacter &c : characters) {
            if (c.screen != static_cast<int>(ScreenId::GyoshoKatakana))
                continue;
            if (!session.loadTable(c.name, table)) {
                ++missing;
                continue;
            }
            std::vector<PenStroke> form = modelStrokes(table);
            if (form.size() != c.strokes.size()) {
                ++otherCount;
                continue;
            }
            blockPrintForms[c.name] = std::move(form);
            ++found;
        }
        std::printf("block-print forms of the semi-cursive katakana: %d, missing %d, another "
                    "stroke count %d\n",
                    found, missing, otherCount);
    }

    Clock clock;
    std::mt19937 random(seed);
    const std::unique_ptr<bench::Writer> present = bench::presentDistortions();
    Figures f;
    for (int r = 0; r < repeats; ++r)
        measure(*present, characters, random, clock, list, true, f);

    std::printf("characters %zu, repeats %d, seed %u\n", characters.size(), repeats, seed);
    std::printf("right order accepted at the first try   %6.2f %%  (%ld strokes)\n",
                f.acceptedAll.percent(), f.acceptedAll.cases);
    for (const auto &[name, t] : f.accepted)
        std::printf("  %-38s %6.2f %%  (%ld strokes)\n", name.c_str(), t.percent(), t.cases);
    std::printf("  characters not finished in 5 tries    %ld\n", f.abandoned);
    std::printf(
        "backwards caught                        %6.2f %%  (%ld strokes; as reversed %.2f %%)\n",
        f.reversed.percent(), f.reversed.cases, f.reversed.exactPercent());
    std::printf("first two swapped caught                %6.2f %%  (%ld characters; as order 1 2 "
                "%.2f %%)\n",
                f.swapped.percent(), f.swapped.cases, f.swapped.exactPercent());
    std::printf("other character not accepted whole      %6.2f %%  (%ld pairs)\n",
                f.other.percent(), f.other.cases);

    // The other hands, each on its own: a child's, a synthetic writer's and typefaces traced into
    // centre lines. The Mincho face is held out: the judge's tolerances were never tuned on it.
    struct Hand {
        std::unique_ptr<bench::Writer> writer;
        bool random;
        bool heldOut;
    };
    std::vector<Hand> hands;
    hands.push_back({bench::childHand(), true, false});
    hands.push_back({bench::lognormalWriter(), true, false});
    if (fonts) {
        std::vector<std::string> names;
        for (const bench::BenchCharacter &c : characters)
            if (std::find(names.begin(), names.end(), c.name) == names.end())
                names.push_back(c.name);
        const struct {
            const char *name;
            const char *file;
            bool heldOut;
        } faces[] = {
            {"typeface: IPA Gothic", "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", false},
            {"typeface: Seto (handwritten)", "/usr/share/fonts/truetype/seto/setofont.ttf", false},
            {"typeface: IPA Mincho", "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf", true},
        };
        for (const auto &face : faces) {
            const std::filesystem::path file = face.file;
            const bench::FontHandStrokes traced =
                bench::fontHandStrokes(file, names, FUDEMARU_KANJIVG_FOLDER,
                                       std::filesystem::path(FUDEMARU_JUDGE_BENCH_CACHE) /
                                           (file.stem().string() + ".txt"));
            if (!traced.error.empty()) {
                std::printf("%-30s not measured: %s\n", face.name, traced.error.c_str());
                continue;
            }
            std::printf("%-30s %zu characters traced, %d not\n", face.name,
                        traced.characters.size(), traced.untraced);
            hands.push_back({bench::tracedHand(face.name, traced.characters, keepAlongOther), false,
                             face.heldOut});
        }
    }
    std::printf("\n%-32s %9s %9s %9s %9s %9s %9s\n", "hand", "strokes", "whole", "reversed",
                "swapped", "other", "kana");
    std::printf("%-32s %9s %9s %9s %9s %9s %9s\n", "", "1st try", "chars", "told", "caught",
                "refused", "refused");
    const auto row = [](const std::string &name, const Figures &h) {
        std::printf("%-32s %8.2f%% %8.2f%% %8.2f%% %8.2f%% %8.2f%% %8.2f%%\n", name.c_str(),
                    h.acceptedAll.percent(), h.clean.percent(), h.reversed.exactPercent(),
                    h.swapped.percent(), h.other.percent(), h.pairs.percent());
    };
    const auto details = [](Figures &h) {
        std::printf("%-32s   %ld strokes, %ld characters (%ld without strokes), %ld kana pairs\n",
                    "", h.acceptedAll.cases, h.clean.cases, h.without, h.pairs.cases);
        std::printf("%-32s   block print %.2f %%, semi-cursive %.2f %% of strokes; refused for:",
                    "", h.accepted["block print"].percent(), h.accepted["semi-cursive"].percent());
        for (const auto &[term, count] : refusedFor)
            std::printf(" %s %ld", term.c_str(), count);
        std::printf("\n");
    };
    row(present->name(), f);
    details(f);
    for (Hand &hand : hands) {
        Figures h;
        refusedFor.clear();
        // The held-out face's refusals are not listed: what it misses must not steer the tuning.
        const bool keep = keepRefusals;
        keepRefusals = keepRefusals && !hand.heldOut;
        for (int r = 0; r < (hand.random ? repeats : 1); ++r)
            measure(*hand.writer, characters, random, clock, list, hand.random, h);
        keepRefusals = keep;
        row(hand.writer->name() + (hand.heldOut ? " (held out)" : ""), h);
        details(h);
        const std::vector<std::string> along = hand.writer->alongAnotherStroke();
        if (!along.empty()) {
            std::printf("%-32s   %zu characters with a traced stroke along another stroke's ink "
                        "(%s)",
                        "", along.size(), keepAlongOther ? "measured" : "left out");
            // The held-out face's are counted, not named.
            if (!hand.heldOut)
                for (const std::string &c : along)
                    std::printf(" %s", c.c_str());
            std::printf("\n");
        }
    }

    if (keepRefusals)
        listRefusals();
    if (!pictures.empty())
        drawRefusals(pictures);

    std::sort(clock.each.begin(), clock.each.end());
    const double p99 = clock.each.empty() ? 0 : clock.each[clock.each.size() * 99 / 100];
    std::printf("time per stroke (processor time)        mean %.1f us, p99 %.1f us, worst %.1f us "
                "(%ld verdicts)\n",
                1e6 * clock.seconds / double(std::max(clock.verdicts, 1L)), 1e6 * p99,
                1e6 * clock.worst, clock.verdicts);
    return 0;
}
