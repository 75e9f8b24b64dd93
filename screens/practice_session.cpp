/*
 * Builds the drawing-call lists for the character screens. ChartSession draws one clicked
 * character on Picture1, and TwoCharacterSession draws two chosen characters on Picture1 and
 * Picture2. Each session keeps its settings, a stroke table and an animator state from one run to
 * the next, and it holds its starting settings until loadSettings replaces them. A run erases its
 * canvases, loads the stroke file into the table and fits it where the profile asks. It then
 * appends the animation and, with sound on, the reading, and it stops at the first failing step
 * with ok false and the error set. The helpers in the anonymous namespace do the loading and
 * animating and record failures in the shared PipelineResult.
 */
#include "screens/practice_session.h"

#include "screens/chosen_chars.h"
#include "strokes/glyph_fit.h"
#include "strokes/stroke_file.h"

namespace fudemaru {
namespace {

std::string relativeOrUnder(const std::filesystem::path &folder, const std::string &relative) {
    return folder.empty() ? relative : (folder / relative).generic_string();
}

// 呼び出し: the stroke file into the table, then 補正 where the screen centres its glyphs.
bool loadCharacter(const ScreenProfile &profile, const std::filesystem::path &strokeFile,
                   StrokeTable &table, PipelineResult &result) {
    const StrokeLoadResult load = loadStrokeFile(strokeFile, table);
    if (!load.ok) {
        result.ok = false;
        result.error = load.message;
        return false;
    }
    if (profile.fit)
        fitGlyph(table, profile.animator->width, profile.animator->height, *profile.fit);
    return true;
}

// The spoken reading always lies in DATA/, on every screen.
std::string readingPath(const std::filesystem::path &dataDir, std::string_view character) {
    return relativeOrUnder(dataDir, "DATA/" + std::string(character) + ".wav");
}

bool animateInto(const StrokeTable &table, const SettingsRecord &settings,
                 const AnimatorProfile &animator, AnimatorState &state, PipelineResult &result) {
    const AnimationResult animation = animate(table, settings, animator, state, result.calls);
    if (!animation.ok) {
        result.ok = false;
        result.error = animation.message;
    }
    return animation.ok;
}

} // namespace

// Stroke files and readings come from the same folder as the settings file.
ChartSession::ChartSession(const ScreenProfile &profile, std::filesystem::path workDir)
    : ChartSession(profile, workDir, workDir) {}

// The table is built for the profile's stroke family, so every character this session loads is
// read as that family.
ChartSession::ChartSession(const ScreenProfile &profile, std::filesystem::path workDir,
                           std::filesystem::path dataDir)
    : profile_(profile), workDir_(std::move(workDir)), dataDir_(std::move(dataDir)),
      table_(profile.family) {}

// The record is stored even when the status is Missing or Malformed, because the reader then
// returns defaults, or defaults for the unreadable fields. The caller gets the status and message
// so it can tell the user.
SettingsReadResult ChartSession::loadSettings() {
    SettingsReadResult read = readSettingsFile(workDir_ / kSettingsFileName);
    settings_ = read.record;
    return read;
}

// Uses the screen's strokeFolder; e.g. on a gyosho screen "あ" gives "DATA/行書体/あ.mem" under
// dataDir_.
std::filesystem::path ChartSession::strokeFilePath(std::string_view character) const {
    return relativeOrUnder(dataDir_, profile_.strokeFolder + std::string(character) + ".mem");
}

std::string ChartSession::soundPath(std::string_view character) const {
    return readingPath(dataDir_, character);
}

std::string ChartSession::dataFilePath(std::string_view relative) const {
    return relativeOrUnder(dataDir_, std::string(relative));
}

// The erase comes first, so the list clears the canvas even when loading fails. The character is
// stored before loading, so currentChar_ names it even after a failure.
PipelineResult ChartSession::click(std::string_view character) {
    PipelineResult result;
    result.calls.erase(CanvasId::Picture1);
    currentChar_ = std::string(character);
    if (!loadCharacter(profile_, strokeFilePath(character), table_, result))
        return result;
    if (!animateInto(table_, settings_, *profile_.animator, state_, result))
        return result;
    // The reading is added only after the animation succeeded.
    if (settings_.sound())
        result.calls.sound(soundPath(character));
    return result;
}

TwoCharacterSession::TwoCharacterSession(std::filesystem::path workDir)
    : TwoCharacterSession(workDir, workDir) {}

TwoCharacterSession::TwoCharacterSession(std::filesystem::path workDir,
                                         std::filesystem::path dataDir)
    : workDir_(std::move(workDir)), dataDir_(std::move(dataDir)), table_(StrokeFamily::BlockPrint) {
}

SettingsReadResult TwoCharacterSession::loadSettings() {
    SettingsReadResult read = readSettingsFile(workDir_ / kSettingsFileName);
    settings_ = read.record;
    return read;
}

// Reads the chosen character from its file in workDir_, then loads its stroke file from DATA/
// under dataDir_ using the two-character profile's fit.
bool TwoCharacterSession::loadChosen(const char *fileName, PipelineResult &result) {
    const ChosenReadResult chosen = readChosenChar(workDir_ / fileName);
    if (!chosen.ok) {
        result.ok = false;
        result.error = chosen.message;
        return false;
    }
    currentChar_ = chosen.character;
    const ScreenProfile &profile = screenProfile(ScreenId::Two);
    const auto strokeFile = relativeOrUnder(dataDir_, "DATA/" + currentChar_ + ".mem");
    if (loadCharacter(profile, strokeFile, table_, result))
        return true;
    // Only a failed stroke load gets this second line, which asks the user to pick another kanji
    // and register again. A failed read of the chosen file keeps its own message.
    result.error += "\n別の漢字をえらんで登録しなおしてください。";
    return false;
}

PipelineResult TwoCharacterSession::run() {
    const ScreenProfile &profile = screenProfile(ScreenId::Two);
    PipelineResult result;
    result.calls.erase(CanvasId::Picture1);
    result.calls.erase(CanvasId::Picture2);

    if (!loadChosen(kFirstChosenFile, result))
        return result;
    // Both pauses use the first animator's offCanvasX. This one comes before the first character
    // is drawn.
    characterPause(profile.animator->offCanvasX, result.calls);
    if (!animateInto(table_, settings_, *profile.animator, state_, result))
        return result;
    if (settings_.sound())
        result.calls.sound(readingPath(dataDir_, currentChar_));
    characterPause(profile.animator->offCanvasX, result.calls);

    if (!loadChosen(kSecondChosenFile, result))
        return result;
    // The second character uses secondAnimator, which is non-null only on the two-character
    // profile. The table and animator state carry over from the first character.
    if (!animateInto(table_, settings_, *profile.secondAnimator, state_, result))
        return result;
    if (settings_.sound())
        result.calls.sound(readingPath(dataDir_, currentChar_));
    return result;
}

} // namespace fudemaru
