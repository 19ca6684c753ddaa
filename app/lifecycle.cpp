// The settings file and the application's lifecycle events.
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <string>
#include <string_view>

#include "app/document_class.hpp"
#include "platform/system_services.hpp"
#include "settings/messages.hpp"
#include "settings/settings_file.hpp"
#include "settings/themes.hpp"

namespace quotivo {

namespace {
// The file we write is about 51 bytes and its records are found by key, so the
// head of a file is all that can matter; a huge or endless file must not stall
// the start.
constexpr qint64 read_limit = 64 * 1024;

bool in_range(int v, int lo, int hi) { return v >= lo && v <= hi; }
}  // namespace

QString document_class::settings_path() const {
    return platform::system::storage_dir() + QLatin1Char('/') +
           QString::fromLatin1(settings_file_name.data(), settings_file_name.size());
}

void document_class::save_dat() {
    stored_settings s;
    s.bgcolor = mg_bgcolor;
    s.textcolor = mg_textcolor;
    s.language = mg_language;
    s.dp_max = mg_DP_max;
    // The count the user chose: in portrait fewer may be shown, and the next start in
    // landscape shows the chosen number again.
    s.fractions_num = mg_fractions_l_num;
    const std::string text = settings_text(s);

    // Written beside the old file and renamed over it, so a crash or a full disk
    // leaves the old file whole. Unbuffered, so that a short write shows here:
    // QSaveFile would otherwise commit a file cut short by a full disk. A failed
    // write is dropped and the caller goes on.
    QDir().mkpath(platform::system::storage_dir());
    // QSaveFile follows a symbolic link and renames over its target: a link (or a fifo, a
    // device) at the path is taken away first, so that a regular file of ours takes its place.
    const QString path = settings_path();
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(native.constData(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode) &&
        ::unlink(native.constData()) != 0)
        return;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return;
    const qint64 n = file.write(text.data(), static_cast<qint64>(text.size()));
    if (n != static_cast<qint64>(text.size()) || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return;
    }
    file.commit();
}

void document_class::load_dat() {
    const QString path = settings_path();
    const QFileInfo info(path);
    // A link is not followed: whatever it points at is no settings file of ours.
    if (info.isSymLink() || !info.exists()) return;

    QByteArray bytes;
    bool readable = info.isFile();
    if (readable) {
        QFile file(path);
        readable = file.open(QIODevice::ReadOnly);
        if (readable) {
            bytes = file.read(read_limit);
            readable = file.error() == QFileDevice::NoError;
        }
    }
    if (!readable) {
        mg_bgcolor = 0;
        return;
    }

    stored_settings s;
    s.bgcolor = mg_bgcolor;
    s.textcolor = mg_textcolor;
    s.language = mg_language;
    s.dp_max = mg_DP_max;
    s.fractions_num = 0;  // out of range: tells a record that set nothing
    const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    read_settings_text(text, s);

    // Values from a damaged file that no screen could show are not taken.
    if (in_range(s.bgcolor, 0, mg_theme_number - 1)) mg_bgcolor = s.bgcolor;
    if (in_range(s.language, 0, mg_language_number - 1)) mg_language = s.language;
    if (in_range(s.dp_max, 0, 8)) mg_DP_max = s.dp_max;
    int count = s.fractions_num;
    if (!in_range(count, 2, 6)) {
        // A count record that is there but out of range gives 3; no record, no change.
        const std::size_t key = text.find("mg_format_");
        if (key == std::string_view::npos || text.find(';', key) == std::string_view::npos) return;
        count = 3;
    }
    mg_fractions_num = count;
    mg_fractions_l_num = count;
}

void document_class::onAppDeactivate() {
    if (resize_registered()) register_resize(false);
    save_dat();
    m_activate_attached = true;
}

void document_class::onAppActivate() {
    if (!resize_registered()) register_resize(true);
    // No resize is listened to in the background, yet a desktop window can change
    // size while it is not active: a screen left at its old size is served now.
    if (m_screen != screen_kind::none && mg_done && !mg_resizing && m_built_size.isValid() &&
        measure_screen() != m_built_size)
        handleResize();
}

void document_class::onAppExit() {
    if (resize_registered()) register_resize(false);
    save_dat();
}

void document_class::attach_lifecycle_handlers() {
    if (!m_deactivate_attached) {
        m_deactivate_attached = true;
        // One signal carries both directions, and a trip to the background passes
        // through several states (inactive, then hidden or suspended): only leaving
        // and re-entering the active state count. The screen is built in front.
        // The activate side answers only once the first deactivation has attached it.
        if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            connect(app, &QGuiApplication::applicationStateChanged, this,
                    [this, in_front = true](Qt::ApplicationState st) mutable {
                        const bool active = st == Qt::ApplicationActive;
                        if (active == in_front) return;
                        in_front = active;
                        if (!active) onAppDeactivate();
                        else if (m_activate_attached) onAppActivate();
                    });
        }
    }
    if (!m_exit_attached) {
        m_exit_attached = true;
        if (auto* app = QCoreApplication::instance())
            connect(app, &QCoreApplication::aboutToQuit, this, [this] { onAppExit(); });
    }
}

}  // namespace quotivo
