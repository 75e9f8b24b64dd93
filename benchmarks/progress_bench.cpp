// fudemaru-progress-bench: how fast the stamp card's record is with a long history. It fills a
// fresh record in a temporary folder with RECORDS finished characters of one child (every
// character of the chart of grades 3 to 6 in turn, one transaction each, as the practice window
// writes them), then measures:
//
//   record      writing one more finished character (1,000 of them): median, 95th percentile, max
//   open        opening the filled file again (the integrity check included)
//   stamps      reading the 786 stamps, putting them on the chart's buttons and painting the
//               grade on show; the four grades painted in turn with and without stamps beside it
//   card        the card of the whole chart: read, laid out and drawn as it shows on screen
//
//   fudemaru-progress-bench [--records N]   (default 100000)
#include "progress/card_window.h"
#include "progress/chart_stamps.h"
#include "progress/progress_store.h"
#include "screens/chart_screen.h"
#include "sheets/sheet_painter.h"
#include "widgets/ui_common.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

using namespace fudemaru;
using namespace fudemaru::ui;

namespace {

struct Figures {
    double median = 0;
    double p95 = 0;
    double max = 0;
};

Figures figuresOf(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    const auto at = [&ms](double share) {
        return ms[std::min(ms.size() - 1, std::size_t(share * double(ms.size())))];
    };
    return {at(0.5), at(0.95), ms.back()};
}

void print(const char *what, const Figures &f, double limit) {
    std::printf("%-8s median %7.2f ms   p95 %7.2f ms   max %7.2f ms   (goal %s %.0f ms)\n", what,
                f.median, f.p95, f.max, limit == 5 ? "p95 <=" : "<=", limit);
}

FinishedCharacter finishedOf(const std::string &character, std::int64_t at, int i) {
    const int mistakes = i % 3 == 0 ? 1 + i % 4 : 0;
    std::vector<Verdict> verdicts;
    for (int m = 0; m < mistakes; ++m)
        verdicts.push_back({VerdictKind::Miss, 1, 0});
    for (int s = 1; s <= 8; ++s)
        verdicts.push_back({VerdictKind::Right, s, 0});
    return {ChartId::Kanji36, character, at, mistakes, verdicts};
}

} // namespace

int main(int argc, char *argv[]) {
    int records = 100000;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--records") == 0)
            records = std::atoi(argv[i + 1]);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerFontSubstitutions();
    setMessageSink([](const QString &, const QString &) {});

    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("fudemaru-progress-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / ProgressStore::kFileName;
    const std::vector<CharButton> &chart = chartButtons(ChartId::Kanji36);
    std::int64_t at = 1765000000;
    std::int64_t child = 0;
    {
        ProgressStore store(file);
        child = *store.addChild(QStringLiteral("はなこ"));
        QElapsedTimer fill;
        fill.start();
        for (int i = 0; i < records; ++i)
            store.record(child,
                         finishedOf(chart[std::size_t(i) % chart.size()].caption, at += 40, i));
        std::printf("filled   %d records in %.1f s\n", store.recordCount(),
                    double(fill.elapsed()) / 1000);
        std::vector<double> ms;
        for (int i = 0; i < 1000; ++i) {
            QElapsedTimer t;
            t.start();
            store.record(child,
                         finishedOf(chart[std::size_t(i * 7) % chart.size()].caption, at += 40, i));
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        print("record", figuresOf(ms), 5);
    }
    {
        std::vector<double> ms;
        for (int i = 0; i < 5; ++i) {
            QElapsedTimer t;
            t.start();
            ProgressStore again(file);
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        const Figures f = figuresOf(ms);
        std::printf("%-8s median %7.2f ms   max %7.2f ms\n", "open", f.median, f.max);
    }
    ProgressStore store(file);
    ChartScreen screen(ChartId::Kanji36, dir, dir);
    screen.show();
    // Each grade's buttons in turn, so every one of the 786 marks is painted.
    const auto paintAll = [&screen] {
        for (int grade = kFirstUpperGrade; grade <= kLastUpperGrade; ++grade) {
            screen.findChild<QPushButton *>(QStringLiteral("Grade%1").arg(grade))->click();
            screen.repaint();
        }
    };
    std::vector<double> bareMs;
    std::vector<double> stampMs;
    std::vector<double> allMs;
    for (int i = 0; i < 20; ++i) {
        showStamps(screen, {});
        QElapsedTimer t;
        t.start();
        paintAll();
        bareMs.push_back(double(t.nsecsElapsed()) / 1e6);
        // As a child sees it: the 786 stamps put on, the grade on show painted.
        t.start();
        showStamps(screen, store.stamps(child, ChartId::Kanji36));
        screen.repaint();
        stampMs.push_back(double(t.nsecsElapsed()) / 1e6);
        t.start();
        paintAll();
        allMs.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    const Figures bare = figuresOf(bareMs);
    const Figures all = figuresOf(allMs);
    std::printf("%-8s median %7.2f ms   max %7.2f ms   (the four grades painted, no stamps)\n",
                "chart", bare.median, bare.max);
    print("stamps", figuresOf(stampMs), 30);
    std::printf("%-8s median %7.2f ms   max %7.2f ms   (the four grades painted, stamped)\n",
                "chart", all.median, all.max);
    std::vector<double> cardMs;
    std::vector<double> readMs;
    for (int i = 0; i < 10; ++i) {
        QElapsedTimer t;
        t.start();
        const CardContent content =
            cardFor(store, child, QStringLiteral("はなこ"), ChartId::Kanji36, QDate::currentDate());
        readMs.push_back(double(t.nsecsElapsed()) / 1e6);
        const QImage image = renderSheetPage(layOutCard(content), CardWindow::kPixelsPerMm);
        cardMs.push_back(double(t.nsecsElapsed()) / 1e6);
        if (image.isNull() || cleanCount(content) == 0)
            return 1;
    }
    {
        // Where the card's time goes: the page without its text, and without its ink.
        const SheetPage whole = layOutCard(cardFor(store, child, QStringLiteral("はなこ"),
                                                   ChartId::Kanji36, QDate::currentDate()));
        SheetPage noText = whole;
        noText.texts.clear();
        SheetPage noInk = whole;
        noInk.ink.clear();
        for (const auto &[what, page] :
             {std::pair{"no text", &noText}, std::pair{"no ink", &noInk}}) {
            QElapsedTimer t;
            t.start();
            renderSheetPage(*page, CardWindow::kPixelsPerMm);
            std::printf("%-8s %7.2f ms   (the card drawn with %s)\n", "part",
                        double(t.nsecsElapsed()) / 1e6, what);
        }
    }
    const Figures read = figuresOf(readMs);
    std::printf("%-8s median %7.2f ms   max %7.2f ms   (the card's record read)\n", "read",
                read.median, read.max);
    print("card", figuresOf(cardMs), 100);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return 0;
}
