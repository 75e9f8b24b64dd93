#pragma once

#include <QWidget>

namespace fudemaru::ui {

class Navigator;

// The main menu Form1: opens the charts, the two-character screen and the tool windows.
class MainMenu : public QWidget {
    Q_OBJECT
public:
    explicit MainMenu(Navigator &navigator, QWidget *parent = nullptr);

private:
    Navigator &navigator_;
};

} // namespace fudemaru::ui
