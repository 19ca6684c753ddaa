#include "system_services.hpp"
#include <QFile>
#include <QTemporaryFile>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QLocale>
#include <QStandardPaths>
#include <QSysInfo>
#include <QUrl>
#include <chrono>

namespace quotivo::platform::system {

namespace {
struct overrides {
    bool has_language = false;
    QString language;
    QString storage;
    bool capturing = false;
    bool refusing = false;
    QStringList urls;
};
overrides& state() {
    static overrides s;
    return s;
}
}  // namespace

QString os_description() { return QSysInfo::prettyProductName(); }

QString manufacturer() { return QString(); }

QString language_code() {
    if (state().has_language) return state().language;
    return QLocale::system().name();
}

void set_language_code(const QString& code) {
    state().has_language = true;
    state().language = code;
}

QString version() { return QCoreApplication::applicationVersion(); }

QString storage_dir() {
    QString dir = state().storage;
    if (dir.isEmpty()) dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // A directory that cannot be made is reported all the same: the reader and
    // writer of the settings file cope with failing to open it.
    if (!dir.isEmpty()) QDir().mkpath(dir);
    return dir;
}

void set_storage_dir(const QString& dir) { state().storage = dir; }

bool open_url(const QString& url) {
    if (state().capturing) {
        state().urls.append(url);
        return !state().refusing;
    }
    // Asynchronous on desktop: a missing handler only makes this return false.
    return QDesktopServices::openUrl(QUrl(url));
}

void refuse_captured_urls(bool on) { state().refusing = on; }

void capture_urls(bool on) {
    state().capturing = on;
    if (on) state().urls.clear();
}

QStringList captured_urls() { return state().urls; }

double clock_ms() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void use_large_offscreen(QTemporaryFile& config) {
    static const QByteArray screen =
        R"({"screens": [{"name": "device", "x": 0, "y": 0, "width": 4096,
  "height": 4096, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}], "windowFrameMargins": false})";
    config.setFileTemplate(QDir::tempPath() + QStringLiteral("/quotivo-screen-XXXXXX.json"));
    QByteArray platform("offscreen");
    if (config.open()) {
        config.write(screen);
        config.flush();
        platform += ":configfile=" + QFile::encodeName(config.fileName());
    }
    qputenv("QT_QPA_PLATFORM", platform);
}

}  // namespace quotivo::platform::system
