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
#include <QFontMetrics>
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

// Layout in logical pixels.
constexpr int kMargin = 16;
constexpr int kButtonWidth = 210;
constexpr int kButtonHeight = 60;
constexpr int kGap = 12;
constexpr int kMessageHeight = 60;
constexpr int kNameHeight = 56;
constexpr int kHearWidth = 110;
constexpr double kMessagePoints = 22;
constexpr double kSmallestMessagePoints = 15;

// Side of the writing area, border included, for the canvas of `animator` enlarged `scale` times.
int areaSide(const AnimatorProfile &animator, double scale) {
    const AreaZoom zoom = zoomForChart(animator.width, animator.height, scale);
    return twipsToPixels(static_cast<double>(std::lround(zoom.areaSide)) +
                         2 * CanvasWidget::kBorder * kTwipsPerPixel);
}

// Where everything goes around a writing area `side` pixels square: the name above it, the
// message below, the buttons in a column on the right, "プリント" and "とじる" at its foot.
struct Geometry {
    QRect name;
    QRect hear;
    QRect area;
    QRect message;
    int column = 0;
    int printY = 0;
    int closeY = 0;
    QSize size;
};

Geometry geometryFor(int side) {
    Geometry g;
    g.name = QRect(kMargin, kMargin, side - kHearWidth - kGap, kNameHeight);
    g.hear = QRect(kMargin + side - kHearWidth, kMargin, kHearWidth, kNameHeight);
    g.area = QRect(kMargin, kMargin + kNameHeight + kGap, side, side);
    g.message = QRect(kMargin, g.area.bottom() + 1 + kGap, side, kMessageHeight);
    g.column = kMargin + side + 2 * kGap;
    // The five upper buttons from the square's top, with a gap after the two modes.
    const int upperEnd = g.area.top() + 5 * (kButtonHeight + kGap) + kGap;
    g.closeY =
        std::max(g.area.bottom() + 1 - kButtonHeight, upperEnd + kGap + kButtonHeight + kGap);
    g.printY = g.closeY - kButtonHeight - kGap;
    const int bottom = std::max(g.message.bottom() + 1, g.closeY + kButtonHeight) + kMargin;
    g.size = QSize(g.column + kButtonWidth + kMargin, bottom);
    return g;
}

// What the child reads after a stroke: short, plain hiragana, never scolding.
const QString kSaidRight = QStringLiteral("いいね！");
const QString kSaidOrder = QStringLiteral("かく じゅんばんが ちがうよ");
const QString kSaidReversed = QStringLiteral("はんたいから かいたよ");
const QString kSaidMiss = QStringLiteral("おてほんの かたちを よく みてね");
const QString kSaidBigger = QStringLiteral("もっと おおきく");
const QString kSaidStartHere = QStringLiteral("ここから かいてね");
const QString kSaidWatch = QStringLiteral("みていてね");
const QString kSaidNoStrokes = QStringLiteral("この もじは まだ れんしゅう できないよ");

} // namespace

PracticeWindow::PracticeWindow(ChartId chart, const std::filesystem::path &workDir,
                               const std::filesystem::path &dataDir, QWidget *chartWindow)
    : QWidget(chartWindow, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      chart_(chart), workDir_(workDir), dataDir_(dataDir),
      session_(profileOf(chart), workDir, dataDir), player_(this), chartWindow_(chartWindow),
      voice_(this) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("practiceWindow"));
    setWindowTitle(QStringLiteral("れんしゅう"));
    setFont(screenFont(kGothicFont, 20));
    session_.loadSettings();
    normalPace_ = player_.secondsPerCall();
    readings_ = readReadingTable(session_.dataFilePath(kReadingsFile));
    const SettingsRecord &settings = session_.settings();
    const ScreenProfile &profile = session_.profile();
    const AnimatorProfile &animator = *profile.animator;

    // The square's size depends on the room the screen leaves beside the chart.
    if (chartWindow)
        placeWithChart(chartWindow);
    const Geometry g = geometryFor(areaSide(animator, placement_.scale));

    const AreaZoom zoom = zoomForChart(animator.width, animator.height, placement_.scale);
    const bool brush = animator.pen == PenMode::TaperingBlack;
    area_ = new WritingArea(zoom, brush ? CanvasBackground::Paper : CanvasBackground::WindowColour,
                            this);
    area_->move(g.area.topLeft());
    area_->setInk(brush, strokeColour(1), brush ? 110 : settings.thickness);
    if (settings.crossLines()) {
        const bool fixed = animator.guides == GuidePlacement::Fixed;
        area_->setGuides(PenPoint{fixed ? double(animator.guideX) : animator.width / 2.0,
                                  fixed ? double(animator.guideY) : animator.height / 2.0});
    }
    player_.attach(CanvasId::Picture1, area_);
    connect(area_, &WritingArea::strokeWritten, this, &PracticeWindow::onStroke);
    connect(&player_, &DrawingPlayer::finished, this, &PracticeWindow::animationEnded);

    name_ = new QLabel(this);
    name_->setObjectName(QStringLiteral("characterLabel"));
    name_->setFont(brush ? screenFont(kGyoshoFont, 30) : screenFont(kGothicFont, 28, true));
    name_->setGeometry(g.name);
    name_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    hearButton_ = new QPushButton(QStringLiteral("きく"), this);
    hearButton_->setObjectName(QStringLiteral("hearButton"));
    hearButton_->setFocusPolicy(Qt::NoFocus);
    hearButton_->setGeometry(g.hear);
    hearButton_->setVisible(settings.sound());
    connect(hearButton_, &QPushButton::clicked, this, &PracticeWindow::hearReading);

    int y = g.area.top();
    const auto button = [this, &g, &y](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromUtf8(name));
        b->setGeometry(g.column, y, kButtonWidth, kButtonHeight);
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
    print->setGeometry(g.column, g.printY, kButtonWidth, kButtonHeight);
    connect(print, &QPushButton::clicked, this, &PracticeWindow::printSheet);
    auto *close = new QPushButton(QStringLiteral("とじる"), this);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setFocusPolicy(Qt::NoFocus);
    close->setGeometry(g.column, g.closeY, kButtonWidth, kButtonHeight);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("messageLabel"));
    message_->setFont(screenFont(kGothicFont, kMessagePoints, true));
    message_->setGeometry(g.message);
    message_->setAlignment(Qt::AlignCenter);

    setFixedSize(g.size);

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
        // The end of a reading asked for with "きく" celebrates nothing.
        if (phase_ != Phase::Finishing)
            return;
        phase_ = Phase::Finished;
        emit celebrated();
    });

    if (chartWindow) {
        if (placement_.chart.x != chartHome_.x() || placement_.chart.y != chartHome_.y())
            chartWindow->move(placement_.chart.x, placement_.chart.y);
        move(placement_.practice.x, placement_.practice.y);
    }
}

FrameSize PracticeWindow::sizeFor(ChartId chart, double scale) {
    const Geometry g = geometryFor(areaSide(*profileOf(chart).animator, scale));
    // The stamp card's two buttons go under つぎの字 when the column has room, else in a row
    // under the message that makes the window taller: the place has to allow for that row.
    const int nextBottom = g.area.top() + 4 * (kButtonHeight + kGap) + kGap + kButtonHeight - 1;
    const int secondBottom = nextBottom + 2 * (kButtonHeight + kGap);
    const int extra = secondBottom + kGap >= g.printY ? kButtonHeight + kGap : 0;
    return {g.size.width(), g.size.height() + extra};
}

void PracticeWindow::placeWithChart(QWidget *chartWindow) {
    const QScreen *screen = chartWindow->screen();
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1600, 1000);
    const QRect frame = chartWindow->frameGeometry();
    // This window gets the same decoration as the chart's, once the window system has framed it.
    const QRect inner = chartWindow->geometry();
    const QSize decoration(frame.width() - inner.width(), frame.height() - inner.height());
    const ChartId chart = chart_;
    placement_ = placePractice(
        {frame.x(), frame.y(), frame.width(), frame.height()},
        [chart, decoration](double scale) {
            const FrameSize size = sizeFor(chart, scale);
            return FrameSize{size.width + decoration.width(), size.height + decoration.height()};
        },
        {room.x(), room.y(), room.width(), room.height()});
    chartHome_ = frame.topLeft();
}

QString PracticeWindow::message() const {
    return message_->text();
}

QString PracticeWindow::caption() const {
    return name_->text();
}

void PracticeWindow::setMessage(const QString &text) {
    // Under a square shrunk to the canvas's size the longest line would be cut: the words get
    // smaller instead, never below what a child still reads easily.
    QFont font = screenFont(kGothicFont, kMessagePoints, true);
    while (font.pointSizeF() > kSmallestMessagePoints &&
           QFontMetrics(font).horizontalAdvance(text) > message_->width() - 8)
        font.setPointSizeF(font.pointSizeF() - 1);
    message_->setFont(font);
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
    const std::string utf8 = character.toStdString();
    const auto reading = readings_.find(utf8);
    const QString named = QString::fromStdString(
        practiceCaption(utf8, reading == readings_.end() ? std::string() : reading->second));
    name_->setText(named);
    setWindowTitle(QStringLiteral("れんしゅう　") + named);
    const PipelineResult loaded = session_.click(character.toStdString());
    std::vector<PenStroke> model =
        loaded.ok ? modelStrokes(session_.table()) : std::vector<PenStroke>{};
    const double radius = session_.settings().thickness;
    area_->setModel(model, modelStrokeRadii(session_.table(), radius));
    judge_.reset();
    if (!model.empty()) {
        judge_.emplace(std::move(model));
        // The child may write the character anywhere on the chart's canvas.
        const AnimatorProfile &canvas = *session_.profile().animator;
        judge_->setArea({0, 0}, {double(canvas.width), double(canvas.height)});
        // On the semi-cursive charts the kana's block-print forms: the others' are rivals, and
        // this one written as the block-print chart has it is the same character. The
        // katakana's lie beside the hiragana's; without one the judge keeps to the brush's model.
        std::vector<std::vector<PenStroke>> rivals = chartModels();
        const std::vector<PenStroke> *ownBlockPrint = nullptr;
        for (const auto &[caption, form] : chartBlockPrintForms())
            if (caption != utf8)
                rivals.push_back(form);
            else
                ownBlockPrint = &form;
        judge_->setRivals(rivals);
        if (ownBlockPrint)
            judge_->setOtherForm(*ownBlockPrint);
    }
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

const std::vector<std::pair<std::string, std::vector<PenStroke>>> &
PracticeWindow::chartBlockPrintForms() {
    if (!chartBlockPrintForms_) {
        chartBlockPrintForms_.emplace();
        if (chart_ == ChartId::GyoshoHiragana || chart_ == ChartId::GyoshoKatakana) {
            const ChartSession blockPrint(profileOf(ChartId::Hiragana), workDir_, dataDir_);
            StrokeTable table(profileOf(ChartId::Hiragana).family);
            for (const CharButton &button : chartButtons(chart_))
                if (blockPrint.loadTable(button.caption, table))
                    chartBlockPrintForms_->emplace_back(button.caption, modelStrokes(table));
        }
    }
    return *chartBlockPrintForms_;
}

const std::vector<std::vector<PenStroke>> &PracticeWindow::chartModels() {
    if (!chartModels_) {
        chartModels_.emplace();
        StrokeTable table(session_.profile().family);
        for (const CharButton &button : chartButtons(chart_))
            if (session_.loadTable(button.caption, table))
                chartModels_->push_back(modelStrokes(table));
    }
    return *chartModels_;
}

void PracticeWindow::stopShowing() {
    player_.stop();
    player_.setSecondsPerCall(normalPace_);
    showingWhole_ = false;
    helpStroke_ = -1;
    area_->erase();
    area_->setOverlaysHidden(false);
    area_->setModelVisible(traceButton_->isChecked());
}

void PracticeWindow::startOver() {
    stopShowing();
    voice_.stop();
    hanamaruTimer_.stop();
    pendingPraise_.clear();
    area_->clearWriting();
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
        // Written without the model, or clearly away from it, the stroke stays where and as big
        // as the child wrote it; traced over the model it is redrawn on the model.
        const bool whereWritten = blindButton_->isChecked() || judge_->writesAwayFromModel();
        area_->addRightStroke(index, strokeColour(index),
                              whereWritten ? judge_->frame() : JudgeFrame{});
        area_->setBlinkingStart(-1);
        setMessage(kSaidRight);
        if (judge_->done())
            startHanamaru();
        return;
    }
    // The first two strokes told swapped: the first is taken back.
    area_->keepRightStrokes(judge_->expected() - 1);
    area_->showWrongStroke();
    // A refusal that shows what to change says that rather than "look at the model".
    const bool startHere = verdict.hint == VerdictHint::StartHere;
    setMessage(verdict.kind == VerdictKind::Order      ? kSaidOrder
               : verdict.kind == VerdictKind::Reversed ? kSaidReversed
               : verdict.hint == VerdictHint::Bigger   ? kSaidBigger
               : startHere                             ? kSaidStartHere
                                                       : kSaidMiss);
    const int onThisStroke = judge_->mistakesOnExpected();
    // "ここから" needs the start to show.
    if (onThisStroke >= 2 || startHere)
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
    // After the 花丸 it is a new start; before, the child's strokes come back afterwards and
    // practice goes on at the same stroke.
    if (phase_ == Phase::Finished)
        startOver();
    else
        stopShowing();
    DrawingList calls;
    AnimatorState state;
    if (!animate(session_.table(), session_.settings(), *session_.profile().animator, state, calls)
             .ok)
        return;
    area_->setOverlaysHidden(true);
    if (session_.settings().sound())
        calls.sound(session_.soundPath(character_.toStdString()));
    // The finished character stays a while: calls on a canvas the square is not only take time
    // (none when lists play at once, as in the window tests).
    if (normalPace_ > 0)
        calls.circle(CanvasId::Picture2, 0, 0, 0, {},
                     static_cast<std::uint32_t>(std::lround(kModelHoldSeconds / normalPace_)));
    setMessage(kSaidWatch);
    showingWhole_ = true;
    playOnArea(calls);
}

void PracticeWindow::animateStroke(int index) {
    DrawingList chartCalls;
    AnimatorState state;
    const StrokeTable one = singleStrokeTable(session_.table(), index + 1);
    if (!animate(one, session_.settings(), *session_.profile().animator, state, chartCalls).ok)
        return;
    const DrawingList calls =
        helpStrokeDrawing(chartCalls, session_.profile().animator->width, WritingArea::kHelpColour);
    area_->setModelVisible(false);
    helpStroke_ = index;
    // At the chart's pace when that is slow enough to follow, else slowed to kHelpSeconds.
    player_.setSecondsPerCall(paceForAtLeast(calls.drawingCallCount(), normalPace_, kHelpSeconds));
    playOnArea(calls);
}

void PracticeWindow::animationEnded() {
    if (closing_)
        return;
    const bool wholeCharacter = showingWhole_;
    const int help = helpStroke_;
    stopShowing();
    // The stroke just shown stays, in the help colour, until the child starts writing.
    area_->setHelpStroke(help);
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

void PracticeWindow::hearReading() {
    if (character_.isEmpty() || !session_.settings().sound() || phase_ == Phase::Finishing)
        return;
    const QString reading = QString::fromStdString(session_.soundPath(character_.toStdString()));
    emit readingRequested(reading);
    voice_.play(reading);
}

void PracticeWindow::closeEvent(QCloseEvent *event) {
    closing_ = true;
    player_.stop();
    voice_.stop();
    hanamaruTimer_.stop();
    area_->setInputEnabled(false);
    // The chart goes back where it stood, unless someone has moved it since.
    if (chartWindow_ && !chartWindow_->isHidden() &&
        chartWindow_->frameGeometry().topLeft() == QPoint(placement_.chart.x, placement_.chart.y) &&
        chartHome_ != chartWindow_->frameGeometry().topLeft())
        chartWindow_->move(chartHome_);
    event->accept();
}

} // namespace fudemaru::ui
