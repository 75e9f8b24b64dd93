#pragma once

#include "practice/judge.h"
#include "progress/review_schedule.h"
#include "screens/charts.h"
#include "screens/stamp_kind.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fudemaru::ui {

// A child who writes with 筆丸; `id` stays the same when the name changes.
struct ChildEntry {
    std::int64_t id = 0;
    QString name;
};

// One character finished in the practice window.
struct FinishedCharacter {
    ChartId chart = ChartId::Hiragana;
    std::string character;      // UTF-8
    std::int64_t writtenAt = 0; // seconds since the epoch (UTC)
    int mistakes = 0;
    std::vector<Verdict> verdicts; // every judged stroke, in the order written
};

// What one child has done with one character of a chart.
struct CharacterProgress {
    StampKind stamp = StampKind::None;
    QDate firstClean; // local date of the first finish without a mistake; null when none
    CharacterHistory history;
};

// The record of what each child has written: one SQLite file in the user's data folder, read and
// written through Qt SQL. Every finished character is one transaction, so a crash or a kill loses
// at most the one being written, and a second copy of the program writing at the same time waits
// its turn. When the file cannot be used the store says why once (problem()) and the program goes
// on without it: nothing here ever stops practice.
class ProgressStore {
public:
    // The file's name in the data folder.
    static constexpr const char *kFileName = "progress.sqlite";
    // The layout this program writes; files of an older one are brought up to it when opened.
    static constexpr int kSchemaVersion = 2;
    // Marks a file as ours ("FUDE"), so another program's database is never taken for one.
    static constexpr std::int32_t kApplicationId = 0x46554445;
    // How long a write waits for another copy of the program to finish its own, in milliseconds.
    static constexpr int kBusyTimeoutMs = 5000;

    enum class State {
        Ready,    // read and written
        ReadOnly, // read, but nothing new can be kept (a read-only folder or file)
        Off,      // neither: the file could not be opened or is of a newer version
    };

    // Opens (or creates) `file`. A file that is not a database, or not ours, is first renamed
    // beside itself (never over anything) and a new record started.
    explicit ProgressStore(std::filesystem::path file);
    ~ProgressStore();
    ProgressStore(const ProgressStore &) = delete;
    ProgressStore &operator=(const ProgressStore &) = delete;

    State state() const { return state_; }
    const std::filesystem::path &file() const { return file_; }
    // Where a broken or foreign file was put aside on opening; empty when none was.
    const std::filesystem::path &keptAside() const { return keptAside_; }
    // The latest trouble, in plain Japanese with the reason for a grown-up; empty when none.
    const QString &problem() const { return problem_; }
    // problem() the first time it is asked for after it arose, then empty: each trouble is told
    // once.
    QString takeProblem();

    std::vector<ChildEntry> children() const;
    // The new child's id; nothing when the name is empty (after trimming) or cannot be kept.
    std::optional<std::int64_t> addChild(const QString &name);
    bool renameChild(std::int64_t id, const QString &name);
    // Removes the child and everything the child wrote.
    bool removeChild(std::int64_t id);
    // The one child when there is one; a first child named "わたし" when there are none (so a
    // family that never opens the children window still gets its card); nothing when there are
    // several (someone must choose) or the record is off.
    std::optional<std::int64_t> soleChild();

    // Keeps `finished` for `child`. A record that cannot be written now is held in memory and
    // written before the next one, so a full disk that frees up loses nothing; false while any
    // record is still held.
    bool record(std::int64_t child, const FinishedCharacter &finished);
    // Records held in memory, not yet in the file.
    int pendingRecords() const { return static_cast<int>(pending_.size()); }

    // The child's progress on each character of `chart` finished at least once.
    std::map<std::string, CharacterProgress> progress(std::int64_t child, ChartId chart) const;
    std::map<std::string, StampKind> stamps(std::int64_t child, ChartId chart) const;
    // Days of `month` of `year` (local dates) on which the child finished a character.
    int daysPractised(std::int64_t child, int year, int month) const;
    // Finished characters in the file, of all children.
    int recordCount() const;

    // Writes the child's record as CSV to `path` (replaced atomically), one row per finished
    // character, oldest first. On failure returns the reason; empty on success.
    QString exportCsv(std::int64_t child, const std::filesystem::path &path) const;

private:
    struct Pending {
        std::int64_t child;
        FinishedCharacter finished;
    };
    void open();
    bool openConnection(bool readOnly);
    void closeConnection();
    enum class Check { Ours, Empty, Broken, Foreign, Newer };
    Check check();
    int schemaVersion() const;
    bool migrate(int from);
    void keepAside(const QString &why);
    bool write(const Pending &pending);
    void setProblem(const QString &problem);

    std::filesystem::path file_;
    QString connection_;
    State state_ = State::Off;
    std::filesystem::path keptAside_;
    QString problem_;
    bool problemTold_ = true;
    std::deque<Pending> pending_;
};

// The key a chart is stored under: the chart's name on the trace tool's command line.
std::string chartKey(ChartId chart);

} // namespace fudemaru::ui
