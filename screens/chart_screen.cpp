/*
 * Builds a chart window: a canvas, one button per character of the chart, grade buttons on the
 * chart of grades 3 to 6, command buttons, and the two store buttons and a stroke label on the
 * kanji charts. A character button calls drawCharacter, which gives the character to the
 * ChartSession and passes the returned pipeline result to play(), whose canvas was attached to the
 * player as Picture1. Each click sets the session's current character, and openPractice and
 * storeChosen read it, so both refuse until some character has been clicked. grade_, gradeChars_
 * and gradeButtons_ are shared by showGrade and the grade buttons' click handlers.
 */
#include "screens/chart_screen.h"

#include "animation/canvas_widget.h"
#include "screens/chosen_chars.h"
#include "widgets/ui_common.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <string>

namespace fudemaru::ui {

// session_ is built from layout_.screen, which works only because layout_ is declared, and so
// initialised, before session_ in the class.
ChartScreen::ChartScreen(ChartId chart, const std::filesystem::path &workDir,
                         const std::filesystem::path &dataDir, QWidget *parent)
    : CharacterScreen(workDir, chartLayout(chart).objectName, chartLayout(chart).caption, parent),
      layout_(chartLayout(chart)), dataDir_(dataDir),
      session_(screenProfile(layout_.screen), workDir, dataDir) {
    const Place &area = layout_.canvas;
    canvas_ = new CanvasWidget(area.width, area.height, layout_.background, this);
    canvas_->setObjectName(QStringLiteral("Picture1"));
    // Only the position comes from the twips rectangle; the canvas's size was already given to its
    // constructor.
    canvas_->move(twipsRect(area).topLeft());
    player().attach(CanvasId::Picture1, canvas_);

    // Brush-style charts get the larger gyosho font, 24 against the gothic 18.
    const QFont charFont =
        layout_.brushButtons ? screenFont(kGyoshoFont, 24) : screenFont(kGothicFont, 18);
    for (const CharButton &button : chartButtons(chart)) {
        const QString caption = QString::fromStdString(button.caption);
        // The caption is captured by value, so each button keeps drawing its own character after
        // the loop moves on.
        QPushButton *made = addButton(button.name.c_str(), caption,
                                      {button.left, button.top, button.size, button.size}, charFont,
                                      [this, caption] { drawCharacter(caption); });
        // Only buttons of the chart of grades 3 to 6 carry a grade; they are recorded so showGrade
        // can show one grade's buttons and hide the rest.
        if (button.grade != 0)
            gradeChars_.emplace_back(button.grade, made);
    }
    if (layout_.grades) {
        const QFont gradeFont = screenFont(kGothicFont, 18);
        for (int grade = kFirstUpperGrade; grade <= kLastUpperGrade; ++grade) {
            // Grade 3 takes place 0 of layout_.grades and grade 6 place 3.
            const Place &place = (*layout_.grades)[std::size_t(grade - kFirstUpperGrade)];
            // Full-width digits, as the child sees them in the menu's captions.
            const QString caption = QString(QChar(u'０' + grade)) + QStringLiteral("年");
            QPushButton *b = addButton(("Grade" + std::to_string(grade)).c_str(), caption, place,
                                       gradeFont, [this, grade] { showGrade(grade); });
            b->setCheckable(true);
            // A click only asks; the grade shown changes when showGrade() runs.
            connect(b, &QPushButton::clicked, b, [this, b] {
                // A checkable button flips itself on every click; this puts the check back to
                // whether b belongs to grade_, so clicking ４年 while ４年 is already shown does not
                // leave it unchecked.
                b->setChecked(b == gradeButtons_[std::size_t(grade_ - kFirstUpperGrade)]);
            });
            gradeButtons_.push_back(b);
        }
        // Without this every grade's buttons would stay visible at once, overlapping on the one
        // grid.
        showGrade(kFirstUpperGrade);
    }

    const QFont commandFont = screenFont(kGothicFont, 14.25);
    addButton("Command3", QStringLiteral("メニュー"), layout_.menu, commandFont,
              [this] { emit menuRequested(); });
    addButton("Command6", QStringLiteral("終　了"), layout_.end, commandFont,
              [this] { emit endRequested(); });
    QPushButton *practice =
        addButton("CommandPractice", QStringLiteral("れんしゅう"), practiceButtonPlace(chart),
                  commandFont, [this] { openPractice(); });
    // A press while the character is still being drawn waits for the drawing; the child is told
    // so, or the button seems to do nothing for many seconds.
    practiceWait_ = new QLabel(QStringLiteral("おわるまで まってね"), this);
    practiceWait_->setObjectName(QStringLiteral("practiceWaitLabel"));
    practiceWait_->setFont(screenFont(kGothicFont, 16, true));
    practiceWait_->setStyleSheet(
        QStringLiteral("QLabel { background: #fffbe6; color: #202020; border: 2px solid #e08000; "
                       "border-radius: 6px; padding: 4px 10px; }"));
    practiceWait_->adjustSize();
    practiceWait_->hide();
    connect(practice, &QPushButton::clicked, this, [this, practice] {
        // When no drawing is running, nothing is shown here and openPractice alone answers the
        // press.
        if (!pipelineRunning())
            return;
        // At the top of the canvas, under the button as far as the canvas allows: over the
        // drawing, never over a button.
        practiceWait_->ensurePolished();
        // Measured again after polishing, so the style sheet's padding and border count in the
        // width.
        practiceWait_->adjustSize();
        const QRect b = practice->geometry();
        const QRect c = canvas_->geometry();
        const int w = practiceWait_->width();
        // The max keeps std::clamp's lower bound at or below its upper when the label is wider
        // than the canvas. Canvas 10 to 500, w 120, button centre 700: 640 is clamped to 376.
        const int x = std::clamp(b.center().x() - w / 2, c.left() + 4,
                                 std::max(c.left() + 4, c.right() - 4 - w));
        practiceWait_->move(x, c.top() + 6);
        practiceWait_->raise();
        practiceWait_->show();
    });
    // The label stays up until the drawing ends, unless openPractice hides it first.
    connect(this, &CharacterScreen::pipelineFinished, practiceWait_, &QWidget::hide);
    if (layout_.kanji) {
        const KanjiControls &kanji = *layout_.kanji;
        addButton("Command7", QStringLiteral("２文字"), kanji.twoCharacters, commandFont,
                  [this] { emit twoCharactersRequested(); });
        addButton("Command4", QStringLiteral("１文字目登録"), kanji.storeFirst, font(),
                  [this] { emit storeChosenRequested(1); });
        addButton("Command5", QStringLiteral("２文字目登録"), kanji.storeSecond, font(),
                  [this] { emit storeChosenRequested(2); });
        connect(this, &ChartScreen::storeChosenRequested, this, &ChartScreen::storeChosen);
        const Place &label = kanji.strokeLabel;
        // Only the kanji charts hide their stroke count when the pointer crosses the window.
        hideOverBareWindow(canvas_->addStrokeLabel(QStringLiteral("Label2"), label.left, label.top,
                                                   label.width, label.height));
    }

    auto *maker = new QLabel(QStringLiteral("NIJI_Works"), this);
    maker->setObjectName(QStringLiteral("Label1"));
    maker->setGeometry(twipsRect(layout_.makerLeft, 120, 1095, 255));

    fixClientSizeAndCentre(this, layout_.clientWidth, layout_.clientHeight);

    // noteSettings takes the read result now; the report waits for the event loop.
    noteSettings(session_.loadSettings());
    // Told once the window is up, so the message has the chart behind it.
    QTimer::singleShot(0, this, [this] { tellSettingsProblem(); });
}

void ChartScreen::drawCharacter(const QString &character) {
    play(session_.click(character.toStdString()));
}

void ChartScreen::showGrade(int grade) {
    grade_ = grade;
    for (const auto &[buttonGrade, button] : gradeChars_)
        button->setVisible(buttonGrade == grade);
    for (std::size_t i = 0; i < gradeButtons_.size(); ++i)
        gradeButtons_[i]->setChecked(int(i) + kFirstUpperGrade == grade);
}

void ChartScreen::openPractice() {
    // A waiting press is answered here, so its notice is no longer needed.
    practiceWait_->hide();
    if (session_.currentChar().empty()) {
        tell(QStringLiteral("れんしゅう"), QStringLiteral("さきに もじを えらんでね"));
        return;
    }
    emit practiceRequested(QString::fromStdString(session_.currentChar()));
}

void ChartScreen::closeEvent(QCloseEvent *event) {
    // Only direct children that are windows are closed, before the base class handles the close.
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (child->isWindow())
            child->close();
    CharacterScreen::closeEvent(event);
}

void ChartScreen::storeChosen(int slot) {
    if (session_.currentChar().empty()) {
        tell(QStringLiteral("Errer"), QStringLiteral("文字表示後登録して下さい。"));
        return;
    }
    // Written first and confirmed only once it is on disk: a "done" for a store that failed would
    // leave the child drawing a character that was never chosen.
    const char *file = slot == 1 ? kFirstChosenFile : kSecondChosenFile;
    const WriteResult written = storeChosenChar(workDir() / file, session_.currentChar());
    if (written.ok)
        tell(QStringLiteral("登録"), QStringLiteral("登録しました。"));
    else
        tell(QString::fromStdString(written.message));
}

} // namespace fudemaru::ui
