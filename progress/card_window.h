#pragma once

#include "progress/card_layout.h"
#include "progress/progress_store.h"

#include <QDate>
#include <QWidget>

class QLabel;

namespace fudemaru::ui {

class SheetPrintWindow;

// What the card of `child` (called `childName`) for `chart` shows on `today`.
CardContent cardFor(const ProgressStore &store, std::int64_t child, const QString &childName,
                    ChartId chart, const QDate &today);

// "がんばりカード": the card of one child for one chart, as the page it prints on, with a button
// per chart, "プリント" (the sheet printing's preview, PDF and printer) and "とじる".
class CardWindow : public QWidget {
    Q_OBJECT
public:
    CardWindow(const ProgressStore &store, std::int64_t child, const QString &childName,
               ChartId chart, QWidget *parent = nullptr);

    ChartId chart() const { return chart_; }
    const CardContent &content() const { return content_; }
    // Shows the card of `chart` instead.
    void showChart(ChartId chart);
    // Opens the print window of the card; it is returned for tests.
    SheetPrintWindow *print();

    // The card on screen: this many pixels to the millimetre.
    static constexpr double kPixelsPerMm = 2.3;

private:
    const ProgressStore &store_;
    std::int64_t child_;
    QString childName_;
    ChartId chart_;
    CardContent content_;
    QLabel *page_ = nullptr;
};

} // namespace fudemaru::ui
