// SPDX-License-Identifier: MIT
#include "screens/two_character_session.h"

#include "screens/chosen_chars.h"

namespace fudemaru {

TwoCharacterSession::TwoCharacterSession(std::filesystem::path workDir)
    : TwoCharacterSession(workDir, workDir) {}

// The table is fixed to block print, which matches the Two profile that run and loadChosen look up
// at each use.
TwoCharacterSession::TwoCharacterSession(std::filesystem::path workDir,
                                         std::filesystem::path dataDir)
    : workDir_(std::move(workDir)), dataDir_(std::move(dataDir)), table_(StrokeFamily::BlockPrint) {
}

// Defaults, or defaults for the unreadable fields, are stored even when the file is missing or
// malformed, and only the status and message go back to the caller.
SettingsReadResult TwoCharacterSession::loadSettings() {
    SettingsReadResult read = readSettingsFile(workDir_ / kSettingsFileName);
    settings_ = read.record;
    return read;
}

bool TwoCharacterSession::loadChosen(const char *fileName, PipelineResult &result) {
    const ChosenReadResult chosen = readChosenChar(workDir_ / fileName);
    if (!chosen.ok) {
        result.ok = false;
        result.error = chosen.message;
        return false;
    }
    // Set before loading, because run builds the reading path from currentChar_ after animating.
    currentChar_ = chosen.character;
    const ScreenProfile &profile = screenProfile(ScreenId::Two);
    const auto strokeFile = relativeOrUnder(dataDir_, "DATA/" + currentChar_ + ".mem");
    if (loadCharacter(profile, strokeFile, table_, result))
        return true;
    result.error += "\n別の漢字をえらんで登録しなおしてください。";
    return false;
}

PipelineResult TwoCharacterSession::run() {
    const ScreenProfile &profile = screenProfile(ScreenId::Two);
    PipelineResult result;
    // Both canvases are erased before anything can fail, so a failure on the first character still
    // leaves both cleared.
    result.calls.erase(CanvasId::Picture1);
    result.calls.erase(CanvasId::Picture2);

    if (!loadChosen(kFirstChosenFile, result))
        return result;
    characterPause(profile.animator->offCanvasX, result.calls);
    if (!animateInto(table_, settings_, *profile.animator, state_, result))
        return result;
    if (settings_.sound())
        result.calls.sound(readingPath(dataDir_, currentChar_));
    // This second pause separates the first reading from the second character.
    characterPause(profile.animator->offCanvasX, result.calls);

    // Overwrites table_ and currentChar_. On failure here, the first character's calls stay in
    // result ahead of the error.
    if (!loadChosen(kSecondChosenFile, result))
        return result;
    if (!animateInto(table_, settings_, *profile.secondAnimator, state_, result))
        return result;
    if (settings_.sound())
        result.calls.sound(readingPath(dataDir_, currentChar_));
    return result;
}

} // namespace fudemaru
