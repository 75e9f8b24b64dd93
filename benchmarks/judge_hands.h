// SPDX-License-Identifier: MIT
#pragma once

// The hands fudemaru-judge-bench writes with. Each hand writes a character's strokes in its own
// way; only the first one starts from our model strokes and distorts them a little, the others
// change the strokes' form as another writer does.
#include "practice/judge.h"

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace fudemaru::bench {

struct BenchCharacter {
    std::string chart; // "block print" or "semi-cursive"
    int screen = 0;    // characters of one screen are compared with each other
    std::string name;
    std::vector<PenStroke> strokes; // the model, chart canvas twips
    double canvasWidth = 0;
    double canvasHeight = 0;
};

class Writer {
public:
    virtual ~Writer() = default;
    virtual std::string name() const = 0;
    // Starts writing `character` (placed and sized anew); false when this hand has no strokes
    // for it.
    virtual bool begin(const BenchCharacter &character, std::mt19937 &random) = 0;
    // Stroke `k` (0-based) of the character begun, from its end when `backwards`. A second call
    // for the same stroke is a new try.
    virtual PenStroke write(int k, bool backwards) = 0;
    // Characters begun whose strokes (as this hand has them) run along another stroke's ink.
    virtual std::vector<std::string> alongAnotherStroke() const { return {}; }
};

// Our model strokes with the distortions the bench always used: the whole shifted up to 15 %
// and scaled 85–115 %, each stroke turned up to ±10° and moved a little, wobble, jitter, uneven
// point spacing, ends over- or undershooting by a tenth.
std::unique_ptr<Writer> presentDistortions();

// A child: the character at 50–150 % of the model anywhere in the square, turned up to ±8°, each
// stroke a little off; written slowly with a shaky hand, or fast with few points; a short flick
// at some strokes' ends; dots tapped or dabbed.
std::unique_ptr<Writer> childHand();

// A synthetic writer with motor habits of its own: every stroke a sum of lognormal velocity
// pulses through the stroke's key points (each pulse bending on its way), the character in its
// own proportions and slant, corners rounded where pulses overlap, short hooks and long sweeps.
std::unique_ptr<Writer> lognormalWriter();

// Strokes of another source (a typeface's centre lines), per character in writing order, laid
// onto the model's box; the hand has no strokes for a character missing from `strokes` or with
// another stroke count, or, unless `keepAlongOther`, with a stroke that runs mostly along another
// model stroke than its own (the tracing took the wrong branch at a crossing).
std::unique_ptr<Writer>
tracedHand(std::string name, std::vector<std::pair<std::string, std::vector<PenStroke>>> strokes,
           bool keepAlongOther = false);

// Bounding box of strokes.
struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;
    double side() const;
    PenPoint centre() const { return {(left + right) / 2, (top + bottom) / 2}; }
};
Box boxOf(const std::vector<PenStroke> &strokes);

} // namespace fudemaru::bench
