// SPDX-License-Identifier: MIT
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
    Order,    // looks like a later stroke; or, told at the second stroke, the first two strokes
              // were written swapped: expected 1, looksLike 2, and stroke 1 is expected again
    Reversed, // the expected stroke, written from its end
    Miss,     // not like the expected stroke
};

// What the child could do differently, when a refused stroke shows it.
enum class VerdictHint {
    None,
    Bigger,    // the stroke is far too small for the character
    StartHere, // the stroke lies away from its place in the character
};

struct Verdict {
    VerdictKind kind = VerdictKind::Miss;
    int expected = 1;  // 1-based number of the stroke that was expected
    int looksLike = 0; // Order: the 1-based number of the stroke it looks like
    VerdictHint hint = VerdictHint::None;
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
    double turning = 0;
    double loops = 0;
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
// until K is written right and counts the mistakes of the character. The child may write at half
// to one and a half times the model's size anywhere: the first stroke sets where and how big,
// and each stroke is placed by the frame fitted to it and the strokes accepted before it.
class StrokeJudge {
public:
    explicit StrokeJudge(std::vector<PenStroke> model);

    // The square the child writes in (canvas twips): the first stroke may go anywhere the whole
    // character still fits in it. Without it, the model's box with a margin of 15 % of its size.
    void setArea(PenPoint topLeft, PenPoint bottomRight);
    // Another way of writing this character with as many strokes (the block-print kana for a
    // semi-cursive one): laid onto the model's box, each stroke may also follow it. Another
    // stroke count leaves only the model.
    void setOtherForm(const std::vector<PenStroke> &form);
    // Other characters the child might write instead (the chart's others, canvas twips); those
    // with as many strokes as this one are kept. A character whose strokes, taken together, are
    // laid out clearly more like one of them than like this one is that other character: its
    // last stroke is refused.
    void setRivals(const std::vector<std::vector<PenStroke>> &rivals);
    // How far the strokes accepted so far and `last`, all laid together onto `model` (same
    // count, resampled alike) by one scale and shift, lie from it on average (written twips).
    static double arrangementDeviation(const std::vector<PenStroke> &written,
                                       const std::vector<PenStroke> &model);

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
    JudgeFrame frame() const;
    // True when the child writes clearly elsewhere or at another size than the model: the frame
    // moves the model's centre or scales it beyond what tracing over the model would.
    bool writesAwayFromModel() const;

    // Written stroke against model stroke `index` (0-based), in the frame fitted to the strokes
    // accepted so far and this one; the better of the stroke with and without a flick at its end.
    StrokeMatch match(const PenStroke &written, int index, bool reversed = false) const;

private:
    // Where and how big the child writes: written = scale * model + offset. `place` says how
    // the stroke's place is judged.
    // AsModelSized: where the model has the stroke and about as long as it is there. Expected:
    // as Learnt, for the stroke that comes next, which is given the benefit of the doubt while
    // the scale is a guess; another stroke is named as written only where it fits without it.
    enum class Place { InArea, Learnt, Expected, AsModel, AsModelSized };
    struct Frame {
        Place place = Place::AsModel;
        double scale = 1.0;
        PenPoint offset;
        double tolerance = 0;
    };
    // A model dot, or a short stroke written as a tap or a dab.
    // A form of the character: the model, or another way of writing it laid onto the model.
    struct Form {
        std::vector<PenStroke> sampled; // resampled strokes
        std::vector<double> length;
        std::vector<double> turning;
        std::vector<int> loops;
        // Per stroke, the earlier strokes it touches, crosses or lies beside (0-based).
        std::vector<std::vector<std::size_t>> neighbours;
    };
    Form formOf(const std::vector<PenStroke> &strokes) const;
    bool judgedAsDot(double writtenLength, int index, std::size_t form) const;
    Frame frameFor(const PenStroke &w, double writtenLength, int index, Place place,
                   std::size_t form) const;

    // The line at even points, smoothed over a small share of the size.
    PenStroke smoothed(const PenStroke &line) const;
    // A written stroke made ready for matching: smoothed, and the variants without a flick.
    struct Prepared {
        std::vector<PenStroke> variants; // smoothed and resampled; the whole stroke first
        std::vector<double> lengths;
        std::vector<int> loops;
        std::vector<double> turning;
    };
    Prepared prepare(const PenStroke &written) const;
    // The best match over the forms and the written line's variants; which ones, when asked.
    StrokeMatch matchPrepared(const Prepared &written, int index, bool reversed, Place place,
                              std::size_t *bestVariant = nullptr,
                              std::size_t *bestForm = nullptr) const;
    // The place of `w` (resampled, the right way round; centre `wc`) as model stroke `index` of
    // form `form`, in the frame fitted to the written strokes next to it in the model alone, its
    // scale near `scale`: 1 at the position tolerance; infinity without such strokes.
    double neighbourPlace(PenPoint wc, int index, double scale, std::size_t form) const;
    StrokeMatch matchOne(const PenStroke &sampled, double length, int index, bool reversed,
                         Place place, std::size_t form) const;

    std::vector<PenStroke> model_;
    // The model first, then another form given by setOtherForm.
    std::vector<Form> forms_;
    double size_ = 0;
    // Root mean square distance of the model's points from their centre (at least a dot's length).
    double modelRadius_ = 1.0;
    int expected_ = 1;
    int mistakes_ = 0;
    int mistakesOnExpected_ = 0;
    // Sums over the resampled points of the accepted strokes, written (w) and model (m), for the
    // least-squares frame written = scale * model + offset.
    struct Sums {
        double n = 0, wx = 0, wy = 0, mx = 0, my = 0, mw = 0, mm = 0;
        void add(const PenStroke &w, const PenStroke &m);
    };
    Sums accepted_;
    int acceptedCount_ = 0;
    // The accepted strokes as they were matched (smoothed, resampled), in order.
    std::vector<PenStroke> acceptedWritten_;
    // Resampled strokes of the other characters with as many strokes.
    std::vector<std::vector<PenStroke>> rivals_;
    // Accepted strokes that fitted the other form rather than the model.
    int otherFormStrokes_ = 0;
    // True when the strokes written, `last` the final one (fitting form `lastForm`), are laid out
    // clearly more like a rival.
    bool looksLikeRival(const PenStroke &last, std::size_t lastForm) const;
    // True when the stroke accepted first and `second`, laid together onto the model's first
    // two strokes, lie clearly closer to them swapped: stroke 2 was written first.
    bool firstTwoSwapped(const PenStroke &second) const;
    double firstScale_ = 0; // the first stroke's length over the model's; 0 for a dot
    PenPoint areaTopLeft_;
    PenPoint areaBottomRight_;
    PenPoint modelTopLeft_;
    PenPoint modelBottomRight_;
    // The last refusal of the expected stroke came close to it: the child may take it as
    // written and go on, which is then no wrong order.
    bool nearMiss_ = false;
};

} // namespace fudemaru
