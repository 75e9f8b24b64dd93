// SPDX-License-Identifier: MIT
#pragma once

#include "screens/pipeline_steps.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace fudemaru {

// The state one chart screen instance owns: current character, stroke table, settings copy and
// the animator's carried-over state. `workDir` is where the settings file lives, `dataDir` the
// folder that holds "DATA/" (the work folder unless the program found DATA/ elsewhere).
class ChartSession {
public:
    ChartSession(const ScreenProfile &profile, std::filesystem::path workDir);
    ChartSession(const ScreenProfile &profile, std::filesystem::path workDir,
                 std::filesystem::path dataDir);

    // 設定呼び出し: reads the settings file into this screen's copy.
    SettingsReadResult loadSettings();
    void setSettings(const SettingsRecord &settings) { settings_ = settings; }
    const SettingsRecord &settings() const { return settings_; }

    // The click pipeline: erase, set the current character, load (and fit), animate, and the
    // spoken reading when sound is on.
    PipelineResult click(std::string_view character);
    // Only the loading (and fitting) of a character's strokes into `table`, as click does it,
    // leaving this session's own table and animation alone: for a judge that compares the
    // chart's characters.
    bool loadTable(std::string_view character, StrokeTable &table) const;

    const std::string &currentChar() const { return currentChar_; }
    const StrokeTable &table() const { return table_; }
    const AnimatorState &animatorState() const { return state_; }
    const ScreenProfile &profile() const { return profile_; }

    std::filesystem::path strokeFilePath(std::string_view character) const;
    // The reading's path as the player opens it (relative when dataDir is empty).
    std::string soundPath(std::string_view character) const;
    // Any other file of "DATA/" (`relative` starts with "DATA/"), found where the readings are.
    std::string dataFilePath(std::string_view relative) const;

private:
    const ScreenProfile &profile_;
    std::filesystem::path workDir_;
    std::filesystem::path dataDir_;
    SettingsRecord settings_;
    StrokeTable table_;
    AnimatorState state_;
    std::string currentChar_;
};

} // namespace fudemaru
