// SPDX-License-Identifier: MIT
#pragma once

#include "animation/drawing_player.h"
#include "animation/reading_player.h"
#include "practice/judge.h"
#include "practice/practice_drawing.h"
#include "practice/practice_placement.h"
#include "screens/chart_session.h"
#include "screens/charts.h"
#include "sheets/sheet_source.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;

namespace fudemaru::ui {

class WritingArea;

// The "れんしゅう" window of a chart: the child writes the chart's character stroke by stroke and
// each lifted stroke is judged. A right stroke is redrawn neatly and numbered; a wrong one fades
// and one short line says what went wrong; the start point blinks after the second mistake on a
// stroke and the stroke is animated slowly after the third, staying in the help colour until the
// child writes again. The last right stroke brings a red 花丸, the reading and a praise voice.
// The character and its reading stand above the square, in both modes.
class PracticeWindow : public QWidget {
    Q_OBJECT
public:
    enum class Phase {
        Writing,   // taking strokes
        Showing,   // an animation plays on the writing area
        Finishing, // the 花丸 is being drawn, then the voices play
        Finished,  // all done; もういちど or つぎの字 goes on
    };

    // A window of `chart` (its own copy of the settings, read now from `workDir`; "DATA/" read in
    // `dataDir`), in front of `chartWindow`, which owns it and takes it along when it closes.
    PracticeWindow(ChartId chart, const std::filesystem::path &workDir,
                   const std::filesystem::path &dataDir, QWidget *chartWindow);

    // Loads `character` and starts over; false, with a message, when it has no strokes to write.
    bool setCharacter(const QString &character);
    QString character() const { return character_; }
    Phase phase() const { return phase_; }
    const StrokeJudge *judge() const { return judge_ ? &*judge_ : nullptr; }
    WritingArea *area() const { return area_; }
    // The line that tells the child how the last stroke went.
    QString message() const;
    // The line above the square naming the character and its reading.
    QString caption() const;
    // How many times the chart canvas the writing area is, as the screen allowed.
    double areaScale() const { return placement_.scale; }
    const PracticePlacement &placement() const { return placement_; }
    DrawingPlayer &player() { return player_; }

    // Every stroke judged since the character was last started over, in order.
    const std::vector<Verdict> &verdicts() const { return verdicts_; }
    // Picks the character after `current` when "にがてな字" is on; an empty answer keeps the
    // chart's order.
    using NextChooser = std::function<QString(const QString &current)>;
    // Shows "にがてな字" and "がんばりカード", and lets `chooser` pick what "つぎの字" goes to.
    void setNextChooser(NextChooser chooser);

    // Time the 花丸 takes to draw.
    static constexpr int kHanamaruMs = 1600;
    // Shortest time the help after a third mistake takes to draw its stroke.
    static constexpr double kHelpSeconds = 1.0;
    // How long おてほん's finished character stays before the child's work comes back.
    static constexpr double kModelHoldSeconds = 2.0;

    // The window's frame for a writing area `scale` times the canvas of `chart`, without the
    // window system's decoration.
    static FrameSize sizeFor(ChartId chart, double scale);

signals:
    // After each judged stroke: the verdict kind (VerdictKind as int), expected and look-alike.
    void strokeJudged(int kind, int expected, int looksLike);
    // The finished character's voices: the reading (only when sound is on) and the praise; the
    // reading also on "きく".
    void readingRequested(const QString &path);
    void praiseRequested(const QString &path);
    // The last stroke of `character` was right, after `mistakes` mistakes (see verdicts()).
    void characterFinished(const QString &character, int mistakes);
    // "がんばりカード" was pressed.
    void cardRequested();
    // The 花丸 is complete and the voices are over (or there were none).
    void celebrated();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void onStroke(const PenStroke &stroke);
    void startOver();
    // Drops an animation under way and puts the square back as the mode shows it.
    void stopShowing();
    void placeWithChart(QWidget *chartWindow);
    void hearReading();
    void showModelAnimation();
    void animateStroke(int index);
    void playOnArea(const DrawingList &chartCalls);
    void animationEnded();
    void startHanamaru();
    void playVoices();
    void nextCharacter();
    // "プリント": the print window with this character's stroke-order sheet.
    void printSheet();
    void setMessage(const QString &text);
    QColor strokeColour(int index) const;
    // Model strokes of every character of the chart, loaded once: the judge refuses one of them
    // written instead of the character practised.
    const std::vector<std::vector<PenStroke>> &chartModels();

    ChartId chart_;
    std::filesystem::path workDir_;
    std::filesystem::path dataDir_;
    ChartSession session_;
    std::optional<StrokeJudge> judge_;
    std::optional<std::vector<std::vector<PenStroke>>> chartModels_;
    // On a semi-cursive chart, the block-print form of each of its kana that has one (read once),
    // by caption: a kana written in block print for another is another character too.
    const std::vector<std::pair<std::string, std::vector<PenStroke>>> &chartBlockPrintForms();
    std::optional<std::vector<std::pair<std::string, std::vector<PenStroke>>>>
        chartBlockPrintForms_;
    QString character_;
    Phase phase_ = Phase::Writing;
    WritingArea *area_ = nullptr;
    QLabel *message_ = nullptr;
    QLabel *name_ = nullptr;
    QPushButton *hearButton_ = nullptr;
    QPushButton *traceButton_ = nullptr;
    QPushButton *blindButton_ = nullptr;
    DrawingPlayer player_;
    double normalPace_ = 0;
    int helpStroke_ = -1; // the stroke the help animation is drawing
    PracticePlacement placement_;
    QPointer<QWidget> chartWindow_;
    QPoint chartHome_; // where the chart stood before it moved to make room
    ReadingTable readings_;
    ReadingPlayer voice_;
    QString pendingPraise_;
    QTimer hanamaruTimer_;
    QElapsedTimer hanamaruClock_;
    bool showingWhole_ = false; // the animation playing is おてほん's, not one stroke's
    bool closing_ = false;
    std::vector<Verdict> verdicts_;
    NextChooser nextChooser_;
    QPushButton *needsButton_ = nullptr;
};

} // namespace fudemaru::ui
