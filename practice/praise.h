// SPDX-License-Identifier: MIT
#pragma once

namespace fudemaru {

// The praise voices of the practice window, made by the data builder with the readings' voice.
// They lie in a folder of DATA/ whose name is longer than one character, so no character's file
// can ever be there.
inline constexpr char kPraiseFolder[] = "ほめことば";

struct PraiseVoice {
    const char *fileName; // in DATA/ほめことば/
    const char *text;     // what is said
};

// Said when a character was written without a mistake.
inline constexpr PraiseVoice kPraiseNoMistake{"よくできました.wav", "よくできました"};
// Said when it was finished after mistakes: gentler, it praises the effort.
inline constexpr PraiseVoice kPraiseAfterMistakes{"よくがんばりました.wav", "よくがんばりました"};

inline constexpr PraiseVoice kPraiseVoices[] = {kPraiseNoMistake, kPraiseAfterMistakes};

} // namespace fudemaru
