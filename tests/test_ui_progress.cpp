/*
 * Exercises the progress record and the windows that show it: a store file of children, finished
 * characters and per-stroke verdicts, plus the chart, practice, card and menu windows built on it.
 * Store tests make a fresh file in a temporary folder, feed it finishes built by a local helper,
 * and check the store's answers against what SQLite itself reads through a separate read-only
 * connection. Faults that need another process, such as a lowered user, a second writer or a kill
 * mid-write, run in forked children whose exit codes carry the result back. Window tests drive a
 * Navigator over a work folder and check stamps, prompts and messages.
 */
#include "app/navigator.h"
#include "practice/practice_window.h"
#include "progress/card_window.h"
#include "progress/chart_stamps.h"
#include "progress/children_window.h"
#include "progress/progress_store.h"
#include "progress/who_is_writing.h"
#include "screens/chart_screen.h"
#include "sheets/sheet_print.h"

#include "test_support.h"
#include "ui_test_support.h"

#include <QApplication>
#include <QDateTime>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace fudemaru;
using namespace fudemaru::ui;
using fudemaru::test::settle;

namespace fs = std::filesystem;

namespace {

// 2025-12-06 05:46:40 UTC, as in the version-1 file.
constexpr std::int64_t kT0 = 1765000000;

// Reads the whole file as raw bytes, so exported text and set-aside copies can be compared byte
// for byte.
std::string bytesOf(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The verdict list is always mistakes + 1 long: one Miss per mistake, then a closing Right. For
// example, 3 mistakes gives Miss, Miss, Miss, Right. The verdict counts expected by the kill and
// two-writer tests rest on this shape.
FinishedCharacter finished(ChartId chart, const char *character, std::int64_t at, int mistakes) {
    std::vector<Verdict> verdicts;
    for (int i = 0; i < mistakes; ++i)
        verdicts.push_back({VerdictKind::Miss, 1, 0});
    verdicts.push_back({VerdictKind::Right, 1, 0});
    return {chart, character, at, mistakes, verdicts};
}

// Runs `body` in a child process and returns its exit status; the child never returns into the
// test framework.
int inChild(const std::function<int()> &body) {
    const pid_t pid = ::fork();
    // _exit skips atexit handlers and static destructors, so the forked copy of the test framework
    // never reports results or tears anything down twice.
    if (pid == 0)
        ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A death by signal becomes 128 plus the signal number, so a crash cannot be mistaken for one
    // of the small codes the bodies return on purpose.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Every table of the file, for comparing a store's view with SQLite's own.
int countOf(const fs::path &file, const QString &sql) {
    // The fixed connection name is reused on each call. The inner block destroys the QSqlDatabase
    // handle before removeDatabase, because Qt expects no handle to the connection to remain when
    // it is removed.
    const QString name = QStringLiteral("probe");
    // Stays -1 when the open, the query or the first row fails, which keeps a failure apart from a
    // real count of 0.
    int n = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QString::fromStdString(file.string()));
        // Read-only, so probing never changes or creates the file the store under test owns.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql) && q.next())
                n = q.value(0).toInt();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return n;
}

class ProgressTest : public testing::Test {
protected:
    ProgressTest() {
        // Local dates are part of the record: the tests read them in one zone.
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
    // Each test gets its own temporary folder, so every test starts with no store file.
    fs::path file() const { return dir.path() / ProgressStore::kFileName; }

    test::TempDir dir{"progress"};
};

TEST_F(ProgressTest, ANewFileGetsTheSchemaWithForeignKeysOn) {
    {
        ProgressStore store(file());
        ASSERT_EQ(store.state(), ProgressStore::State::Ready) << store.problem().toStdString();
        EXPECT_TRUE(store.takeProblem().isEmpty());
        // The name has spaces around it. The test expects them trimmed, and a name of spaces only
        // is refused.
        const auto child = store.addChild(QStringLiteral("  はなこ "));
        ASSERT_TRUE(child);
        EXPECT_EQ(store.children().front().name, QStringLiteral("はなこ"));
        EXPECT_FALSE(store.addChild(QStringLiteral("   ")));
        // One mistake gives two verdict rows. The zero counts checked after the store closes
        // therefore show the cascade through the foreign keys reached the verdicts and characters
        // too.
        EXPECT_TRUE(store.record(*child, finished(ChartId::Hiragana, "あ", kT0, 1)));
        // Removing a child removes what the child wrote: the foreign keys are on.
        EXPECT_TRUE(store.removeChild(*child));
        EXPECT_EQ(store.recordCount(), 0);
    }
    // By here the store has been destroyed at the end of the block, so the probe reads the file as
    // the store left it.
    EXPECT_EQ(countOf(file(), "PRAGMA user_version"), ProgressStore::kSchemaVersion);
    EXPECT_EQ(countOf(file(), "PRAGMA application_id"), ProgressStore::kApplicationId);
    EXPECT_EQ(countOf(file(), "SELECT count(*) FROM verdicts"), 0);
    EXPECT_EQ(countOf(file(), "SELECT count(*) FROM characters"), 0);
}

TEST_F(ProgressTest, AVersionOneFileIsBroughtUpToDateKeepingEverything) {
    // The fixture is copied so the migration under test never alters the checked-in file.
    fs::copy_file(FUDEMARU_TEST_DATA "/progress/progress-v1.sqlite", file());
    ProgressStore store(file());
    ASSERT_EQ(store.state(), ProgressStore::State::Ready) << store.problem().toStdString();
    EXPECT_EQ(store.recordCount(), 5);
    const std::vector<ChildEntry> children = store.children();
    ASSERT_EQ(children.size(), 2u);
    const auto hiragana = store.progress(1, ChartId::Hiragana);
    ASSERT_EQ(hiragana.size(), 2u);
    EXPECT_EQ(hiragana.at("あ").stamp, StampKind::Clean);
    EXPECT_EQ(hiragana.at("あ").firstClean, QDate(2025, 12, 6));
    EXPECT_EQ(hiragana.at("あ").history.cleanRun, 1);
    EXPECT_EQ(hiragana.at("い").stamp, StampKind::Tried);
    EXPECT_EQ(hiragana.at("い").history.lastMistakes, 1);
    EXPECT_EQ(store.stamps(1, ChartId::Kanji1),
              (std::map<std::string, StampKind>{{"山", StampKind::Clean}}));
    EXPECT_EQ(store.stamps(2, ChartId::Hiragana).size(), 1u);
    // The test expects two distinct practice days for child 1 in December in the fixture.
    EXPECT_EQ(store.daysPractised(1, 2025, 12), 2);
    // The strokes of the old records came along.
    const fs::path csv = dir.path() / "out.csv";
    ASSERT_TRUE(store.exportCsv(1, csv).isEmpty());
    // The old per-stroke verdicts must reach the export in the same "miss 1; order 1 2; ok ..."
    // text form as new ones.
    EXPECT_NE(bytesOf(csv).find("miss 1; order 1 2; ok 1; ok 2; ok 3"), std::string::npos);
    EXPECT_EQ(countOf(file(), "PRAGMA user_version"), 2);
}

// One row per scenario. The finishes are applied one day apart, starting at kT0, so a
// firstCleanDay of 6 points at the first finish and 7 at the second. A value of 0 means there is
// no clean finish and the date check is skipped.
struct StampCase {
    const char *what;
    std::vector<std::pair<int, int>> finishes; // (child 1 or 2, mistakes) of "あ", in order
    StampKind first;                           // what child 1 sees
    StampKind second;                          // what child 2 sees
    int firstCleanDay;                         // child 1's first clean date in December 2025
};

TEST_F(ProgressTest, StampsFollowEachChildsFinishes) {
    const StampCase cases[] = {
        {"clean at once", {{1, 0}}, StampKind::Clean, StampKind::None, 6},
        {"mistakes only", {{1, 2}, {1, 1}}, StampKind::Tried, StampKind::None, 0},
        {"mistakes, then clean the next day",
         {{1, 3}, {1, 0}},
         StampKind::Clean,
         StampKind::None,
         7},
        {"a 花丸 stays after later mistakes",
         {{1, 0}, {1, 2}},
         StampKind::Clean,
         StampKind::None,
         6},
        {"two children", {{2, 0}, {1, 1}}, StampKind::Tried, StampKind::Clean, 0},
    };
    for (const StampCase &c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ignored;
        // The error_code overload keeps the first pass, when no file exists yet, from throwing.
        fs::remove(file(), ignored);
        ProgressStore store(file());
        // The ids come in creation order, and each finish picks its child as ids[child - 1].
        const std::int64_t ids[] = {*store.addChild(QStringLiteral("いち")),
                                    *store.addChild(QStringLiteral("に"))};
        std::int64_t at = kT0;
        for (const auto &[child, mistakes] : c.finishes) {
            EXPECT_TRUE(
                store.record(ids[child - 1], finished(ChartId::Hiragana, "あ", at, mistakes)));
            // One day per finish. In the "mistakes, then clean the next day" case, the clean
            // finish lands at kT0 + 86400, on the 7th.
            at += 24 * 60 * 60;
        }
        // Both children are checked. A character with no entry counts as None, and the Kanji1
        // chart must stay empty, so stamps do not leak across charts.
        for (const auto &[child, expected] : {std::pair{0, c.first}, std::pair{1, c.second}}) {
            const auto stamps = store.stamps(ids[child], ChartId::Hiragana);
            const StampKind shown = stamps.count("あ") ? stamps.at("あ") : StampKind::None;
            EXPECT_EQ(shown, expected) << "child " << child + 1;
            EXPECT_TRUE(store.stamps(ids[child], ChartId::Kanji1).empty());
        }
        const auto mine = store.progress(ids[0], ChartId::Hiragana);
        // Only checked when a clean finish exists, because at() would throw on a character that
        // has no progress entry.
        if (c.firstCleanDay)
            EXPECT_EQ(mine.at("あ").firstClean, QDate(2025, 12, c.firstCleanDay));
    }
}

TEST_F(ProgressTest, CsvKeepsNamesWithCommasAndQuotesWhole) {
    ProgressStore store(file());
    const auto child = store.addChild(QStringLiteral("Ken, \"K\" Jr."));
    ASSERT_TRUE(child);
    ASSERT_TRUE(store.record(*child, finished(ChartId::Kanji1, "山", kT0, 1)));
    const fs::path csv = dir.path() / "ken.csv";
    ASSERT_TRUE(store.exportCsv(*child, csv).isEmpty());
    // The expected bytes are a UTF-8 byte order mark, a Japanese header, and CRLF line ends. The
    // name is quoted with its inner quotes doubled, and the time is printed in UTC. One mistake
    // prints as "miss 1; ok 1".
    EXPECT_EQ(bytesOf(csv),
              "\xEF\xBB\xBF名前,表,文字,日時,まちがいの数,一画ごとの判定\r\n"
              "\"Ken, \"\"K\"\" Jr.\",kanji1,山,2025-12-06 05:46:40,1,miss 1; ok 1\r\n");
}

// The faults of the record: the program goes on, says so once, and loses nothing it kept.

TEST_F(ProgressTest, AReadOnlyFolderLeavesPracticeWorkingAndSaysSoOnce) {
    // A folder of root's that no one else may write; the store runs as "nobody" so root's right
    // to write anywhere does not hide the fault.
    {
        // Seeds one clean record while the folder is still writable. The read-only case must later
        // show it.
        ProgressStore store(file());
        store.record(*store.addChild(QStringLiteral("はなこ")),
                     finished(ChartId::Hiragana, "あ", kT0, 0));
    }
    const fs::path empty = dir.path() / "empty";
    fs::create_directories(empty);
    // The empty subfolder cannot be written to, so a store there cannot create its file. The main
    // folder and the file stay writable only by their owner.
    fs::permissions(dir.path(), fs::perms(0755));
    fs::permissions(empty, fs::perms(0555));
    fs::permissions(file(), fs::perms(0644));
    const auto asReader = [](const fs::path &path, ProgressStore::State expected, int stamps) {
        return [path, expected, stamps] {
            // Drops to the unprivileged user only when running as root. A failed setuid ends the
            // child with 90 before the store is touched.
            if (::geteuid() == 0 && ::setuid(65534) != 0)
                return 90;
            ProgressStore store(path);
            if (store.state() != expected)
                return 91;
            // The problem is consumed on reading. The first take must be non-empty and the second
            // empty.
            if (store.takeProblem().isEmpty() || !store.takeProblem().isEmpty())
                return 92; // said once, and only once
            // Child id 1 must not be reported as kept, because nothing can be written.
            if (store.record(1, finished(ChartId::Hiragana, "い", kT0, 0)))
                return 93; // a false "kept"
            // The same failure again must not queue a second message.
            if (!store.takeProblem().isEmpty())
                return 94; // the same trouble again
            // With no file, nothing is shown. With a read-only file, the one seeded stamp is still
            // shown.
            if (int(store.stamps(1, ChartId::Hiragana).size()) != stamps)
                return 95;
            return 0;
        };
    };
    EXPECT_EQ(inChild(asReader(empty / ProgressStore::kFileName, ProgressStore::State::Off, 0)), 0);
    // The record of a read-only folder is still shown.
    EXPECT_EQ(inChild(asReader(file(), ProgressStore::State::ReadOnly, 1)), 0);
    // The file still holds exactly the seeded record after both readers failed to add theirs.
    EXPECT_EQ(countOf(file(), "SELECT count(*) FROM records"), 1);
}

TEST_F(ProgressTest, AFullDiskHoldsTheRecordUntilThereIsRoom) {
    // The size limit below applies to this process itself, so no fork is needed.
    ProgressStore store(file());
    const std::int64_t child = *store.addChild(QStringLiteral("はなこ"));
    ASSERT_TRUE(store.record(child, finished(ChartId::Hiragana, "あ", kT0, 0)));
    ASSERT_TRUE(store.takeProblem().isEmpty());
    {
        // No file may grow: the next write fails as on a full disk.
        const test::FileSizeLimit full(0);
        // Both writes must fail and be held, not dropped.
        EXPECT_FALSE(store.record(child, finished(ChartId::Hiragana, "い", kT0 + 10, 1)));
        EXPECT_FALSE(store.record(child, finished(ChartId::Hiragana, "う", kT0 + 20, 0)));
    }
    // Both failed finishes wait in memory.
    EXPECT_EQ(store.pendingRecords(), 2);
    const QString told = store.takeProblem();
    // The test expects one message about being unable to write, and no repeat on the next take.
    EXPECT_TRUE(told.contains(QStringLiteral("かきこめません"))) << told.toStdString();
    EXPECT_TRUE(store.takeProblem().isEmpty());
    // Only the record written before the limit is on disk.
    EXPECT_EQ(store.recordCount(), 1);
    // Room again: the held records go in first, in their order.
    EXPECT_TRUE(store.record(child, finished(ChartId::Hiragana, "え", kT0 + 30, 0)));
    EXPECT_EQ(store.pendingRecords(), 0);
    // One earlier record, two held ones and the new one make 4.
    EXPECT_EQ(store.recordCount(), 4);
    // あ, い, う and え are four distinct characters, so four stamps.
    EXPECT_EQ(store.stamps(child, ChartId::Hiragana).size(), 4u);
}

TEST_F(ProgressTest, ABrokenOrForeignFileIsKeptAsideNeverOverwritten) {
    struct Case {
        const char *what;
        std::function<void(const fs::path &)> make;
    };
    const Case cases[] = {
        {"not a database",
         [](const fs::path &f) { std::ofstream(f, std::ios::binary) << "家計簿 2025\n1,2,3\n"; }},
        {"a database cut short",
         [](const fs::path &f) {
             const std::string whole = bytesOf(FUDEMARU_TEST_DATA "/progress/progress-v1.sqlite");
             // A truncated copy of a real database file.
             std::ofstream(f, std::ios::binary) << whole.substr(0, 5000);
         }},
        {"another program's database",
         [](const fs::path &f) {
             // Made in a forked child, so its SQLite connection ends with the child and never
             // stays open in the test process.
             inChild([f] {
                 QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "other");
                 db.setDatabaseName(QString::fromStdString(f.string()));
                 db.open();
                 QSqlQuery(db).exec(QStringLiteral("CREATE TABLE recipes (name TEXT)"));
                 return 0;
             });
         }},
    };
    std::vector<fs::path> aside;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(file());
        c.make(file());
        // The original bytes, to prove the copy set aside is unchanged.
        const std::string before = bytesOf(file());
        ProgressStore store(file());
        // The test expects the store to carry on with a fresh file after setting the bad one
        // aside.
        EXPECT_EQ(store.state(), ProgressStore::State::Ready) << store.problem().toStdString();
        ASSERT_FALSE(store.keptAside().empty());
        EXPECT_EQ(bytesOf(store.keptAside()), before);
        // The message must name where the old file went.
        EXPECT_TRUE(
            store.takeProblem().contains(QString::fromStdString(store.keptAside().string())));
        // The fresh file is expected to offer a single child to record to.
        EXPECT_TRUE(store.record(*store.soleChild(), finished(ChartId::Hiragana, "あ", kT0, 0)));
        aside.push_back(store.keptAside());
    }
    // Three files put aside within moments of each other: three names, each still whole.
    std::sort(aside.begin(), aside.end());
    EXPECT_EQ(std::unique(aside.begin(), aside.end()), aside.end());
    // Later set-asides must not have replaced earlier ones.
    for (const fs::path &kept : aside)
        EXPECT_TRUE(fs::exists(kept));
}

TEST_F(ProgressTest, ANewerVersionIsLeftAlone) {
    fs::copy_file(FUDEMARU_TEST_DATA "/progress/progress-v1.sqlite", file());
    // Raises user_version in a forked child, so this process holds no connection to the file
    // afterwards.
    inChild([this] {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "newer");
        db.setDatabaseName(QString::fromStdString(file().string()));
        db.open();
        QSqlQuery(db).exec(QStringLiteral("PRAGMA user_version = 9"));
        return 0;
    });
    const std::string before = bytesOf(file());
    {
        ProgressStore store(file());
        // A file from a newer schema turns the store off, with nothing set aside.
        EXPECT_EQ(store.state(), ProgressStore::State::Off);
        EXPECT_TRUE(store.keptAside().empty());
        EXPECT_TRUE(store.takeProblem().contains(QStringLiteral("あたらしい")));
        EXPECT_FALSE(store.record(1, finished(ChartId::Hiragana, "あ", kT0, 0)));
        EXPECT_TRUE(store.children().empty());
        EXPECT_FALSE(store.soleChild());
    }
    // The store must not have touched a single byte of the newer file.
    EXPECT_EQ(bytesOf(file()), before);
}

TEST_F(ProgressTest, TwoCopiesWritingAtOnceLoseNoRecord) {
    std::int64_t child = 0;
    {
        ProgressStore store(file());
        child = *store.addChild(QStringLiteral("はなこ"));
    }
    // Each of the two writers records this many finishes of one character.
    constexpr int kEach = 150;
    std::vector<pid_t> writers;
    for (int w = 0; w < 2; ++w) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ProgressStore store(file());
            int kept = 0;
            for (int i = 0; i < kEach; ++i)
                kept += store.record(child, finished(ChartId::Kanji36, "字", kT0 + i, i % 2));
            ::_exit(kept == kEach && store.pendingRecords() == 0 ? 0 : 1);
        }
        writers.push_back(pid);
    }
    for (const pid_t pid : writers) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(countOf(file(), "SELECT count(*) FROM records"), 2 * kEach);
    // i % 2 gives half the finishes no mistake (1 verdict) and half one mistake (2 verdicts). Per
    // writer that is 75 + 150 = 225 rows, so 450 in all, which equals 2 * kEach + kEach.
    EXPECT_EQ(countOf(file(), "SELECT count(*) FROM verdicts"), 2 * kEach + kEach);
}

TEST_F(ProgressTest, AKillInTheMiddleOfWritingLosesAtMostThatRecord) {
    {
        ProgressStore store(file());
        store.addChild(QStringLiteral("はなこ"));
    }
    int report[2];
    // The child reports each finished record number through this pipe, so the parent knows how
    // many writes returned before the kill.
    ASSERT_EQ(::pipe(report), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(report[0]);
        ProgressStore store(file());
        // Loops until killed, writing i only after the record call for i has returned.
        for (int i = 1;; ++i) {
            // Three mistakes give four verdicts per record, which the final check relies on.
            store.record(1, finished(ChartId::Kanji36, "字", kT0 + i, 3));
            if (::write(report[1], &i, sizeof i) != sizeof i)
                ::_exit(1);
        }
    }
    ::close(report[1]);
    int kept = 0;
    int got = 0;
    // Lets at least 60 records through before the kill, so the write is most likely mid-stream.
    while (kept < 60 && ::read(report[0], &got, sizeof got) == sizeof got)
        kept = got;
    ::kill(pid, SIGKILL);
    // Drains reports sent just before the kill. read returns 0 once the dead child's end of the
    // pipe is closed.
    while (::read(report[0], &got, sizeof got) == sizeof got)
        kept = got;
    ::waitpid(pid, nullptr, 0);
    ::close(report[0]);

    ProgressStore store(file());
    EXPECT_EQ(store.state(), ProgressStore::State::Ready) << store.problem().toStdString();
    EXPECT_TRUE(store.keptAside().empty());
    const int records = store.recordCount();
    // The record in flight when the kill landed may or may not have been committed, so at most one
    // extra.
    EXPECT_GE(records, kept);
    EXPECT_LE(records, kept + 1);
    // Whole records only: each has its strokes.
    EXPECT_EQ(countOf(file(), "SELECT count(*) FROM verdicts"), 4 * records);
}

// The windows.

class ProgressWindowTest : public testing::Test {
protected:
    ProgressWindowTest() { dir.writeSettings({0, 0, 0, 1, 60, 0, 0, 192}); }
    fs::path file() const { return dir.path() / ProgressStore::kFileName; }
    // Passes the currently open chart so the navigator can replace it. The QPointer clears itself
    // if that screen is destroyed.
    ChartScreen *openChart(ChartId chart) {
        chart_ = static_cast<ChartScreen *>(navigator.openChart(chart, chart_));
        return chart_;
    }

    test::WorkDir dir;
    test::MessageRecorder recorder;
    Navigator navigator{dir.path()};
    QPointer<ChartScreen> chart_;
};

TEST_F(ProgressWindowTest, ChartButtonsWearTheChildsStampsAndKeepTheirLooks) {
    ChartScreen *plain = openChart(ChartId::Hiragana);
    // Captions and geometry of every button on a chart opened before any child exists, for
    // comparison after stamps appear.
    std::map<QString, std::pair<QString, QRect>> looks;
    for (QPushButton *b : plain->findChildren<QPushButton *>())
        looks[b->objectName()] = {b->text(), b->geometry()};
    // Added after the first chart is open, so only the second chart can show stamps.
    const std::int64_t child = *navigator.progress().addChild(QStringLiteral("はなこ"));
    navigator.progress().record(child, finished(ChartId::Hiragana, "あ", kT0, 0));
    navigator.progress().record(child, finished(ChartId::Hiragana, "い", kT0, 2));
    ChartScreen *stamped = openChart(ChartId::Hiragana);
    EXPECT_EQ(stampShown(*stamped, "あ"), StampKind::Clean);
    EXPECT_EQ(stampShown(*stamped, "い"), StampKind::Tried);
    EXPECT_EQ(stampShown(*stamped, "う"), StampKind::None);
    for (QPushButton *b : stamped->findChildren<QPushButton *>()) {
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_EQ(b->text(), looks[b->objectName()].first);
        EXPECT_EQ(b->geometry(), looks[b->objectName()].second);
    }
    // The mark sits inside its button's corner and lets clicks through.
    auto *mark = stamped->findChild<StampMark *>();
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->parentWidget()->rect().contains(mark->geometry()));
    EXPECT_TRUE(mark->testAttribute(Qt::WA_TransparentForMouseEvents));
    // The red of the 花丸 is really drawn.
    const QImage image = mark->grab().toImage();
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            red += image.pixelColor(x, y).red() > 180 && image.pixelColor(x, y).green() < 90;
    EXPECT_GT(red, 5);
    // The recorder caught no user-facing message during the test.
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(ProgressWindowTest, AFinishedCharacterIsKeptAndStampedAtOnce) {
    fs::copy_file(FUDEMARU_TEST_DATA "/practice/DATA/川.mem", dir.path() / "DATA" / "川.mem");
    ChartScreen *chart = openChart(ChartId::Kanji1);
    test::button(chart, "川")->click();
    test::button(chart, "CommandPractice")->click();
    ASSERT_TRUE(test::waitFor([chart] { return !chart->pipelineRunning(); }));
    auto *window = chart->findChild<PracticeWindow *>();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->findChild<QPushButton *>(QStringLiteral("needsButton")), nullptr);
    // The signal is emitted directly to stand for finishing a character. Mistakes of 2, then 0,
    // then 1 give Tried, then Clean, and the stamp stays Clean after the later mistake.
    emit window->characterFinished(QStringLiteral("川"), 2);
    EXPECT_EQ(stampShown(*chart, "川"), StampKind::Tried);
    emit window->characterFinished(QStringLiteral("川"), 0);
    EXPECT_EQ(stampShown(*chart, "川"), StampKind::Clean);
    emit window->characterFinished(QStringLiteral("川"), 1);
    EXPECT_EQ(stampShown(*chart, "川"), StampKind::Clean);
    // With no child named yet, the record went to a first child of its own.
    ASSERT_EQ(navigator.progress().children().size(), 1u);
    EXPECT_EQ(navigator.progress().recordCount(), 3);
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(ProgressWindowTest, TwoChildrenAreAskedWhoIsWritingOnce) {
    fs::copy_file(FUDEMARU_TEST_DATA "/practice/DATA/川.mem", dir.path() / "DATA" / "川.mem");
    ProgressStore &store = navigator.progress();
    store.addChild(QStringLiteral("はなこ"));
    const std::int64_t ken = *store.addChild(QStringLiteral("Ken"));
    store.record(ken, finished(ChartId::Kanji1, "山", kT0, 0));
    int asked = 0;
    QStringList names;
    // Answers the question whenever it is asked, as Ken.
    QTimer answerer;
    answerer.setInterval(5);
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *who = qobject_cast<WhoIsWritingDialog *>(w); who && who->isVisible()) {
                ++asked;
                for (QPushButton *b : who->findChildren<QPushButton *>()) {
                    names << b->text();
                    EXPECT_GE(b->height(), WhoIsWritingDialog::kButtonHeight);
                    EXPECT_GE(b->font().pointSizeF(), 20);
                }
                who->findChild<QPushButton *>(QStringLiteral("child%1").arg(ken))->click();
            }
    });
    answerer.start();
    ChartScreen *chart = openChart(ChartId::Kanji1);
    // Before practice, no child is chosen, so even the second child's clean stamp is not shown.
    EXPECT_EQ(stampShown(*chart, "山"), StampKind::None); // no one chosen yet
    test::button(chart, "川")->click();
    test::button(chart, "CommandPractice")->click();
    ASSERT_TRUE(test::waitFor([chart] { return !chart->pipelineRunning(); }));
    EXPECT_EQ(asked, 1);
    // Buttons appear in the order the children were added.
    EXPECT_EQ(names, (QStringList{QStringLiteral("はなこ"), QStringLiteral("Ken")}));
    EXPECT_EQ(stampShown(*chart, "山"), StampKind::Clean); // Ken's
    // The next chart knows who is writing and does not ask again.
    chart = openChart(ChartId::Kanji1);
    EXPECT_EQ(stampShown(*chart, "山"), StampKind::Clean);
    test::button(chart, "川")->click();
    test::button(chart, "CommandPractice")->click();
    ASSERT_TRUE(test::waitFor([chart] { return !chart->pipelineRunning(); }));
    // Lets pending events run, so a second dialog would have been caught by the timer before the
    // count is checked.
    settle();
    EXPECT_EQ(asked, 1);
}

TEST_F(ProgressWindowTest, NextCharacterFollowsNeedsWhenAsked) {
    fs::copy_file(FUDEMARU_TEST_DATA "/practice/DATA/川.mem", dir.path() / "DATA" / "川.mem");
    const std::int64_t child = *navigator.progress().addChild(QStringLiteral("はなこ"));
    const std::int64_t now = QDateTime::currentSecsSinceEpoch();
    // A finish with two mistakes one minute ago makes 山 the character the needs order should
    // offer.
    navigator.progress().record(child, finished(ChartId::Kanji1, "山", now - 60, 2));
    ChartScreen *chart = openChart(ChartId::Kanji1);
    test::button(chart, "川")->click();
    test::button(chart, "CommandPractice")->click();
    ASSERT_TRUE(test::waitFor([chart] { return !chart->pipelineRunning(); }));
    auto *window = chart->findChild<PracticeWindow *>();
    test::button(window, "nextButton")->click();
    const QString inOrder = window->character();
    // Plain next-order must move elsewhere, which shows the later jump to 山 comes from the needs
    // button.
    EXPECT_NE(inOrder, QStringLiteral("山"));
    test::button(window, "needsButton")->click();
    test::button(window, "nextButton")->click();
    EXPECT_EQ(window->character(), QStringLiteral("山"));
}

TEST_F(ProgressWindowTest, TheCardShowsThePageItPrints) {
    ProgressStore &store = navigator.progress();
    const std::int64_t child = *store.addChild(QStringLiteral("はなこ"));
    const std::int64_t now = QDateTime::currentSecsSinceEpoch();
    // Both finishes happen now, so they fall in this month on the same day. 山 is clean and 川 had a
    // mistake, which gives one clean cell and one day.
    store.record(child, finished(ChartId::Kanji1, "山", now, 0));
    store.record(child, finished(ChartId::Kanji1, "川", now, 1));
    auto *card = qobject_cast<CardWindow *>(navigator.openCard(ChartId::Kanji1, nullptr));
    ASSERT_NE(card, nullptr);
    const CardContent &content = card->content();
    EXPECT_EQ(content.cells.size(), chartButtons(ChartId::Kanji1).size());
    EXPECT_EQ(cleanCount(content), 1);
    EXPECT_EQ(content.daysThisMonth, 1);
    EXPECT_EQ(content.childName, "はなこ");
    // The other chart has no finishes, so no clean cells. Switching back makes the printed page
    // the Kanji1 one.
    card->showChart(ChartId::Hiragana);
    EXPECT_EQ(cleanCount(card->content()), 0);
    card->showChart(ChartId::Kanji1);
    SheetPrintWindow *print = card->print();
    ASSERT_NE(print, nullptr);
    ASSERT_EQ(print->pages().size(), 1u);
    const fs::path pdf = dir.path() / "card.pdf";
    EXPECT_TRUE(print->saveAs(QString::fromStdString(pdf.string())));
    // A saved PDF file begins with the "%PDF-" signature.
    EXPECT_EQ(bytesOf(pdf).substr(0, 5), "%PDF-");
    print->close();
    card->close();
}

TEST_F(ProgressWindowTest, TheMainMenuOpensTheCardAndTheChildrensWindow) {
    QWidget *menu = navigator.openMenu();
    // True only if a window with that object name is open and visible.
    const auto opened = [this](const char *name) {
        for (QWidget *w : navigator.openWindows())
            if (w->objectName() == QLatin1String(name) && w->isVisible())
                return true;
        return false;
    };
    test::button(menu, "CommandChildren")->click();
    EXPECT_TRUE(opened("childrenWindow"));
    // No child named yet: the card is the first child's own, not a dead end.
    test::button(menu, "CommandCard")->click();
    EXPECT_TRUE(opened("cardWindow"));
    // Opening the card with no children created exactly one.
    EXPECT_EQ(navigator.progress().children().size(), 1u);
    // The buttons sit in free space, their captions whole.
    for (const char *name : {"CommandCard", "CommandChildren"}) {
        QPushButton *b = test::button(menu, name);
        // The caption must fit inside the button, and no sibling widget may overlap it.
        EXPECT_LT(b->fontMetrics().horizontalAdvance(b->text()), b->width()) << name;
        for (QWidget *other :
             b->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (other != b)
                EXPECT_FALSE(other->geometry().intersects(b->geometry()))
                    << name << " / " << other->objectName().toStdString();
    }
}

TEST_F(ProgressWindowTest, AProblemWithTheRecordIsToldOnceAndChartsStillOpen) {
    // Garbage in place of the store file, before the navigator first opens it.
    std::ofstream(file(), std::ios::binary) << "not a database at all";
    fs::copy_file(FUDEMARU_TEST_DATA "/practice/DATA/川.mem", dir.path() / "DATA" / "川.mem");
    ChartScreen *chart = openChart(ChartId::Kanji1);
    ASSERT_NE(chart, nullptr);
    // One message, saying practice can go on as before.
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_TRUE(
        recorder.messages[0].text.contains(QStringLiteral("れんしゅうは このまま できます")));
    openChart(ChartId::Hiragana);
    openChart(ChartId::Kanji1);
    // Reopening charts must not repeat the message.
    EXPECT_EQ(recorder.messages.size(), 1u);
}

} // namespace
