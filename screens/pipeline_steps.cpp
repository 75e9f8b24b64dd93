// SPDX-License-Identifier: MIT
#include "screens/pipeline_steps.h"

#include "strokes/glyph_fit.h"
#include "strokes/stroke_file.h"

namespace fudemaru {

// The result uses forward slashes between the parts, because it is the generic form; e.g. folder
// "work" and "DATA/あ.wav" give "work/DATA/あ.wav".
std::string relativeOrUnder(const std::filesystem::path &folder, const std::string &relative) {
    return folder.empty() ? relative : (folder / relative).generic_string();
}

bool loadCharacter(const ScreenProfile &profile, const std::filesystem::path &strokeFile,
                   StrokeTable &table, PipelineResult &result) {
    // On failure the loader's message becomes the user-facing error, and no fitting is tried.
    const StrokeLoadResult load = loadStrokeFile(strokeFile, table);
    if (!load.ok) {
        result.ok = false;
        result.error = load.message;
        return false;
    }
    // Fitting uses the size of the profile's first animator, so any profile with `fit` needs a
    // non-null animator.
    if (profile.fit)
        fitGlyph(table, profile.animator->width, profile.animator->height, *profile.fit);
    return true;
}

std::string readingPath(const std::filesystem::path &dataDir, std::string_view character) {
    return relativeOrUnder(dataDir, "DATA/" + std::string(character) + ".wav");
}

bool animateInto(const StrokeTable &table, const SettingsRecord &settings,
                 const AnimatorProfile &animator, AnimatorState &state, PipelineResult &result) {
    // The animation is written into result.calls directly, with no separate list, and only the
    // error fields are set here on failure.
    const AnimationResult animation = animate(table, settings, animator, state, result.calls);
    if (!animation.ok) {
        result.ok = false;
        result.error = animation.message;
    }
    return animation.ok;
}

} // namespace fudemaru
