/*
 * Builds the modal dialog that asks which child is writing. It shows a heading above a grid of
 * fixed-size buttons, one per child. A press stores that child's id and accepts the dialog.
 */
#include "progress/who_is_writing.h"

#include "widgets/ui_common.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace fudemaru::ui {

WhoIsWritingDialog::WhoIsWritingDialog(const std::vector<ChildEntry> &children, QWidget *parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("whoIsWriting"));
    setWindowTitle(QStringLiteral("だれが かく？"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(20);
    auto *question = new QLabel(QStringLiteral("だれが かく？"), this);
    question->setFont(screenFont(kGothicFont, 28, true));
    question->setAlignment(Qt::AlignCenter);
    layout->addWidget(question);
    auto *grid = new QGridLayout;
    grid->setSpacing(16);
    // Three to a row keeps the window within a small screen for a class-sized family.
    constexpr int kColumns = 3;
    int index = 0;
    for (const ChildEntry &child : children) {
        auto *b = new QPushButton(child.name, this);
        // The object name carries the id, so the child with id 7 gets the button "child7".
        b->setObjectName(QStringLiteral("child%1").arg(child.id));
        b->setFont(screenFont(kGothicFont, 26, true));
        b->setFixedSize(kButtonWidth, kButtonHeight);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, id = child.id] {
            chosen_ = id;
            accept();
        });
        // Buttons fill each row from left to right, so the fifth child (index 4) lands in row 1,
        // column 1.
        grid->addWidget(b, index / kColumns, index % kColumns);
        ++index;
    }
    layout->addLayout(grid);
    // A fixed size constraint makes the window exactly fit its contents, so it grows by one row
    // for every three children.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace fudemaru::ui
