#pragma once

#include "progress/progress_store.h"

#include <QDialog>

#include <optional>
#include <vector>

namespace fudemaru::ui {

// "だれが かく？": one large button per child; a press chooses and closes. Closing the window
// chooses no one.
class WhoIsWritingDialog : public QDialog {
    Q_OBJECT
public:
    WhoIsWritingDialog(const std::vector<ChildEntry> &children, QWidget *parent);
    std::optional<std::int64_t> chosen() const { return chosen_; }

    static constexpr int kButtonWidth = 260;
    static constexpr int kButtonHeight = 90;

private:
    std::optional<std::int64_t> chosen_;
};

} // namespace fudemaru::ui
