// SPDX-License-Identifier: MIT
#include "screens/two_character_screen.h"

#include "animation/canvas_widget.h"
#include "widgets/form_widgets.h"
#include "widgets/ui_common.h"

#include <QEvent>
#include <QLabel>
#include <QTimer>

namespace fudemaru::ui {
namespace {

constexpr int kClientWidth = 11520;
constexpr int kClientHeight = 6855;

struct CanvasPlace {
    CanvasId id;
    const char *name;
    Place place;
    const char *labelName; // stroke label, placed in the canvas's drawing area
    Place label;
};

const CanvasPlace kCanvases[] = {
    {CanvasId::Picture1, "Picture1", {360, 840, 5535, 5535}, "Label4", {120, 120, 735, 495}},
    {CanvasId::Picture2, "Picture2", {5880, 840, 5535, 5535}, "Label5", {120, 120, 735, 615}},
};

struct Caption {
    const char *name;
    const char *text;
    Place place;
};

const Caption kCaptions[] = {
    {"Label1", "1文字目", {2880, 6480, 855, 255}},
    {"Label2", "2文字目", {8280, 6480, 855, 255}},
};

} // namespace

TwoCharacterScreen::TwoCharacterScreen(const std::filesystem::path &workDir,
                                       const std::filesystem::path &dataDir, QWidget *parent)
    : CharacterScreen(workDir, "Form8", "漢字２文字描画", parent), session_(workDir, dataDir) {
    addButton("Command1", QStringLiteral("繰り返す"), {480, 240, 1695, 375},
              screenFont(kGothicFont, 15.75), [this] { runSequence(); });
    addButton("Command2", QStringLiteral("メニュー"), {9960, 360, 1335, 375},
              screenFont(kGothicFont, 14.25), [this] { emit menuRequested(); });

    for (const CanvasPlace &entry : kCanvases) {
        const Place &area = entry.place;
        auto *canvas =
            new CanvasWidget(area.width, area.height, CanvasBackground::WindowColour, this);
        canvas->setObjectName(QString::fromUtf8(entry.name));
        canvas->move(twipsRect(area).topLeft());
        player().attach(entry.id, canvas);
        const Place &label = entry.label;
        hideOverBareWindow(canvas->addStrokeLabel(QString::fromUtf8(entry.labelName), label.left,
                                                  label.top, label.width, label.height));
        (entry.id == CanvasId::Picture1 ? first_ : second_) = canvas;
    }

    const QFont captionFont = screenFont(kGothicFont, 9.75);
    for (const Caption &caption : kCaptions) {
        const Place &p = caption.place;
        placeLabel(this, QString::fromUtf8(caption.name), QString::fromUtf8(caption.text), p.left,
                   p.top, p.width, p.height, captionFont);
    }
    auto *maker = new QLabel(QStringLiteral("NIJI_Works"), this);
    maker->setObjectName(QStringLiteral("Label3"));
    maker->setGeometry(twipsRect(10320, 120, 1095, 255));

    fixClientSizeAndCentre(this, kClientWidth, kClientHeight);

    // Another window of the program that became active means the user has been elsewhere in
    // the program, perhaps changing the settings.
    returnWatch_ = new ReturnWatch(this);

    noteSettings(session_.loadSettings());
    // Told once the window is up; if the first activation comes first, it tells it there.
    QTimer::singleShot(0, this, [this] { tellSettingsProblem(); });
}

bool TwoCharacterScreen::event(QEvent *event) {
    if (event->type() == QEvent::WindowActivate)
        activated();
    return CharacterScreen::event(event);
}

// When an activation replays the sequence: the first one after opening, and each one that follows
// a time when another window of the program was active (the settings window, say). Coming back
// from this screen's own message box is no return from elsewhere, so it replays nothing (else a
// failure told in a box would be drawn and told again without end); nor does coming back from
// another program, so a glance at another program does not start the drawing over. An activation
// during a running sequence waits in the click queue like a click and replays once it has ended;
// only one such replay waits at a time.
void TwoCharacterScreen::activated() {
    if (closing() || !returnWatch_->takeReturn())
        return;
    // The replay already waiting reads the settings when it runs.
    if (replayQueued_)
        return;
    replayQueued_ = true;
    // Run from the event loop rather than inside the activation, which a message box could
    // otherwise nest into.
    QTimer::singleShot(0, this, [this] { request([this] { rereadAndRun(); }); });
}

void TwoCharacterScreen::rereadAndRun() {
    replayQueued_ = false;
    noteSettings(session_.loadSettings());
    if (tellSettingsProblem())
        runSequence();
}

void TwoCharacterScreen::runSequence() {
    play(session_.run());
}

} // namespace fudemaru::ui
