// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QWidget;

namespace fudemaru::ui {

// The help window "使用説明": a new top-level window, deleted when closed, fixed size, centred.
// The caller shows it.
QWidget *createHelpWindow();

// The version window "ﾊﾞｰｼﾞｮﾝ情報": a fixed-size dialog without a task-bar entry of its own.
QWidget *createAboutWindow();

// The window "NewSoft" advertising the maker's other program.
QWidget *createNewSoftWindow();

// The address shown on the "NewSoft" window after "URL:".
inline const QString kMakerPageUrl = QStringLiteral("https://example.com/niji-works/");

} // namespace fudemaru::ui
