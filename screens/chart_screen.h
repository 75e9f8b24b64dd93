#pragma once

#include "screens/character_screen.h"
#include "screens/chart_layout.h"
#include "screens/chart_session.h"

#include <QPointer>
#include <QString>

#include <utility>
#include <vector>

class QPushButton;

namespace fudemaru::ui {

class CanvasWidget;

// One of the five character charts: character buttons around a canvas. A character click runs
// the pipeline clear → current character → load (and fit) → draw → reading. The kanji charts also
// store their current character as the first or second chosen character.
class ChartScreen : public CharacterScreen {
    Q_OBJECT
public:
    // Reads the settings file of `workDir`, as every opening does; "DATA/" is read in `dataDir`.
    ChartScreen(ChartId chart, const std::filesystem::path &workDir,
                const std::filesystem::path &dataDir, QWidget *parent = nullptr);

    ChartId chart() const { return layout_.chart; }
    // The grade whose kanji the chart of grades 3 to 6 shows (3-6); 0 on the other charts.
    int grade() const { return grade_; }
    const ChartSession &session() const { return session_; }
    CanvasWidget *canvas() const { return canvas_; }

signals:
    // "１文字目登録" (slot 1) or "２文字目登録" (slot 2) was pressed, after the clicks before it.
    void storeChosenRequested(int slot);
    // "れんしゅう" was pressed with `character` drawn: its practice window is wanted, opened as a
    // window of this chart (a child window, so it closes with the chart).
    void practiceRequested(const QString &character);

public:
    // "おわるまで まってね", shown while a press of "れんしゅう" waits for the drawing to end.
    QLabel *practiceWaitLabel() const { return practiceWait_; }

protected:
    // Windows of the chart's own, such as its practice window, close with it.
    void closeEvent(QCloseEvent *event) override;

private:
    // "れんしゅう": asks for the practice window of the current character, or for a character
    // first.
    void openPractice();
    void drawCharacter(const QString &character);
    // Shows the buttons of `grade` (3-6) and hides the others'; the canvas stays as it is.
    void showGrade(int grade);
    // Stores the current character into the chosen-character file of `slot` (1 or 2) and says so.
    void storeChosen(int slot);

    const ChartLayout &layout_;
    std::filesystem::path dataDir_;
    ChartSession session_;
    CanvasWidget *canvas_ = nullptr;
    QLabel *practiceWait_ = nullptr;
    int grade_ = 0;
    std::vector<std::pair<int, QPushButton *>> gradeChars_; // each character button's grade
    std::vector<QPushButton *> gradeButtons_;               // ３年 to ６年
};

} // namespace fudemaru::ui
