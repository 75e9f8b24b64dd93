// SPDX-License-Identifier: MIT
#include "screens/chart_session.h"

namespace fudemaru {

// The data folder defaults to the work folder.
ChartSession::ChartSession(const ScreenProfile &profile, std::filesystem::path workDir)
    : ChartSession(profile, workDir, workDir) {}

ChartSession::ChartSession(const ScreenProfile &profile, std::filesystem::path workDir,
                           std::filesystem::path dataDir)
    : profile_(profile), workDir_(std::move(workDir)), dataDir_(std::move(dataDir)),
      table_(profile.family) {}

SettingsReadResult ChartSession::loadSettings() {
    SettingsReadResult read = readSettingsFile(workDir_ / kSettingsFileName);
    // The record is taken even when the read reports a problem; the caller gets the whole result
    // to tell the user.
    settings_ = read.record;
    return read;
}

std::filesystem::path ChartSession::strokeFilePath(std::string_view character) const {
    return relativeOrUnder(dataDir_, profile_.strokeFolder + std::string(character) + ".mem");
}

std::string ChartSession::soundPath(std::string_view character) const {
    return readingPath(dataDir_, character);
}

std::string ChartSession::dataFilePath(std::string_view relative) const {
    return relativeOrUnder(dataDir_, std::string(relative));
}

bool ChartSession::loadTable(std::string_view character, StrokeTable &table) const {
    // The pipeline calls are thrown away; only whether loading succeeded is returned.
    PipelineResult ignored;
    return loadCharacter(profile_, strokeFilePath(character), table, ignored);
}

PipelineResult ChartSession::click(std::string_view character) {
    PipelineResult result;
    result.calls.erase(CanvasId::Picture1);
    // Set before loading, so a character whose stroke file fails to load still becomes the current
    // character.
    currentChar_ = std::string(character);
    if (!loadCharacter(profile_, strokeFilePath(character), table_, result))
        return result;
    // A failed animation ends the pipeline before the reading, so no sound plays.
    if (!animateInto(table_, settings_, *profile_.animator, state_, result))
        return result;
    if (settings_.sound())
        result.calls.sound(soundPath(character));
    return result;
}

} // namespace fudemaru
