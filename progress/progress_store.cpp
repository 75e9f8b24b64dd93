/*
 * Keeps the children's practice record in an SQLite file through a named Qt SQL connection. The
 * constructor calls open(), which decides among Off, ReadOnly and Ready: it moves aside a broken
 * or foreign file, refuses a newer schema, migrates an older one in a single transaction and tests
 * whether writing works. Finished characters are queued in pending_ and written oldest first. Each
 * write adds a records row, one verdicts row per stroke and an upsert into the characters summary,
 * so that a chart's stamps come from the summary alone. Problems go into problem_, and
 * takeProblem() hands each distinct problem out only once.
 */
#include "progress/progress_store.h"

#include "base/atomic_file.h"
#include "progress/record_csv.h"
#include "screens/chart_layout.h"
#include "screens/screen_profile.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QVariant>

#include <atomic>
#include <cerrno>
#include <fstream>
#include <unistd.h>

namespace fudemaru::ui {
namespace {

// Version 1: children, their finished characters and each stroke's verdict.
const char *const kVersion1[] = {
    "CREATE TABLE children (id INTEGER PRIMARY KEY, name TEXT NOT NULL)",
    "CREATE TABLE records (id INTEGER PRIMARY KEY,"
    " child INTEGER NOT NULL REFERENCES children(id) ON DELETE CASCADE,"
    " chart TEXT NOT NULL, character TEXT NOT NULL, written_at INTEGER NOT NULL,"
    " mistakes INTEGER NOT NULL CHECK (mistakes >= 0))",
    "CREATE TABLE verdicts (record INTEGER NOT NULL REFERENCES records(id) ON DELETE CASCADE,"
    " position INTEGER NOT NULL, kind TEXT NOT NULL, expected INTEGER NOT NULL,"
    " looks_like INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (record, position)) WITHOUT ROWID",
};

// Version 2: the local date of each record (a day practised is the child's day, wherever the
// clock's zone is later set), and one summary row per child and character so the stamps of a
// whole chart are read without going through every record.
const char *const kVersion2[] = {
    "ALTER TABLE records ADD COLUMN day TEXT",
    "UPDATE records SET day = date(written_at, 'unixepoch', 'localtime')",
    "CREATE INDEX records_by_child_day ON records(child, day)",
    "CREATE TABLE characters (child INTEGER NOT NULL REFERENCES children(id) ON DELETE CASCADE,"
    " chart TEXT NOT NULL, character TEXT NOT NULL, first_clean_day TEXT,"
    " last_written INTEGER NOT NULL, last_mistakes INTEGER NOT NULL, clean_run INTEGER NOT NULL,"
    " PRIMARY KEY (child, chart, character)) WITHOUT ROWID",
};

// Gives the text stored in verdicts.kind. exportCsv maps these same strings back, and any text it
// does not know becomes Miss.
const char *kindName(VerdictKind kind) {
    switch (kind) {
    case VerdictKind::Right:
        return "ok";
    case VerdictKind::Order:
        return "order";
    case VerdictKind::Reversed:
        return "reversed";
    case VerdictKind::Miss:
        return "miss";
    }
    return "miss";
}

// Turns the seconds in writtenAt into an ISO date in the current local zone. The day is stored
// when the record is written, so a later change of zone does not move it.
QString localDay(std::int64_t writtenAt) {
    return QDateTime::fromSecsSinceEpoch(writtenAt).date().toString(Qt::ISODate);
}

// Builds a user message: the child-facing line, the reassurance that practice can go on, and the
// technical reason in brackets.
QString said(const char *what, const QString &reason) {
    return QString::fromUtf8(what) + QStringLiteral("\nれんしゅうは このまま できます。\n（") +
           reason + QStringLiteral("）");
}

// Each store gets its own connection name. The counter is atomic, so stores made on different
// threads never share a name.
std::atomic<int> connectionCount{0};

} // namespace

// The text stored in the chart columns: the trace name of the screen that the chart's layout uses.
std::string chartKey(ChartId chart) {
    return screenProfile(chartLayout(chart).screen).traceName;
}

ProgressStore::ProgressStore(std::filesystem::path file)
    : file_(std::move(file)),
      connection_(QStringLiteral("fudemaru-progress-%1").arg(connectionCount.fetch_add(1))) {
    open();
}

ProgressStore::~ProgressStore() {
    closeConnection();
}

// Returns the problem only the first time it is asked for; after that it returns an empty string
// until setProblem brings a different text.
QString ProgressStore::takeProblem() {
    if (problemTold_)
        return QString();
    problemTold_ = true;
    return problem_;
}

void ProgressStore::setProblem(const QString &problem) {
    // Setting the same text again does not re-arm it, so a problem that repeats on every failed
    // write is told only once.
    if (problem == problem_)
        return;
    problem_ = problem;
    problemTold_ = false;
}

bool ProgressStore::openConnection(bool readOnly) {
    // The connection is registered under connection_, and every other method looks it up by that
    // name.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs);
    // Read-only opening uses a file: URI with immutable=1. This needs the URI and read-only
    // options added below.
    if (readOnly) {
        // Where nothing may be written, SQLite cannot make the files a shared read of a
        // write-ahead log needs; a file no one can change is read as it stands instead.
        QUrl url = QUrl::fromLocalFile(QString::fromStdString(file_.string()));
        url.setQuery(QStringLiteral("immutable=1"));
        db.setDatabaseName(url.toString(QUrl::FullyEncoded));
        options += QStringLiteral(";QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI");
    } else {
        db.setDatabaseName(QString::fromStdString(file_.string()));
    }
    db.setConnectOptions(options);
    if (!db.open())
        return false;
    // SQLite applies foreign keys per connection, and removeChild relies on the ON DELETE CASCADE
    // chain to clear records, verdicts and characters.
    QSqlQuery(db).exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    return true;
}

void ProgressStore::closeConnection() {
    if (!QSqlDatabase::contains(connection_))
        return;
    // The handle is closed before removeDatabase, so the removal finds no open connection under
    // that name.
    QSqlDatabase::database(connection_, false).close();
    QSqlDatabase::removeDatabase(connection_);
}

ProgressStore::Check ProgressStore::check() {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery q(db);
    // Any file that is not SQLite fails here ("file is not a database").
    if (!q.exec(QStringLiteral("PRAGMA quick_check")) || !q.next())
        return q.lastError().nativeErrorCode() == QLatin1String("26") ||
                       q.lastError().nativeErrorCode() == QLatin1String("11")
                   ? Check::Broken
                   : Check::Foreign;
    if (q.value(0).toString() != QLatin1String("ok"))
        return Check::Broken;
    q.exec(QStringLiteral("PRAGMA application_id"));
    const std::int64_t appId = q.next() ? q.value(0).toLongLong() : 0;
    q.exec(QStringLiteral("PRAGMA user_version"));
    const int version = q.next() ? q.value(0).toInt() : 0;
    q.exec(QStringLiteral("SELECT count(*) FROM sqlite_schema"));
    const int objects = q.next() ? q.value(0).toInt() : 0;
    // A brand-new file has no application id, a user_version of 0 and no schema objects, so it
    // counts as Empty and gets the full schema in migrate(0).
    if (appId == 0 && version == 0 && objects == 0)
        return Check::Empty;
    if (appId != kApplicationId)
        return Check::Foreign;
    // A file with our id and a version up to kSchemaVersion is Ours; a higher version belongs to a
    // later program and is left alone.
    return version > kSchemaVersion ? Check::Newer : Check::Ours;
}

void ProgressStore::keepAside(const QString &why) {
    closeConnection();
    // Names the file kept aside: the file name, then ".broken-" and the current time, then "-2",
    // "-3" and so on while those names already exist.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // link() refuses an existing name, so nothing is ever renamed over another file.
    for (int n = 1; n < 1000; ++n) {
        std::string suffix = ".broken-" + stamp.toStdString();
        if (n > 1)
            suffix += "-" + std::to_string(n);
        const std::filesystem::path aside = file_.string() + suffix;
        // A hard link under the new name followed by an unlink of the old one moves the file
        // without ever replacing an existing one.
        if (::link(file_.c_str(), aside.c_str()) != 0) {
            if (errno == EEXIST)
                continue;
            setProblem(said("がんばりカードの きろくが よめません。",
                            why + QStringLiteral("。別の名前で残せませんでした: ") +
                                QString::fromStdString(systemReason(errno))));
            return;
        }
        ::unlink(file_.c_str());
        // A journal left beside the broken file belongs to it, never to the new one.
        for (const char *companion : {"-journal", "-wal", "-shm"}) {
            const std::filesystem::path from = file_.string() + companion;
            const std::filesystem::path to = aside.string() + companion;
            if (::link(from.c_str(), to.c_str()) == 0)
                ::unlink(from.c_str());
        }
        // keptAside_ is set only when the move succeeded, and open() checks it to decide whether
        // to start a new file.
        keptAside_ = aside;
        setProblem(said("がんばりカードの きろくが こわれていたので、べつの なまえで のこして "
                        "あたらしく はじめます。",
                        why + QStringLiteral("。残したファイル: ") +
                            QString::fromStdString(aside.string())));
        return;
    }
}

void ProgressStore::open() {
    // The store stays Off unless a step below reaches ReadOnly or Ready, so every early return
    // leaves it Off.
    state_ = State::Off;
    const std::filesystem::path folder = file_.parent_path().empty() ? "." : file_.parent_path();
    std::error_code error;
    const bool exists = std::filesystem::exists(file_, error);
    // The folder must be writable, because SQLite creates its journal and WAL files beside the
    // record. An existing file must be writable too.
    if (::access(folder.c_str(), W_OK) != 0 || (exists && ::access(file_.c_str(), W_OK) != 0)) {
        const QString reason =
            QStringLiteral("書き込めないフォルダです: ") + QString::fromStdString(folder.string());
        // Without write access, the file may still be read, but only if it is readable, really
        // ours and already at the current schema, since no migration could be saved.
        if (exists && ::access(file_.c_str(), R_OK) == 0 && openConnection(true) &&
            check() == Check::Ours && schemaVersion() == kSchemaVersion) {
            state_ = State::ReadOnly;
            setProblem(said("がんばりカードに あたらしく かきこめません。", reason));
            return;
        }
        closeConnection();
        setProblem(said("がんばりカードの きろくが ひらけません。", reason));
        return;
    }
    if (!openConnection(false)) {
        setProblem(said("がんばりカードの きろくが ひらけません。",
                        QStringLiteral("開けません: ") + QString::fromStdString(file_.string())));
        return;
    }
    Check found = check();
    if (found == Check::Broken || found == Check::Foreign) {
        keepAside(found == Check::Broken ? QStringLiteral("記録のファイルが壊れていました")
                                         : QStringLiteral("記録の場所に別のファイルがありました"));
        // If the file could not be moved aside, keepAside has already set the problem, and the
        // store stays Off.
        if (keptAside_.empty())
            return;
        // Once the old file is moved away, opening the same path creates a new file, which the
        // check below normally finds Empty.
        if (!openConnection(false))
            return;
        found = check();
    }
    if (found == Check::Newer) {
        closeConnection();
        setProblem(said("がんばりカードの きろくは あたらしい 筆丸で つくられています。",
                        QStringLiteral("この版では読み書きしません")));
        return;
    }
    // Only Ours and Empty go on from here; any other result that is still left, such as a second
    // Broken, stays Off.
    if (found != Check::Ours && found != Check::Empty)
        return;
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery q(db);
    // The version is read before migration, so both a new file (version 0) and an older schema are
    // brought up to kSchemaVersion.
    const int version = schemaVersion();
    // Write-ahead logging lets a second copy of the program read while this one writes.
    q.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    q.exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
    if (version < kSchemaVersion && !migrate(version)) {
        const QString reason =
            db.lastError().text().isEmpty() ? q.lastError().text() : db.lastError().text();
        closeConnection();
        // A file we cannot write may still be read when it is of this version already.
        setProblem(said("がんばりカードの きろくが かきこめません。",
                        QStringLiteral("書き込めません: ") + reason));
        return;
    }
    QSqlQuery probe(db);
    // A write lock is taken and released at once, to learn whether writing works now. If it fails,
    // the record is still read but marked ReadOnly.
    if (!probe.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        state_ = State::ReadOnly;
        setProblem(said("がんばりカードに あたらしく かきこめません。",
                        QStringLiteral("書き込めません: ") + probe.lastError().text()));
        return;
    }
    probe.exec(QStringLiteral("ROLLBACK"));
    state_ = State::Ready;
}

int ProgressStore::schemaVersion() const {
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    return q.exec(QStringLiteral("PRAGMA user_version")) && q.next() ? q.value(0).toInt() : 0;
}

// Raises the schema from `from` to kSchemaVersion inside one BEGIN IMMEDIATE transaction. Any
// failed step rolls everything back, so the file keeps its old version intact.
bool ProgressStore::migrate(int from) {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    // Runs one version's statements in order and stops at the first failure.
    const auto run = [&q](const auto &statements) {
        for (const char *sql : statements)
            if (!q.exec(QString::fromUtf8(sql)))
                return false;
        return true;
    };
    bool ok = true;
    // Only a file below version 1 gets the tables and the application id, which check() later uses
    // to tell the file is ours.
    if (from < 1)
        ok = run(kVersion1) &&
             q.exec(QStringLiteral("PRAGMA application_id = %1").arg(kApplicationId));
    if (ok && from < 2) {
        ok = run(kVersion2);
        // The summary rows from the records already kept, in the order they were written.
        std::map<std::tuple<std::int64_t, QString, QString>, std::pair<CharacterHistory, QString>>
            summary;
        QSqlQuery rows(db);
        ok = ok && rows.exec(QStringLiteral(
                       "SELECT child, chart, character, written_at, mistakes, day FROM records "
                       "ORDER BY written_at, id"));
        // Records come in written_at order, then by id, so addFinish sees each character's
        // finishes in the order they happened. firstClean keeps the day of the earliest one with
        // no mistakes.
        while (ok && rows.next()) {
            auto &[history, firstClean] = summary[{
                rows.value(0).toLongLong(), rows.value(1).toString(), rows.value(2).toString()}];
            const int mistakes = rows.value(4).toInt();
            addFinish(history, rows.value(3).toLongLong(), mistakes);
            if (mistakes == 0 && firstClean.isEmpty())
                firstClean = rows.value(5).toString();
        }
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral(
            "INSERT INTO characters (child, chart, character, first_clean_day, last_written, "
            "last_mistakes, clean_run) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        for (auto it = summary.begin(); ok && it != summary.end(); ++it) {
            const auto &[child, chart, character] = it->first;
            const auto &[history, firstClean] = it->second;
            insert.addBindValue(QVariant::fromValue(child));
            insert.addBindValue(chart);
            insert.addBindValue(character);
            // A character never written cleanly gets NULL here, which progress() turns into the
            // Tried stamp.
            insert.addBindValue(firstClean.isEmpty() ? QVariant() : QVariant(firstClean));
            insert.addBindValue(QVariant::fromValue(history.lastWritten));
            insert.addBindValue(history.lastMistakes);
            insert.addBindValue(history.cleanRun);
            ok = insert.exec();
        }
    }
    // The new version is set inside the same transaction, so the version never moves without its
    // tables.
    ok = ok && q.exec(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
    if (ok && q.exec(QStringLiteral("COMMIT")))
        return true;
    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    return false;
}

std::vector<ChildEntry> ProgressStore::children() const {
    std::vector<ChildEntry> found;
    // A ReadOnly store still lists its children; only Off gives an empty list.
    if (state_ == State::Off)
        return found;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.exec(QStringLiteral("SELECT id, name FROM children ORDER BY id"));
    while (q.next())
        found.push_back({q.value(0).toLongLong(), q.value(1).toString()});
    return found;
}

std::optional<std::int64_t> ProgressStore::addChild(const QString &name) {
    const QString trimmed = name.trimmed();
    if (state_ != State::Ready || trimmed.isEmpty())
        return std::nullopt;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(QStringLiteral("INSERT INTO children (name) VALUES (?)"));
    q.addBindValue(trimmed);
    if (!q.exec()) {
        setProblem(said("がんばりカードに かきこめません。", q.lastError().text()));
        return std::nullopt;
    }
    // The id SQLite gave the new row; ChildrenWindow selects it afterwards.
    return q.lastInsertId().toLongLong();
}

bool ProgressStore::renameChild(std::int64_t id, const QString &name) {
    const QString trimmed = name.trimmed();
    if (state_ != State::Ready || trimmed.isEmpty())
        return false;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(QStringLiteral("UPDATE children SET name = ? WHERE id = ?"));
    q.addBindValue(trimmed);
    q.addBindValue(QVariant::fromValue(id));
    // The update counts only when exactly one row changed, so an unknown id returns false.
    return q.exec() && q.numRowsAffected() == 1;
}

bool ProgressStore::removeChild(std::int64_t id) {
    if (state_ != State::Ready)
        return false;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(QStringLiteral("DELETE FROM children WHERE id = ?"));
    q.addBindValue(QVariant::fromValue(id));
    // The cascade set up in openConnection also deletes this child's records, verdicts and summary
    // rows.
    return q.exec() && q.numRowsAffected() == 1;
}

// Returns the one child's id when there is exactly one. With no children it creates one called
// "わたし", which succeeds only when the store is Ready. With several children it returns nothing.
std::optional<std::int64_t> ProgressStore::soleChild() {
    const std::vector<ChildEntry> all = children();
    if (all.size() == 1)
        return all.front().id;
    if (all.empty())
        return addChild(QStringLiteral("わたし"));
    return std::nullopt;
}

// Writes one finished character as a single transaction: the record, its stroke verdicts and the
// summary row either all land or none do.
bool ProgressStore::write(const Pending &pending) {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        setProblem(said("がんばりカードに かきこめません。", q.lastError().text()));
        return false;
    }
    const FinishedCharacter &f = pending.finished;
    const QString chart = QString::fromStdString(chartKey(f.chart));
    const QString character = QString::fromStdString(f.character);
    const QString day = localDay(f.writtenAt);
    bool ok = q.prepare(QStringLiteral("INSERT INTO records (child, chart, character, written_at, "
                                       "mistakes, day) VALUES (?, ?, ?, ?, ?, ?)"));
    q.addBindValue(QVariant::fromValue(pending.child));
    q.addBindValue(chart);
    q.addBindValue(character);
    q.addBindValue(QVariant::fromValue(f.writtenAt));
    q.addBindValue(f.mistakes);
    q.addBindValue(day);
    ok = ok && q.exec();
    const QVariant record = q.lastInsertId();
    QSqlQuery verdict(db);
    verdict.prepare(QStringLiteral("INSERT INTO verdicts (record, position, kind, expected, "
                                   "looks_like) VALUES (?, ?, ?, ?, ?)"));
    // Stroke positions start at 1, and the loop stops at the first failed insert.
    for (std::size_t i = 0; ok && i < f.verdicts.size(); ++i) {
        verdict.addBindValue(record);
        verdict.addBindValue(static_cast<int>(i + 1));
        verdict.addBindValue(QString::fromLatin1(kindName(f.verdicts[i].kind)));
        verdict.addBindValue(f.verdicts[i].expected);
        verdict.addBindValue(f.verdicts[i].looksLike);
        ok = verdict.exec();
    }
    QSqlQuery summary(db);
    // On the first finish of a character the row is inserted. Afterwards the row keeps its first
    // clean day and takes the newest time and mistakes. clean_run grows by 1 on a clean finish and
    // drops to 0 otherwise: a run of 2 followed by a clean finish becomes 3, and a finish with one
    // mistake then makes it 0.
    ok = ok && summary.prepare(QStringLiteral(
                   "INSERT INTO characters (child, chart, character, first_clean_day, "
                   "last_written, last_mistakes, clean_run) VALUES (:child, :chart, :character, "
                   ":clean, :at, :mistakes, :run) ON CONFLICT (child, chart, character) DO UPDATE "
                   "SET first_clean_day = coalesce(first_clean_day, excluded.first_clean_day), "
                   "last_written = excluded.last_written, last_mistakes = excluded.last_mistakes, "
                   "clean_run = CASE WHEN excluded.last_mistakes = 0 THEN clean_run + 1 ELSE 0 "
                   "END"));
    summary.bindValue(QStringLiteral(":child"), QVariant::fromValue(pending.child));
    summary.bindValue(QStringLiteral(":chart"), chart);
    summary.bindValue(QStringLiteral(":character"), character);
    summary.bindValue(QStringLiteral(":clean"), f.mistakes == 0 ? QVariant(day) : QVariant());
    summary.bindValue(QStringLiteral(":at"), QVariant::fromValue(f.writtenAt));
    summary.bindValue(QStringLiteral(":mistakes"), f.mistakes);
    summary.bindValue(QStringLiteral(":run"), f.mistakes == 0 ? 1 : 0);
    ok = ok && summary.exec();
    // The reason comes from the latest stage that reported an error: the summary, then the
    // verdicts, then the record insert.
    QString reason = ok ? QString()
                        : (summary.lastError().isValid()   ? summary.lastError().text()
                           : verdict.lastError().isValid() ? verdict.lastError().text()
                                                           : q.lastError().text());
    if (ok && q.exec(QStringLiteral("COMMIT")))
        return true;
    if (reason.isEmpty())
        reason = q.lastError().text();
    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    setProblem(said("がんばりカードに かきこめません。", reason));
    return false;
}

bool ProgressStore::record(std::int64_t child, const FinishedCharacter &finished) {
    // Each finish is queued first, so nothing is lost while the store cannot write. The store
    // writes from the front and stops at the first failure, which keeps the order and leaves the
    // rest for the next call.
    pending_.push_back({child, finished});
    if (state_ != State::Ready)
        return false;
    while (!pending_.empty() && write(pending_.front()))
        pending_.pop_front();
    return pending_.empty();
}

std::map<std::string, CharacterProgress> ProgressStore::progress(std::int64_t child,
                                                                 ChartId chart) const {
    std::map<std::string, CharacterProgress> found;
    if (state_ == State::Off)
        return found;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT character, first_clean_day, last_written, last_mistakes, "
                             "clean_run FROM characters WHERE child = ? AND chart = ?"));
    q.addBindValue(QVariant::fromValue(child));
    q.addBindValue(QString::fromStdString(chartKey(chart)));
    q.exec();
    while (q.next()) {
        CharacterProgress &p = found[q.value(0).toString().toStdString()];
        p.firstClean = QDate::fromString(q.value(1).toString(), Qt::ISODate);
        // Every summary row shows at least Tried; it shows Clean only when a first clean day was
        // stored and parses as an ISO date.
        p.stamp = p.firstClean.isValid() ? StampKind::Clean : StampKind::Tried;
        p.history = {q.value(2).toLongLong(), q.value(3).toInt(), q.value(4).toInt()};
    }
    return found;
}

std::map<std::string, StampKind> ProgressStore::stamps(std::int64_t child, ChartId chart) const {
    std::map<std::string, StampKind> found;
    for (const auto &[character, p] : progress(child, chart))
        found.emplace_hint(found.end(), character, p.stamp);
    return found;
}

int ProgressStore::daysPractised(std::int64_t child, int year, int month) const {
    if (state_ == State::Off)
        return 0;
    // The range runs from the month's first day to the day before the next month's first, so it
    // follows the month's length: in a leap year, month 2 ends on day 29. ISO date text sorts like
    // the dates, so BETWEEN selects that month.
    const QDate first(year, month, 1);
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(QStringLiteral(
        "SELECT count(DISTINCT day) FROM records WHERE child = ? AND day BETWEEN ? AND ?"));
    q.addBindValue(QVariant::fromValue(child));
    q.addBindValue(first.toString(Qt::ISODate));
    q.addBindValue(first.addMonths(1).addDays(-1).toString(Qt::ISODate));
    return q.exec() && q.next() ? q.value(0).toInt() : 0;
}

int ProgressStore::recordCount() const {
    if (state_ == State::Off)
        return 0;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    return q.exec(QStringLiteral("SELECT count(*) FROM records")) && q.next() ? q.value(0).toInt()
                                                                              : 0;
}

QString ProgressStore::exportCsv(std::int64_t child, const std::filesystem::path &path) const {
    // An Off store reports its current problem as the reason for the failure.
    if (state_ == State::Off)
        return problem_;
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Read in one transaction, so a copy writing meanwhile cannot split a record from its strokes.
    q.exec(QStringLiteral("BEGIN"));
    QSqlQuery verdicts(db);
    verdicts.setForwardOnly(true);
    verdicts.prepare(QStringLiteral(
        "SELECT v.record, v.kind, v.expected, v.looks_like FROM verdicts v JOIN records r ON "
        "r.id = v.record WHERE r.child = ? ORDER BY v.record, v.position"));
    verdicts.addBindValue(QVariant::fromValue(child));
    // Each record's strokes are joined into one text, separated by "; ", and the record's row
    // picks it up below. A record with no strokes gets an empty text through operator[].
    std::map<std::int64_t, std::string> strokes;
    if (verdicts.exec())
        while (verdicts.next()) {
            std::string &line = strokes[verdicts.value(0).toLongLong()];
            const Verdict v{
                verdicts.value(1).toString() == QLatin1String("ok")         ? VerdictKind::Right
                : verdicts.value(1).toString() == QLatin1String("order")    ? VerdictKind::Order
                : verdicts.value(1).toString() == QLatin1String("reversed") ? VerdictKind::Reversed
                                                                            : VerdictKind::Miss,
                verdicts.value(2).toInt(), verdicts.value(3).toInt()};
            line += (line.empty() ? "" : "; ") + verdictLine(v);
        }
    q.prepare(QStringLiteral("SELECT r.id, c.name, r.chart, r.character, r.written_at, r.mistakes "
                             "FROM records r JOIN children c ON c.id = r.child WHERE r.child = ? "
                             "ORDER BY r.written_at, r.id"));
    q.addBindValue(QVariant::fromValue(child));
    if (!q.exec()) {
        const QString reason = q.lastError().text();
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return reason;
    }
    std::string csv = csvHeader();
    while (q.next()) {
        // Times are written in local time, the same way localDay reads them.
        const QString when = QDateTime::fromSecsSinceEpoch(q.value(4).toLongLong())
                                 .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        csv += csvLine({spreadsheetText(q.value(1).toString().toStdString()),
                        q.value(2).toString().toStdString(), q.value(3).toString().toStdString(),
                        when.toStdString(), std::to_string(q.value(5).toInt()),
                        strokes[q.value(0).toLongLong()]});
    }
    QSqlQuery(db).exec(QStringLiteral("COMMIT"));
    // The read transaction ends before the file is written. replaceFileAtomically's result is
    // returned as is, and ChildrenWindow treats an empty result as success.
    return QString::fromStdString(replaceFileAtomically(path, csv));
}

} // namespace fudemaru::ui
