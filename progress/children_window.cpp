/*
 * A Qt window for managing the children kept in a ProgressStore: it lists them, and it adds,
 * renames and removes them, exports one child's record to CSV and asks for that child's card. Each
 * list row holds the child's id in Qt::UserRole, and every action starts from the current row's id
 * through selectedChild(). After each change that the store accepts, reload() rebuilds the list
 * from the store and childrenChanged is emitted. Writing actions are disabled unless the store is
 * Ready, but export and the card still work on a read-only record.
 */
#include "progress/children_window.h"

#include "widgets/ui_common.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace fudemaru::ui {
namespace {

const QString kTitle = QStringLiteral("がんばりカード — 子どもの名前");

} // namespace

ChildrenWindow::ChildrenWindow(ProgressStore &store, QWidget *parent)
    : QWidget(parent, Qt::Window), store_(store) {
    // The window is a top-level Qt::Window that deletes itself when closed, so the "閉じる" button's
    // close() also frees it.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("childrenWindow"));
    setWindowTitle(kTitle);
    setFont(screenFont(kGothicFont, 12));
    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    auto *heading = new QLabel(QStringLiteral("筆丸で字を書く子ども"), this);
    left->addWidget(heading);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("childrenList"));
    list_->setFont(screenFont(kGothicFont, 16));
    list_->setMinimumSize(280, 260);
    left->addWidget(list_);
    // When the store is ReadOnly or Off, its problem text is shown under the list, so a grown-up
    // can see why the writing buttons are greyed out.
    if (store_.state() != ProgressStore::State::Ready) {
        auto *off = new QLabel(store_.problem(), this);
        off->setObjectName(QStringLiteral("childrenProblem"));
        off->setWordWrap(true);
        left->addWidget(off);
    }
    layout->addLayout(left);
    auto *buttons = new QVBoxLayout;
    // Makes one named button, wires its click to `action` on this window and stacks it in the
    // right column. It returns the button so a caller can disable it.
    const auto button = [this, buttons](const char *name, const QString &caption, auto action) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromUtf8(name));
        b->setMinimumSize(200, 40);
        connect(b, &QPushButton::clicked, this, action);
        buttons->addWidget(b);
        return b;
    };
    // Only add, rename and remove depend on this flag; export and the card stay usable when the
    // store can only be read.
    const bool writable = store_.state() == ProgressStore::State::Ready;
    button("addChild", QStringLiteral("追加…"), &ChildrenWindow::addChild)->setEnabled(writable);
    button("renameChild", QStringLiteral("名前を変える…"), &ChildrenWindow::renameChild)
        ->setEnabled(writable);
    button("removeChild", QStringLiteral("消す…"), &ChildrenWindow::removeChild)
        ->setEnabled(writable);
    buttons->addSpacing(12);
    button("exportCsv", QStringLiteral("CSVに書き出す…"), &ChildrenWindow::exportCsv);
    // The signal is sent only when a row is selected, because selectedChild() returns 0 when there
    // is none.
    button("showCard", QStringLiteral("カードを見る"), [this] {
        if (const std::int64_t id = selectedChild())
            emit cardRequested(id, selectedName());
    });
    buttons->addStretch();
    button("closeChildren", QStringLiteral("閉じる"), &QWidget::close);
    layout->addLayout(buttons);
    reload();
}

void ChildrenWindow::reload() {
    // The selection is kept by id, not by row, so it survives the rebuild even when names or order
    // change.
    const std::int64_t keep = selectedChild();
    list_->clear();
    for (const ChildEntry &child : store_.children()) {
        auto *item = new QListWidgetItem(child.name, list_);
        item->setData(Qt::UserRole, QVariant::fromValue(child.id));
    }
    // If the kept id is gone, for example after a removal, nothing gets selected here and the
    // first row is chosen below.
    selectChild(keep);
    if (!list_->currentItem() && list_->count() > 0)
        list_->setCurrentRow(0);
}

std::int64_t ChildrenWindow::selectedChild() const {
    const QListWidgetItem *item = list_->currentItem();
    // 0 stands for "no selection" in every caller.
    return item ? item->data(Qt::UserRole).toLongLong() : 0;
}

QString ChildrenWindow::selectedName() const {
    const QListWidgetItem *item = list_->currentItem();
    return item ? item->text() : QString();
}

void ChildrenWindow::selectChild(std::int64_t id) {
    // A row is selected only when its id matches; otherwise the current row stays as it was.
    for (int row = 0; row < list_->count(); ++row)
        if (list_->item(row)->data(Qt::UserRole).toLongLong() == id)
            list_->setCurrentRow(row);
}

void ChildrenWindow::addChild() {
    const QString name = QInputDialog::getText(
        this, kTitle, QStringLiteral("名前（ひらがな、漢字、ローマ字など）:"));
    if (name.trimmed().isEmpty())
        return;
    // After a reload the new child is made current, so the next action applies to it.
    if (const auto id = store_.addChild(name)) {
        reload();
        selectChild(*id);
        emit childrenChanged();
    } else {
        showMessage(this, kTitle, store_.problem());
    }
}

void ChildrenWindow::renameChild() {
    const std::int64_t id = selectedChild();
    if (!id)
        return;
    const QString name = QInputDialog::getText(this, kTitle, QStringLiteral("新しい名前:"),
                                               QLineEdit::Normal, selectedName());
    // A blank name, or a rename the store refuses, leaves the list and signals untouched.
    if (name.trimmed().isEmpty() || !store_.renameChild(id, name))
        return;
    reload();
    emit childrenChanged();
}

void ChildrenWindow::removeChild() {
    const std::int64_t id = selectedChild();
    if (!id)
        return;
    const auto answer = QMessageBox::question(
        this, kTitle,
        QStringLiteral("「%1」と、その子の記録をすべて消しますか？").arg(selectedName()));
    // Only an explicit Yes reaches the store, because deleting a child also deletes that child's
    // records, as the question warns.
    if (answer != QMessageBox::Yes || !store_.removeChild(id))
        return;
    reload();
    emit childrenChanged();
}

bool ChildrenWindow::exportTo(const QString &path) {
    // The store reports success as an empty string and failure as its reason text.
    const QString failed = store_.exportCsv(selectedChild(), path.toStdString());
    if (failed.isEmpty())
        return true;
    showMessage(this, kTitle, QStringLiteral("CSVを書き出せませんでした: ") + failed);
    return false;
}

void ChildrenWindow::exportCsv() {
    if (!selectedChild())
        return;
    // The proposed file sits in the home folder and is named after the selected child.
    const QString suggested =
        QDir::home().filePath(QStringLiteral("がんばりカード-%1.csv").arg(selectedName()));
    const QString path =
        QFileDialog::getSaveFileName(this, kTitle, suggested, QStringLiteral("CSV (*.csv)"));
    if (!path.isEmpty())
        exportTo(path);
}

} // namespace fudemaru::ui
