#include "screens/chart_screen.h"

#include "animation/canvas_widget.h"
#include "app/navigator.h"
#include "app/ui_common.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace fudemaru::ui {

ChartScreen::ChartScreen(ChartId chart, Navigator &navigator, QWidget *parent)
    : QWidget(parent), layout_(chartLayout(chart)), navigator_(navigator),
      session_(screenProfile(layout_.screen), navigator.workDir()), player_(this) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QString::fromUtf8(layout_.objectName));
    setWindowTitle(QString::fromUtf8(layout_.caption));
    setFont(screenFont(kGothicFont, 9));

    const Place &area = layout_.canvas;
    canvas_ = new CanvasWidget(area.width, area.height, layout_.background, this);
    canvas_->setObjectName(QStringLiteral("Picture1"));
    canvas_->move(twipsRect(area.left, area.top, area.width, area.height).topLeft());
    player_.attach(CanvasId::Picture1, canvas_);

    const QFont charFont =
        layout_.brushButtons ? screenFont(kGyoshoFont, 24) : screenFont(kGothicFont, 18);
    for (const CharButton &button : chartButtons(chart)) {
        const QString caption = QString::fromStdString(button.caption);
        addButton(button.name.c_str(), caption, {button.left, button.top, button.size, button.size},
                  charFont, [this, caption] { drawCharacter(caption); });
    }

    const QFont commandFont = screenFont(kGothicFont, 14.25);
    addButton("Command3", QStringLiteral("メニュー"), layout_.menu, commandFont,
              [this] { navigator_.openMenu(this); });
    addButton("Command6", QStringLiteral("終　了"), layout_.end, commandFont,
              [this] { navigator_.endProgram(); });
    if (layout_.kanji) {
        const KanjiControls &kanji = *layout_.kanji;
        addButton("Command7", QStringLiteral("２文字"), kanji.twoCharacters, commandFont,
                  [this] { navigator_.openTwoCharacterScreen(this); });
        addButton("Command4", QStringLiteral("１文字目登録"), kanji.storeFirst, font(),
                  [this] { emit storeChosenRequested(1); });
        addButton("Command5", QStringLiteral("２文字目登録"), kanji.storeSecond, font(),
                  [this] { emit storeChosenRequested(2); });
        const Place &label = kanji.strokeLabel;
        canvas_->addStrokeLabel(QStringLiteral("Label2"), label.left, label.top, label.width,
                                label.height);
        // Only the kanji charts hide their stroke count when the pointer crosses the window.
        setMouseTracking(true);
    }

    auto *maker = new QLabel(QStringLiteral("NIJI_Works"), this);
    maker->setObjectName(QStringLiteral("Label1"));
    maker->setGeometry(twipsRect(layout_.makerLeft, 120, 1095, 255));

    fixClientSizeAndCentre(this, layout_.clientWidth, layout_.clientHeight);

    connect(&player_, &DrawingPlayer::finished, this, [this] {
        if (!pendingError_.isEmpty()) {
            const QString message = std::exchange(pendingError_, QString());
            QPointer<ChartScreen> self(this);
            showMessage(this, kMessageTitle, message);
            if (!self)
                return;
        }
        pipelineEnded();
    });

    const SettingsReadResult read = session_.loadSettings();
    if (read.status == SettingsStatus::Malformed) {
        // Told once the window is up, so the message has the chart behind it.
        const QString message = QString::fromStdString(read.message);
        QTimer::singleShot(0, this, [this, message] { showMessage(this, kMessageTitle, message); });
    }
}

QPushButton *ChartScreen::addButton(const char *name, const QString &caption, const Place &place,
                                    const QFont &font, std::function<void()> action) {
    auto *button = new QPushButton(caption, this);
    button->setObjectName(QString::fromUtf8(name));
    button->setGeometry(twipsRect(place.left, place.top, place.width, place.height));
    button->setFont(font);
    connect(button, &QPushButton::clicked, this,
            [this, action = std::move(action)] { request(action); });
    return button;
}

void ChartScreen::request(std::function<void()> action) {
    if (closing_)
        return;
    if (running_) {
        queue_.push_back(std::move(action));
        return;
    }
    action();
}

void ChartScreen::drawCharacter(const QString &character) {
    running_ = true;
    PipelineResult result = session_.click(character.toStdString());
    if (!result.ok)
        pendingError_ = QString::fromStdString(result.error);
    player_.play(std::move(result.calls));
}

void ChartScreen::pipelineEnded() {
    running_ = false;
    emit pipelineFinished();
    // A queued click may start the next pipeline or leave the screen; either ends this loop.
    while (!running_ && !closing_ && !queue_.empty()) {
        std::function<void()> next = std::move(queue_.front());
        queue_.pop_front();
        next();
    }
}

void ChartScreen::closeEvent(QCloseEvent *event) {
    closing_ = true;
    player_.stop();
    queue_.clear();
    running_ = false;
    event->accept();
}

void ChartScreen::mouseMoveEvent(QMouseEvent *event) {
    QLabel *label = canvas_->strokeLabel();
    if (label && !childAt(event->position().toPoint()))
        label->hide();
    QWidget::mouseMoveEvent(event);
}

} // namespace fudemaru::ui
