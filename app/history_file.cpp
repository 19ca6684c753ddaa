// The history kept across restarts: its own file beside the settings file, written whole
// or not at all, and read as a whole history of ours or not at all.
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <cstdio>
#include <string>

#include "app/document_class.hpp"
#include "core/quoted_text.hpp"
#include "core/solver.hpp"
#include "platform/system_services.hpp"
#include "settings/engine_settings.hpp"
#include "settings/history_file.hpp"

namespace quotivo {

namespace {

// Replaces the file at path by bytes, or leaves it as it was. A link (or a fifo, a device)
// at the path is taken away first, never written through; unbuffered so that a short write
// shows, since QSaveFile would otherwise commit a file cut short by a full disk.
bool replace_file(const QString& path, const QByteArray& bytes) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(native.constData(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode) &&
        ::unlink(native.constData()) != 0)
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    if (file.write(bytes) != bytes.size() || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void say_not_loaded(const QString& path, const std::string& why) {
    std::fprintf(stderr, "quotivo: history not restored from %s: %s\n",
                 quoted_text(QFile::encodeName(path).toStdString(), 200).c_str(), why.c_str());
}

}  // namespace

QString document_class::history_path() const {
    return platform::system::storage_dir() + QLatin1Char('/') +
           QString::fromLatin1(history_file_name.data(), qsizetype(history_file_name.size()));
}

void document_class::save_history() {
    // Nothing solved yet and nothing stored: no file to make.
    struct stat st {};
    if (ma_mg_history.isEmpty() && ::lstat(QFile::encodeName(history_path()).constData(), &st) != 0)
        return;
    stored_history h;
    h.position = mg_h_postion;
    for (const history_entry& e : ma_mg_history) {
        stored_entry s;
        s.places = e.m_DP_max;
        s.rows = e.fractions_number;
        for (int k = 0; k < e.fractions_number && k < e.ma_fields.size(); ++k)
            for (int f = 0; f < mg_num && f < e.ma_fields[k].size(); ++f)
                s.fields[std::size_t(k)][std::size_t(f)] = e.ma_fields[k][f].toStdString();
        for (int k = 0; k + 1 < e.fractions_number && k < e.ma_operators.size(); ++k)
            s.operators[std::size_t(k)] = e.ma_operators[k];
        s.numerator = e.m_result.numerator;
        s.denominator = e.m_result.denominator;
        h.entries.push_back(s);
    }
    QDir().mkpath(platform::system::storage_dir());
    // A failed write keeps the file as it was; the caller goes on.
    replace_file(history_path(), QByteArray::fromStdString(history_text(h)));
}

void document_class::load_history() {
    const QString path = history_path();
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0) return;  // none yet
    if (!S_ISREG(st.st_mode)) {
        say_not_loaded(path, S_ISLNK(st.st_mode) ? "a link, not followed" : "not a file");
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        say_not_loaded(path, file.errorString().toStdString());
        return;
    }
    // One byte more than a history can hold tells a larger file without reading it all.
    const QByteArray bytes = file.read(qint64(history_file_limit) + 1);
    if (file.error() != QFileDevice::NoError) {
        say_not_loaded(path, file.errorString().toStdString());
        return;
    }
    const history_read r = read_history_text(
        std::string_view(bytes.constData(), std::size_t(bytes.size())), mg_history_max);
    if (!r.history) {
        say_not_loaded(path, r.error);
        return;
    }

    // Each entry is solved again: its line on the history page is the solver's own, never
    // markup from a file, and an entry that does not give its stored result is damage.
    QVector<history_entry> entries;
    QString page;
    for (std::size_t i = 0; i < r.history->entries.size(); ++i) {
        const stored_entry& s = r.history->entries[i];
        solve_input in;
        in.rows = s.rows;
        in.fields = s.fields;
        in.operators = s.operators;
        solve_settings set = solve_settings_for(mg_language, s.places, mg_RF_round, mg_resFormat);
        set.minus = m_minus.toStdString();
        const solve_result res = quotivo::calculate(in, set);
        if (res.outcome != solve_outcome::solved || res.result.numerator != s.numerator ||
            res.result.denominator != s.denominator) {
            say_not_loaded(path,
                           "entry " + std::to_string(i + 1) + " does not solve to its result");
            return;
        }
        history_entry e;
        e.fractions_number = s.rows;
        e.m_result = res.result;
        e.m_DP_max = s.places;
        for (int k = 0; k < s.rows; ++k) {
            QVector<QString> row;
            for (const std::string& f : s.fields[std::size_t(k)])
                row.push_back(QString::fromStdString(f));
            e.ma_fields.push_back(row);
        }
        for (int k = 0; k + 1 < s.rows; ++k) e.ma_operators.push_back(s.operators[std::size_t(k)]);
        entries.push_back(e);
        const QString line = QString::fromStdString(res.history_line);
        page = page.isEmpty() ? line : line + QStringLiteral("<br><br>") + page;
    }
    ma_mg_history = entries;
    mg_history = page;
    mg_history_count = int(entries.size());
    mg_h_postion = r.history->position;
}

}  // namespace quotivo
