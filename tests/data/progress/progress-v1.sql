-- The record as the first version of the stamp card wrote it: progress-v1.sqlite is made from
-- this file with `sqlite3 progress-v1.sqlite < progress-v1.sql`.
PRAGMA application_id = 1179993157;
CREATE TABLE children (id INTEGER PRIMARY KEY, name TEXT NOT NULL);
CREATE TABLE records (id INTEGER PRIMARY KEY, child INTEGER NOT NULL REFERENCES children(id) ON DELETE CASCADE, chart TEXT NOT NULL, character TEXT NOT NULL, written_at INTEGER NOT NULL, mistakes INTEGER NOT NULL CHECK (mistakes >= 0));
CREATE TABLE verdicts (record INTEGER NOT NULL REFERENCES records(id) ON DELETE CASCADE, position INTEGER NOT NULL, kind TEXT NOT NULL, expected INTEGER NOT NULL, looks_like INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (record, position)) WITHOUT ROWID;
INSERT INTO children VALUES (1, 'はなこ'), (2, 'Ken, "K" Jr.');
-- 2025-12-06 05:46:40 UTC and after.
INSERT INTO records VALUES (1, 1, 'hiragana', 'あ', 1765000000, 2);
INSERT INTO records VALUES (2, 1, 'hiragana', 'あ', 1765000100, 0);
INSERT INTO records VALUES (3, 1, 'hiragana', 'い', 1765000200, 1);
INSERT INTO records VALUES (4, 1, 'kanji1', '山', 1765259200, 0);
INSERT INTO records VALUES (5, 2, 'hiragana', 'う', 1765000300, 0);
INSERT INTO verdicts VALUES (1, 1, 'miss', 1, 0), (1, 2, 'order', 1, 2), (1, 3, 'ok', 1, 0),
                            (1, 4, 'ok', 2, 0), (1, 5, 'ok', 3, 0);
INSERT INTO verdicts VALUES (4, 1, 'ok', 1, 0), (4, 2, 'ok', 2, 0), (4, 3, 'ok', 3, 0);
PRAGMA user_version = 1;
