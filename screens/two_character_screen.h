// SPDX-License-Identifier: MIT
#pragma once

#include "screens/character_screen.h"
#include "screens/two_character_session.h"
#include "widgets/return_watch.h"

namespace fudemaru::ui {

class CanvasWidget;

// Form8, "漢字２文字描画": draws the two chosen characters side by side, the first on Picture1
// and the second on Picture2, each with its reading. The drawing sequence runs when the window
// first becomes active, whenever it becomes active again after another window of the program was
// (the settings are read again first), and on "繰り返す" (with the settings it holds).
class TwoCharacterScreen : public CharacterScreen {
    Q_OBJECT
public:
    // Reads the settings file of `workDir`; "DATA/" is read in `dataDir`.
    TwoCharacterScreen(const std::filesystem::path &workDir, const std::filesystem::path &dataDir,
                       QWidget *parent = nullptr);

    const TwoCharacterSession &session() const { return session_; }
    // Picture1 (first character) or Picture2 (second).
    CanvasWidget *canvas(CanvasId id) const { return id == CanvasId::Picture1 ? first_ : second_; }

protected:
    bool event(QEvent *event) override;

private:
    void activated();
    void rereadAndRun();
    void runSequence();

    TwoCharacterSession session_;
    CanvasWidget *first_ = nullptr;
    CanvasWidget *second_ = nullptr;
    ReturnWatch *returnWatch_ = nullptr; // the next activation after a return runs the sequence
    bool replayQueued_ = false;
};

} // namespace fudemaru::ui
