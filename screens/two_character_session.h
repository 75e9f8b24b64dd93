// SPDX-License-Identifier: MIT
#pragma once

#include "screens/pipeline_steps.h"

#include <filesystem>
#include <string>

namespace fudemaru {

// The two-character screen: one table, one animator state, two canvases.
class TwoCharacterSession {
public:
    explicit TwoCharacterSession(std::filesystem::path workDir);
    // Chosen-character and settings files in `workDir`, stroke files and readings in `dataDir`.
    TwoCharacterSession(std::filesystem::path workDir, std::filesystem::path dataDir);

    SettingsReadResult loadSettings();
    void setSettings(const SettingsRecord &settings) { settings_ = settings; }
    const SettingsRecord &settings() const { return settings_; }

    // The drawing sequence: erase both canvases, then for each chosen character read its file,
    // load, animate and speak, with the character pauses between.
    PipelineResult run();

    const std::string &currentChar() const { return currentChar_; }

private:
    bool loadChosen(const char *fileName, PipelineResult &result);

    std::filesystem::path workDir_;
    std::filesystem::path dataDir_;
    SettingsRecord settings_;
    StrokeTable table_;
    AnimatorState state_;
    std::string currentChar_;
};

} // namespace fudemaru
