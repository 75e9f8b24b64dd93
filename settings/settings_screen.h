// SPDX-License-Identifier: MIT
#pragma once

#include "settings/settings_record.h"

#include <QString>
#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QScrollBar;

namespace fudemaru::ui {

class ReturnWatch;

// The settings window "設定": shows the settings of "設定.dat" in `workDir`, lets the user
// change them and saves them on "登　録". It reads the file again whenever it becomes the active
// window after another window of the program was (the menu, another settings window), so values
// not yet saved give way to the saved ones; a glance at another program, or at its own message
// box, keeps them. Deletes itself when closed.
class SettingsScreen : public QWidget {
    Q_OBJECT

public:
    explicit SettingsScreen(QString workDir, QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;

private:
    // 呼び出し: reads the file into this window's copy and shows it.
    void loadFromFile();
    void showRecord();
    // 色塗り: fills the preview with the pen colour; its height is 2 × thickness twips.
    void paintPreview();
    // 登　録: 書き込み, then close; a failed write is reported and the window stays as it is.
    void saveAndClose();

    QString workDir_;
    SettingsRecord record_;
    // A message about an unreadable file is given once per window, however often it is read.
    bool malformedReported_ = false;
    // After a failed save the next activation (the message box closing) keeps the user's values.
    bool keepValuesOnActivation_ = false;
    ReturnWatch *returnWatch_ = nullptr;

    QLabel *speedText_ = nullptr;
    QScrollBar *speedBar_ = nullptr;
    std::array<QCheckBox *, 3> flagBoxes_{};
    std::array<QScrollBar *, 4> penBars_{};
    std::array<QLineEdit *, 4> penTexts_{};
    QWidget *preview_ = nullptr;
};

} // namespace fudemaru::ui
