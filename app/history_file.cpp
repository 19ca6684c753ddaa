// The history kept across restarts: its own file beside the settings file, written whole
// or not at all, and read as a whole history of ours or not at all.
#include <sys/stat.h>
#include <QFile>
#include <cstdio>
#include <string>

#include "app/document_class.hpp"
#include "core/quoted_text.hpp"
#include "core/solver.hpp"
#include "platform/stored_file.hpp"
#include "platform/system_services.hpp"
#include "settings/engine_settings.hpp"
#include "settings/history_file.hpp"

namespace quotivo {

namespace {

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
    if (results.ma_mg_history.isEmpty() &&
        ::lstat(QFile::encodeName(history_path()).constData(), &st) != 0)
        return;
    stored_history h;
    h.position = results.mg_h_postion;
    for (const history_entry& e : results.ma_mg_history) {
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
    // A failed write keeps the file as it was; a storage that keeps nothing is said once, by
    // the settings file.
    platform::write_stored_file(history_path(), QByteArray::fromStdString(history_text(h)));
}

void document_class::load_history() {
    const QString path = history_path();
    platform::remove_stale_temporaries(path);  // what a write killed half-way left behind
    // A link reads as no file to the reader; here it is a file that is not ours, and said so.
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
        say_not_loaded(path, "a link, not followed");
        return;
    }
    // One byte more than a history can hold tells a larger file without reading it all.
    QByteArray bytes;
    switch (platform::read_stored_file(path, qint64(history_file_limit) + 1, bytes)) {
    case platform::stored_read::absent:
        return;  // none yet
    case platform::stored_read::unreadable:
        say_not_loaded(path, "not a file that can be read");
        return;
    case platform::stored_read::read:
        break;
    }
    const history_read r = read_history_text(
        std::string_view(bytes.constData(), std::size_t(bytes.size())), results.mg_history_max);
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
        solve_settings set = solve_settings_for(settings.mg_language, s.places,
                                                settings.mg_RF_round, settings.mg_resFormat);
        set.minus = results.m_minus.toStdString();
        const solve_result res = quotivo::calculate(in, set);
        if (res.outcome != solve_outcome::solved || res.result.numerator != s.numerator ||
            res.result.denominator != s.denominator) {
            say_not_loaded(path,
                           "entry " + std::to_string(i + 1) + " does not solve to its result");
            return;
        }
        entries.push_back(history_entry_of(in, res.result, s.places));
        const QString line = QString::fromStdString(res.history_line);
        page = page.isEmpty() ? line : line + QStringLiteral("<br><br>") + page;
    }
    results.ma_mg_history = entries;
    results.mg_history = page;
    results.mg_history_count = int(entries.size());
    results.mg_h_postion = r.history->position;
}

}  // namespace quotivo
