/*
 * Builds a child's card for one chart from the progress store and shows it in a window. cardFor
 * turns the chart's buttons into cells in button order: buttons of grade 0 get row and column
 * ranks from the chart's distinct tops and lefts, and each cell takes its stamp and first clean
 * date from the store's progress, keyed by caption. CardWindow keeps the last built content;
 * showChart rebuilds it for today's date and renders it into the page label, and print lays out
 * that same content again, so the printed card matches the one on screen.
 */
#include "progress/card_window.h"

#include "screens/chart_layout.h"
#include "sheets/sheet_painter.h"
#include "sheets/sheet_print.h"
#include "widgets/ui_common.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace fudemaru::ui {
namespace {

// The charts as the main menu names them.
struct CardChart {
    ChartId chart;
    const char *caption;
};

// The order here is the order of the chart buttons down the window.
const CardChart kCardCharts[] = {
    {ChartId::Hiragana, "ひらがな"},
    {ChartId::GyoshoHiragana, "ひらがな（行書体）"},
    {ChartId::GyoshoKatakana, "カタカナ（行書体）"},
    {ChartId::Kanji1, "漢字１"},
    {ChartId::Kanji2, "漢字２"},
    {ChartId::Kanji36, "漢字３〜６"},
};

// A chart missing from the list gets an empty caption, and so a card with an empty title.
QString chartCaption(ChartId chart) {
    for (const CardChart &c : kCardCharts)
        if (c.chart == chart)
            return QString::fromUtf8(c.caption);
    return QString();
}

} // namespace

CardContent cardFor(const ProgressStore &store, std::int64_t child, const QString &childName,
                    ChartId chart, const QDate &today) {
    CardContent content;
    content.childName = childName.toStdString();
    content.chartTitle = chartCaption(chart).toStdString();
    content.month = today.month();
    // Counted for today's year and month, matching the month shown in the summary line.
    content.daysThisMonth = store.daysPractised(child, today.year(), today.month());
    const std::map<std::string, CharacterProgress> progress = store.progress(child, chart);
    const std::vector<CharButton> &buttons = chartButtons(chart);
    // The chart's rows and columns, from its buttons' places; the chart of grades 3 to 6 lays
    // every grade on one grid, so its card simply fills rows.
    std::vector<int> tops;
    // Only grade-0 buttons give places; any other button leaves its cell at -1, which sends the
    // whole card to row-by-row filling.
    std::vector<int> lefts;
    for (const CharButton &button : buttons)
        if (button.grade == 0) {
            tops.push_back(button.top);
            lefts.push_back(button.left);
        }
    // Sorted and deduplicated, so a button's rank among the distinct values is its row or column:
    // tops {40, 40, 90, 140} become {40, 90, 140}, and a button at 90 is row 1.
    for (std::vector<int> *v : {&tops, &lefts}) {
        std::sort(v->begin(), v->end());
        v->erase(std::unique(v->begin(), v->end()), v->end());
    }
    // Each looked-up value came from the same list, so lower_bound lands on it exactly.
    const auto indexOf = [](const std::vector<int> &v, int x) {
        return static_cast<int>(std::lower_bound(v.begin(), v.end(), x) - v.begin());
    };
    content.cells.reserve(buttons.size());
    for (const CharButton &button : buttons) {
        // Only the character is set; the stamp stays None, the date 0 and the place -1 unless
        // changed below.
        CardCell cell{button.caption};
        if (button.grade == 0) {
            cell.row = indexOf(tops, button.top);
            cell.column = indexOf(lefts, button.left);
        }
        // A character with no progress entry keeps no stamp and no date.
        if (const auto found = progress.find(button.caption); found != progress.end()) {
            cell.stamp = found->second.stamp;
            if (found->second.firstClean.isValid()) {
                cell.cleanMonth = found->second.firstClean.month();
                cell.cleanDay = found->second.firstClean.day();
            }
        }
        content.cells.push_back(std::move(cell));
    }
    return content;
}

CardWindow::CardWindow(const ProgressStore &store, std::int64_t child, const QString &childName,
                       ChartId chart, QWidget *parent)
    : QWidget(parent, Qt::Window), store_(store), child_(child), childName_(childName),
      chart_(chart) {
    // The window deletes itself on close; store_ is a reference, so the store must outlive it.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("cardWindow"));
    setWindowTitle(QStringLiteral("がんばりカード"));
    auto *layout = new QHBoxLayout(this);
    auto *charts = new QVBoxLayout;
    const QFont big = screenFont(kGothicFont, 16, true);
    for (const CardChart &c : kCardCharts) {
        auto *b = new QPushButton(QString::fromUtf8(c.caption), this);
        b->setObjectName(QStringLiteral("cardChart%1").arg(static_cast<int>(c.chart)));
        b->setFont(big);
        b->setMinimumSize(220, 52);
        // The chart id is captured by value, so each button opens its own chart.
        connect(b, &QPushButton::clicked, this, [this, id = c.chart] { showChart(id); });
        charts->addWidget(b);
    }
    charts->addStretch();
    auto *print = new QPushButton(QStringLiteral("プリント"), this);
    print->setObjectName(QStringLiteral("cardPrint"));
    print->setFont(big);
    print->setMinimumSize(220, 60);
    connect(print, &QPushButton::clicked, this, &CardWindow::print);
    charts->addWidget(print);
    auto *close = new QPushButton(QStringLiteral("とじる"), this);
    close->setObjectName(QStringLiteral("cardClose"));
    close->setFont(big);
    close->setMinimumSize(220, 60);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    charts->addWidget(close);
    page_ = new QLabel(this);
    page_->setObjectName(QStringLiteral("cardPage"));
    // The label is fixed to the page's size at the on-screen scale, truncated to whole pixels.
    page_->setFixedSize(int(kPageWidthMm * kPixelsPerMm), int(kPageHeightMm * kPixelsPerMm));
    layout->addWidget(page_);
    layout->addLayout(charts);
    showChart(chart);
}

void CardWindow::showChart(ChartId chart) {
    chart_ = chart;
    // The date is read on every call, so the month and its practised days follow the clock.
    content_ = cardFor(store_, child_, childName_, chart, QDate::currentDate());
    page_->setPixmap(QPixmap::fromImage(renderSheetPage(layOutCard(content_), kPixelsPerMm)));
}

SheetPrintWindow *CardWindow::print() {
    // Laid out afresh from content_, as last shown; the window is parented to the card window and
    // deleted when closed.
    auto *window = new SheetPrintWindow({layOutCard(content_)}, QStringLiteral("がんばりカード"),
                                        QStringLiteral("がんばりカード-") + childName_, this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return window;
}

} // namespace fudemaru::ui
