#pragma once

#include "screens/stamp_kind.h"

#include <QWidget>

#include <map>
#include <string>

class QPushButton;

namespace fudemaru::ui {

class ChartScreen;

// The small mark in a character button's bottom-right corner: a red 花丸, or a small orange ring
// for a character tried but not yet written without a mistake. Not the top-right corner: there a
// mark reads as the dakuten of the kana under it (か would look like が). It takes no clicks, so
// the button under it works as before.
class StampMark : public QWidget {
    Q_OBJECT
public:
    StampMark(StampKind kind, QPushButton *button);
    StampKind kind() const { return kind_; }
    void setKind(StampKind kind);

    // The mark's side as a share of the button's, and never smaller than this many pixels.
    static constexpr double kShare = 0.32;
    static constexpr int kMinSide = 11;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    StampKind kind_;
};

// Puts `stamps` on the character buttons of `chart` (by caption); buttons not named lose theirs.
void showStamps(ChartScreen &chart, const std::map<std::string, StampKind> &stamps);
// The stamp of one character's button.
void showStamp(ChartScreen &chart, const std::string &character, StampKind kind);
// What the button of `character` shows now.
StampKind stampShown(const ChartScreen &chart, const std::string &character);

} // namespace fudemaru::ui
