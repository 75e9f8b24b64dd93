// SPDX-License-Identifier: MIT
// Soak: runs many click pipelines on one kanji chart with the drawing played at once, and prints
// the resident memory as it goes, so a leak per click shows as a climbing figure.
//   fudemaru-soak [CLICKS]   (default 10000; run where DATA/ is, or in a folder of test data)
#include "animation/drawing_player.h"
#include "app/navigator.h"
#include "screens/chart_screen.h"
#include "widgets/ui_common.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace fudemaru;
using namespace fudemaru::ui;

namespace {

long residentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

} // namespace

int main(int argc, char **argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerFontSubstitutions();
    setMessageSink([](const QString &, const QString &text) {
        std::fprintf(stderr, "message: %s\n", text.toUtf8().constData());
    });
    const long clicks = argc > 1 ? std::atol(argv[1]) : 10000;
    DrawingPlayer::setDefaultSecondsPerCall(0);

    Navigator navigator(std::filesystem::current_path());
    auto *screen = static_cast<ChartScreen *>(navigator.openChart(ChartId::Kanji1, nullptr));
    std::vector<QPushButton *> buttons;
    for (const CharButton &b : chartButtons(ChartId::Kanji1))
        if (std::filesystem::exists("DATA/" + b.caption + ".mem"))
            buttons.push_back(screen->findChild<QPushButton *>(QString::fromStdString(b.name)));
    if (buttons.empty()) {
        std::fprintf(stderr, "fudemaru-soak: no stroke files of the grade-1 chart in ./DATA\n");
        return 1;
    }

    std::printf("clicks  resident KiB\n");
    long afterHundred = 0;
    for (long i = 1; i <= clicks; ++i) {
        buttons[static_cast<std::size_t>(i) % buttons.size()]->click();
        while (screen->pipelineRunning())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (i == 100)
            afterHundred = residentKiB();
        if (i == 100 || i % 1000 == 0 || i == clicks)
            std::printf("%6ld  %ld\n", i, residentKiB());
    }
    std::printf("growth after the first 100 clicks: %ld KiB over %ld clicks (%zu characters)\n",
                residentKiB() - afterHundred, clicks - 100, buttons.size());
    return 0;
}
