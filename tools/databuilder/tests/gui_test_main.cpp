// SPDX-License-Identifier: MIT
// Test main for the builder's tests: the brush font's outlines need a GUI application, which
// runs on the offscreen platform unless the environment names another.
#include <QGuiApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
