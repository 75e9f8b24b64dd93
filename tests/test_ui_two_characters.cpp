// Choosing two kanji on the kanji charts.

#include "animation/canvas_widget.h"
#include "app/navigator.h"
#include "screens/chart_screen.h"
#include "screens/chosen_chars.h"

#include "test_support.h"
#include "ui_test_support.h"

#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <fstream>
#include <iterator>
#include <optional>

namespace fs = std::filesystem;
using fudemaru::CanvasId;
using fudemaru::ChartId;
using fudemaru::SettingsRecord;
using fudemaru::test::waitFor;
using namespace fudemaru::ui;

namespace {

// speed, sound, cross lines, stroke count, thickness, red, green, blue
const std::vector<int> kQuickSettings{0, 0, 0, 1, 60, 0, 0, 192};

std::string fileBytes(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class TwoCharactersTest : public ::testing::Test {
protected:
    TwoCharactersTest() {
        dir.writeSettings(kQuickSettings);
        QObject::connect(&navigator, &Navigator::programEnded, [this] { ++ended; });
    }

    void choose(const char *file, const char *character) {
        ASSERT_TRUE(fudemaru::storeChosenChar(dir.path() / file, character).ok);
    }
    fs::path path(const char *file) const { return dir.path() / file; }

    static QPushButton *button(QWidget *window, const char *name) {
        auto *found = window->findChild<QPushButton *>(QString::fromUtf8(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static QLabel *label(QWidget *window, const char *name) {
        auto *found = window->findChild<QLabel *>(QString::fromUtf8(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    fudemaru::test::WorkDir dir;
    fudemaru::test::MessageRecorder recorder;
    Navigator navigator{dir.path()};
    int ended = 0;
};

} // namespace

TEST_F(TwoCharactersTest, StoringWithoutACharacterIsRefusedAndTouchesNothing) {
    struct Case {
        ChartId chart;
        const char *button;
        const char *file;
        std::optional<std::string> before; // nothing: the file does not exist
    };
    const Case cases[] = {
        {ChartId::Kanji1, "Command4", fudemaru::kFirstChosenFile, "\x90\xEC\r\n"},
        {ChartId::Kanji1, "Command5", fudemaru::kSecondChosenFile, std::nullopt},
        {ChartId::Kanji2, "Command4", fudemaru::kFirstChosenFile, std::nullopt},
        {ChartId::Kanji2, "Command5", fudemaru::kSecondChosenFile, "\x8E\x52\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.button) + " on " +
                     (c.chart == ChartId::Kanji1 ? "Form5" : "Form6"));
        fs::remove(path(c.file));
        if (c.before)
            dir.write(c.file, *c.before);
        recorder.messages.clear();
        auto *chart = static_cast<ChartScreen *>(navigator.openChart(c.chart, nullptr));
        button(chart, c.button)->click();
        ASSERT_EQ(recorder.messages.size(), 1u);
        EXPECT_EQ(recorder.messages[0].title, QStringLiteral("Errer"));
        EXPECT_EQ(recorder.messages[0].text, QStringLiteral("文字表示後登録して下さい。"));
        EXPECT_EQ(fs::exists(path(c.file)), c.before.has_value());
        if (c.before) {
            EXPECT_EQ(fileBytes(path(c.file)), *c.before);
        }
        chart->close();
    }
}

TEST_F(TwoCharactersTest, StoringWritesShiftJisAndTheLaterChoiceWins) {
    fs::copy_file(path("DATA/山.mem"), path("DATA/丸.mem"));
    struct Step {
        ChartId chart;
        const char *character;
        const char *button;
        const char *file;
        std::string bytes;
    };
    const Step steps[] = {
        {ChartId::Kanji1, "山", "Command5", fudemaru::kSecondChosenFile, "\x8E\x52\x0D\x0A"},
        {ChartId::Kanji2, "丸", "Command5", fudemaru::kSecondChosenFile, "\x8A\xDB\x0D\x0A"},
        {ChartId::Kanji2, "丸", "Command4", fudemaru::kFirstChosenFile, "\x8A\xDB\x0D\x0A"},
        {ChartId::Kanji1, "山", "Command4", fudemaru::kFirstChosenFile, "\x8E\x52\x0D\x0A"},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(std::string(s.character) + " " + s.button);
        recorder.messages.clear();
        auto *chart = static_cast<ChartScreen *>(navigator.openChart(s.chart, nullptr));
        button(chart, s.character)->click();
        ASSERT_TRUE(waitFor([chart] { return !chart->pipelineRunning(); }));
        const QImage drawn = chart->canvas()->picture().copy();
        bool writtenWhenTold = false;
        recorder.onMessage = [&] { writtenWhenTold = fileBytes(path(s.file)) == s.bytes; };
        button(chart, s.button)->click();
        recorder.onMessage = nullptr;
        ASSERT_EQ(recorder.messages.size(), 1u);
        EXPECT_EQ(recorder.messages[0].title, QStringLiteral("登録"));
        EXPECT_EQ(recorder.messages[0].text, QStringLiteral("登録しました。"));
        EXPECT_TRUE(writtenWhenTold);
        EXPECT_EQ(fileBytes(path(s.file)), s.bytes);
        // Storing draws nothing.
        EXPECT_EQ(chart->canvas()->picture(), drawn);
        chart->close();
    }
    EXPECT_EQ(fileBytes(path(fudemaru::kSecondChosenFile)), "\x8A\xDB\x0D\x0A");
}

TEST_F(TwoCharactersTest, FailedStoreSaysWhyAndKeepsTheOldChoice) {
    fs::copy_file(path("DATA/山.mem"), path("DATA/川.mem"));
    choose(fudemaru::kFirstChosenFile, "山");
    auto *chart = static_cast<ChartScreen *>(navigator.openChart(ChartId::Kanji1, nullptr));
    button(chart, "川")->click();
    ASSERT_TRUE(waitFor([chart] { return !chart->pipelineRunning(); }));
    {
        const fudemaru::testing::FileSizeLimit full(1);
        button(chart, "Command4")->click();
    }
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].title, PracticeScreen::kMessageTitle);
    EXPECT_TRUE(recorder.messages[0].text.startsWith(QStringLiteral("登録できませんでした。")))
        << recorder.messages[0].text.toStdString();
    EXPECT_EQ(fileBytes(path(fudemaru::kFirstChosenFile)), "\x8E\x52\r\n");

    // With room again the same button stores.
    button(chart, "Command4")->click();
    ASSERT_EQ(recorder.messages.size(), 2u);
    EXPECT_EQ(recorder.messages[1].text, QStringLiteral("登録しました。"));
    EXPECT_EQ(fileBytes(path(fudemaru::kFirstChosenFile)), "\x90\xEC\r\n");
}
