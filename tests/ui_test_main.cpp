// SPDX-License-Identifier: MIT
#include "animation/drawing_player.h"
#include "widgets/ui_common.h"

#include <QApplication>

#include <gtest/gtest.h>

// Window tests run without a display and, unless a test asks for the real tempo, play every
// drawing list at the next turn of the event loop.
int main(int argc, char *argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    fudemaru::ui::registerFontSubstitutions();
    fudemaru::ui::DrawingPlayer::setDefaultSecondsPerCall(0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
