#pragma once
// The small files the app keeps (the settings, the window's place): read and written only as
// regular files of their own, never through a link, never waiting on what is at the path.
#include <QByteArray>
#include <QString>

namespace quotivo::platform {

enum class stored_read { absent, unreadable, read };

// At most `limit` bytes from the start of the file. A link, followed by nothing, reads as
// absent; anything else that is no regular file (a directory, a fifo, a device) as unreadable.
stored_read read_stored_file(const QString& path, qint64 limit, QByteArray& bytes);

// Replaces the file whole or leaves it as it was: the bytes go to a new file beside it, are
// checked and synced, and that file is renamed over the path, so a link or a fifo there is
// replaced, never followed. Makes the directory when it is missing. Empty when written, else
// why not.
QString write_stored_file(const QString& path, const QByteArray& bytes);

// Files a writer killed half-way left beside `path` (its name, a dot and six letters or
// digits), once they are too old to belong to a write still going on.
void remove_stale_temporaries(const QString& path);

// Empty when files can be kept in `dir` (made when it is missing), else why not.
QString storage_problem(const QString& dir);

// Writes `line` on standard error the first time in a run it is said of `dir`; true then.
bool say_storage_problem(const QString& dir, const QByteArray& line);

}  // namespace quotivo::platform
