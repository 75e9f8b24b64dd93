// SPDX-License-Identifier: MIT
#include "animation/drawing_player.h"
#include "animation/reading_player.h"
#include "widgets/ui_common.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

// Window tests run without a display and, unless a test asks for the real tempo, play every
// drawing list at the next turn of the event loop.
int runTests(int argc, char *argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    fudemaru::ui::registerFontSubstitutions();
    fudemaru::ui::DrawingPlayer::setDefaultSecondsPerCall(0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

} // namespace

// Ended as the program ends, so a test that played a sound does not fail at exit.
int main(int argc, char *argv[]) { fudemaru::ui::exitWithoutAudioTeardown(runTests(argc, argv)); }
