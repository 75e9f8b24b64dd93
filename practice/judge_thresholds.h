// SPDX-License-Identifier: MIT
#pragma once

// Every tolerance of the stroke judge, in one place. Lengths are fractions of the character's
// size (the larger side of its strokes' bounding box), so a judge is as kind to a big character as
// to a small one. The values come from fudemaru-judge-bench, which writes the characters' own
// strokes with the distortions of a child's hand and counts what the judge says.
namespace fudemaru::judging {

// Points along a stroke after resampling by arc length.
inline constexpr int kResamplePoints = 32;
// Chunks along a stroke whose directions are compared.
inline constexpr int kDirectionChunks = 8;

// A character smaller than this (twips) is judged as if it were this big.
inline constexpr double kMinCharacterSize = 1500.0;

// Distance between the written and the model stroke's centres, before any stroke has been
// accepted: the child may place the whole character anywhere near the model.
inline constexpr double kFirstPositionTolerance = 0.27;
// The same once accepted strokes show where and how big the child writes.
inline constexpr double kPositionTolerance = 0.20;

// Strokes shorter than this are judged as if they were this long, so a dot is judged on its
// place and a tiny wobble does not count as a wrong shape.
inline constexpr double kShapeFloor = 0.35;
// Mean distance between corresponding points after both centres are laid on one another, as a
// fraction of the (floored) model stroke's length.
inline constexpr double kShapeTolerance = 0.085;
// The same for the start and for the end point alone: over- and undershooting ends are common.
inline constexpr double kEndTolerance = 0.22;
// Mean cosine between the written and model directions of the stroke's chunks (1 is the same
// direction everywhere, -1 the opposite).
inline constexpr double kMinDirectionAgreement = 0.25;

// A model stroke shorter than this is a dot: its direction and length are not judged.
inline constexpr double kDotLength = 0.12;
// A written dot may be at most this long.
inline constexpr double kMaxWrittenDotLength = 0.35;
// Written length over model length for a stroke that is not a dot.
inline constexpr double kMinLengthRatio = 0.45;
inline constexpr double kMaxLengthRatio = 2.2;

// A later stroke is named as the one written (wrong order) when it fits and its cost is below
// this share of the expected stroke's cost.
inline constexpr double kOrderMargin = 0.7;

// Bounds of the child's scale against the model, learnt from accepted strokes.
inline constexpr double kMinHandScale = 0.75;
inline constexpr double kMaxHandScale = 1.33;
// Accepted strokes needed before the child's scale is learnt (position is learnt from one).
inline constexpr int kStrokesForScale = 2;

} // namespace fudemaru::judging
