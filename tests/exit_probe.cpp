// SPDX-License-Identifier: MIT
// Plays a tenth of a second of silence through the reading player and ends as the program ends.
//   fudemaru-exit-probe STATUS [--library-exit] [--leak]
// STATUS is the exit status asked for; --library-exit returns from main() instead, so the
// libraries' own teardown runs at exit; --leak loses a little memory first, for the leak check.
// The exit tests run it; benchmarks/exit-soak.sh runs it many times each way.
#include "animation/reading_player.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

namespace {

// Where the memory lost for the leak check was held, briefly.
int *volatile lostMemory = nullptr;

bool has(int argc, char *argv[], const std::string &option) {
    for (int i = 2; i < argc; ++i)
        if (argv[i] == option)
            return true;
    return false;
}

int playOnce(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const fudemaru::test::TempDir dir;
    const std::string path = (dir.path() / "tenth.wav").string();
    std::ofstream(path, std::ios::binary)
        << fudemaru::test::wavHeader(32000, 3200) + std::string(3200, '\0');
    fudemaru::ui::ReadingPlayer player;
    QObject::connect(&player, &fudemaru::ui::ReadingPlayer::done, &app,
                     &QCoreApplication::quit);
    QTimer::singleShot(0, &player, [&] { player.play(QString::fromStdString(path)); });
    QCoreApplication::exec();
    std::cout << "probe: played\n";
    if (has(argc, argv, "--leak")) {
        lostMemory = new int[64];
        lostMemory = nullptr;
    }
    // Left in the buffer: the end has to flush it.
    std::cout << "probe: ending";
    return std::atoi(argv[1]);
}

} // namespace

int main(int argc, char *argv[]) {
    if (argc < 2) {
        std::cerr << "usage: fudemaru-exit-probe STATUS [--library-exit] [--leak]\n";
        return 2;
    }
    const int status = playOnce(argc, argv);
    if (has(argc, argv, "--library-exit"))
        return status;
    fudemaru::ui::exitWithoutAudioTeardown(status);
}
