// SPDX-License-Identifier: MIT
#include "settings/settings_screen.h"

#include "widgets/form_widgets.h"
#include "widgets/return_watch.h"
#include "widgets/ui_common.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <filesystem>

namespace fudemaru::ui {
namespace {

// Indexes passed to settingsField: speed is 0, the three flags are 1 to 3, and the four pen values
// are 4 to 7. kFirstPenField also ends the flag loop in loadFromFile.
constexpr int kSpeedField = 0;
constexpr int kFirstFlagField = 1;
constexpr int kFirstPenField = 4; // thickness, red, green, blue

// One check box's object name, caption and place. Entry i drives flag field kFirstFlagField + i,
// so the order of kFlagControls fixes which flag each box sets.
struct FlagControl {
    const char *name;
    const char *caption;
    Place place;
};

// soundOn, crossLinesOn, strokeCountOn.
constexpr FlagControl kFlagControls[] = {
    {"Check1", "音　声", {2040, 1320, 2175, 495}},
    {"Check2", "十字線", {2040, 1800, 1935, 375}},
    {"Check3", "画　数", {2040, 2160, 2055, 495}},
};

// One row of the frame per pen field: its label, bar and read-only number, placed in the frame.
struct PenRow {
    const char *labelName;
    const char *caption;
    int labelLeft;
    int labelWidth;
    const char *barName;
    const char *textName;
    int top;
    int pageStep; // how far a click in the trough moves the bar
};

// Row i drives pen field kFirstPenField + i, so the rows must stay in the order thickness, red,
// green, blue.
constexpr PenRow kPenRows[] = {
    {"Label5", "太さ", 120, 615, "HScroll1", "Text1", 480, 10},
    {"Label7", "赤", 480, 495, "HScroll2", "Text2", 960, 16},
    {"Label9", "緑", 480, 495, "HScroll3", "Text3", 1320, 16},
    {"Label11", "青", 480, 495, "HScroll4", "Text4", 1680, 16},
};

constexpr Place kPreview{480, 2160, 3255, 0}; // the height follows the thickness

// Makes a horizontal bar whose limits come from the field's FieldRange and whose arrows move it by
// 1. Its place is given in twips, converted by twipsRect and relative to the parent. The caller
// connects its signal.
QScrollBar *placeBar(QWidget *parent, const char *name, Place place, FieldRange range,
                     int pageStep) {
    auto *bar = new QScrollBar(Qt::Horizontal, parent);
    bar->setObjectName(QString::fromUtf8(name));
    bar->setRange(range.low, range.high);
    bar->setSingleStep(1);
    bar->setPageStep(pageStep);
    bar->setGeometry(twipsRect(place.left, place.top, place.width, place.height));
    return bar;
}

// Keeps a stored value a valid QColor component even when the record is outside 0..255, e.g. 300
// gives 255 and -5 gives 0.
int colourComponent(int value) {
    return std::clamp(value, 0, 255);
}

} // namespace

// Builds every control, wires each one to write its value straight into record_, then fills them
// from the file. returnWatch_ must exist before the first WindowActivate reaches event(), which
// calls it unconditionally.
SettingsScreen::SettingsScreen(QString workDir, QWidget *parent)
    : QWidget(parent, kFixedSizeWindowFlags), workDir_(std::move(workDir)) {
    setUpToolWindow(this, QStringLiteral("Form2"), QStringLiteral("設定"), 6105, 6885);
    const QFont heading = screenFont(kGothicFont, 18, true);
    const QFont side = screenFont(kGothicFont, 14.25);
    const QFont option = screenFont(kGothicFont, 15.75, true);
    const QFont penLabel = screenFont(kGothicFont, 14.25, true);

    placeLabel(this, QStringLiteral("Label1"), QStringLiteral("描画スピード"), 1680, 240, 2415, 495,
               heading);
    speedText_ = placeLabel(this, QStringLiteral("sp1p"), QString(), 3960, 240, 975, 375, heading);
    placeLabel(this, QStringLiteral("Label2"), QStringLiteral("NIJI_Works"), 4920, 120, 1095, 255,
               defaultControlFont());
    placeLabel(this, QStringLiteral("Label3"), QStringLiteral("速く"), 960, 720, 615, 375, side);
    // A page step of 1 makes a click in the trough move the speed by one, the same as an arrow.
    speedBar_ = placeBar(this, "speed1", {1560, 720, 2895, 255}, kSettingsRanges[kSpeedField], 1);
    placeLabel(this, QStringLiteral("Label4"), QStringLiteral("遅く"), 4560, 720, 975, 495, side);
    placeLabel(this, QStringLiteral("Label6"),
               QStringLiteral("※ 遅くすると途中で止まることがあります。"), 1440, 1080, 3615, 255,
               defaultControlFont());
    // Each user change updates record_ and the label. showRecord blocks this signal, so it sets
    // the label itself.
    connect(speedBar_, &QScrollBar::valueChanged, this, [this](int value) {
        record_.speed = value;
        speedText_->setText(QString::number(value));
    });

    // flagBoxes_ holds 3 slots and kFlagControls has 3 entries, so i never runs past the table.
    for (std::size_t i = 0; i < flagBoxes_.size(); ++i) {
        const FlagControl &control = kFlagControls[i];
        auto *box = new QCheckBox(QString::fromUtf8(control.caption), this);
        box->setObjectName(QString::fromUtf8(control.name));
        box->setFont(option);
        box->setGeometry(twipsRect(control.place.left, control.place.top, control.place.width,
                                   control.place.height));
        // For example, box 0 sets field 1 and box 2 sets field 3.
        const int field = kFirstFlagField + static_cast<int>(i);
        connect(box, &QCheckBox::toggled, this,
                [this, field](bool checked) { settingsField(record_, field) = checked ? 1 : 0; });
        flagBoxes_[i] = box;
    }

    auto *frame = new QGroupBox(QStringLiteral("線の太さと色"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFont(option);
    frame->setGeometry(twipsRect(840, 2760, 4335, 3015));
    for (std::size_t i = 0; i < penBars_.size(); ++i) {
        const PenRow &row = kPenRows[i];
        // For example, i = 2 (green) gives field 6, whose limits are kSettingsRanges[6].
        const int field = kFirstPenField + static_cast<int>(i);
        placeLabel(frame, QString::fromUtf8(row.labelName), QString::fromUtf8(row.caption),
                   row.labelLeft, row.top, row.labelWidth, 255, penLabel);
        penBars_[i] = placeBar(frame, row.barName, {840, row.top, 2415, 255},
                               kSettingsRanges[static_cast<std::size_t>(field)], row.pageStep);
        auto *text = new QLineEdit(frame);
        text->setObjectName(QString::fromUtf8(row.textName));
        text->setFont(defaultControlFont());
        text->setReadOnly(true);
        text->setGeometry(twipsRect(3360, row.top, 495, 270));
        penTexts_[i] = text;
        // Each pen change repaints the preview, because thickness sets its height and the other
        // three set its colour.
        connect(penBars_[i], &QScrollBar::valueChanged, this, [this, field, text](int value) {
            settingsField(record_, field) = value;
            text->setText(QString::number(value));
            paintPreview();
        });
    }
    // The preview has no geometry until paintPreview gives it one; showRecord calls paintPreview
    // from loadFromFile.
    preview_ = new QWidget(frame);
    preview_->setObjectName(QStringLiteral("Picture1"));
    preview_->setAutoFillBackground(true);

    auto *save = placeButton(this, QStringLiteral("Command1"), QStringLiteral("登　録"), 1080, 6120,
                             1695, 615, screenFont(kGothicFont, 18));
    auto *cancel = placeButton(this, QStringLiteral("Command2"), QStringLiteral("キャンセル"), 3360,
                               6120, 1695, 615, screenFont(kGothicFont, 15.75));
    connect(save, &QPushButton::clicked, this, &SettingsScreen::saveAndClose);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);

    // Read now as well as on the first activation, so the window shows the file's values even
    // where the window system opens it without activating it.
    returnWatch_ = new ReturnWatch(this);
    // Runs last because showRecord writes to every control built above.
    loadFromFile();
}

bool SettingsScreen::event(QEvent *event) {
    if (event->type() == QEvent::WindowActivate) {
        // Asked every time, so a return that the failed save's box swallowed is not kept for the
        // next activation.
        const bool returned = returnWatch_->takeReturn();
        // The flag from a failed save is used up by one activation. That activation neither
        // reloads nor keeps the flag for later.
        if (keepValuesOnActivation_)
            keepValuesOnActivation_ = false;
        else if (returned)
            loadFromFile();
    }
    return QWidget::event(event);
}

void SettingsScreen::loadFromFile() {
    // toStdU16String keeps a non-ASCII work directory intact when it becomes a filesystem path.
    const QString path = QDir(workDir_).filePath(QString::fromUtf8(kSettingsFileName));
    const SettingsReadResult result =
        readSettingsFile(std::filesystem::path(path.toStdU16String()));
    // The record is taken whatever the status, so a Malformed file still shows the values
    // readSettingsFile returned.
    record_ = result.record;
    // Any flag but 1 is off: the box shows it unchecked and a save writes what the box shows.
    for (int field = kFirstFlagField; field < kFirstPenField; ++field)
        settingsField(record_, field) = settingsField(record_, field) == 1 ? 1 : 0;
    showRecord();

    // Only the first Malformed read in this window shows a message; later reloads stay silent.
    if (result.status == SettingsStatus::Malformed && !malformedReported_) {
        malformedReported_ = true;
        // Told after the activation has been handled, so the window shows its values under the
        // message box.
        QMetaObject::invokeMethod(
            this,
            [this, text = QString::fromStdString(result.message)] {
                // Queued, so it runs after the current activation finishes.
                showMessage(this, windowTitle(), text);
            },
            Qt::QueuedConnection);
    }
}

void SettingsScreen::showRecord() {
    {
        // The blockers keep setValue and setChecked from firing the handlers that write back into
        // record_. The texts and preview are set after the block from record_ itself.
        const QSignalBlocker blockSpeed(speedBar_);
        speedBar_->setValue(record_.speed);
        for (std::size_t i = 0; i < flagBoxes_.size(); ++i) {
            const QSignalBlocker blockFlag(flagBoxes_[i]);
            // Only exactly 1 shows checked, the same rule loadFromFile applies when it normalises
            // the flags.
            flagBoxes_[i]->setChecked(
                settingsField(record_, kFirstFlagField + static_cast<int>(i)) == 1);
        }
        for (std::size_t i = 0; i < penBars_.size(); ++i) {
            const QSignalBlocker blockPen(penBars_[i]);
            penBars_[i]->setValue(settingsField(record_, kFirstPenField + static_cast<int>(i)));
        }
    }
    speedText_->setText(QString::number(record_.speed));
    for (std::size_t i = 0; i < penTexts_.size(); ++i)
        penTexts_[i]->setText(
            QString::number(settingsField(record_, kFirstPenField + static_cast<int>(i))));
    paintPreview();
}

void SettingsScreen::paintPreview() {
    // The colour goes into the Window role, which autoFillBackground paints over the whole
    // preview.
    QPalette palette = preview_->palette();
    palette.setColor(QPalette::Window,
                     QColor(colourComponent(record_.red), colourComponent(record_.green),
                            colourComponent(record_.blue)));
    preview_->setPalette(palette);
    // The width is fixed and the height is 2 × thickness twips, e.g. thickness 10 gives 20 twips.
    preview_->setGeometry(
        twipsRect(kPreview.left, kPreview.top, kPreview.width, 2 * record_.thickness));
}

void SettingsScreen::saveAndClose() {
    // Writes record_ as the controls left it, including values never saved before.
    const QString path = QDir(workDir_).filePath(QString::fromUtf8(kSettingsFileName));
    const WriteResult result =
        writeSettingsFile(std::filesystem::path(path.toStdU16String()), record_);
    if (result.ok) {
        close();
        return;
    }
    // The values stay on the controls so the user can try again; the activation that follows
    // the message box must not replace them with the file's.
    keepValuesOnActivation_ = true;
    // showMessage runs a modal box whose event loop may close and delete this window. self is
    // checked before any member is touched afterwards.
    const QPointer<SettingsScreen> self(this);
    showMessage(this, windowTitle(), QString::fromStdString(result.message));
    // If the window is already active when the box returns, no later activation will clear the
    // flag. It is cleared here so the next return from another window still reloads the file.
    if (self && isActiveWindow())
        keepValuesOnActivation_ = false;
}

} // namespace fudemaru::ui
