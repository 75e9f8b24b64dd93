#pragma once

#include "animation/drawing_player.h"
#include "screens/chart_layout.h"
#include "screens/practice_session.h"

#include <QString>
#include <QWidget>

#include <deque>
#include <functional>

class QLabel;
class QPushButton;

namespace fudemaru::ui {

class CanvasWidget;
class Navigator;

// One of the five character charts: character buttons around a canvas. A character click runs
// the pipeline clear → current character → load (and fit) → draw → reading; while it runs, button
// clicks wait in a queue and run in order afterwards.
class ChartScreen : public QWidget {
    Q_OBJECT
public:
    // Reads the settings file of the navigator's working directory, as every opening does.
    ChartScreen(ChartId chart, Navigator &navigator, QWidget *parent = nullptr);

    ChartId chart() const { return layout_.chart; }
    const ChartSession &session() const { return session_; }
    CanvasWidget *canvas() const { return canvas_; }
    DrawingPlayer &player() { return player_; }
    // True from a character click until its pipeline has ended (message included).
    bool pipelineRunning() const { return running_; }
    // Button clicks waiting for the pipeline.
    std::size_t queuedClicks() const { return queue_.size(); }

    static inline const QString kMessageTitle = QStringLiteral("筆丸");

signals:
    void pipelineFinished();
    // "１文字目登録" (slot 1) or "２文字目登録" (slot 2) was pressed; storing the current
    // character is the receiver's work.
    void storeChosenRequested(int slot);

protected:
    void closeEvent(QCloseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QPushButton *addButton(const char *name, const QString &caption, const Place &place,
                           const QFont &font, std::function<void()> action);
    void request(std::function<void()> action);
    void drawCharacter(const QString &character);
    void pipelineEnded();

    const ChartLayout &layout_;
    Navigator &navigator_;
    ChartSession session_;
    CanvasWidget *canvas_ = nullptr;
    DrawingPlayer player_;
    std::deque<std::function<void()>> queue_;
    QString pendingError_;
    bool running_ = false;
    bool closing_ = false;
};

} // namespace fudemaru::ui
