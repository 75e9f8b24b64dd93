/*
 * Builds the main menu window: a menu bar with help, version and a print menu, over a fixed-size
 * client area of buttons and labels placed in twips. Every button and menu action only forwards to
 * the Navigator held by reference. It opens chart screens, the two-character screen, tool windows,
 * the card or the children window, or prints sheets from the navigator's work and data folders.
 * The client area is sized first and the bar is stretched to its width. After centring, the window
 * grows by the bar's height so the client keeps its size.
 */
#include "app/main_menu.h"

#include "app/navigator.h"
#include "sheets/sheet_print.h"
#include "widgets/ui_common.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <functional>

namespace fudemaru::ui {
namespace {

// The client area in twips. It is converted by twipsToPixels for the client widget and passed as
// is to fixClientSizeAndCentre, which sizes and centres the window from it.
constexpr int kClientWidth = 11925;
constexpr int kClientHeight = 6975;

// The family is held by pointer so the tables can refer to the shared font-name constants; it is
// dereferenced each time a font is built.
struct FontChoice {
    const QString *family;
    double points;
    bool bold;
};

// One fixed label of the client area: the name becomes its object name and the rectangle is in
// twips, converted by twipsRect.
struct MenuLabel {
    const char *name;
    const char *text;
    int left, top, width, height;
    FontChoice font;
};

// Made in this order after the buttons, each aligned to its top left corner.
const MenuLabel kLabels[] = {
    {.name = "Label8",
     .text = "４６文字をアニメーションで表示します。",
     .left = 5880,
     .top = 480,
     .width = 5415,
     .height = 495,
     .font = {.family = &kGothicFont, .points = 15.75, .bold = false}},
    {.name = "Label1",
     .text = "カタカナ４６文字をアニメーションで表示します。",
     .left = 4200,
     .top = 1200,
     .width = 7215,
     .height = 495,
     .font = {.family = &kGothicFont, .points = 15.75, .bold = false}},
    {.name = "Label2",
     .text = "漢字８０文字をアニメーションで描画します。",
     .left = 2400,
     .top = 2040,
     .width = 6135,
     .height = 375,
     .font = {.family = &kGothicFont, .points = 14.25, .bold = false}},
    {.name = "Label3",
     .text = "漢字１６０文字をアニメーションで描画します。",
     .left = 2400,
     .top = 2760,
     .width = 6135,
     .height = 495,
     .font = {.family = &kGothicFont, .points = 14.25, .bold = false}},
    {.name = "Label6",
     .text = "登録した２文字（漢字）をアニメーションで描画します。",
     .left = 2400,
     .top = 3360,
     .width = 6975,
     .height = 615,
     .font = {.family = &kGothicFont, .points = 14.25, .bold = false}},
    {.name = "Label4",
     .text = "描画スピードや音声、十字線、画数表示　及び　線の太さや色の設定",
     .left = 2400,
     .top = 4080,
     .width = 8655,
     .height = 495,
     .font = {.family = &kGothicFont, .points = 14.25, .bold = false}},
    {.name = "Label3",
     .text = "らくがきモモ",
     .left = 2400,
     .top = 4800,
     .width = 4095,
     .height = 495,
     .font = {.family = &kGothicFont, .points = 14.25, .bold = false}},
    // Beside "漢字３〜６", in the free row under "NewSoft", as Label3 stands beside "漢字２"; a
    // little to the right of the others, as that button is wider.
    {.name = "Label9",
     .text = "３〜６年の漢字７８６文字をアニメーションで描画します。",
     .left = 2520,
     .top = 5640,
     .width = 8655,
     .height = 495,
     .font = {.family = &kGothicFont, .points = 14.25, .bold = false}},
    {.name = "Label7",
     .text = "NIJI_Works",
     .left = 10560,
     .top = 120,
     .width = 1095,
     .height = 255,
     .font = {.family = &kGothicFont, .points = 9, .bold = false}},
};

// The charts in the order of the menu's buttons, each with the name its print choice carries.
struct PrintChart {
    // The title of the chart's submenu under "プリント".
    const char *caption;
    // Passed to openSheetPrinting to choose the chart to print.
    ScreenId screen;
    // The object name of the submenu's "この表の字をぜんぶ" action.
    const char *name;
};

// The submenus appear in this order, before the per-grade submenu of grades 3 to 6.
const PrintChart kPrintCharts[] = {
    {"ひらがな", ScreenId::Hiragana, "printHiragana"},
    {"ひらがな（行書体）", ScreenId::GyoshoHiragana, "printGyoshoHiragana"},
    {"カタカナ（行書体）", ScreenId::GyoshoKatakana, "printGyoshoKatakana"},
    {"漢字１", ScreenId::Kanji1, "printKanji1"},
    {"漢字２", ScreenId::Kanji2, "printKanji2"},
};

} // namespace

// Each lambda reads the navigator's folders when the action fires, not when the menu is built. An
// empty character list asks for the whole chart. The grades submenu passes gradeKanji(grade)
// instead.
void MainMenu::addPrintMenu(QMenuBar *bar) {
    QMenu *print = bar->addMenu(QStringLiteral("プリント(&P)"));
    print->menuAction()->setObjectName(QStringLiteral("print"));
    for (const PrintChart &chart : kPrintCharts) {
        QMenu *sub = print->addMenu(QString::fromUtf8(chart.caption));
        QAction *all = sub->addAction(QStringLiteral("この表の字をぜんぶ"));
        all->setObjectName(QString::fromUtf8(chart.name));
        connect(all, &QAction::triggered, this, [this, screen = chart.screen] {
            openSheetPrinting(screen, {}, navigator_.workDir(), navigator_.dataDir(), this);
        });
    }
    // The chart of grades 3 to 6 prints one grade at a time: all 786 at once would be too many.
    QMenu *upper = print->addMenu(QStringLiteral("漢字３〜６"));
    for (int grade = kFirstUpperGrade; grade <= kLastUpperGrade; ++grade) {
        // Full-width digits are consecutive in Unicode, so u'０' + grade is the digit of the grade:
        // grade 3 gives "３年の字をぜんぶ".
        QAction *one =
            upper->addAction(QString(QChar(u'０' + grade)) + QStringLiteral("年の字をぜんぶ"));
        // For grade 3 this gives "printKanji36Grade3".
        one->setObjectName(QStringLiteral("printKanji36Grade%1").arg(grade));
        connect(one, &QAction::triggered, this, [this, grade] {
            openSheetPrinting(ScreenId::Kanji36, gradeKanji(grade), navigator_.workDir(),
                              navigator_.dataDir(), this);
        });
    }
    print->addSeparator();
    // After the separator: ScreenId::Two with an empty list, printing the two registered
    // characters.
    QAction *chosen = print->addAction(QStringLiteral("登録した２文字"));
    chosen->setObjectName(QStringLiteral("printChosen"));
    connect(chosen, &QAction::triggered, this, [this] {
        openSheetPrinting(ScreenId::Two, {}, navigator_.workDir(), navigator_.dataDir(), this);
    });
}

// The navigator is held by reference, so it must outlive the menu.
MainMenu::MainMenu(Navigator &navigator, QWidget *parent) : QWidget(parent), navigator_(navigator) {
    // Closing deletes the window. That destruction is what the navigator's check for the last
    // window reacts to.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("メニュー"));
    setFont(screenFont(kGothicFont, 9));

    auto *bar = new QMenuBar(this);
    QAction *help = bar->addAction(QStringLiteral("使用説明(&H)"));
    help->setObjectName(QStringLiteral("tyu"));
    connect(help, &QAction::triggered, this, [this] { navigator_.openTool(ToolWindow::Help); });
    QAction *version = bar->addAction(QStringLiteral("バージョン(&V)"));
    version->setObjectName(QStringLiteral("ver"));
    connect(version, &QAction::triggered, this, [this] { navigator_.openTool(ToolWindow::About); });
    addPrintMenu(bar);
    // Read before any geometry is set; both the client's offset and the final window height depend
    // on it.
    const int barHeight = bar->sizeHint().height();

    // The controls are placed in the client area below the menu bar.
    auto *client = new QWidget(this);
    // Placed directly below the bar, so the twips coordinates of the controls count from the
    // client's top left.
    client->setGeometry(0, barHeight, twipsToPixels(kClientWidth), twipsToPixels(kClientHeight));
    bar->setGeometry(0, 0, client->width(), barHeight);

    // Makes one push button inside the client area with its pixel rectangle and font, and connects
    // its click to the action. The capture by reference is only valid while the constructor runs,
    // which is the only place it is called.
    const auto button = [&](const char *name, const char *caption, QRect place, FontChoice font,
                            std::function<void()> action) {
        auto *b = new QPushButton(QString::fromUtf8(caption), client);
        b->setObjectName(QString::fromUtf8(name));
        b->setGeometry(place);
        b->setFont(screenFont(*font.family, font.points, font.bold));
        connect(b, &QPushButton::clicked, this, std::move(action));
    };
    const FontChoice gothic15{.family = &kGothicFont, .points = 15.75, .bold = false};
    const FontChoice brush15{.family = &kGyoshoFont, .points = 15.75, .bold = false};
    // Passing this makes the navigator close the menu before the chart screen opens.
    button("Command1", "ひらがな", twipsRect(720, 360, 1455, 615), gothic15,
           [this] { navigator_.openChart(ChartId::Hiragana, this); });
    button("Command8", "ひらがな（行書体）", twipsRect(2400, 360, 3375, 615), brush15,
           [this] { navigator_.openChart(ChartId::GyoshoHiragana, this); });
    button("Command9", "カタカナ（行書体）", twipsRect(720, 1080, 3255, 615), brush15,
           [this] { navigator_.openChart(ChartId::GyoshoKatakana, this); });
    button("Command2", "漢字１", twipsRect(720, 1800, 1455, 615),
           {.family = &kGothicFont, .points = 18, .bold = false},
           [this] { navigator_.openChart(ChartId::Kanji1, this); });
    button("Command3", "漢字２", twipsRect(720, 2520, 1455, 615),
           {.family = &kGothicFont, .points = 18, .bold = false},
           [this] { navigator_.openChart(ChartId::Kanji2, this); });
    button("Command6", "２文字", twipsRect(720, 3240, 1455, 615),
           {.family = &kGothicFont, .points = 18, .bold = true},
           [this] { navigator_.openTwoCharacterScreen(this); });
    // Tool windows open beside the menu; the menu stays open.
    button("Command4", "設　定", twipsRect(720, 3960, 1455, 615),
           {.family = &kGothicFont, .points = 14.25, .bold = true},
           [this] { navigator_.openTool(ToolWindow::Settings); });
    button("Command7", "NewSoft", twipsRect(720, 4680, 1455, 495),
           {.family = &kGothicFont, .points = 14.25, .bold = false},
           [this] { navigator_.openTool(ToolWindow::NewSoft); });
    // Height and font of "漢字２"; wider, as its caption at 18 pt is as wide as that button.
    button("Command11", "漢字３〜６", twipsRect(720, 5400, 1620, 615),
           {.family = &kGothicFont, .points = 18, .bold = false},
           [this] { navigator_.openChart(ChartId::Kanji36, this); });
    // The stamp card and the grown-up's window of names, in the free place right of "終　了".
    const FontChoice gothic12{.family = &kGothicFont, .points = 12, .bold = false};
    // The card opens over the menu for the hiragana chart and may first ask which child is
    // writing.
    button("CommandCard", "がんばりカード", twipsRect(7440, 6240, 2130, 495), gothic12,
           [this] { navigator_.openCard(ChartId::Hiragana, this); });
    button("CommandChildren", "子どもの名前…", twipsRect(9690, 6240, 1995, 495), gothic12,
           [this] { navigator_.openChildren(); });
    // Ends the whole program, including any tool windows still open beside the menu.
    button("Command10", "終　了", twipsRect(4320, 6240, 2775, 495),
           {.family = &kGothicFont, .points = 15.75, .bold = true}, [this] {
               // The menu closes first; endProgram then hides and schedules deletion of every
               // other window and stops the event loop.
               close();
               navigator_.endProgram();
           });

    // Each label gets its table rectangle and font in the client area.
    for (const MenuLabel &entry : kLabels) {
        auto *label = new QLabel(QString::fromUtf8(entry.text), client);
        label->setObjectName(QString::fromUtf8(entry.name));
        label->setGeometry(twipsRect(entry.left, entry.top, entry.width, entry.height));
        label->setFont(screenFont(*entry.font.family, entry.font.points, entry.font.bold));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }

    // Sizes and centres the window for the client area alone.
    fixClientSizeAndCentre(this, kClientWidth, kClientHeight);
    // The client area keeps its size; the menu bar comes on top of it.
    setFixedSize(width(), height() + barHeight);
    // The window moves up by half the bar's height (12 pixels in that example), so the taller
    // window stays centred.
    move(pos() - QPoint(0, barHeight / 2));
}

} // namespace fudemaru::ui
