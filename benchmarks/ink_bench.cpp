// SPDX-License-Identifier: MIT
// fudemaru-ink-bench: how long the practice window takes from a pointer event to the ink on the
// screen. Run it where DATA/ is, on a real display (or Xvfb). It opens the practice window of a
// chart character, writes long strokes with synthetic mouse events and, for each event, measures
// the time until the event is handled and the window system has been given the repainted area.
//
//   fudemaru-ink-bench [kanji1|gyosho-hiragana] [CHAR]
#include "practice/practice_window.h"
#include "practice/writing_area.h"
#include "widgets/ui_common.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace fudemaru;
using namespace fudemaru::ui;

namespace {

// Counts the paints of the writing area, so the figures are known to include painting.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    registerFontSubstitutions();
    const std::string screen = argc > 1 ? argv[1] : "kanji1";
    const bool brush = screen == "gyosho-hiragana";
    const QString character = QString::fromUtf8(argc > 2 ? argv[2] : (brush ? "あ" : "山"));

    PracticeWindow window(brush ? ChartId::GyoshoHiragana : ChartId::Kanji1,
                          std::filesystem::current_path(), std::filesystem::current_path(),
                          nullptr);
    if (!window.setCharacter(character))
        return 1;
    window.show();
    for (int i = 0; i < 50; ++i)
        app.processEvents();
    WritingArea *area = window.area();
    area->setInk(brush, Qt::blue, 150);

    PaintCounter counter;
    area->installEventFilter(&counter);
    std::vector<double> ms;
    QElapsedTimer clock;
    const double side = area->width();
    for (int stroke = 0; stroke < 20; ++stroke) {
        const QPointF start(side * 0.1, side * (0.1 + 0.04 * stroke));
        QMouseEvent press(QEvent::MouseButtonPress, start, area->mapToGlobal(start), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &press);
        for (int i = 1; i <= 200; ++i) {
            const QPointF at(side * (0.1 + 0.004 * i),
                             side * (0.1 + 0.04 * stroke) + 6 * std::sin(i / 9.0));
            QMouseEvent move(QEvent::MouseMove, at, area->mapToGlobal(at), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            clock.start();
            QApplication::sendEvent(area, &move);
            // The update the event asked for, painted and handed to the window system.
            app.processEvents();
            ms.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
        // Lifting is not measured: it is judged, and the area keeps the strokes it accepts.
        area->setInputEnabled(false);
        area->setInputEnabled(true);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("ink from pointer event to screen, %zu events (%s): p50 %.2f ms, p99 %.2f ms, "
                "max %.2f ms (one frame at 60 Hz: 16.7 ms); %d paints\n",
                ms.size(), brush ? "brush" : "pen", ms[ms.size() / 2], ms[ms.size() * 99 / 100],
                ms.back(), counter.paints);
    return 0;
}
