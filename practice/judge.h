#pragma once

#include "base/geometry.h"
#include "strokes/stroke_table.h"

#include <string>
#include <vector>

namespace fudemaru {

// A point in the chart canvas's twips (after fitting on the block-print charts).
using PenPoint = Point;

// One stroke as a line through its points, in order of writing.
using PenStroke = Polyline;

// The strokes of a character as the animation draws them: a kind-1 entry starts a stroke, the
// kind-2 entries after it continue it; every other kind is left out. Semi-cursive tables give
// their brush's centre line.
std::vector<PenStroke> modelStrokes(const StrokeTable &table);

enum class VerdictKind {
    Right,    // the expected stroke
    Order,    // looks like a later stroke
    Reversed, // the expected stroke, written from its end
    Miss,     // not like the expected stroke
};

struct Verdict {
    VerdictKind kind = VerdictKind::Miss;
    int expected = 1;  // 1-based number of the stroke that was expected
    int looksLike = 0; // Order: the 1-based number of the stroke it looks like
};

// The verdict as the judge tool prints it: "ok K", "order K M", "reversed K" or "miss K".
std::string verdictLine(const Verdict &verdict);

// How well one written stroke matches one model stroke; each term is 1 at its tolerance.
struct StrokeMatch {
    double position = 0;
    double shape = 0;
    double ends = 0;
    double direction = 0;
    double length = 0;
    // The largest term: the stroke fits when it is at most 1.
    double cost() const;
    bool fits() const { return cost() <= 1.0; }
};

// Where and how big the child writes: written = scale * model + offset, in twips.
struct JudgeFrame {
    double scale = 1.0;
    PenPoint offset;
    PenPoint apply(PenPoint model) const {
        return {scale * model.x + offset.x, scale * model.y + offset.y};
    }
};

// Judges written strokes one by one against a character's model strokes. It expects stroke K
// until K is written right, learns where and how big the child writes from the strokes it
// accepted, and counts the mistakes of the character.
class StrokeJudge {
public:
    explicit StrokeJudge(std::vector<PenStroke> model);

    // The verdict on `written` (at least one point, canvas twips); advances on Right.
    Verdict judge(const PenStroke &written);
    // Forgets everything written: stroke 1 is expected again, no mistakes.
    void reset();

    int strokeCount() const { return static_cast<int>(model_.size()); }
    // 1-based number of the stroke expected next; strokeCount() + 1 once done.
    int expected() const { return expected_; }
    bool done() const { return expected_ > strokeCount(); }
    // Mistakes on this character so far, and on the stroke now expected.
    int mistakes() const { return mistakes_; }
    int mistakesOnExpected() const { return mistakesOnExpected_; }
    // Size the tolerances scale with, in twips.
    double size() const { return size_; }
    const std::vector<PenStroke> &model() const { return model_; }
    // The frame learnt from the strokes accepted so far (identity before the first).
    JudgeFrame frame() const { return {scale_, offset_}; }

    // Written stroke against model stroke `index` (0-based), in the frame learnt so far.
    StrokeMatch match(const PenStroke &written, int index, bool reversed = false) const;

private:
    void learnFrame();

    std::vector<PenStroke> model_;
    std::vector<PenStroke> modelSampled_;
    std::vector<double> modelLength_;
    double size_ = 0;
    int expected_ = 1;
    int mistakes_ = 0;
    int mistakesOnExpected_ = 0;
    // Written = scale * model + offset, from the strokes accepted so far.
    double scale_ = 1.0;
    PenPoint offset_;
    std::vector<std::pair<PenStroke, PenStroke>> accepted_; // (written, model), resampled
};

} // namespace fudemaru
