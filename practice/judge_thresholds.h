// SPDX-License-Identifier: MIT
#pragma once

// Every tolerance of the stroke judge, in one place. Lengths are fractions of the character's
// size (the larger side of its strokes' bounding box) times the scale the child writes at, so a
// judge is as kind to a big character as to a small one. The values come from
// fudemaru-judge-bench, which writes the characters with several hands: our strokes distorted, a
// child's hand, a synthetic writer and typefaces traced into centre lines (the Mincho face held
// out of the tuning).
namespace fudemaru::judging {

// Points along a stroke after resampling by arc length.
inline constexpr int kResamplePoints = 32;
// Chunks along a stroke whose directions are compared.
inline constexpr int kDirectionChunks = 8;

// A character smaller than this (twips) is judged as if it were this big.
inline constexpr double kMinCharacterSize = 1500.0;

// The child may write at this share of the model's size, anywhere in the square.
inline constexpr double kMinHandScale = 0.5;
inline constexpr double kMaxHandScale = 1.5;

// The first stroke may go anywhere the whole character, at the smallest scale, stays in the
// square; it may stick out by this much.
inline constexpr double kFirstPlaceSlack = 0.1;
// Without a square given, the model's box with this margin on every side is the square.
inline constexpr double kAreaMargin = 0.15;
// Distance between the written stroke's centre and where the frame learnt from the child's
// accepted strokes puts the model stroke's centre. With one stroke accepted, the scale is still
// a guess (that stroke's length and this one's).
inline constexpr double kSecondPositionTolerance = 0.24;
inline constexpr double kPositionTolerance = 0.2;
// While the scale is known only roughly, the place of the stroke that comes next is also allowed
// this share of the model's distance between it and the strokes accepted so far (a scale a third
// off moves a stroke half the character away by a sixth of the size). In full while the scale is
// a guess (one stroke accepted, or dots only); once fitted, by the share of the character's spread
// the accepted strokes do not span.
inline constexpr double kScaleDoubt = 0.3;
// A stroke is also placed as a teacher places it, by the strokes already written next to it ("the
// dot sits on the crossbar", "the box hangs under the roof"): a model stroke that comes within
// this share of the size of an earlier one touches, crosses or lies beside it. The frame fitted
// to those written neighbours alone puts the stroke where it belongs in them, within the position
// tolerance; a stroke in its place either way (the whole frame or its neighbours') is in its
// place. Another hand draws some parts bigger or smaller than ours (Seto's 少 and 近), which the
// frame of the whole character, fitted to the first strokes, cannot follow.
inline constexpr double kNeighbourReach = 0.25;
// The neighbours' own scale may differ from the whole frame's by this share either way: a few
// short strokes tell a scale poorly.
inline constexpr double kNeighbourScaleSlack = 0.3;
// A first stroke fits a later stroke where the model has it, within this (at the model's size),
// while the expected stroke does not fit there: the child wrote that stroke first.
inline constexpr double kFirstPositionTolerance = 0.27;
// ... and only when it is about as long as that stroke there: a first stroke at another size
// may be any stroke of the character, written somewhere else (三's first line, small, lying
// where the model has its second).
inline constexpr double kFirstAsModelMinLength = 0.7;
inline constexpr double kFirstAsModelMaxLength = 1.4;
// With at least this many strokes accepted, the scale is fitted to them all.
inline constexpr int kStrokesForScale = 2;

// Strokes shorter than this are judged as if they were this long, so a dot is judged on its
// place and a tiny wobble does not count as a wrong shape.
inline constexpr double kShapeFloor = 0.35;
// Mean distance between corresponding points after both centres are laid on one another and
// the written stroke is brought to the model's length, as a fraction of the (floored) model
// stroke's length. Another writer's ノ, hook or curve differs this much and is still that stroke.
inline constexpr double kShapeTolerance = 0.16;
// Bringing the written stroke to the model's length stops at these ratios.
inline constexpr double kShapeMinStretch = 0.7;
inline constexpr double kShapeMaxStretch = 1.4;
// The same for the start and for the end point alone: over- and undershooting ends are common.
inline constexpr double kEndTolerance = 0.4;
// Mean cosine between the written and model directions of the stroke's chunks (1 is the same
// direction everywhere, -1 the opposite).
inline constexpr double kMinDirectionAgreement = 0.25;
// Difference in how far a stroke turns in all (radians): a loop more or less (る for ろ, ぬ for
// め, ね for れ) turns a whole circle; hooks and rounded corners turn far less.
inline constexpr double kTurningTolerance = 3.2;

// A stroke with loops more or fewer than the model's (places where it crosses itself) may turn
// this much more or less in all (radians); る and ろ differ by a loop and 4.3.
inline constexpr double kLoopTurning = 1.6;
// A loop encloses at least this share of the character's size squared (る's loop about 2 %); a
// brush going back over its own line crosses it around next to nothing.
inline constexpr double kLoopArea = 0.004;
// A stroke's end this close to crossing its own line closes a loop.
inline constexpr double kLoopGap = 0.06;

// A model stroke shorter than this is a dot: its direction and length are not judged.
inline constexpr double kDotLength = 0.12;
// A model stroke shorter than this (the dots of 空, 文, 六) may be written as a tap or a short
// dab, no longer than kTapLength: then it is judged as a dot.
inline constexpr double kTappedStrokeLength = 0.3;
inline constexpr double kTapLength = 0.08;
// A written dot may be at most this long (a tap or a short dab).
inline constexpr double kMaxWrittenDotLength = 0.35;
// Written length (after smoothing) over model length for a stroke that is not a dot.
inline constexpr double kMinLengthRatio = 0.45;
inline constexpr double kMaxLengthRatio = 2.2;
// The written path is smoothed over this share of the size before its length is measured, so a
// shaky hand does not lengthen its strokes.
inline constexpr double kSmoothingReach = 0.02;

// A tail at the stroke's end of at most this length, turning away by more than kFlickTurn
// (radians), is a flick of the pen: the stroke is also judged without it.
inline constexpr double kFlickLength = 0.12;
inline constexpr double kFlickTurn = 1.0;
// The tail lengths tried, as shares of the size, at the end (a flick) and at the start (the pen
// landing with a little hook or serif before the stroke sets off).
inline constexpr double kFlickShares[] = {0.02, 0.04, 0.08, kFlickLength};
// A serif where the pen lands is shorter than a flick: a longer start turning sharply is the
// stroke's own first part (the top bar of ろ and る).
inline constexpr double kLeadInLength = 0.04;

// Another stroke is named as the one written (wrong order, or written again) when it fits and its
// cost is below this share of the expected stroke's cost. The same margin tells the first two
// strokes written swapped: laid together onto the model's first two swapped, they lie on average
// closer than this share of their distance from the two in order.
inline constexpr double kOrderMargin = 0.7;

// A whole character is another one of the chart with as many strokes when its strokes, laid
// together onto that character by one scale and shift, lie on average less than this share of
// their distance from the expected character's (し for く, つ for て).
inline constexpr double kRivalMargin = 0.7;

// A hand whose learnt frame puts the model's centre this share of the character away, or scales
// it by more than this share, writes somewhere else than the pale model: its right strokes are
// redrawn where it writes. Within these a traced stroke is redrawn on the model.
inline constexpr double kAwayShift = 0.12;
inline constexpr double kAwayScale = 0.2;

} // namespace fudemaru::judging
