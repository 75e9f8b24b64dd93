#pragma once

#include "practice/practice_window.h"
#include "screens/chart_layout.h"
#include "screens/practice_screen.h"
#include "screens/practice_session.h"

#include <QPointer>
#include <QString>

namespace fudemaru::ui {

class CanvasWidget;

// One of the five character charts: character buttons around a canvas. A character click runs
// the pipeline clear → current character → load (and fit) → draw → reading. The kanji charts also
// store their current character as the first or second chosen character.
class ChartScreen : public PracticeScreen {
    Q_OBJECT
public:
    // Reads the settings file of `workDir`, as every opening does; "DATA/" is read in `dataDir`.
    ChartScreen(ChartId chart, const std::filesystem::path &workDir,
                const std::filesystem::path &dataDir, QWidget *parent = nullptr);

    ChartId chart() const { return layout_.chart; }
    const ChartSession &session() const { return session_; }
    CanvasWidget *canvas() const { return canvas_; }
    // The chart's practice window, while it is open.
    PracticeWindow *practiceWindow() const { return practice_; }

signals:
    // "１文字目登録" (slot 1) or "２文字目登録" (slot 2) was pressed, after the clicks before it.
    void storeChosenRequested(int slot);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // "れんしゅう": the practice window for the current character, opened or brought to the front.
    void openPractice();
    void drawCharacter(const QString &character);
    // Stores the current character into the chosen-character file of `slot` (1 or 2) and says so.
    void storeChosen(int slot);

    const ChartLayout &layout_;
    std::filesystem::path dataDir_;
    ChartSession session_;
    CanvasWidget *canvas_ = nullptr;
    QPointer<PracticeWindow> practice_;
};

} // namespace fudemaru::ui
