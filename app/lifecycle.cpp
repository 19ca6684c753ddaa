// The settings file and the application's lifecycle events.
#include <QCoreApplication>
#include <QGuiApplication>
#include <string>
#include <string_view>

#include "app/document_class.hpp"
#include "core/quoted_text.hpp"
#include "platform/notice.hpp"
#include "platform/stored_file.hpp"
#include "platform/system_services.hpp"
#include "settings/interface_texts.hpp"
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
    s.bgcolor = settings.mg_bgcolor;
    s.textcolor = settings.mg_textcolor;
    s.language = settings.mg_language;
    s.dp_max = settings.mg_DP_max;
    // The count the user chose: in portrait fewer may be shown, and the next start in
    // landscape shows the chosen number again.
    s.fractions_num = operands.mg_fractions_l_num;
    const std::string text = settings_text(s);
    // A failed write leaves the old file whole; the user is told once, and the caller goes on.
    const QString failed = platform::write_stored_file(
        settings_path(), QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    if (!failed.isEmpty()) storage_problem(failed);
}

void document_class::storage_problem(const QString& why) {
    const QString dir = platform::system::storage_dir();
    const std::string line = "quotivo: settings will not be kept in " +
                             quoted_text(dir.toStdString(), 200) + ": " + why.toStdString() + "\n";
    if (!platform::say_storage_problem(dir, QByteArray::fromStdString(line))) return;
    m_storage_notice_due = true;
    show_storage_notice();
}

void document_class::show_storage_notice() {
    // Said over the built screen, in the language in force then: at the start it waits for
    // the first build.
    if (!m_storage_notice_due || !display.mg_done || display.m_screen == screen_kind::none) return;
    // The reason stays on standard error: the system words it in its own language.
    const std::string_view said = notice_text(settings.mg_language, notice::settings_not_kept);
    platform::show_notice(this, QString::fromUtf8(said.data(), qsizetype(said.size())));
    m_storage_notice_due = false;
}

void document_class::load_dat() {
    const QString path = settings_path();
    // What a write killed half-way left behind, and a place that cannot keep the file.
    platform::remove_stale_temporaries(path);
    if (const QString why = platform::storage_problem(platform::system::storage_dir());
        !why.isEmpty())
        storage_problem(why);

    QByteArray bytes;
    const platform::stored_read got = platform::read_stored_file(path, read_limit, bytes);
    // A link is not followed: whatever it points at is no settings file of ours.
    if (got == platform::stored_read::absent) return;
    if (got == platform::stored_read::unreadable) {
        settings.mg_bgcolor = 0;
        return;
    }

    stored_settings s;
    s.bgcolor = settings.mg_bgcolor;
    s.textcolor = settings.mg_textcolor;
    s.language = settings.mg_language;
    s.dp_max = settings.mg_DP_max;
    s.fractions_num = 0;  // out of range: tells a record that set nothing
    const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    read_settings_text(text, s);

    // Values from a damaged file that no screen could show are not taken.
    if (in_range(s.bgcolor, 0, mg_theme_number - 1)) settings.mg_bgcolor = s.bgcolor;
    if (in_range(s.language, 0, mg_language_number - 1)) settings.mg_language = s.language;
    if (in_range(s.dp_max, 0, 8)) settings.mg_DP_max = s.dp_max;
    int count = s.fractions_num;
    if (!in_range(count, 2, 6)) {
        // A count record that is there but out of range gives 3; no record, no change.
        const std::size_t key = text.find("mg_format_");
        if (key == std::string_view::npos || text.find(';', key) == std::string_view::npos) return;
        count = 3;
    }
    operands.mg_fractions_num = count;
    operands.mg_fractions_l_num = count;
}

void document_class::onAppDeactivate() {
    if (resize_registered()) register_resize(false);
    save_dat();
    save_history();
    lifecycle.m_activate_attached = true;
}

void document_class::onAppActivate() {
    if (!resize_registered()) register_resize(true);
    // No resize is listened to in the background, yet a desktop window can change
    // size while it is not active: a screen left at its old size is served now.
    if (display.m_screen != screen_kind::none && display.mg_done && !display.mg_resizing &&
        display.m_built_size.isValid() && measure_screen() != display.m_built_size)
        handleResize();
}

void document_class::onAppExit() {
    if (resize_registered()) register_resize(false);
    save_dat();
    save_history();
}

void document_class::attach_lifecycle_handlers() {
    if (!lifecycle.m_deactivate_attached) {
        lifecycle.m_deactivate_attached = true;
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
                        else if (lifecycle.m_activate_attached) onAppActivate();
                    });
        }
    }
    if (!lifecycle.m_exit_attached) {
        lifecycle.m_exit_attached = true;
        if (auto* app = QCoreApplication::instance())
            connect(app, &QCoreApplication::aboutToQuit, this, [this] { onAppExit(); });
    }
}

}  // namespace quotivo
