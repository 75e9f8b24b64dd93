// SPDX-License-Identifier: MIT
#pragma once

#include "animation/animator.h"
#include "animation/drawing_list.h"
#include "screens/screen_profile.h"
#include "settings/settings_record.h"
#include "strokes/stroke_table.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace fudemaru {

// The calls one pipeline produced. When a step fails, `calls` ends where the pipeline stopped and
// `error` says why in words for the user.
struct PipelineResult {
    DrawingList calls;
    bool ok = true;
    std::string error;
};

// `relative` under `folder`, or `relative` alone when `folder` is empty (the work folder).
std::string relativeOrUnder(const std::filesystem::path &folder, const std::string &relative);

// 呼び出し: the stroke file into the table, then 補正 where the screen centres its glyphs. On
// failure `result` ends there and says why.
bool loadCharacter(const ScreenProfile &profile, const std::filesystem::path &strokeFile,
                   StrokeTable &table, PipelineResult &result);

// The spoken reading's path: it always lies in DATA/, on every screen.
std::string readingPath(const std::filesystem::path &dataDir, std::string_view character);

// Appends the animation of `table` to `result`; on failure `result` ends there and says why.
bool animateInto(const StrokeTable &table, const SettingsRecord &settings,
                 const AnimatorProfile &animator, AnimatorState &state, PipelineResult &result);

} // namespace fudemaru
