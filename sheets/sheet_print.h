// SPDX-License-Identifier: MIT
#pragma once

#include "screens/screen_profile.h"
#include "sheets/sheet_layout.h"
#include "sheets/sheet_painter.h"

#include <QDialog>
#include <QPrinter>

#include <filesystem>
#include <string>
#include <vector>

class QLabel;
class QPrintPreviewWidget;
class QPushButton;
class QVBoxLayout;

namespace fudemaru::ui {

// Shows sheets before they go out: a preview of every page, "印刷…" (Qt's print dialog, real
// printers through CUPS) and "PDFで保存…" (a file dialog, then an atomic write). Work on more
// than one page shows a progress dialog that can be cancelled.
class SheetPrintWindow : public QDialog {
    Q_OBJECT
public:
    // `title` names what is printed, `fileStem` the suggested PDF's name.
    SheetPrintWindow(std::vector<SheetPage> pages, const QString &title, const QString &fileStem,
                     QWidget *parent);
    ~SheetPrintWindow() override;

    const std::vector<SheetPage> &pages() const { return pages_; }

    // Writes every page to `path` as a PDF. False when cancelled or failed; a failure is told in
    // a message box with the reason, and either way nothing new is left at `path`.
    bool saveAs(const QString &path);
    // Prints every page on `printer`; false when cancelled (the job is aborted) or failed.
    bool printOn(QPrinter &printer);

    // Offers `characters` of `screen` as a grid of toggle buttons ("pickButton"), so a teacher
    // can print a few of them ("えらんだ字を プリント", "printPickedButton"): the picked ones, in
    // the order of `characters`, replace the pages, loaded from `dataDir`.
    void offerPicking(ScreenId screen, std::vector<std::string> characters,
                      const std::filesystem::path &dataDir);
    // Lays out the picked characters and shows them in place of the pages before. False (the
    // pages unchanged, the reason told in a message) when one cannot be printed.
    bool printPicked();

    // The file name the save dialog suggests, without ".pdf".
    const QString &fileStem() const { return fileStem_; }

    // Says above the preview why the model is drawn with our strokes ("modelFaceNotice"); an
    // empty `notice` hides it.
    void showModelFaceNotice(const QString &notice);

private:
    void askAndSave();
    void askAndPrint();
    // Runs `work` under a progress dialog when there is more than one page.
    SheetOutcome withProgress(const std::function<SheetOutcome(const SheetProgress &)> &work);

    std::vector<SheetPage> pages_;
    QString fileStem_;
    ScreenId screen_ = ScreenId::Hiragana;
    std::vector<std::string> pickable_;
    std::filesystem::path dataDir_;
    std::vector<QPushButton *> pickButtons_;
    QPushButton *printPicked_ = nullptr;
    QLabel *faceNotice_ = nullptr;
    QPrinter printer_;
    QPrintPreviewWidget *preview_ = nullptr;
    QVBoxLayout *layout_ = nullptr;
};

// Loads the characters for a sheet of `screen` from the DATA/ folder in `dataDir`, with the
// model face's glyphs. False, with `message` naming the character, when one cannot be printed.
// `faceNotice`, when given, gets what to tell about the model face (giveModelGlyphs).
bool loadSheetCharacters(ScreenId screen, const std::vector<std::string> &characters,
                         const std::filesystem::path &dataDir, std::vector<SheetCharacter> &loaded,
                         QString &message, QString *faceNotice = nullptr);

// Loads the sheets of `characters` of `screen` from `workDir` — the whole chart when none are
// given, the two chosen characters on the two-character screen — and opens a SheetPrintWindow
// over `parent`. A character that cannot be printed is named in a message and nothing opens
// (nullptr). This is the one way in for every "プリント" of the program.
SheetPrintWindow *openSheetPrinting(ScreenId screen, const std::vector<std::string> &characters,
                                    const std::filesystem::path &workDir, QWidget *parent);
// The same with the settings and chosen characters in `workDir` and "DATA/" in `dataDir`.
SheetPrintWindow *openSheetPrinting(ScreenId screen, const std::vector<std::string> &characters,
                                    const std::filesystem::path &workDir,
                                    const std::filesystem::path &dataDir, QWidget *parent);

} // namespace fudemaru::ui
