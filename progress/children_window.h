#pragma once

#include "progress/progress_store.h"

#include <QWidget>

class QListWidget;

namespace fudemaru::ui {

// The grown-up's window of the children who write with 筆丸: add, rename, remove, export one
// child's record as CSV, or open a child's card.
class ChildrenWindow : public QWidget {
    Q_OBJECT
public:
    ChildrenWindow(ProgressStore &store, QWidget *parent = nullptr);

    // The child of the selected row; 0 when none is selected.
    std::int64_t selectedChild() const;
    void selectChild(std::int64_t id);
    // Shows the children as the record has them now.
    void reload();
    // Writes the selected child's CSV to `path`; false (after saying why) when it fails.
    bool exportTo(const QString &path);

signals:
    // "カードを見る" with a child selected.
    void cardRequested(std::int64_t child, const QString &name);
    // A child was added, renamed or removed.
    void childrenChanged();

private:
    void addChild();
    void renameChild();
    void removeChild();
    void exportCsv();
    QString selectedName() const;

    ProgressStore &store_;
    QListWidget *list_ = nullptr;
};

} // namespace fudemaru::ui
