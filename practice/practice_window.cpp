// SPDX-License-Identifier: MIT
#include "practice/practice_window.h"

#include "practice/praise.h"
#include "practice/writing_area.h"
#include "screens/chart_layout.h"
#include "screens/screen_profile.h"
#include "sheets/sheet_print.h"
#include "widgets/ui_common.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <utility>

namespace fudemaru::ui {
namespace {

const ScreenProfile &profileOf(ChartId chart) {
    for (ScreenId id : {ScreenId::Hiragana, ScreenId::Kanji1, ScreenId::Kanji2, ScreenId::Kanji36,
                        ScreenId::GyoshoHiragana, ScreenId::GyoshoKatakana})
        if (screenProfile(id).chart == chart)
            return screenProfile(id);
    return screenProfile(ScreenId::Hiragana);
}

// The writing area is the chart canvas enlarged by this much.
constexpr double kAreaScale = 1.5;

// Layout in logical pixels.
constexpr int kMargin = 16;
constexpr int kButtonWidth = 210;
constexpr int kButtonHeight = 60;
constexpr int kGap = 12;
constexpr int kMessageHeight = 60;

// What the child reads after a stroke: short, plain hiragana, never scolding.
const QString kSaidRight = QStringLiteral("いいね！");
const QString kSaidOrder = QStringLiteral("かく じゅんばんが ちがうよ");
const QString kSaidReversed = QStringLiteral("はんたいから かいたよ");
const QString kSaidMiss = QStringLiteral("おてほんの かたちを よく みてね");
const QString kSaidWatch = QStringLiteral("みていてね");
const QString kSaidNoStrokes = QStringLiteral("この もじは まだ れんしゅう できないよ");

} // namespace

PracticeWindow::PracticeWindow(ChartId chart, const std::filesystem::path &workDir,
                               const std::filesystem::path &dataDir, QWidget *chartWindow)
    : QWidget(chartWindow, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      chart_(chart), workDir_(workDir), dataDir_(dataDir),
      session_(profileOf(chart), workDir, dataDir), player_(this), voice_(this) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("practiceWindow"));
    setWindowTitle(QStringLiteral("れんしゅう"));
    setFont(screenFont(kGothicFont, 20));
    session_.loadSettings();
    const SettingsRecord &settings = session_.settings();
    const ScreenProfile &profile = session_.profile();
    const AnimatorProfile &animator = *profile.animator;

    const AreaZoom zoom = zoomForChart(animator.width, animator.height, kAreaScale);
    const bool brush = animator.pen == PenMode::TaperingBlack;
    area_ = new WritingArea(zoom, brush ? CanvasBackground::Paper : CanvasBackground::WindowColour,
                            this);
    area_->move(kMargin, kMargin);
    area_->setInk(brush, strokeColour(1), brush ? 110 : settings.thickness);
    if (settings.crossLines()) {
        const bool fixed = animator.guides == GuidePlacement::Fixed;
        area_->setGuides(PenPoint{fixed ? double(animator.guideX) : animator.width / 2.0,
                                  fixed ? double(animator.guideY) : animator.height / 2.0});
    }
    player_.attach(CanvasId::Picture1, area_);
    connect(area_, &WritingArea::strokeWritten, this, &PracticeWindow::onStroke);
    connect(&player_, &DrawingPlayer::finished, this, &PracticeWindow::animationEnded);

    const int column = kMargin + area_->width() + 2 * kGap;
    int y = kMargin;
    const auto button = [this, column, &y](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromUtf8(name));
        b->setGeometry(column, y, kButtonWidth, kButtonHeight);
        b->setFocusPolicy(Qt::NoFocus);
        y += kButtonHeight + kGap;
        return b;
    };
    traceButton_ = button("traceButton", QStringLiteral("なぞる"));
    blindButton_ = button("blindButton", QStringLiteral("みないで かく"));
    for (QPushButton *toggle : {traceButton_, blindButton_})
        toggle->setCheckable(true);
    traceButton_->setChecked(true);
    auto *group = new QButtonGroup(this);
    group->addButton(traceButton_);
    group->addButton(blindButton_);
    group->setExclusive(true);
    connect(traceButton_, &QPushButton::toggled, area_, &WritingArea::setModelVisible);
    y += kGap;
    connect(button("modelButton", QStringLiteral("おてほん")), &QPushButton::clicked, this,
            &PracticeWindow::showModelAnimation);
    connect(button("againButton", QStringLiteral("もういちど")), &QPushButton::clicked, this,
            &PracticeWindow::startOver);
    connect(button("nextButton", QStringLiteral("つぎの字")), &QPushButton::clicked, this,
            &PracticeWindow::nextCharacter);
    // "プリント": a stroke-order sheet of this character, in the row above "とじる".
    auto *print = new QPushButton(QStringLiteral("プリント"), this);
    print->setObjectName(QStringLiteral("printButton"));
    print->setFocusPolicy(Qt::NoFocus);
    print->setGeometry(column, kMargin + area_->height() - 2 * kButtonHeight - kGap, kButtonWidth,
                       kButtonHeight);
    connect(print, &QPushButton::clicked, this, &PracticeWindow::printSheet);
    auto *close = new QPushButton(QStringLiteral("とじる"), this);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setFocusPolicy(Qt::NoFocus);
    close->setGeometry(column, kMargin + area_->height() - kButtonHeight, kButtonWidth,
                       kButtonHeight);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("messageLabel"));
    message_->setFont(screenFont(kGothicFont, 22, true));
    message_->setGeometry(kMargin, kMargin + area_->height() + kGap, area_->width(),
                          kMessageHeight);
    message_->setAlignment(Qt::AlignCenter);

    setFixedSize(column + kButtonWidth + kMargin,
                 kMargin + area_->height() + kGap + kMessageHeight + kMargin);

    hanamaruTimer_.setInterval(16);
    connect(&hanamaruTimer_, &QTimer::timeout, this, [this] {
        const double progress = double(hanamaruClock_.elapsed()) / kHanamaruMs;
        area_->setHanamaru(progress);
        if (progress >= 1.0) {
            hanamaruTimer_.stop();
            playVoices();
        }
    });
    connect(&voice_, &ReadingPlayer::done, this, [this] {
        if (!pendingPraise_.isEmpty()) {
            const QString praise = std::exchange(pendingPraise_, QString());
            emit praiseRequested(praise);
            voice_.play(praise);
            return;
        }
        phase_ = Phase::Finished;
        emit celebrated();
    });

    // Beside the chart, on the side with room for it.
    if (chartWindow) {
        const QScreen *screen = chartWindow->screen();
        const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1600, 1000);
        move(placeBeside(chartWindow->frameGeometry(), size(), room));
    }
}

QString PracticeWindow::message() const {
    return message_->text();
}

void PracticeWindow::setMessage(const QString &text) {
    message_->setText(text);
}

QColor PracticeWindow::strokeColour(int index) const {
    const SettingsRecord &s = session_.settings();
    if (session_.profile().animator->pen == PenMode::TaperingBlack)
        return Qt::black;
    // The kanji charts alternate two tones as their animation does: the first stroke half tone.
    const bool half =
        session_.profile().animator->pen == PenMode::TwoTones && s.strokeCount() && index % 2 == 0;
    const double d = half ? 2.0 : 1.0;
    return QColor(colourComponent(s.red / d), colourComponent(s.green / d),
                  colourComponent(s.blue / d));
}

bool PracticeWindow::setCharacter(const QString &character) {
    player_.stop();
    voice_.stop();
    hanamaruTimer_.stop();
    character_ = character;
    const PipelineResult loaded = session_.click(character.toStdString());
    std::vector<PenStroke> model =
        loaded.ok ? modelStrokes(session_.table()) : std::vector<PenStroke>{};
    const double radius = session_.settings().thickness;
    area_->setModel(model, modelStrokeRadii(session_.table(), radius));
    judge_.reset();
    if (!model.empty())
        judge_.emplace(std::move(model));
    startOver();
    if (!judge_) {
        area_->setInputEnabled(false);
        setMessage(kSaidNoStrokes);
        if (!loaded.ok)
            showMessage(this, QStringLiteral("筆丸"), QString::fromStdString(loaded.error));
        return false;
    }
    return true;
}

void PracticeWindow::startOver() {
    player_.stop();
    voice_.stop();
    hanamaruTimer_.stop();
    pendingPraise_.clear();
    showingWhole_ = false;
    area_->erase();
    area_->clearWriting();
    area_->setOverlaysHidden(false);
    area_->setInputEnabled(judge_.has_value());
    if (judge_)
        judge_->reset();
    verdicts_.clear();
    phase_ = Phase::Writing;
    setMessage(QString());
}

void PracticeWindow::onStroke(const PenStroke &stroke) {
    if (!judge_ || phase_ != Phase::Writing)
        return;
    const Verdict verdict = judge_->judge(stroke);
    const int index = verdict.expected - 1;
    verdicts_.push_back(verdict);
    emit strokeJudged(static_cast<int>(verdict.kind), verdict.expected, verdict.looksLike);
    if (verdict.kind == VerdictKind::Right) {
        area_->addRightStroke(index, strokeColour(index));
        area_->setBlinkingStart(-1);
        setMessage(kSaidRight);
        if (judge_->done())
            startHanamaru();
        return;
    }
    area_->showWrongStroke();
    setMessage(verdict.kind == VerdictKind::Order      ? kSaidOrder
               : verdict.kind == VerdictKind::Reversed ? kSaidReversed
                                                       : kSaidMiss);
    const int onThisStroke = judge_->mistakesOnExpected();
    if (onThisStroke >= 2)
        area_->setBlinkingStart(index);
    if (onThisStroke == 3)
        animateStroke(index);
}

void PracticeWindow::playOnArea(const DrawingList &chartCalls) {
    phase_ = Phase::Showing;
    area_->setInputEnabled(false);
    player_.play(zoomDrawing(chartCalls, area_->zoom()));
}

void PracticeWindow::showModelAnimation() {
    if (!judge_ || phase_ == Phase::Finishing)
        return;
    startOver();
    // The same animator and player as the chart, with the chart's settings and speed.
    area_->setOverlaysHidden(true);
    DrawingList calls;
    AnimatorState state;
    if (!animate(session_.table(), session_.settings(), *session_.profile().animator, state, calls)
             .ok)
        return;
    if (session_.settings().sound())
        calls.sound(session_.soundPath(character_.toStdString()));
    setMessage(kSaidWatch);
    showingWhole_ = true;
    playOnArea(calls);
}

void PracticeWindow::animateStroke(int index) {
    DrawingList calls;
    AnimatorState state;
    const StrokeTable one = singleStrokeTable(session_.table(), index + 1);
    if (!animate(one, session_.settings(), *session_.profile().animator, state, calls).ok)
        return;
    area_->setModelVisible(false);
    playOnArea(calls);
}

void PracticeWindow::animationEnded() {
    if (closing_)
        return;
    const bool wholeCharacter = std::exchange(showingWhole_, false);
    area_->erase();
    area_->setOverlaysHidden(false);
    area_->setModelVisible(traceButton_->isChecked());
    area_->setInputEnabled(true);
    phase_ = Phase::Writing;
    if (wholeCharacter)
        setMessage(QString());
}

void PracticeWindow::startHanamaru() {
    phase_ = Phase::Finishing;
    area_->setInputEnabled(false);
    area_->setBlinkingStart(-1);
    setMessage(judge_->mistakes() == 0 ? QString::fromUtf8(kPraiseNoMistake.text)
                                       : QString::fromUtf8(kPraiseAfterMistakes.text));
    area_->setHanamaru(0);
    hanamaruClock_.start();
    hanamaruTimer_.start();
    emit characterFinished(character_, judge_->mistakes());
}

void PracticeWindow::printSheet() {
    if (character_.isEmpty())
        return;
    openSheetPrinting(chartLayout(chart_).screen, {character_.toStdString()}, workDir_, dataDir_,
                      this);
}

void PracticeWindow::playVoices() {
    const PraiseVoice &praise = judge_->mistakes() == 0 ? kPraiseNoMistake : kPraiseAfterMistakes;
    const QString praisePath = QString::fromStdString(
        session_.dataFilePath(std::string("DATA/") + kPraiseFolder + "/" + praise.fileName));
    if (session_.settings().sound()) {
        const QString reading =
            QString::fromStdString(session_.soundPath(character_.toStdString()));
        pendingPraise_ = praisePath;
        emit readingRequested(reading);
        voice_.play(reading);
        return;
    }
    // Sound off: the praise is still asked for (and shown), but nothing plays.
    emit praiseRequested(praisePath);
    phase_ = Phase::Finished;
    emit celebrated();
}

void PracticeWindow::setNextChooser(NextChooser chooser) {
    nextChooser_ = std::move(chooser);
    if (needsButton_)
        return;
    // In the free place of the button column under "つぎの字" when it has room for both; else in a
    // row under the message.
    const QPushButton *next = findChild<QPushButton *>(QStringLiteral("nextButton"));
    const QPushButton *print = findChild<QPushButton *>(QStringLiteral("printButton"));
    QRect first;
    QRect second;
    if (next && print) {
        first =
            QRect(next->x(), next->geometry().bottom() + 1 + kGap, next->width(), kButtonHeight);
        second = first.translated(0, kButtonHeight + kGap);
    }
    if (!next || !print || second.bottom() + kGap >= print->y()) {
        const QRect below = message_->geometry();
        const int width = (area_->width() - kGap) / 2;
        setFixedHeight(height() + kButtonHeight + kGap);
        first = QRect(below.left(), below.bottom() + 1 + kGap, width, kButtonHeight);
        second = first.translated(width + kGap, 0);
    }
    needsButton_ = new QPushButton(QStringLiteral("にがてな字"), this);
    needsButton_->setObjectName(QStringLiteral("needsButton"));
    needsButton_->setCheckable(true);
    needsButton_->setFocusPolicy(Qt::NoFocus);
    needsButton_->setGeometry(first);
    needsButton_->show();
    auto *card = new QPushButton(QStringLiteral("がんばりカード"), this);
    card->setObjectName(QStringLiteral("cardButton"));
    card->setFocusPolicy(Qt::NoFocus);
    card->setGeometry(second);
    card->show();
    connect(card, &QPushButton::clicked, this, &PracticeWindow::cardRequested);
}

void PracticeWindow::nextCharacter() {
    if (nextChooser_ && needsButton_->isChecked())
        if (const QString next = nextChooser_(character_); !next.isEmpty()) {
            setCharacter(next);
            return;
        }
    const std::vector<CharButton> &buttons = chartButtons(chart_);
    if (buttons.empty())
        return;
    std::size_t next = 0;
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (QString::fromStdString(buttons[i].caption) == character_)
            next = (i + 1) % buttons.size();
    setCharacter(QString::fromStdString(buttons[next].caption));
}

void PracticeWindow::closeEvent(QCloseEvent *event) {
    closing_ = true;
    player_.stop();
    voice_.stop();
    hanamaruTimer_.stop();
    area_->setInputEnabled(false);
    event->accept();
}

} // namespace fudemaru::ui
