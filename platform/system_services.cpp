#include "system_services.hpp"
#include <QFile>
#include <QTemporaryFile>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <memory>

namespace quotivo::platform::system {

namespace {
struct overrides {
    bool has_language = false;
    QString language;
    bool has_os = false;
    QString os;
    QString storage;
    QString made;  // the folder last made: made on the first read after it is chosen
    bool capturing = false;
    bool refusing = false;
    QStringList urls;
};
overrides& state() {
    static overrides s;
    return s;
}
}  // namespace

QString os_description() { return state().has_os ? state().os : QSysInfo::prettyProductName(); }

void set_os_description(const QString& text) {
    state().has_os = !text.isEmpty();
    state().os = text;
}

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
    // A directory that cannot be made is reported all the same, and not tried again here:
    // the writer makes it again and the storage check names why it cannot be.
    if (!dir.isEmpty() && dir != state().made) {
        QDir().mkpath(dir);
        state().made = dir;
    }
    return dir;
}

void set_storage_dir(const QString& dir) {
    state().storage = dir;
    state().made.clear();
}

bool open_url(const QString& url) {
    if (state().capturing) {
        state().urls.append(url);
        return !state().refusing;
    }
    // Asynchronous on desktop: a missing handler only makes this return false.
    return QDesktopServices::openUrl(QUrl(url));
}

namespace {

constexpr int kHandOverMs = 10000;  // a launcher still running then has handed the URL over
int running_launches = 0;

// The desktop's launcher, from the absolute entries of PATH only: an empty or relative entry
// would run whatever lies in the current folder.
QString mail_launcher() {
    for (const QByteArray& dir : qgetenv("PATH").split(':')) {
        if (!dir.startsWith('/')) continue;
        const QFileInfo f(QFile::decodeName(dir) + QStringLiteral("/xdg-open"));
        if (f.isFile() && f.isExecutable()) return f.absoluteFilePath();
    }
    return {};
}

// xdg-open answers with its exit status whether a program took the URL (it exits 3 or 4
// when none did); Qt's own opener reports success once the launcher has started, and without
// a launcher prints the whole URL on standard error.
void launch_mail(const QString& url, QObject* context, std::function<void()> not_taken) {
    const QString launcher = mail_launcher();
    if (launcher.isEmpty()) {
        not_taken();
        return;
    }
    auto* p = new QProcess(QCoreApplication::instance());
    p->setProgram(launcher);
    p->setArguments({url});
    // What the launcher says names the URL, the message with it: it goes nowhere.
    p->setStandardInputFile(QProcess::nullDevice());
    p->setStandardOutputFile(QProcess::nullDevice());
    p->setStandardErrorFile(QProcess::nullDevice());
    struct verdict {
        bool given = false;
        QPointer<QObject> context;
        std::function<void()> not_taken;
    };
    auto v = std::make_shared<verdict>();
    v->context = context;
    v->not_taken = std::move(not_taken);
    ++running_launches;
    auto decide = [v](bool taken) {
        if (v->given) return;
        v->given = true;
        --running_launches;
        if (!taken && v->context) v->not_taken();
    };
    QObject::connect(p, &QProcess::errorOccurred, p, [p, decide](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart) return;
        decide(false);
        p->deleteLater();
    });
    QObject::connect(p, &QProcess::finished, p, [p, decide](int code, QProcess::ExitStatus status) {
        decide(status == QProcess::NormalExit && code == 0);
        p->deleteLater();
    });
    // A launcher that waits for the mail program to close has handed the message over.
    QTimer::singleShot(kHandOverMs, p, [decide] { decide(true); });
    p->start();
}

}  // namespace

void open_mail(const QString& url, QObject* context, std::function<void()> not_taken) {
    if (state().capturing) {
        state().urls.append(url);
        if (state().refusing) not_taken();
        return;
    }
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
    launch_mail(url, context, std::move(not_taken));
#else
    Q_UNUSED(context);
    if (!QDesktopServices::openUrl(QUrl(url))) not_taken();
#endif
}

int mail_launches_running() { return running_launches; }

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
