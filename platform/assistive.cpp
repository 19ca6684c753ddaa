#include "platform/assistive.hpp"

#include <sys/stat.h>

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusVariant>
#include <QFile>
#include <cstdlib>

namespace quotivo::platform {

namespace {

bool bus_property(const char* name) {
    QDBusInterface status(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                          QStringLiteral("org.freedesktop.DBus.Properties"),
                          QDBusConnection::sessionBus());
    if (!status.isValid()) return false;
    status.setTimeout(500);  // a missing bus must not hold up the start
    const QDBusReply<QDBusVariant> r = status.call(
        QStringLiteral("Get"), QStringLiteral("org.a11y.Status"), QString::fromLatin1(name));
    return r.isValid() && r.value().variant().toBool();
}

// Asking for the session bus where none is named makes D-Bus launch one (a daemon
// and the accessibility bus with it): a start without a desktop session would wait
// for that only to learn that no screen reader listens.
bool session_bus_named() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty()) return false;
    struct stat st {};
    return ::stat(QFile::encodeName(runtime + QStringLiteral("/bus")).constData(), &st) == 0 &&
           S_ISSOCK(st.st_mode);
}

}  // namespace

bool assistive_technology_present() {
    if (qEnvironmentVariableIntValue("QT_LINUX_ACCESSIBILITY_ALWAYS_ON") != 0) return true;
    if (!session_bus_named() || !QDBusConnection::sessionBus().isConnected()) return false;
    return bus_property("IsEnabled") || bus_property("ScreenReaderEnabled");
}

void enable_page_accessibility_if_needed() {
    // Any value turns it on; a value set by the user is left as it is.
    if (qEnvironmentVariableIsSet("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY")) return;
    if (assistive_technology_present()) setenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1", 1);
}

}  // namespace quotivo::platform
