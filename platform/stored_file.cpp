/*
 * Reads and replaces small files through POSIX calls, so that links and special files can be told
 * apart and each failure keeps its errno. Writing makes the directory, fills a randomly named
 * temporary beside the target and renames it into place; the clean-up finds leftovers by that same
 * name pattern, so the two must change together. Errors travel as errno values and become text
 * only on return to the caller.
 */
#include "platform/stored_file.hpp"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QSet>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace quotivo::platform {

namespace {

// A write still going on takes milliseconds; a temporary older than this is left over.
constexpr time_t kStaleSeconds = 60;
// No file we write comes near this; a bigger one with a temporary's name is not ours.
constexpr off_t kLargestTemporary = 64 * 1024;

QString why(int e) { return QString::fromLocal8Bit(std::strerror(e)); }

QByteArray native(const QString& path) { return QFile::encodeName(path); }

bool temporary_suffix(QStringView s) {
    if (s.size() != 6) return false;
    for (const QChar c : s)
        if (!(c >= u'a' && c <= u'z') && !(c >= u'A' && c <= u'Z') && !(c >= u'0' && c <= u'9'))
            return false;
    return true;
}

// mkdir -p that tells why it failed.
int make_directory(const QByteArray& dir) {
    struct stat st {};
    if (::stat(dir.constData(), &st) == 0) return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    if (errno != ENOENT) return errno;
    // Parents come first: for /a/b/c with only /a there, the calls go down to /a, then make /a/b
    // and /a/b/c on the way back. A slash at 0 or none at all ends the descent.
    const qsizetype slash = dir.lastIndexOf('/');
    if (slash > 0) {
        if (const int e = make_directory(dir.left(slash))) return e;
    }
    // EEXIST is fine: someone else may have made the directory since the stat.
    if (::mkdir(dir.constData(), 0777) != 0 && errno != EEXIST) return errno;
    return 0;
}

bool write_all(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno, and the caller reports errno as the reason;
            // left at 0 it would pass for success.
            if (n == 0) errno = ENOSPC;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

}  // namespace

stored_read read_stored_file(const QString& path, qint64 limit, QByteArray& bytes) {
    bytes.clear();
    const QByteArray name = native(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0)
        return errno == ENOENT ? stored_read::absent : stored_read::unreadable;
    if (S_ISLNK(st.st_mode)) return stored_read::absent;
    if (!S_ISREG(st.st_mode)) return stored_read::unreadable;
    // Opened without waiting (a fifo swapped in since cannot hold the start) and checked again.
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // With O_NOFOLLOW, ELOOP means a link took the file's place after the lstat, so the answer is
    // the same as for a link seen there.
    if (fd < 0) return errno == ELOOP ? stored_read::absent : stored_read::unreadable;
    stored_read result = stored_read::read;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        result = stored_read::unreadable;
    } else {
        // The size is fixed here: with a limit of 4096, a file of 10000 bytes gives 4096 and one
        // of 100 gives 100. A file that shrinks meanwhile ends the loop early and the buffer is
        // cut to what came.
        bytes.resize(static_cast<qsizetype>(qMin<qint64>(limit, qMax<qint64>(st.st_size, 0))));
        qsizetype got = 0;
        while (got < bytes.size()) {
            const ssize_t n =
                ::read(fd, bytes.data() + got, static_cast<size_t>(bytes.size() - got));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                result = stored_read::unreadable;
                break;
            }
            if (n == 0) break;
            got += n;
        }
        // After a failed read the caller gets no bytes, not the part read so far.
        bytes.truncate(result == stored_read::read ? got : 0);
    }
    ::close(fd);
    return result;
}

QString write_stored_file(const QString& path, const QByteArray& bytes) {
    const QByteArray name = native(path);
    const QString dir = QFileInfo(path).absolutePath();
    if (const int e = make_directory(native(dir))) return why(e);

    // A regular file there keeps its permissions; a new one gets the usual ones.
    struct stat old {};
    const bool had_file = ::lstat(name.constData(), &old) == 0 && S_ISREG(old.st_mode);

    static constexpr char letters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray temporary;
    int fd = -1;
    // Only a name already taken is worth another try; other errors return at once. O_EXCL makes
    // sure the file opened is a new one.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = name + '.';
        for (int i = 0; i < 6; ++i)
            temporary += letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)];
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    0666);
        if (fd < 0 && errno != EEXIST) return why(errno);
    }
    if (fd < 0) return why(EEXIST);

    int e = 0;
    // fchmod is not subject to the umask, so the old mode is carried over exactly; the mask drops
    // the file type bits.
    if (had_file) ::fchmod(fd, old.st_mode & 07777);
    // Unbuffered and checked: a short write (a full disk) never reaches the path.
    if (!write_all(fd, bytes) || ::fdatasync(fd) != 0) e = errno;
    // Closing can still report a failed write, but an earlier error is the one kept.
    if (::close(fd) != 0 && e == 0) e = errno;
    // Reached with every byte synced and the file closed; the rename swaps the name in one step,
    // as both lie in one directory.
    if (e == 0 && ::rename(temporary.constData(), name.constData()) != 0) e = errno;
    if (e != 0) {
        ::unlink(temporary.constData());
        return why(e);
    }
    return {};
}

void remove_stale_temporaries(const QString& path) {
    const QFileInfo info(path);
    const QDir dir = info.absoluteDir();
    const QString prefix = info.fileName() + QLatin1Char('.');
    const QStringList names = dir.entryList({prefix + QStringLiteral("??????")},
                                            QDir::Files | QDir::Hidden | QDir::System);
    const time_t now = std::time(nullptr);
    for (const QString& n : names) {
        if (!temporary_suffix(QStringView(n).mid(prefix.size()))) continue;
        const QByteArray file = native(dir.filePath(n));
        struct stat st {};
        if (::lstat(file.constData(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        // Another user's file, or one over 65536 bytes, stays.
        if (st.st_uid != ::geteuid() || st.st_size > kLargestTemporary) continue;
        // Changed 59 seconds ago it stays, 60 seconds ago it goes; a time in the future gives a
        // negative age and stays too.
        if (now - st.st_mtime < kStaleSeconds) continue;
        ::unlink(file.constData());
    }
}

QString storage_problem(const QString& dir) {
    if (dir.isEmpty()) return why(ENOENT);
    const QByteArray name = native(dir);
    if (const int e = make_directory(name)) return why(e);
    // Making a file in a directory takes both write and search permission.
    if (::access(name.constData(), W_OK | X_OK) != 0) return why(errno);
    return {};
}

bool say_storage_problem(const QString& dir, const QByteArray& line) {
    static QMutex lock;
    static QSet<QString> said;
    QMutexLocker hold(&lock);
    // Different spellings of one directory, such as data and ./data/, share a key and are reported
    // once. The lock is held through the write, so lines from two threads come out one after the
    // other.
    const QString key = QDir::cleanPath(QDir(dir).absolutePath());
    if (said.contains(key)) return false;
    said.insert(key);
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
    std::fflush(stderr);
    return true;
}

}  // namespace quotivo::platform
