// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

class QMenuBar;

namespace fudemaru::ui {

class Navigator;

// The main menu Form1: opens the charts, the two-character screen and the tool windows.
class MainMenu : public QWidget {
    Q_OBJECT
public:
    explicit MainMenu(Navigator &navigator, QWidget *parent = nullptr);

private:
    // "プリント(P)": every chart's characters, or the two chosen ones, as practice sheets.
    void addPrintMenu(QMenuBar *bar);

    Navigator &navigator_;
};

} // namespace fudemaru::ui
